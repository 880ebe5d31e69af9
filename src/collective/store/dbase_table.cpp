/*
 * Reads a whole dBase file into memory, checks its header and field descriptors once in
 * Table::Parse, and then serves field values as views into those bytes. Writing takes one of three
 * paths. EncodeTable builds a new file, Rewritten with ReplaceFile compacts a table through a
 * renamed temporary file, and AppendRecord or EditFields patch the file in place. The in-place
 * writers take their header length, record length and count from a Table parsed from the file's
 * current bytes. The file must not change between that parse and the write. StampHeader sets the
 * date and record count for every writer.
 */
#include "collective/store/dbase_table.h"

#include <algorithm>
#include <limits>

#include <QFile>
#include <QSaveFile>

namespace tago::dbase {
namespace {

// Fixed sizes of the file header, of each field descriptor, and of the name part of a descriptor.
constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
constexpr int kNameSize = 11;

unsigned Byte(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

// Little-endian 16-bit read: bytes 0x34 then 0x12 give 0x1234.
unsigned Word(std::string_view bytes, std::size_t at) {
    return Byte(bytes, at) | (Byte(bytes, at + 1) << 8);
}

// Little-endian 32-bit read built from two words; Parse uses it for the record count at byte 4.
std::uint32_t DoubleWord(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(Word(bytes, at)) |
           (static_cast<std::uint32_t>(Word(bytes, at + 2)) << 16);
}

// Stores the low 16 bits little-endian; any higher bits of value are dropped.
void PutWord(std::string& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Uppercases ASCII letters only, so field-name matching does not depend on the locale.
char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

bool IsPad(char c) {
    return c == ' ' || c == '\0';
}

// Lets callers write `return Fail(error, ...)`; error may be null.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

std::string QtError(const std::string& what, const QFileDevice& file) {
    return what + ": " + file.errorString().toStdString();
}

}  // namespace

// Offsets start at 1 because byte 0 of each record is the deleted flag. Example: fields of lengths
// 10 and 5 get offsets 1 and 11.
std::vector<FieldDef> Layout(std::vector<FieldDef> fields) {
    int offset = 1;
    for (FieldDef& field : fields) {
        field.offset = offset;
        offset += field.length;
    }
    return fields;
}

std::optional<Table> Table::Parse(std::string bytes, std::string* error) {
    auto refuse = [error](const char* why) {
        Fail(error, why);
        return std::optional<Table>();
    };
    // The 32-byte header and at least one terminator byte must be present before any header word
    // is read.
    if (bytes.size() < kHeaderSize + 1) return refuse("shorter than a table header");
    Table table;
    table.headerLength_ = static_cast<int>(Word(bytes, 8));
    table.recordLength_ = static_cast<int>(Word(bytes, 10));
    // The header length must reach past the fixed header and stay inside the file, so descriptor
    // reads stay in bounds. A zero record length is refused because it would be a divisor below.
    if (table.headerLength_ < kHeaderSize + 1) return refuse("header length too small");
    if (static_cast<std::size_t>(table.headerLength_) > bytes.size())
        return refuse("header length beyond the end of the file");
    if (table.recordLength_ < 1) return refuse("record length zero");

    // Descriptors follow the fixed header until the terminator; writers that add bytes after
    // the terminator (back links, properties) are covered by the header length.
    int offset = 1;
    // Stops at the terminator, or when another 32-byte descriptor would pass the header length, so
    // a missing terminator cannot read beyond the header.
    for (std::size_t at = kHeaderSize;
         at + kDescriptorSize <= static_cast<std::size_t>(table.headerLength_) &&
         bytes[at] != kHeaderEnd;
         at += kDescriptorSize) {
        FieldDef field;
        std::string_view name(bytes.data() + at, kNameSize);
        // Names end at the first NUL within 11 bytes, and trailing blanks are trimmed as well.
        name = name.substr(0, std::min(name.find('\0'), name.size()));
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        field.name = std::string(name);
        // The type is at byte 11, the length at 16 and the decimals at 17. Offsets are computed as
        // in Layout, not read from the descriptor.
        field.type = UpperAscii(bytes[at + 11]);
        field.length = static_cast<int>(Byte(bytes, at + 16));
        field.decimals = static_cast<int>(Byte(bytes, at + 17));
        field.offset = offset;
        offset += field.length;
        table.fields_.push_back(std::move(field));
    }
    if (table.fields_.empty()) return refuse("no field descriptors");
    // offset is now 1 plus all field lengths. If that exceeds the record length, field views could
    // run into the next record or past the file.
    if (offset > table.recordLength_) return refuse("fields longer than the record length");

    // Only whole records that fit the file count. Example: a 1000-byte file with header 100 and
    // record length 50 has room 18, so a header count of 20 is cut to 18.
    const std::size_t room = (bytes.size() - static_cast<std::size_t>(table.headerLength_)) /
                             static_cast<std::size_t>(table.recordLength_);
    std::size_t count = std::min<std::size_t>(DoubleWord(bytes, 4), room);
    // An end-of-file marker where a record should begin ends the table, as dBase reads it.
    for (std::size_t r = 0; r < count; ++r) {
        if (bytes[static_cast<std::size_t>(table.headerLength_) +
                  r * static_cast<std::size_t>(table.recordLength_)] == kEndOfFile) {
            count = r;
            break;
        }
    }
    table.recordCount_ = count;
    table.bytes_ = std::move(bytes);
    return table;
}

int Table::FieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (SameName(fields_[i].name, name)) return static_cast<int>(i);
    return -1;
}

// The position of the record's flag byte. The record number equal to the count gives the position
// just after the last record, where AppendRecord writes.
std::int64_t Table::RecordOffset(std::size_t record) const {
    return static_cast<std::int64_t>(headerLength_) +
           static_cast<std::int64_t>(record) * recordLength_;
}

// Records outside the count read as deleted, so loops that run past the count skip them.
bool Table::IsDeleted(std::size_t record) const {
    return record >= recordCount_ ||
           bytes_[static_cast<std::size_t>(RecordOffset(record))] == kDeletedFlag;
}

// Parse has ensured every field fits within the record and every counted record fits the bytes, so
// this substring stays in range.
std::string_view Table::Raw(std::size_t record, int field) const {
    if (record >= recordCount_ || field < 0 || static_cast<std::size_t>(field) >= fields_.size())
        return {};
    const FieldDef& def = fields_[static_cast<std::size_t>(field)];
    return std::string_view(bytes_).substr(
        static_cast<std::size_t>(RecordOffset(record) + def.offset),
        static_cast<std::size_t>(def.length));
}

std::string_view Table::Text(std::size_t record, int field) const {
    std::string_view raw = Raw(record, field);
    while (!raw.empty() && IsPad(raw.back()))
        raw.remove_suffix(1);
    return raw;
}

// Trims blanks and NULs at both ends and accepts one sign. It drops a fraction only when that
// fraction is all digits. Examples: "-12.50" gives -12; "1.2x" and "12a" give 0.
std::int64_t Table::Number(std::size_t record, int field) const {
    std::string_view raw = Raw(record, field);
    while (!raw.empty() && IsPad(raw.front()))
        raw.remove_prefix(1);
    while (!raw.empty() && IsPad(raw.back()))
        raw.remove_suffix(1);
    bool negative = false;
    if (!raw.empty() && (raw.front() == '-' || raw.front() == '+')) {
        negative = raw.front() == '-';
        raw.remove_prefix(1);
    }
    const std::size_t point = raw.find('.');
    if (point != std::string_view::npos) {
        const std::string_view fraction = raw.substr(point + 1);
        if (!std::all_of(fraction.begin(), fraction.end(),
                         [](char c) { return c >= '0' && c <= '9'; }))
            return 0;
        raw = raw.substr(0, point);
    }
    if (raw.empty()) return 0;
    std::int64_t value = 0;
    for (char c : raw) {
        if (c < '0' || c > '9') return 0;
        // Refuses before value * 10 + 9 could pass the int64 maximum; such a value reads as 0.
        if (value > (std::numeric_limits<std::int64_t>::max() - 9) / 10) return 0;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// Only a first byte of T or Y, in either case, is true; blank, F, N and any other byte read as
// false.
bool Table::Logical(std::size_t record, int field) const {
    const std::string_view raw = Raw(record, field);
    if (raw.empty()) return false;
    const char c = UpperAscii(raw.front());
    return c == 'T' || c == 'Y';
}

std::string Table::Rewritten(QDate date, std::optional<std::size_t> drop) const {
    // The header is copied unchanged, so the field layout still matches the copied records; only
    // the date and count bytes are restamped.
    std::string out = bytes_.substr(0, static_cast<std::size_t>(headerLength_));
    std::uint32_t kept = 0;
    for (std::size_t r = 0; r < recordCount_; ++r) {
        if (IsDeleted(r) || (drop && *drop == r)) continue;
        out.append(bytes_, static_cast<std::size_t>(RecordOffset(r)),
                   static_cast<std::size_t>(recordLength_));
        ++kept;
    }
    // A new end-of-file marker follows the kept records; nothing after the old last record is
    // carried over.
    out.push_back(kEndOfFile);
    // The count becomes the number kept. Example: 10 records with 2 deleted and one other dropped
    // give 7.
    StampHeader(out, date, kept);
    return out;
}

// Numeric and float values are not checked as numbers, only aligned. Example: "12345" in a 4-wide
// field becomes "****". A logical field gets T when the value starts with t or T, otherwise F, and
// blank when the value is empty. Every other type is cut or blank-filled.
std::string EncodeField(const FieldDef& field, std::string_view value) {
    const auto width = static_cast<std::size_t>(field.length);
    switch (field.type) {
        case 'N':
        case 'F':
            if (value.size() > width) return std::string(width, '*');
            return std::string(width - value.size(), ' ') + std::string(value);
        case 'L': {
            std::string out(width, ' ');
            if (width > 0 && !value.empty()) out[0] = UpperAscii(value.front()) == 'T' ? 'T' : 'F';
            return out;
        }
        default: {
            std::string out(value.substr(0, width));
            out.resize(width, ' ');
            return out;
        }
    }
}

std::string EncodeRecord(const std::vector<FieldDef>& fields,
                         const std::vector<std::string>& values) {
    // Starts with the live flag byte. The result equals the table's record length only when fields
    // match its layout, which AppendRecord checks.
    std::string record(1, kLiveFlag);
    for (std::size_t i = 0; i < fields.size(); ++i)
        record += EncodeField(fields[i], i < values.size() ? values[i] : std::string());
    return record;
}

void StampHeader(std::string& header, QDate date, std::uint32_t recordCount) {
    // The year is stored as an offset from 1900 in one byte, clamped to 0..255; the month and day
    // are stored as they are.
    header[1] = static_cast<char>(std::clamp(date.year() - 1900, 0, 255));
    header[2] = static_cast<char>(date.month());
    header[3] = static_cast<char>(date.day());
    // The 32-bit count is split into two little-endian words at bytes 4 to 7.
    PutWord(header, 4, recordCount & 0xFFFF);
    PutWord(header, 6, recordCount >> 16);
}

std::string EncodeTable(const std::vector<FieldDef>& fields, QDate date,
                        const std::vector<std::vector<std::string>>& records) {
    int recordLength = 1;
    for (const FieldDef& field : fields)
        recordLength += field.length;
    // The header is 32 bytes, plus 32 per descriptor, plus the terminator. Example: three fields
    // give 32 + 96 + 1 = 129.
    const std::size_t headerLength = kHeaderSize + kDescriptorSize * fields.size() + 1;

    std::string out(kHeaderSize, '\0');
    out[0] = static_cast<char>(kVersionDbase4);
    StampHeader(out, date, static_cast<std::uint32_t>(records.size()));
    PutWord(out, 8, static_cast<unsigned>(headerLength));
    PutWord(out, 10, static_cast<unsigned>(recordLength));
    out[29] = static_cast<char>(kLanguageWindowsAnsi);
    for (const FieldDef& field : fields) {
        std::string descriptor(kDescriptorSize, '\0');
        // Names are cut to 10 characters, so the eleventh name byte stays NUL and ends the name
        // for Parse.
        descriptor.replace(0, std::min<std::size_t>(field.name.size(), kNameSize - 1),
                           field.name.substr(0, kNameSize - 1));
        descriptor[11] = field.type;
        descriptor[16] = static_cast<char>(field.length);
        descriptor[17] = static_cast<char>(field.decimals);
        out += descriptor;
    }
    out.push_back(kHeaderEnd);
    out.reserve(out.size() + records.size() * static_cast<std::size_t>(recordLength) + 1);
    for (const auto& values : records)
        out += EncodeRecord(fields, values);
    out.push_back(kEndOfFile);
    return out;
}

// *bytes must not be null. A read error after opening is reported, and *bytes is not filled with
// partial data.
bool ReadFile(const std::string& path, std::string* bytes, std::string* error) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return Fail(error, QtError("open " + path, file));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return Fail(error, QtError("read " + path, file));
    bytes->assign(data.constData(), static_cast<std::size_t>(data.size()));
    return true;
}

// QSaveFile writes a temporary file, and commit renames it over path. A failed write or commit
// leaves the old file in place, and cancelWriting makes sure the partial temporary is discarded.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* error) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return Fail(error, QtError("create " + path, file));
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        file.cancelWriting();
        return Fail(error, QtError("write " + path, file));
    }
    if (!file.commit()) return Fail(error, QtError("replace " + path, file));
    return true;
}

namespace {

// Seeks, then writes. False when the seek fails or fewer bytes than given are written.
bool WriteAt(QFile& file, std::int64_t at, std::string_view bytes) {
    return file.seek(at) && file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                                static_cast<qint64>(bytes.size());
}

}  // namespace

bool AppendRecord(const std::string& path, const Table& table, const std::string& record,
                  QDate date, std::string* error) {
    // A record of any other length would shift every record after it out of the table's fixed
    // stride.
    if (static_cast<int>(record.size()) != table.RecordLength())
        return Fail(error, "record length does not match " + path);
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadWrite)) return Fail(error, QtError("open " + path, file));
    // The new record goes where the old end-of-file marker or trailing bytes stood, right after
    // the last counted record.
    const std::int64_t end = table.RecordOffset(table.RecordCount());
    std::string header(8, '\0');
    StampHeader(header, date, static_cast<std::uint32_t>(table.RecordCount() + 1));
    // First the record and marker are written and flushed, and the file is cut just after the
    // marker. Only then are header bytes 1 to 7 (date and count + 1) written. A stop before that
    // header write leaves the old count, and readers then ignore the extra record.
    const bool ok = WriteAt(file, end, record + kEndOfFile) &&
                    file.resize(end + table.RecordLength() + 1) && file.flush() &&
                    WriteAt(file, 1, std::string_view(header).substr(1, 7)) && file.flush();
    if (!ok) return Fail(error, QtError("append to " + path, file));
    return true;
}

// Each edit is range-checked against the parsed table just before it is written. An edit that
// fails midway leaves the earlier edits written and the date unstamped. Values are encoded at
// their fixed offsets, so the record length never changes.
bool EditFields(const std::string& path, const Table& table, const std::vector<FieldEdit>& edits,
                QDate date, std::string* error) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadWrite)) return Fail(error, QtError("open " + path, file));
    for (const FieldEdit& edit : edits) {
        if (edit.record >= table.RecordCount() || edit.field < 0 ||
            static_cast<std::size_t>(edit.field) >= table.Fields().size())
            return Fail(error, "no such record or field in " + path);
        const FieldDef& def = table.Fields()[static_cast<std::size_t>(edit.field)];
        if (!WriteAt(file, table.RecordOffset(edit.record) + def.offset,
                     EncodeField(def, edit.value)))
            return Fail(error, QtError("write " + path, file));
    }
    std::string header(8, '\0');
    StampHeader(header, date, 0);  // only the date bytes are written back
    if (!WriteAt(file, 1, std::string_view(header).substr(1, 3)) || !file.flush())
        return Fail(error, QtError("write " + path, file));
    return true;
}

}  // namespace tago::dbase
