// TAGO CLIENT: start-up of the counter application.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>

#include "app/screen_wiring.h"
#include "context/app_context.h"
#include "core/clock.h"
#include "core/install_layout.h"
#include "core/operator_messages.h"
#include "core/site_profile.h"
#include "core/startup.h"
#include "core/text.h"
#include "core/ui/accessible_controls.h"
#include "core/ui/message_window.h"
#include "core/ui/splash.h"
#include "core/update/ui/update_window.h"
#include "core/update/update_settings.h"
#include "host/ui/busy_window.h"
#include "platform/platform.h"
#include "platform/process_environment.h"
#include "platform/single_instance.h"
#include "session/login_window.h"
#include "session/session_screens.h"
#include "web/update_transport.h"

namespace {

// After a restart the old process may still be ending: wait for its lock a little.
constexpr int kRestartLockWaitMs = 10000;

}  // namespace

int main(int argc, char* argv[]) {
    // The options that need no display are answered before Qt opens one.
    const tago::ClientCommandLine command = tago::ParseClientCommandLine(
        std::vector<std::string>(argv, argv + argc), QDir::currentPath().toStdString());
    if (!command.error.empty()) {
        std::fprintf(stderr, "tago-client: %s\n%s", command.error.c_str(),
                     tago::ClientHelpText().c_str());
        return 2;
    }
    if (command.help || command.version) {
        std::fputs(
            command.help ? tago::ClientHelpText().c_str() : tago::ClientVersionText().c_str(),
            stdout);
        return 0;
    }
    // Qt keeps the arguments (a restart passes them on): --workdir in its absolute form.
    std::vector<std::string> argumentTexts = command.arguments;
    std::vector<char*> arguments;
    for (std::string& text : argumentTexts)
        arguments.push_back(text.data());
    arguments.push_back(nullptr);
    int argumentCount = static_cast<int>(argumentTexts.size());

    // Before Qt looks for it: a desktop session without a runtime folder gets a private one.
    tago::EnsureRuntimeFolder(QDir::tempPath().toStdString());
    // Qt WebEngine wants shared GL contexts decided before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argumentCount, arguments.data());
    QApplication::setApplicationName("TAGO CLIENT");
    // Dates and numbers never follow the machine's regional settings.
    QLocale::setDefault(QLocale::c());
    tago::InstallAccessibleControls();

    tago::SingleInstance instance("TAGO-BANK-BTQv2");
    const bool restarted = qEnvironmentVariableIsSet("TAGO_RESTARTED");
    if (!instance.Acquire(restarted ? kRestartLockWaitMs : 0)) return 0;
    qunsetenv("TAGO_RESTARTED");

    tago::WidgetOperatorUi ui;
    std::string error;
    const tago::WorkingPlaces places = tago::ResolveWorkingPlaces(
        QCoreApplication::applicationFilePath().toStdString(), command.workdir,
        QDir::currentPath().toStdString(), std::getenv("TAGO_SITE"));
    // A restart starts inside the working folder: it must name the same profile.
    if (qEnvironmentVariableIsSet("TAGO_SITE")) qputenv("TAGO_SITE", places.sitePath.c_str());
    if (!tago::EnterWorkingFolder(places.workingFolder, &error)) {
        std::fprintf(stderr, "tago-client: %s\n", error.c_str());
        tago::ShowOperatorMessage(ui, "F19:E-TR", 100, error);
        return 2;
    }
    if (!QFileInfo(QString::fromLocal8Bit(places.sitePath.c_str())).isReadable()) {
        // Installed, the profile is readable by the cashiers' group only.
        const std::string text = "PROFIL SITUS " + places.sitePath +
                                 " TIDAK DITEMUKAN ATAU TIDAK DAPAT DIBACA.\r"
                                 "SILAHKAN HUBUNGI TEKNISI MITRA ANDA.";
        std::fprintf(stderr, "tago-client: site profile %s not found or not readable\n",
                     places.sitePath.c_str());
        tago::ShowOperatorMessage(ui, "F19:E-TR", 100, text);
        return 2;
    }
    auto site = tago::SiteProfile::Load(places.sitePath, &error);
    if (!site) {
        std::fprintf(stderr, "tago-client: %s\n", error.c_str());
        tago::ShowOperatorMessage(ui, "F19:E-TR", 100,
                                  "PROFIL SITUS (site.ini) TIDAK VALID :\r" + error);
        return 2;
    }

    tago::SystemClock clock;
    tago::LinuxPlatform platform;
    tago::TF_ProsesThread processing;
    const tago::AppServices services{*site, ui, clock, platform, places.workingFolder, &processing};
    // "mode-debug-on" counts as the first argument after the program's own options.
    QStringList startArguments;
    for (const std::string& text : command.arguments)
        if (text.rfind("--", 0) != 0) startArguments << QString::fromLocal8Bit(text.c_str());
    auto context =
        tago::AppContext::Create(services, tago::DebugModeFromArguments(startArguments), &error);
    if (!context) {
        std::fprintf(stderr, "tago-client: site profile: %s\n", error.c_str());
        tago::ShowOperatorMessage(ui, "F19:E-TR", 100,
                                  "PROFIL SITUS (site.ini) TIDAK VALID :\r" + error);
        return 2;
    }
    tago::AppContext& ctx = *context;
    // Before the first web page: the browser's diagnostics only in the debug mode.
    tago::QuietEmbeddedBrowser(ctx.startup.DebugMode);
    tago::RegisterScreens(ctx);

    tago::StartupServices startup = ctx.StartupServicesFor(
        QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toStdString());
    tago::InitialiseStartupValues(startup, ctx.startup);
    bool ready = false;
    {
        tago::TF_Splash splash(ctx.config.CaId, ctx.startup.AppVersion);
        splash.show();
        ready = tago::RunStartup(startup, ctx.startup, splash);
        splash.Finish();
    }
    if (!ready) return 1;
    ctx.ApplyStartupValues();

    tago::InstallSessionScreens(ctx);
    ctx.hooks.openUpdater = [&ctx, installed = places.installed](QWidget* parent) {
        std::string why;
        auto settings =
            tago::LoadUpdateSettings(ctx.site, ctx.config.CaId, ctx.startup.DebugMode, &why);
        if (!settings) {
            tago::ShowOperatorMessage(ctx.ui, "F19:E-TR", 100,
                                      "PENGATURAN UPDATE (site.ini) TIDAK VALID :\r" + why);
            return;
        }
        tago::FtpUpdateTransport transport;
        tago::OpenUpdater(
            tago::UpdaterServices{*settings, transport,
                                  [](const std::string& host, const std::string& port) {
                                      return tago::ProbeHost(host, port);
                                  },
                                  ctx.ui, ctx.log, ctx.platform, ctx.clock, ctx.programFolder,
                                  ctx.startup.AppVersion, installed},
            parent);
    };

    tago::TF_LoginUSER login(ctx);
    QObject::connect(&instance, &tago::SingleInstance::activationRequested, &login, [&login] {
        QWidget* shown = QApplication::activeModalWidget();
        if (shown == nullptr) shown = &login;
        shown->showNormal();
        shown->raise();
        shown->activateWindow();
    });
    login.show();
    return QApplication::exec();
}
