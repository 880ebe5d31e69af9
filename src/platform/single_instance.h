// One client per user: a lock file says who runs, a local socket lets a second launch wake it.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace tago {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // name identifies the application; folder holds the lock file and defaults to the
    // user's runtime folder.
    explicit SingleInstance(const QString& name, const QString& folder = {});
    ~SingleInstance() override;

    // True when this process is now the only instance. Otherwise the running instance has been
    // asked to come to the front. waitMs covers a restart, where the old process is still
    // ending while the new one starts.
    bool Acquire(int waitMs = 0);

signals:
    // A second launch asked this instance to show itself.
    void activationRequested();

private:
    QString name_;
    QString socketName_;
    QLockFile lock_;
    QLocalServer server_;
};

}  // namespace tago
