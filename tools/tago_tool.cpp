#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "commands.h"
#include "core/config_store.h"
#include "core/install_layout.h"

namespace tago::tool {

int Fail(const std::string& message) {
    std::fprintf(stderr, "tago-tool: %s\n", message.c_str());
    return 1;
}

int Usage(const std::string& message) {
    std::fprintf(stderr, "usage: %s\n", message.c_str());
    return 2;
}

std::string ConfigKeyList() {
    std::string list;
    for (const ConfigKey& k : kConfigKeys) {
        std::string name(k.key);
        name.pop_back();                // the "="
        if (name == "CA-ID") continue;  // from the site profile, never set here
        list += (list.empty() ? "" : ", ") + name;
    }
    return list;
}

}  // namespace tago::tool

namespace {

using tago::tool::Args;

void PrintHelp() {
    std::puts(
        "usage: tago-tool [--site FILE] [--workdir FOLDER] COMMAND ...\n"
        "  config show [FILE]                 the settings file in clear (default apps.cfg)\n"
        "  config set [--file FILE] KEY=VALUE...  change settings and save them\n"
        "  log read FILE                      an activity log in clear\n"
        "  iso pack [--mti MTI | --kind N]    N=value lines in, the packed body out\n"
        "  iso unpack                         a body line in, N=value lines out\n"
        "  iso describe                       the same with element names, secrets masked\n"
        "  journal [--open] [FOLDER | FILE]   every payment and its state\n"
        "  receipt [OPTIONS] < TEXT           what the printer gets for a receipt\n"
        "Every command answers --help. The site profile is FILE of --site, else $TAGO_SITE,\n"
        "else /etc/tago/site.ini when installed, else ./site.ini. Files are taken from the\n"
        "working folder: FOLDER of --workdir, else the client's own working folder when\n"
        "installed ($XDG_DATA_HOME/tago), else the current folder.");
}

// Each command's own help; none of them needs a site profile.
void PrintCommandHelp(const std::string& command) {
    if (command == "receipt") {
        tago::tool::ReceiptHelp();
    } else if (command == "config") {
        std::printf(
            "usage: tago-tool config show [FILE]\n"
            "       tago-tool config set [--file FILE] KEY=VALUE...\n"
            "  show  prints the settings file (default apps.cfg) in clear, one KEY=VALUE a line\n"
            "  set   changes the named settings and saves the file sealed, as the client does;\n"
            "        an empty VALUE empties a setting\n"
            "  --file FILE  the settings file to change (default apps.cfg)\n"
            "  KEY is one of: %s.\n"
            "  CA-ID comes from the site profile ([client] partner_code).\n",
            tago::tool::ConfigKeyList().c_str());
    } else if (command == "log") {
        std::puts(
            "usage: tago-tool log read FILE\n"
            "  prints an activity log (logging/yyyymm/...) in clear, with the site profile's\n"
            "  [client] log_key; a line that does not read with it is an error");
    } else if (command == "iso") {
        std::puts(
            "usage: tago-tool iso pack [--mti MTI | --kind N] < N=value lines\n"
            "       tago-tool iso unpack < body line\n"
            "       tago-tool iso describe < body line\n"
            "  pack      builds a message body from element lines (0= is the MTI)\n"
            "  --mti MTI the four-digit message type (default: line 0=, else by --kind)\n"
            "  --kind N  the message kind the client packs with (default 1)\n"
            "  unpack    prints the elements of a body, one N=value a line\n"
            "  describe  the same with element names; passwords, PINs and tokens masked");
    } else if (command == "journal") {
        tago::tool::JournalHelp();
    } else {
        PrintHelp();
    }
}

bool AsksForHelp(const Args& args) {
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

std::string ExecutablePath() {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace tago::tool;
    Args args(argv + 1, argv + argc);
    const std::string launchFolder = std::filesystem::current_path().string();
    std::string siteOption;
    std::string workdirOption;
    while (args.size() >= 2 && (args[0] == "--site" || args[0] == "--workdir")) {
        (args[0] == "--site" ? siteOption : workdirOption) = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        PrintHelp();
        return args.empty() ? 2 : 0;
    }
    const std::string group = args[0];
    args.erase(args.begin());
    if (group != "config" && group != "log" && group != "iso" && group != "journal" &&
        group != "receipt") {
        PrintHelp();
        return 2;
    }
    if (AsksForHelp(args)) {
        PrintCommandHelp(group);
        return 0;
    }

    const char* siteEnv = siteOption.empty() ? std::getenv("TAGO_SITE") : siteOption.c_str();
    const tago::WorkingPlaces places =
        tago::ResolveWorkingPlaces(ExecutablePath(), workdirOption, launchFolder, siteEnv);
    // The files of a command are those of the working folder the client uses.
    if (places.installed || !workdirOption.empty()) {
        std::string error;
        if (!tago::EnterWorkingFolder(places.workingFolder, &error)) return Fail(error);
    }

    if (group == "journal") return JournalCommand(args);
    std::string error;
    auto site = tago::SiteProfile::Load(places.sitePath, &error);
    if (!site) return Fail(error);
    if (group == "config") return ConfigCommand(*site, args);
    if (group == "log") return LogCommand(*site, args);
    if (group == "iso") return IsoCommand(*site, args);
    return ReceiptCommand(*site, args);
}
