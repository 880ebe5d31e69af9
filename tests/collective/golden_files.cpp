/*
 * Gives gtest readable printouts of collector and member records, decodes the hand-written hex
 * fixtures into raw table bytes, and runs python3 with dbfread on a table file to get an
 * independent reading as text. Fixtures are read from the source tree and any malformed fixture or
 * failed reader run throws.
 */
#include "golden_files.h"

#include <stdexcept>

#include <QProcess>
#include <QStringList>

#include "support/fixtures.h"

namespace tago {

// gtest finds PrintTo by argument lookup in the record's namespace and uses it in EXPECT_EQ
// failure messages.
void PrintTo(const CollectorRecord& c, std::ostream* out) {
    *out << "{" << c.id << "|" << c.nama << "|" << c.pcode << "|" << c.status << "}";
}

void PrintTo(const MemberRecord& m, std::ostream* out) {
    *out << "{" << m.idkolektor << "|" << m.idpel << "|" << m.nama << "|" << m.pcode << "|"
         << m.reserved_1 << "|" << m.lunas << "|" << m.status << "}";
}

}  // namespace tago

namespace tago::test {

std::string GoldenBytes(const std::string& name) {
    const std::string text = ReadFile(SourcePath("tests/collective/golden/" + name));
    if (text.empty()) throw std::runtime_error("missing fixture " + name);
    std::string out;
    std::size_t i = 0;
    // Only upper-case hex digits are accepted; a lower-case one throws.
    auto hex = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw std::runtime_error("bad hex digit in " + name);
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '#') {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            ++i;
        } else if (c == '"') {
            const std::size_t end = text.find('"', i + 1);
            if (end == std::string::npos) throw std::runtime_error("open quote in " + name);
            out += text.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            if (i + 1 >= text.size()) throw std::runtime_error("odd hex in " + name);
            const char byte = static_cast<char>(hex(text[i]) * 16 + hex(text[i + 1]));
            i += 2;
            int repeat = 1;
            // A "*" after a pair takes a decimal repeat count, so "41*3" appends byte 0x41 three
            // times; a "*" with no digits appends nothing.
            if (i < text.size() && text[i] == '*') {
                repeat = 0;
                for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
                    repeat = repeat * 10 + (text[i] - '0');
            }
            out.append(static_cast<std::size_t>(repeat), byte);
        }
    }
    return out;
}

std::string DbfreadDump(const std::string& path) {
    // Strict decoding makes the script fail on record text that does not decode instead of
    // replacing it.
    static const char* const kScript = R"PY(
import json, sys
from dbfread import DBF
t = DBF(sys.argv[1], load=True, char_decode_errors='strict')
h = t.header
print(json.dumps([h.dbversion, t.date.isoformat(), h.numrecords, h.headerlen, h.recordlen,
                  h.language_driver]))
print(json.dumps([[f.name, f.type, f.length, f.decimal_count] for f in t.fields]))
for r in t.records:
    print(json.dumps(list(r.values())))
print(len(t.deleted))
)PY";
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c", QString::fromLatin1(kScript), QString::fromStdString(path)});
    // A run that does not finish within 60 seconds or exits non-zero throws with the reader's
    // standard error, so the calling test fails rather than comparing text.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        throw std::runtime_error("dbfread failed: " + python.readAllStandardError().toStdString());
    }
    return python.readAllStandardOutput().toStdString();
}

}  // namespace tago::test
