// The demo host's FTP server for tests: a python3-pyftpdlib process on a 127.0.0.1 ephemeral
// port, serving a private copy of the committed demo files that a test may change. It ends with
// the test program.
#pragma once

#include <string>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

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

}  // namespace tago::test
