// TAGO CLIENT: start-up of the counter application.
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLocale>

#include "app/screen_wiring.h"
#include "context/app_context.h"
#include "core/clock.h"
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
    // Before Qt looks for it: a desktop session without a runtime folder gets a private one.
    tago::EnsureRuntimeFolder(QDir::tempPath().toStdString());
    // Qt WebEngine wants shared GL contexts decided before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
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
    auto site = tago::SiteProfile::Load(tago::SiteProfile::DefaultPath(), &error);
    if (!site) {
        std::fprintf(stderr, "tago-client: %s\n", error.c_str());
        tago::ShowOperatorMessage(ui, "F19:E-TR", 100,
                                  "PROFIL SITUS (site.ini) TIDAK VALID :\r" + error);
        return 2;
    }

    tago::SystemClock clock;
    tago::LinuxPlatform platform;
    tago::TF_ProsesThread processing;
    const tago::AppServices services{
        *site,      ui, clock, platform, tago::ProgramFolderOf(QDir::currentPath().toStdString()),
        &processing};
    auto context = tago::AppContext::Create(
        services, tago::DebugModeFromArguments(QApplication::arguments()), &error);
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
    ctx.hooks.openUpdater = [&ctx](QWidget* parent) {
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
                                  ctx.startup.AppVersion},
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
