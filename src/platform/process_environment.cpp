#include "platform/process_environment.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QLoggingCategory>

namespace tago {

std::string EnsureRuntimeFolder(const std::string& base) {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return {};
    const std::string folder = base + "/tago-runtime-" + std::to_string(::getuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    // Only a real folder of this user, closed to everybody else, is a runtime folder.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return {};
    if ((info.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return {};
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(folder));
    return folder;
}

void QuietEmbeddedBrowser(bool debug) {
    if (debug) return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--log-level")) {
        if (!flags.isEmpty()) flags += ' ';
        flags += "--log-level=3";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
    // The browser writes its start-up notes ("Sandboxing disabled by user.") as plain info
    // messages; the client writes none of its own (its record is the activity log).
    QLoggingCategory::setFilterRules(
        QStringLiteral("qt.webenginecontext.info=false\ndefault.info=false"));
}

}  // namespace tago
