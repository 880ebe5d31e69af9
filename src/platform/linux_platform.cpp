#include <dlfcn.h>
#include <pwd.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

#include "platform/platform.h"

// Xlib's headers define names (Status, Bool, None ...) that clash with Qt's: they come last.
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace tago {

namespace {

// First line of a sysfs attribute, blanks trimmed; empty when absent.
std::string ReadAttribute(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readLine(256).trimmed().toStdString();
}

std::string FirstAttribute(const QString& folder, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        std::string value = ReadAttribute(folder + "/" + name);
        if (!value.empty()) return value;
    }
    return {};
}

// Entries of a sysfs class folder in name order, so the ids come out the same every run.
QStringList SortedEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

}  // namespace

std::vector<BlockDeviceInfo> LinuxPlatform::BlockDevices() {
    std::vector<BlockDeviceInfo> out;
    const QString root = "/sys/block";
    for (const QString& name : SortedEntries(root)) {
        const QString block = root + "/" + name;
        // Loop, RAM, compressed-RAM and mapper devices live under devices/virtual. The names
        // go first: resolving the link costs more than the rest of the fingerprint together.
        if (name.startsWith("loop") || name.startsWith("ram") || name.startsWith("zram")) continue;
        if (QFileInfo(block).canonicalFilePath().contains("/devices/virtual/")) continue;
        const QString device = block + "/device";
        if (!QFileInfo::exists(device)) continue;
        BlockDeviceInfo info;
        info.model = FirstAttribute(device, {"model"});
        info.serial = FirstAttribute(device, {"serial"});
        if (info.serial.empty()) info.serial = FirstAttribute(block, {"serial"});
        info.revision = FirstAttribute(device, {"rev", "firmware_rev"});
        out.push_back(std::move(info));
    }
    return out;
}

std::vector<std::string> LinuxPlatform::AdapterMacs() {
    std::vector<std::string> out;
    const QString root = "/sys/class/net";
    for (const QString& name : SortedEntries(root)) {
        const QString adapter = root + "/" + name;
        if (!QFileInfo::exists(adapter + "/device")) continue;  // virtual interfaces have none
        std::string mac = ReadAttribute(adapter + "/address");
        if (mac.size() != 17) continue;
        for (char& c : mac) {
            if (c == ':')
                c = '-';
            else if (c >= 'a' && c <= 'f')
                c = static_cast<char>(c - 'a' + 'A');
        }
        out.push_back(std::move(mac));
    }
    return out;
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
    StartProgram(QCoreApplication::applicationFilePath().toLocal8Bit().toStdString());
}

void LinuxPlatform::StartProgram(const std::string& path) {
    // The executable is named: after an update renamed the running file, its own path no
    // longer names the new build. The new process waits for this one's single-instance lock
    // instead of giving way to it.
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

namespace {

// The screen-saver extension, loaded on first use and only under X11, so the program runs on
// machines without it.
class ScreenSaverInfo {
  public:
    static ScreenSaverInfo& Instance() {
        static ScreenSaverInfo instance;
        return instance;
    }
    std::optional<qint64> IdleMs() {
        if (query_ == nullptr || display_ == nullptr) return std::nullopt;
        XScreenSaverInfo info{};
        if (query_(display_, DefaultRootWindow(display_), &info) == 0) return std::nullopt;
        return static_cast<qint64>(info.idle);
    }

  private:
    using QueryInfo = Status (*)(Display*, Drawable, XScreenSaverInfo*);
    using QueryExtension = Bool (*)(Display*, int*, int*);

    ScreenSaverInfo() {
        if (QGuiApplication::platformName() != "xcb") return;
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr || x11->display() == nullptr) return;
        void* library = dlopen("libXss.so.1", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return;
        auto extension =
            reinterpret_cast<QueryExtension>(dlsym(library, "XScreenSaverQueryExtension"));
        auto query = reinterpret_cast<QueryInfo>(dlsym(library, "XScreenSaverQueryInfo"));
        int event = 0;
        int error = 0;
        if (extension == nullptr || query == nullptr || !extension(x11->display(), &event, &error))
            return;
        display_ = x11->display();
        query_ = query;
    }

    Display* display_ = nullptr;
    QueryInfo query_ = nullptr;
};

}  // namespace

std::optional<qint64> LinuxPlatform::DesktopIdleMs() {
    if (qGuiApp == nullptr) return std::nullopt;
    return ScreenSaverInfo::Instance().IdleMs();
}

}  // namespace tago
