#include <cstdio>
#include <fstream>
#include <sstream>

#include "commands.h"
#include "core/text.h"

namespace tago::tool {
namespace {

constexpr size_t kStampLength = 23;  // "yyyy-mm-dd hh:nn:ss:zzz"

int Read(const SiteProfile& site, const Args& args) {
    if (args.size() != 1) return Usage("tago-tool log read FILE");
    std::ifstream in(args[0], std::ios::binary);
    if (!in) return Fail("cannot open " + args[0]);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string& key = site.LogKey();
    int lineNumber = 0;
    for (std::string line : Explode("\n", buffer.str())) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::string where = args[0] + " line " + std::to_string(lineNumber);
        if (line.size() <= kStampLength + 1 || line[kStampLength] != ' ')
            return Fail(where + ": not an activity log line");
        const std::string body = line.substr(kStampLength + 1);
        // A line of this log is one filler character, then two key characters per byte.
        bool wellFormed = key.find(body[0]) == std::string::npos;
        for (size_t i = 1; i < body.size() && wellFormed; ++i)
            wellFormed = key.find(body[i]) != std::string::npos;
        auto clear = wellFormed ? UnscrambleText(body, key) : std::nullopt;
        if (!clear) return Fail(where + ": does not read with this site's log key");
        std::printf("%s %s\n", line.substr(0, kStampLength).c_str(), clear->c_str());
    }
    return 0;
}

}  // namespace

int LogCommand(const SiteProfile& site, const Args& args) {
    if (!args.empty() && args[0] == "read") return Read(site, Args(args.begin() + 1, args.end()));
    return Usage("tago-tool log read FILE");
}

}  // namespace tago::tool
