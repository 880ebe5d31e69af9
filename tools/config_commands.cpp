/*
 * Implements "config show" and "config set" over a ConfigStore opened with the site's config pass
 * phrase. Show prints every stored line in plain text. Set loads the existing file when there is
 * one, applies each KEY=VALUE through the kConfigKeys table, and saves only once every assignment
 * has been accepted, so a bad assignment leaves the file as it was.
 */
#include <cstdio>

#include "commands.h"
#include "core/config_store.h"

namespace tago::tool {
namespace {

int Show(const SiteProfile& site, const Args& args) {
    if (args.size() > 1) return Usage("tago-tool config show [FILE]");
    // With no argument, the file is apps.cfg in the current folder.
    const ConfigStore store(args.empty() ? "apps.cfg" : args[0], site.ConfigPassPhrase());
    std::string error;
    auto lines = store.ReadPlainLines(&error);
    if (!lines) return Fail(error);
    for (const std::string& line : *lines)
        std::printf("%s\n", line.c_str());
    return 0;
}

// args is taken by value because a leading "--file FILE" pair is erased from it.
int Set(const SiteProfile& site, Args args) {
    std::string path = "apps.cfg";
    if (args.size() >= 2 && args[0] == "--file") {
        path = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) return Usage("tago-tool config set [--file FILE] KEY=VALUE...");

    const ConfigStore store(path, site.ConfigPassPhrase());
    ClientConfig config;
    // CA-ID is seeded from the site profile, and the check below refuses any assignment to it.
    config.CaId = site.PartnerCode();
    std::string error;
    // A missing file is not an error: the set starts from a fresh config with only CA-ID.
    if (store.Exists() && !store.LoadConfig(config, &error)) return Fail(error);

    for (const std::string& assignment : args) {
        const size_t eq = assignment.find('=');
        if (eq == std::string::npos) return Fail("expected KEY=VALUE, got \"" + assignment + "\"");
        // The key keeps its '=' so it compares directly with the table entries: "ID-PP=abc" gives
        // key "ID-PP=" and value "abc".
        const std::string key = assignment.substr(0, eq + 1);
        const std::string value = assignment.substr(eq + 1);
        // "A=b=c" is refused, because its value "b=c" holds a second '='.
        if (value.find('=') != std::string::npos) return Fail("a value cannot hold \"=\"");
        if (key == "CA-ID=") return Fail("CA-ID comes from the site profile, not the file");
        bool known = false;
        // There is no break, so every table entry with this key receives the value.
        for (const ConfigKey& k : kConfigKeys) {
            if (key == k.key) {
                config.*(k.field) = value;
                known = true;
            }
        }
        if (!known)
            return Fail("unknown key \"" + key.substr(0, eq) + "\"; the keys are " +
                        ConfigKeyList());
    }
    if (!store.SaveConfig(config, &error)) return Fail(error);
    return 0;
}

}  // namespace

int ConfigCommand(const SiteProfile& site, const Args& args) {
    if (!args.empty() && args[0] == "show") return Show(site, Args(args.begin() + 1, args.end()));
    if (!args.empty() && args[0] == "set") return Set(site, Args(args.begin() + 1, args.end()));
    return Usage("tago-tool config show [FILE] | config set [--file FILE] KEY=VALUE...");
}

}  // namespace tago::tool
