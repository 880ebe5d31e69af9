// tago-demo-web [--data FOLDER] [--port N]: the demo catalogue web service on 127.0.0.1.
// Prints "PORT <n>" once it listens, and one line per request; ends with the process that
// started it.
#include <unistd.h>

#include <cstdio>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include "sim/web/catalogue_server.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"data", "catalogue folder", "folder", "sim/data/catalogue"});
    parser.addOption({"port", "port (0: any free one)", "port", "0"});
    parser.process(app);

    tago::sim::CatalogueServer server(parser.value("data").toStdString());
    if (!server.Listen(static_cast<quint16>(parser.value("port").toUInt()))) {
        std::fprintf(stderr, "cannot listen on port %s\n", qPrintable(parser.value("port")));
        return 1;
    }
    std::printf("PORT %u\n", static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    int shown = 0;
    const pid_t parent = getppid();
    QTimer log;
    QObject::connect(&log, &QTimer::timeout, [&] {
        if (getppid() != parent) QCoreApplication::quit();
        for (; shown < server.TotalRequests(); ++shown) {
            const auto& r = server.Requests()[static_cast<size_t>(shown)];
            std::printf("%s %s -> %d%s\n", r.method.c_str(), r.path.c_str(), r.status,
                        r.gzipped ? " (gzip)" : "");
        }
        std::fflush(stdout);
    });
    log.start(200);
    return app.exec();
}
