/*
 * Entry point of tago-tool: it strips an optional leading --site FILE pair, then hands the
 * remaining arguments to a command group. Help, the journal command and receipt help run before
 * the site profile is loaded, so they need no profile. Config, log, iso and receipt load the
 * profile first and fail with status 1 if it cannot be loaded. Fail and Usage give the shared exit
 * statuses: 1 for a failed run and 2 for a wrong call.
 */
#include <cstdio>
#include <cstring>

#include "commands.h"

namespace tago::tool {

int Fail(const std::string& message) {
    std::fprintf(stderr, "tago-tool: %s\n", message.c_str());
    return 1;
}

int Usage(const std::string& message) {
    std::fprintf(stderr, "usage: %s\n", message.c_str());
    return 2;
}

}  // namespace tago::tool

namespace {

void PrintHelp() {
    std::puts(
        "tago-tool [--site FILE] COMMAND ...\n"
        "  config show [FILE]                 the settings file in clear (default apps.cfg)\n"
        "  config set [--file FILE] KEY=VALUE...  change settings and save them\n"
        "  log read FILE                      an activity log in clear\n"
        "  iso pack [--mti MTI | --kind N]    N=value lines in, the packed body out\n"
        "  iso unpack                         a body line in, N=value lines out\n"
        "  iso describe                       the same with element names, secrets masked\n"
        "  journal [--open] [FOLDER | FILE]   every payment and its state (journal --help)\n"
        "  receipt [OPTIONS] < TEXT           what the printer gets for a receipt (receipt --help)\n"
        "The site profile is FILE of --site, else $TAGO_SITE, else ./site.ini.");
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace tago::tool;
    Args args(argv + 1, argv + argc);
    std::string sitePath = tago::SiteProfile::DefaultPath();
    // --site counts only as the first argument with a value after it; a lone --site stays as the
    // command and ends in help with status 2.
    if (args.size() >= 2 && args[0] == "--site") {
        sitePath = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        PrintHelp();
        // No command at all is a wrong call (2), while asked-for help succeeds (0).
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "journal") return JournalCommand(Args(args.begin() + 1, args.end()));
    if (args[0] == "receipt" && args.size() >= 2 && (args[1] == "--help" || args[1] == "-h")) {
        ReceiptHelp();
        return 0;
    }
    std::string error;
    auto site = tago::SiteProfile::Load(sitePath, &error);
    if (!site) return Fail(error);
    // The group is copied, not referenced, because the erase below shifts the elements.
    const std::string group = args[0];
    args.erase(args.begin());
    if (group == "config") return ConfigCommand(*site, args);
    if (group == "log") return LogCommand(*site, args);
    if (group == "iso") return IsoCommand(*site, args);
    if (group == "receipt") return ReceiptCommand(*site, args);
    PrintHelp();
    return 2;
}
