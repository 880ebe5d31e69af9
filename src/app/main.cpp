// TAGO CLIENT: start-up of the counter application.
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>

#include "core/activity_log.h"
#include "core/clock.h"
#include "core/config_store.h"
#include "core/operator_messages.h"
#include "core/site_profile.h"
#include "core/startup.h"
#include "core/text.h"
#include "core/ui/message_window.h"
#include "core/ui/splash.h"
#include "platform/platform.h"
#include "platform/single_instance.h"

namespace {

// After a restart the old process may still be ending: wait for its lock a little.
constexpr int kRestartLockWaitMs = 10000;

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("TAGO CLIENT");
    // Dates and numbers never follow the machine's regional settings.
    QLocale::setDefault(QLocale::c());

    tago::SingleInstance instance("TAGO-BANK-BTQv2");
    const bool restarted = qEnvironmentVariableIsSet("TAGO_RESTARTED");
    if (!instance.Acquire(restarted ? kRestartLockWaitMs : 0)) return 0;
    qunsetenv("TAGO_RESTARTED");

    tago::WidgetOperatorUi ui;
    std::string error;
    auto site = tago::SiteProfile::Load(tago::SiteProfile::DefaultPath(), &error);
    if (!site) {
        std::fprintf(stderr, "tago-client: %s\n", error.c_str());
        tago::ShowOperatorMessage(ui, "F19:E-TR", 100,
                                  "PROFIL SITUS (site.ini) TIDAK VALID :\r" + error);
        return 2;
    }

    const std::string folder = tago::ProgramFolderOf(QDir::currentPath().toStdString());
    tago::SystemClock clock;
    tago::LinuxPlatform platform;
    tago::ActivityLog log(folder, clock, site->LogKey());
    tago::ClientConfig config;
    const tago::ConfigStore store(folder + "apps.cfg", site->ConfigPassPhrase());
    tago::StartupValues values;
    values.DebugMode = tago::DebugModeFromArguments(QApplication::arguments());

    tago::StartupServices services{
        config, store,  *site,
        ui,     log,    platform,
        clock,  folder, QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toStdString(),
        {},     {}};
    tago::InitialiseStartupValues(services, values);
    bool ready = false;
    {
        tago::TF_Splash splash(config.CaId, values.AppVersion);
        splash.show();
        ready = tago::RunStartup(services, values, splash);
        splash.Finish();
    }
    if (!ready) return 1;

    QMainWindow window;
    window.setWindowTitle("TAGO-BANK-BTQ");
    auto* label = new QLabel(
        tago::ToQString("TAGO CLIENT " + values.AppVersion + "\n\nKODE MITRA : " + config.CaId +
                        "\nKODE PP : " + config.IdPP +
                        "\n\nStart-up is complete. The login window is not built yet."),
        &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(640, 400);
    QObject::connect(&instance, &tago::SingleInstance::activationRequested, &window, [&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    });
    window.show();
    return QApplication::exec();
}
