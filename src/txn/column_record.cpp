/*
 * Describes and cuts the fixed-width element-48 column record. Three row tables give each column's
 * name, width and padding. DefineColumns lays them out in the inherited element list: two head
 * columns, then n identifier columns, then ten tail columns. ParseColumns first sizes that layout
 * from the record's own count digit, then slices the text by width and copies each column into a
 * named field. Parsing must define before slicing because every column's width comes from the
 * layout set just then.
 */
#include "txn/column_record.h"

#include <algorithm>

#include "core/text.h"

namespace tago {
namespace {

struct ColumnRow {
    std::string_view name;
    int width;
    std::uint8_t padSide;  // 0 left, 1 right
    char padChar;
};

constexpr ColumnRow kHead[] = {
    {"product code", 6, 1, ' '},
    {"language", 1, 1, '0'},
};
constexpr std::string_view kUniqueNames[TColAJN::MaxUniqueCount] = {
    "uniqueNumber-1", "uniqueNumber-2", "uniqueNumber-3", "uniqueNumber-4", "uniqueNumber-5",
    "uniqueNumber-6", "uniqueNumber-7", "uniqueNumber-8", "uniqueNumber-9",
};
constexpr int kUniqueWidth = 20;
constexpr ColumnRow kTail[] = {
    {"buyflag", 1, 1, '0'},    {"jenispay", 1, 1, '0'},    {"date", 8, 1, ' '},
    {"time", 6, 1, ' '},       {"name", 30, 1, ' '},       {"amount", 12, 0, '0'},
    {"admin fee", 12, 0, '0'}, {"reference1", 32, 1, ' '}, {"reference2", 32, 1, ' '},
    {"recid", 10, 1, ' '},
};

}  // namespace

TColAJN::TColAJN(int count) {
    DefineColumns(count);
}

void TColAJN::DefineColumns(int count) {
    // Out-of-range counts are clamped: 0 gives one identifier column and 12 gives nine.
    // ColumnCount therefore runs from 13 to 21.
    UniqueCount = std::clamp(count, 1, MaxUniqueCount);
    ColumnCount = UniqueCount + FixedColumnCount;
    ResetElements();
    int column = 0;
    // Columns are numbered in definition order, so their index in the element list is their
    // position in the record.
    auto define = [&](std::string_view name, int width, std::uint8_t side, char pad) {
        TBitElement& e = Element(column++);
        e.Name = name;
        e.Length = width;
        e.PadSide = side;
        e.PadChar = pad;
    };
    for (const ColumnRow& r : kHead)
        define(r.name, r.width, r.padSide, r.padChar);
    for (int i = 0; i < UniqueCount; ++i)
        define(kUniqueNames[i], kUniqueWidth, 1, ' ');
    for (const ColumnRow& r : kTail)
        define(r.name, r.width, r.padSide, r.padChar);
}

void TColAJN::ParseColumns(std::string_view text) {
    // The sixth character announces how many identifiers the layout holds.
    const int n = ToIntOrZero(Copy(text, 6, 1));
    // A count that reads as 0 or below still lays out one identifier column.
    DefineColumns(n >= 1 ? n : 1);

    // Columns are taken back to back by width, with no separators. With one identifier, the tail
    // starts at offset 6+1+20=27. A short text leaves the later columns truncated or empty.
    std::size_t position = 0;
    for (int column = 0; column < ColumnCount; ++column) {
        TBitElement& e = Element(column);
        const std::size_t width = static_cast<std::size_t>(e.Length);
        e.Value =
            position < text.size() ? std::string(text.substr(position, width)) : std::string();
        // Blanks are content here: a column of blanks was sent and counts as present.
        e.Present = !e.Value.empty();
        position += width;
    }

    ProductCode = GetBit(0);
    Language = GetBit(1);
    UniqueNumbers.clear();
    for (int i = 0; i < UniqueCount; ++i)
        UniqueNumbers.push_back(GetBit(2 + i));
    // The tail follows the two head columns and the identifiers. With three identifiers, BuyFlag
    // is column 5 and RecId is column 14.
    const int t = UniqueCount + 2;
    BuyFlag = GetBit(t);
    JenisPay = GetBit(t + 1);
    TxDate = GetBit(t + 2);
    TxTime = GetBit(t + 3);
    CustomerName = GetBit(t + 4);
    Amount = GetBit(t + 5);
    AdminFee = GetBit(t + 6);
    Reference1 = GetBit(t + 7);
    Reference2 = GetBit(t + 8);
    RecId = GetBit(t + 9);
}

}  // namespace tago
