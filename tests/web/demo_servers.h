// The demo host's file and web servers for tests: the FTP server (a python3-pyftpdlib process)
// and the catalogue web service, both on 127.0.0.1 ephemeral ports, each serving a private
// copy of the committed demo data that a test may change.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "sim/web/catalogue_server.h"
#include "support/fixtures.h"

namespace tago::test {

// Copies every file of from (a source-tree folder) into to.
inline void CopyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        QFile::copy(source, target);
    }
}

class DemoFtpServer {
  public:
    // Serves a copy of sim/data/ftp with the accounts of the demo site profile.
    bool Start() {
        if (!root_.isValid()) return false;
        process_.setProgram("/usr/bin/python3");
        process_.setArguments({QString::fromStdString(SourcePath("sim/ftp/ftp_server.py")),
                               "--site", QString::fromStdString(SourcePath("sim/data/site.ini")),
                               "--root", root_.path(), "--seed",
                               QString::fromStdString(SourcePath("sim/data/ftp")), "--port", "0"});
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start();
        if (!process_.waitForStarted(10000)) return false;
        QByteArray out;
        while (!out.contains('\n')) {
            if (!process_.waitForReadyRead(20000)) return false;
            out += process_.readAllStandardOutput();
        }
        const QByteArray line = out.left(out.indexOf('\n')).trimmed();
        if (!line.startsWith("PORT ")) return false;
        port_ = line.mid(5).toInt();
        return port_ > 0;
    }
    ~DemoFtpServer() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    int Port() const { return port_; }
    // The served folder: "/reporting/x" on the server is Root() + "/reporting/x".
    std::string Root() const { return root_.path().toStdString(); }

  private:
    QTemporaryDir root_;
    QProcess process_;
    int port_ = 0;
};

class DemoWebServer {
  public:
    DemoWebServer() {
        CopyTree(QString::fromStdString(SourcePath("sim/data/catalogue")), data_.path());
        server_ = std::make_unique<sim::CatalogueServer>(data_.path().toStdString());
    }
    bool Start() { return server_->Listen(0); }
    int Port() const { return server_->Port(); }
    std::string Data() const { return data_.path().toStdString(); }
    sim::CatalogueServer& Server() { return *server_; }

  private:
    QTemporaryDir data_;
    std::unique_ptr<sim::CatalogueServer> server_;
};

}  // namespace tago::test
