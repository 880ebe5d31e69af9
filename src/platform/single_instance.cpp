/*
 * Keeps one process per lock file. Acquire takes a QLockFile and then listens on a local socket,
 * while a launch that misses the lock connects to that socket instead, which makes the holder emit
 * activationRequested. The lock path and the socket name both come from the same folder.
 */
#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

namespace tago {
namespace {

QString LockFolder(const QString& folder) {
    if (!folder.isEmpty()) return folder;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

}  // namespace

SingleInstance::SingleInstance(const QString& name, const QString& folder)
    : name_(name),
      // The socket name is derived from the lock path so that separate folders stay apart.
      socketName_(name + "-" +
                  QString::fromLatin1(
                      QCryptographicHash::hash(LockFolder(folder).toUtf8(), QCryptographicHash::Md5)
                          .toHex()
                          .left(12))),
      lock_(LockFolder(folder) + "/" + name + ".lock") {
    // Zero stops the lock from being treated as stale by age, so it is taken over only when its
    // owner no longer runs.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    server_.close();
    lock_.unlock();
}

bool SingleInstance::Acquire(int waitMs) {
    if (!lock_.tryLock(waitMs)) {
        QLocalSocket socket;
        socket.connectToServer(socketName_);
        // The call returns false whether or not the message gets through.
        if (socket.waitForConnected(1000)) {
            socket.write("show\n");
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
        }
        return false;
    }
    // This runs while holding the lock and removes a socket that a crashed run left behind, which
    // listen would otherwise run into.
    QLocalServer::removeServer(socketName_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(socketName_);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        // Nothing is read from the peer, so each connection raises exactly one
        // activationRequested.
        while (QLocalSocket* peer = server_.nextPendingConnection()) {
            peer->deleteLater();
            emit activationRequested();
        }
    });
    return true;
}

}  // namespace tago
