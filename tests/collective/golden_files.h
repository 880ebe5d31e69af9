// Hand-written table fixtures, the independent dBase reader used to cross-check them, and
// readable records for failure messages.
#pragma once

#include <ostream>
#include <string>

#include "collective/store/collective_store.h"

namespace tago {
void PrintTo(const CollectorRecord& c, std::ostream* out);
void PrintTo(const MemberRecord& m, std::ostream* out);
}  // namespace tago

namespace tago::test {

// Bytes of a fixture under tests/collective/golden/: hex pairs, XX*n repeats, "..." ASCII text,
// "#" to the end of the line is a comment.
std::string GoldenBytes(const std::string& name);

// What python3-dbfread makes of a table file: one line with the header (version, date, record
// count, header and record lengths, language driver), one with the fields, one per live record,
// then the number of deleted records. Empty when the reader could not be run.
std::string DbfreadDump(const std::string& path);

}  // namespace tago::test
