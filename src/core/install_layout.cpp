/*
 * Decides where the program keeps its working files and site profile, and parses its command line.
 * ResolveWorkingPlaces first tells an installed program (its executable in a "bin" folder next to
 * share/tago) from one run out of a build folder. It then picks the working folder from the
 * --workdir option, the user's data folder or the launch folder, and the site profile from the
 * environment value, the system etc folder or site.ini in the working folder. EnterWorkingFolder
 * creates the chosen folder when it is missing and makes it current, so later relative paths
 * resolve inside it.
 */
#include "core/install_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/text.h"

namespace tago {
namespace {

QString Q(const std::string& text) {
    // Paths go through the local 8-bit encoding both ways, so non-ASCII names follow the system
    // locale.
    return QString::fromLocal8Bit(text.c_str());
}

std::string S(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string Absolute(const std::string& path, const std::string& launchFolder) {
    // A relative path is taken from the launch folder, not the current directory: "data" launched
    // in /srv/run gives /srv/run/data. Segments such as "." and ".." are cleaned away.
    return S(QDir::cleanPath(QDir(Q(launchFolder)).absoluteFilePath(Q(path))));
}

// "<prefix>" of "<prefix>/bin/<program>", cleaned.
QString PrefixOf(const std::string& executablePath) {
    // For /opt/tago/bin/tago-client this gives /opt/tago.
    return QDir::cleanPath(QFileInfo(Q(executablePath)).absolutePath() + "/..");
}

}  // namespace

bool IsInstalledProgram(const std::string& executablePath) {
    const QFileInfo program(Q(executablePath));
    // Only the name of the executable's own folder is checked.
    if (QFileInfo(program.absolutePath()).fileName() != "bin") return false;
    return QFileInfo(PrefixOf(executablePath) + "/share/tago").isDir();
}

std::string InstalledSiteProfilePath(const std::string& executablePath) {
    const QString prefix = PrefixOf(executablePath);
    QString etc = prefix + "/etc";
    // The /usr prefix maps to /etc, and a prefix ending in /usr, such as /opt/x/usr, maps to
    // /opt/x/etc. Any other prefix keeps its own etc folder, e.g. /opt/tago/etc/tago/site.ini.
    if (prefix == "/usr")
        etc = "/etc";
    else if (prefix.endsWith("/usr"))
        etc = prefix.chopped(4) + "/etc";
    return S(etc + "/tago/site.ini");
}

std::string UserWorkingFolder() {
    // The generic data folder follows $XDG_DATA_HOME; the program's own name keeps it short.
    return WithSlash(
        S(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/tago"));
}

WorkingPlaces ResolveWorkingPlaces(const std::string& executablePath,
                                   const std::string& workdirOption,
                                   const std::string& launchFolder, const char* siteEnv) {
    WorkingPlaces places;
    places.installed = IsInstalledProgram(executablePath);
    // The option always wins. Otherwise an installed program uses the per-user data folder and a
    // build run uses its launch folder.
    if (!workdirOption.empty())
        places.workingFolder = WithSlash(Absolute(workdirOption, launchFolder));
    else if (places.installed)
        places.workingFolder = UserWorkingFolder();
    else
        places.workingFolder = WithSlash(Absolute(".", launchFolder));

    // An empty environment value counts as unset.
    if (siteEnv != nullptr && *siteEnv != '\0')
        places.sitePath = Absolute(siteEnv, launchFolder);
    else if (places.installed)
        places.sitePath = InstalledSiteProfilePath(executablePath);
    else
        places.sitePath = places.workingFolder + "site.ini";
    return places;
}

bool EnterWorkingFolder(const std::string& folder, std::string* error) {
    const QString path = Q(folder);
    if (!QFileInfo(path).isDir()) {
        // Owner-only permissions are set only on a folder this call creates; an existing folder
        // keeps its own.
        if (!QDir().mkpath(path)) {
            *error = "FOLDER KERJA " + folder + " TIDAK DAPAT DIBUAT";
            return false;
        }
        QFile::setPermissions(
            path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // error is dereferenced on failure, so callers must pass a non-null pointer.
    if (!QDir::setCurrent(path)) {
        *error = "FOLDER KERJA " + folder + " TIDAK DAPAT DIBUKA";
        return false;
    }
    return true;
}

ClientCommandLine ParseClientCommandLine(const std::vector<std::string>& argv,
                                         const std::string& launchFolder) {
    ClientCommandLine line;
    // argv[0] leads the rebuilt argument list.
    if (!argv.empty()) line.arguments.push_back(argv[0]);
    for (size_t i = 1; i < argv.size(); ++i) {
        const std::string& arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == "--workdir" || arg.rfind("--workdir=", 0) == 0) {
            std::string value;
            if (arg == "--workdir") {
                // A --workdir with no value after it, or an empty value, is an error that stops
                // parsing at once.
                if (i + 1 >= argv.size()) {
                    line.error = "--workdir memerlukan nama folder";
                    return line;
                }
                value = argv[++i];
            } else {
                value = arg.substr(10);
            }
            if (value.empty()) {
                line.error = "--workdir memerlukan nama folder";
                return line;
            }
            // Absolute, so a restart from inside the working folder finds the same one.
            line.workdir = Absolute(value, launchFolder);
            // The rebuilt list always carries the absolute "=" form, so "--workdir w" given in
            // /srv becomes "--workdir=/srv/w".
            line.arguments.push_back("--workdir=" + line.workdir);
        } else if (arg.rfind("--", 0) == 0) {
            line.error = "pilihan tidak dikenal: " + arg;
            return line;
        } else {
            line.arguments.push_back(arg);
        }
    }
    // Help and version only set flags and parsing goes on, so a later bad option still reports its
    // error.
    return line;
}

std::string ClientHelpText() {
    return "usage: tago-client [--workdir FOLDER] [mode-debug-on | mode-debug-off]\n"
           "\n"
           "The TAGO CLIENT counter application.\n"
           "\n"
           "  --workdir FOLDER  the working folder (apps.cfg, logging/, temp/, banner/, the\n"
           "                    payment journal, the collective member tables); made when\n"
           "                    missing\n"
           "  mode-debug-on     use the debug host list (first argument only)\n"
           "  -h, --help        this text\n"
           "  --version         the program's version\n"
           "\n"
           "Installed from the package: the site profile is /etc/tago/site.ini and the\n"
           "working folder $XDG_DATA_HOME/tago (~/.local/share/tago). Run from a build\n"
           "folder: site.ini and the working folder are the folder it starts in.\n"
           "TAGO_SITE names another site profile. See tago-client(1).\n";
}

std::string ClientVersionText() {
    // The version text is trimmed before the newline is added.
    return "tago-client " + Trim(ProgramVersion()) + "\n";
}

}  // namespace tago
