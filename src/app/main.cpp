// TAGO CLIENT: start-up of the counter application.
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>

#include "console/install.h"
#include "context/app_context.h"
#include "context/collective_wiring.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/site_profile.h"
#include "core/startup.h"
#include "core/text.h"
#include "core/ui/message_window.h"
#include "core/ui/splash.h"
#include "host/ui/busy_window.h"
#include "platform/platform.h"
#include "platform/single_instance.h"
#include "products/product_screens.h"

namespace {

// After a restart the old process may still be ending: wait for its lock a little.
constexpr int kRestartLockWaitMs = 10000;

}  // namespace

int main(int argc, char* argv[]) {
    // Qt WebEngine wants shared GL contexts decided before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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
    // The screens of every layer meet here: product screens by class name, the rest as hooks.
    tago::RegisterProductScreens(ctx.screens);
    tago::InstallConsole(ctx);
    tago::InstallCollectiveSync(ctx);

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

    QMainWindow window;
    window.setWindowTitle("TAGO-BANK-BTQ");
    auto* label = new QLabel(
        tago::ToQString("TAGO CLIENT " + ctx.startup.AppVersion +
                        "\n\nKODE MITRA : " + ctx.config.CaId + "\nKODE PP : " + ctx.config.IdPP +
                        "\n" + ctx.channelState.HostLabel +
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
