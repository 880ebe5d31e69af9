#include <cstdio>
#include <fstream>
#include <sstream>

#include "commands.h"
#include "core/text.h"

namespace tago::tool {
namespace {

constexpr size_t kStampLength = 23;  // "yyyy-mm-dd hh:nn:ss:zzz"

// The text of one activity log line (stamp, blank, scrambled text), or nothing.
std::optional<std::string> ReadLine(const std::string& line, const std::string& key) {
    if (line.size() <= kStampLength + 1 || line[kStampLength] != ' ') return std::nullopt;
    const std::string body = line.substr(kStampLength + 1);
    // A line of this log is one filler character, then two key characters per byte.
    bool wellFormed = key.find(body[0]) == std::string::npos;
    for (size_t i = 1; i < body.size() && wellFormed; ++i)
        wellFormed = key.find(body[i]) != std::string::npos;
    return wellFormed ? UnscrambleText(body, key) : std::nullopt;
}

// Every line the client finished ends in CR LF. A line without its CR was cut short by a crash
// (the next append starts on a fresh line after it); it is reported and the lines after it are
// read as usual. The run fails only when the file holds lines and none of them reads.
int Read(const SiteProfile& site, const Args& args) {
    if (args.size() != 1) return Usage("tago-tool log read FILE");
    std::ifstream in(args[0], std::ios::binary);
    if (!in) return Fail("cannot open " + args[0]);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string bytes = buffer.str();
    const std::string& key = site.LogKey();
    int lineNumber = 0;
    int read = 0;
    int unreadable = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        const bool ended = end != std::string::npos;
        std::string line = bytes.substr(start, ended ? end - start : std::string::npos);
        start = ended ? end + 1 : bytes.size();
        ++lineNumber;
        const bool complete = ended && !line.empty() && line.back() == '\r';
        if (complete) line.pop_back();
        if (line.empty()) continue;
        const std::string where = args[0] + " line " + std::to_string(lineNumber);
        if (!complete) {
            ++unreadable;
            std::fprintf(stderr, "tago-tool: %s: torn line (cut short while written), skipped\n",
                         where.c_str());
            continue;
        }
        const std::optional<std::string> clear = ReadLine(line, key);
        if (!clear) {
            ++unreadable;
            std::fprintf(stderr,
                         "tago-tool: %s: not an activity log line of this site's log key, "
                         "skipped\n",
                         where.c_str());
            continue;
        }
        ++read;
        std::printf("%s %s\n", line.substr(0, kStampLength).c_str(), clear->c_str());
    }
    if (read == 0 && unreadable > 0) return Fail(args[0] + ": no line could be read");
    return 0;
}

}  // namespace

int LogCommand(const SiteProfile& site, const Args& args) {
    if (!args.empty() && args[0] == "read") return Read(site, Args(args.begin() + 1, args.end()));
    return Usage("tago-tool log read FILE");
}

}  // namespace tago::tool
