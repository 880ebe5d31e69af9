// tago-tool iso: pack, unpack and describe host messages by hand.
#include <cstdio>
#include <iostream>
#include <string>

#include "commands.h"
#include "core/text.h"
#include "host/iso8583.h"
#include "host/iso_describe.h"

namespace tago::tool {
namespace {

// Shown for every usage error of the iso group.
constexpr const char* kIsoUsage =
    "tago-tool iso pack [--mti MTI | --kind N] < N=value lines\n"
    "       tago-tool iso unpack < body line\n"
    "       tago-tool iso describe < body line";

// Strips every trailing CR and LF, so input with Windows line ends parses the same as plain lines.
std::string WithoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return line;
}

// At most one option pair is accepted: --mti with exactly four digits, or --kind with one to three
// digits; kind is 1 when not given.
int Pack(const Args& args) {
    std::string mti;
    int kind = 1;
    bool chosen = false;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        // An odd argument count or a second option pair goes to usage.
        if (i + 1 >= args.size() || chosen) return Usage(kIsoUsage);
        if (args[i] == "--mti" && args[i + 1].size() == 4 && IsAllDigits(args[i + 1])) {
            mti = args[i + 1];
        } else if (args[i] == "--kind" && IsAllDigits(args[i + 1]) && args[i + 1].size() < 4) {
            kind = ToIntOrZero(args[i + 1]);
        } else {
            return Usage(kIsoUsage);
        }
        chosen = true;
    }
    TIsoAJN message;
    std::string line;
    int number = 0;
    std::string lineMti;
    while (std::getline(std::cin, line)) {
        ++number;
        line = WithoutLineEnd(line);
        if (Trim(line).empty()) continue;
        const std::size_t eq = line.find('=');
        const std::string key = Trim(line.substr(0, eq));
        // The key must be one to three digits no greater than TIso8583::MaxBit; the value is
        // everything after the first '=', kept untrimmed.
        if (eq == std::string::npos || key.empty() || key.size() > 3 || !IsAllDigits(key) ||
            ToIntOrZero(key) > TIso8583::MaxBit)
            return Fail("line " + std::to_string(number) + ": expected N=value, N from 0 to 128");
        const int element = ToIntOrZero(key);
        const std::string value = line.substr(eq + 1);
        if (element == 0) lineMti = value;  // an unpacked message packs back the same way
        // Lines for element 1 are accepted but dropped; only elements from 2 upward are set in the
        // message.
        if (element >= 2) message.SetBit(element, value);
    }
    // A line-0 MTI is used only when no option was given. After --kind, chosen is true, so mti
    // stays empty.
    if (!chosen && !lineMti.empty()) mti = lineMti;
    const std::string packed = message.Pack(kind, mti);
    if (packed.empty()) return Fail("message refused: " + message.PackError());
    // Writes the packed message minus its first two bytes, followed by a newline.
    std::fwrite(packed.data() + 2, 1, packed.size() - 2, stdout);
    std::fputc('\n', stdout);
    return 0;
}

// Reads a single body line from standard input; withNames selects the describe form over the plain
// unpack form.
int Show(const Args& args, bool withNames) {
    if (!args.empty()) return Usage(kIsoUsage);
    std::string line;
    if (!std::getline(std::cin, line)) return Fail("no message on standard input");
    TIsoAJN message;
    message.Unpack(WithoutLineEnd(line));
    const std::string text = DescribeMessage(message, withNames);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

}  // namespace

// The site profile is not used by this group.
int IsoCommand(const SiteProfile&, const Args& args) {
    if (args.empty()) return Usage(kIsoUsage);
    const Args rest(args.begin() + 1, args.end());
    if (args[0] == "pack") return Pack(rest);
    if (args[0] == "unpack") return Show(rest, false);
    if (args[0] == "describe") return Show(rest, true);
    return Usage(kIsoUsage);
}

}  // namespace tago::tool
