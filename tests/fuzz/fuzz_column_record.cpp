// The column record must cut any text into its layout without reading outside it: every column
// within its width, the columns together no longer than the text, the identifier count 1 to 9.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "txn/column_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tago::TColAJN record(1);
    record.ParseColumns(text);
    if (record.UniqueCount < 1 || record.UniqueCount > tago::TColAJN::MaxUniqueCount)
        __builtin_trap();
    if (record.ColumnCount != record.UniqueCount + 12) __builtin_trap();
    if (record.UniqueNumbers.size() != static_cast<std::size_t>(record.UniqueCount))
        __builtin_trap();
    std::size_t total = 0;
    for (int c = 0; c < record.ColumnCount; ++c) {
        const tago::TBitElement& e = record.Element(c);
        if (e.Value.size() > static_cast<std::size_t>(e.Length)) __builtin_trap();
        if (text.substr(total, e.Value.size()) != e.Value) __builtin_trap();
        total += e.Value.size();
    }
    if (total > size) __builtin_trap();
    return 0;
}
