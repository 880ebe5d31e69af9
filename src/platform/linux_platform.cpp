#include <pwd.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

#include "platform/platform.h"

namespace tago {

std::vector<BlockDeviceInfo> LinuxPlatform::BlockDevices() {
    return {};
}

std::vector<std::string> LinuxPlatform::AdapterMacs() {
    return {};
}

std::string LinuxPlatform::UserName() {
    if (const passwd* pw = getpwuid(geteuid()); pw != nullptr && pw->pw_name != nullptr)
        return pw->pw_name;
    const char* user = std::getenv("USER");
    return user != nullptr ? user : "";
}

std::string LinuxPlatform::VolumeSerialHex() {
    // The file-system id of the working folder's volume stands in for a volume serial number.
    struct statvfs info {};
    unsigned long id = 0;
    if (statvfs(QDir::currentPath().toLocal8Bit().constData(), &info) == 0) id = info.f_fsid;
    char text[9];
    std::snprintf(text, sizeof text, "%08lX", id & 0xFFFFFFFFul);
    return text;
}

std::string LinuxPlatform::ProgramFileName() {
    return QCoreApplication::applicationFilePath().toStdString();
}

void LinuxPlatform::RestartProgram() {
    // The new process waits for this one's single-instance lock instead of giving way to it.
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments(QCoreApplication::arguments().mid(1));
    process.setWorkingDirectory(QDir::currentPath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TAGO_RESTARTED", "1");
    process.setProcessEnvironment(environment);
    process.startDetached();
    std::_Exit(0);
}

void LinuxPlatform::StartProgram(const std::string& path) {
    // As RestartProgram, but with the executable named: a renamed running file keeps its
    // identity, so its own path no longer names the new build.
    QProcess process;
    process.setProgram(QString::fromLocal8Bit(path.c_str()));
    process.setArguments(QCoreApplication::arguments().mid(1));
    process.setWorkingDirectory(QDir::currentPath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TAGO_RESTARTED", "1");
    process.setProcessEnvironment(environment);
    process.startDetached();
    std::_Exit(0);
}

void LinuxPlatform::ExitProgram(int code) {
    std::exit(code);
}

bool LinuxPlatform::SetLocalClock(const QDateTime& when) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(when.toSecsSinceEpoch());
    ts.tv_nsec = static_cast<long>(when.time().msec()) * 1000000L;
    return clock_settime(CLOCK_REALTIME, &ts) == 0;
}

bool LinuxPlatform::ShellOpen(const std::string& target) {
    return QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(target)));
}

}  // namespace tago
