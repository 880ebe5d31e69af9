// TAGO CLIENT: start-up of the counter application.
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>

#include "core/activity_log.h"
#include "core/clock.h"
#include "core/config_store.h"
#include "core/operator_messages.h"
#include "core/site_profile.h"
#include "core/text.h"
#include "core/ui/message_window.h"
#include "platform/platform.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("TAGO CLIENT");
    tago::WidgetOperatorUi ui;

    std::string error;
    const std::string sitePath = tago::SiteProfile::DefaultPath();
    auto site = tago::SiteProfile::Load(sitePath, &error);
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
    config.CaId = site->PartnerCode();
    config.ConfigTypePP = "1";
    const tago::ConfigStore store(folder + "apps.cfg", site->ConfigPassPhrase());
    if (store.Exists()) {
        if (!store.LoadConfig(config, &error)) {
            std::fprintf(stderr, "tago-client: %s\n", error.c_str());
            tago::ShowOperatorMessage(ui, "F19:E-TR", 100,
                                      "FILE SETTING apps.cfg TIDAK DAPAT DIBACA,\r"
                                      "SILAHKAN HUBUNGI ADMINISTRATOR ANDA\r\r" +
                                          error);
            return 1;
        }
    } else if (!tago::ImportLegacyConfig(config, store, tago::IsDotMatrixPrinter(platform), ui,
                                         &error)) {
        std::fprintf(stderr, "tago-client: %s\n", error.c_str());
        return 1;
    }
    log.WriteActivityLog("[ version " + tago::ProgramVersion() + " ]");

    QMainWindow window;
    window.setWindowTitle("TAGO CLIENT");
    auto* label = new QLabel(
        tago::ToQString("TAGO CLIENT " + tago::ProgramVersion() +
                        "\n\nKODE MITRA : " + config.CaId + "\nKODE PP : " + config.IdPP +
                        "\n\nThe login window is not built yet."),
        &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(640, 400);
    window.show();
    return QApplication::exec();
}
