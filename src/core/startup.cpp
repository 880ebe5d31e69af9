/*
 * Runs the client's start-up behind a splash screen, where each Step shows the same text on the
 * splash and writes it to the activity log. InitialiseStartupValues runs when the splash is
 * created: it records the version and copies the site's partner code into config.CaId. RunStartup
 * then picks a log folder, warns about a bad working folder and calls PrepareConfig, which loads
 * the settings from the store or imports them. PrepareConfig stops start-up when the settings
 * cannot be read, imported or lack a partner code, and otherwise derives the port, server order,
 * printer mode and device key into StartupValues. Both the shared ClientConfig and StartupValues
 * change along the way, so later steps depend on earlier ones having run.
 */
#include "core/startup.h"

#include <cstdio>

#include <QDir>
#include <QFileInfo>

#include "core/activity_log.h"
#include "core/clock.h"
#include "core/digest.h"
#include "core/operator_messages.h"
#include "core/site_profile.h"
#include "core/text.h"
#include "core/working_folder.h"
#include "platform/platform.h"

namespace tago {
namespace {

// Written by both location checks in PrepareConfig, whether or not start-up goes on.
constexpr const char* kInvalidLocationLog =
    "RC 99 Inisialisasi lokasi(ID Payment Point) tidak valid !!!";

// mkpath also succeeds for a folder that already exists; the isDir check makes sure the path is a
// folder and not a file.
bool MakeFolder(const std::string& folder) {
    return QDir().mkpath(QString::fromStdString(folder)) &&
           QFileInfo(QString::fromStdString(folder)).isDir();
}

void Step(StartupServices& services, SplashSink& splash, int percent, const std::string& text) {
    splash.Step(percent, text);
    services.log.WriteActivityLog(text);
}

}  // namespace

// arguments[0] is the program itself; the match is exact and case-sensitive.
bool DebugModeFromArguments(const QStringList& arguments) {
    return arguments.size() > 1 && arguments[1] == "mode-debug-on";
}

// With "0", a time of 42 seconds and 517 ms gives 42517, and 42517 % 4 = 1 picks "23014".
std::string ServerOrderFor(std::string_view configLink, const QDateTime& now,
                           std::string_view current) {
    static const char* const kOrders[4] = {"01234", "23014", "30124", "40123"};
    if (configLink == "1") return kOrders[0];
    if (configLink == "2") return kOrders[1];
    if (configLink == "3") return kOrders[2];
    if (configLink == "4") return kOrders[3];
    if (configLink == "0") {
        // "sszzz" as a number: seconds and milliseconds of the current time.
        const int sszzz = now.time().second() * 1000 + now.time().msec();
        return kOrders[sszzz % 4];
    }
    return std::string(current);
}

// The parts are joined without separators, so the machine's volume serial and the site suffix both
// feed the upper-case MD5 hex.
std::string DeviceKeyFor(std::string_view caId, std::string_view idPP,
                         std::string_view volumeSerialHex, std::string_view suffix) {
    std::string text(caId);
    text += idPP;
    text += volumeSerialHex;
    text += suffix;
    return Md5HexUpper(text);
}

void InitialiseStartupValues(StartupServices& services, StartupValues& values) {
    // A failure to create the banner folder is ignored.
    MakeFolder(services.programFolder + "banner");
    services.config.ConfigTypePP = "1";
    values.AppVersion = Trim(ProgramVersion());
    services.log.WriteActivityLog("[ version " + values.AppVersion + " ]");
    services.log.WriteActivityLog("Mono Font : " + services.monoFontName);
    services.config.CaId = services.site.PartnerCode();
}

bool PrepareConfig(StartupServices& services, StartupValues& values, SplashSink& splash) {
    ClientConfig& config = services.config;
    std::string error;
    // An existing settings file is loaded; if it can't be read, start-up ends and the file is left
    // untouched. Without the file, the legacy settings are imported instead.
    if (services.store.Exists()) {
        if (!services.store.LoadConfig(config, &error)) {
            // The file stays as it is, for support staff to look at.
            services.log.WriteActivityLog("apps.cfg tidak dapat dibaca");
            ShowOperatorMessage(services.ui, "F19:E-TR", 100,
                                "FILE SETTING apps.cfg TIDAK DAPAT DIBACA,\r"
                                "SILAHKAN HUBUNGI ADMINISTRATOR ANDA\r\r(" +
                                    error + ")");
            return false;
        }
    } else if (!ImportLegacyConfig(config, services.store, IsDotMatrixPrinter(services.platform),
                                   services.ui, &error)) {
        // The import error is shown only when CaId holds three characters; otherwise the empty
        // partner code produces no message here.
        if (config.CaId.size() == 3)
            ShowOperatorMessage(services.ui, "F19:E-TR", 100,
                                "FILE SETTING apps.cfg TIDAK DAPAT DIBUAT\r\r(" + error + ")");
        return false;
    }

    // Without a partner code the settings file is deleted and start-up ends with a request to
    // reinstall.
    if (config.CaId.empty()) {
        Step(services, splash, 13, "Invalid lokasi ...");
        std::remove(services.store.Path().c_str());
        ShowOperatorMessage(services.ui, "F19:I-TR", 100,
                            " SETTING APLIKASI TIDAK DITEMUKAN,\n\rSILAHKAN LAKUKAN INSTALL ULANG "
                            "APLIKASI ANDA. ");
        services.log.WriteActivityLog(kInvalidLocationLog);
        return false;
    }
    // An empty IdPP only warns: start-up goes on, and the device key is then built without it.
    if (config.IdPP.empty()) {
        Step(services, splash, 13, "Invalid lokasi ...");
        ShowOperatorMessage(services.ui, "F19:I-TR", 100,
                            "KONFIGURASI ID PP DI HALAMAN SETTING MASIH KOSONG,SILAHKAN "
                            "DILENGKAPI TERLEBIH DAHULU");
        services.log.WriteActivityLog(kInvalidLocationLog);
    }
    Step(services, splash, 13, "Retrieve kode pp " + config.IdPP + "..." + config.CaId);
    values.PanValue = "00";
    Step(services, splash, 20, "Retrieve konfig TCP - Socket Messaging");
    // Partner code "QRN" uses port 6060; every other code uses 7070.
    values.HostPort = config.CaId == "QRN" ? "6060" : "7070";
    // The current order is passed in so that an unknown ConfigLink keeps it unchanged.
    values.ServerOrder =
        ServerOrderFor(config.ConfigLink, services.clock.Now(), values.ServerOrder);

    // "1" forces dot-matrix and "2" forces ink. Any other value detects the printer from the
    // platform, fills in the printer type and saves the settings; a failed save is only logged.
    if (config.ConfigPrinter == "1") {
        values.DotMatrixMode = true;
    } else if (config.ConfigPrinter == "2") {
        values.DotMatrixMode = false;
    } else {
        values.DotMatrixMode = IsDotMatrixPrinter(services.platform);
        if (!values.DotMatrixMode)
            config.ConfigTypePrinter = "PRINTER_TINTA";
        else if (config.ConfigTypePrinter.empty())
            config.ConfigTypePrinter = "LX-300+II";
        if (!services.store.SaveConfig(config, &error))
            services.log.WriteActivityLog("SaveConfig gagal : " + error);
    }

    // Either callback may be left empty and is then skipped.
    if (services.openCollectiveTables) services.openCollectiveTables();
    values.DeviceKey = DeviceKeyFor(config.CaId, config.IdPP, services.platform.VolumeSerialHex(),
                                    services.site.DeviceKeySuffix());
    values.ReadTimeoutMs = 60000;
    return true;
}

// Always returns true once PrepareConfig succeeds; a later failure only produces warnings.
bool RunStartup(StartupServices& services, StartupValues& values, SplashSink& splash) {
    Step(services, splash, 0, "Inisiasi ...");
    // The log folder is logging/yyyyMM/ under the program folder. If it can't be made, the current
    // directory is used instead.
    values.LogFolder =
        services.programFolder + "logging/" + CurrentYearMonth(services.clock.Now()) + "/";
    if (!MakeFolder(values.LogFolder)) values.LogFolder = QDir::currentPath().toStdString() + "/";
    // A read-only or full working folder is told now; payments check it again before they leave.
    const FolderCheck folder = CheckWorkingFolder(services.programFolder);
    if (!folder.Ok()) {
        services.log.WriteActivityLog("[FOLDER KERJA] " + folder.detail);
        ShowOperatorMessage(services.ui, "F19:W-TR", 100,
                            WorkingFolderProblemText(services.programFolder, folder));
    }

    if (!PrepareConfig(services, values, splash)) return false;

    Step(services, splash, 68, "Tes Koneksi ke Server...");
    // Its outcome does not stop start-up: the channel has told the operator already.
    if (services.fetchServiceList) services.fetchServiceList();

    // The folder is checked again, so a folder that failed earlier is reported to the operator
    // here rather than stopping start-up.
    if (MakeFolder(values.LogFolder)) {
        Step(services, splash, 100, "Finish ...");
    } else {
        ShowOperatorMessage(services.ui, "F19:W-TR", 99, "Gagal Create Dir : " + values.LogFolder);
        services.log.WriteActivityLog("99 Gagal Create Dir : " + values.LogFolder);
    }
    return true;
}

}  // namespace tago
