// A small reader and writer of dBase IV tables with character, numeric and logical fields.
// Whole tables are read into memory and checked once; every record access stays inside the bytes.
// Rewrites go to a temporary file in the same folder that is renamed over the table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QDate>

namespace tago::dbase {

inline constexpr char kLiveFlag = ' ';
inline constexpr char kDeletedFlag = '*';
inline constexpr char kHeaderEnd = 0x0D;
inline constexpr char kEndOfFile = 0x1A;
// dBase IV table without memo file.
inline constexpr unsigned char kVersionDbase4 = 0x03;
// Language driver "Windows ANSI" (code page 1252), the program's text encoding.
inline constexpr unsigned char kLanguageWindowsAnsi = 0x03;

struct FieldDef {
    std::string name;  // as stored; looked up without regard to case
    char type = 'C';
    int length = 0;
    int decimals = 0;
    int offset = 0;  // of the field's first byte within the record (the flag byte is 0)
};

// The fields of a new table, offsets filled in.
std::vector<FieldDef> Layout(std::vector<FieldDef> fields);

class Table {
  public:
    // Empty when the bytes are not a dBase table this reader can trust; *error says why.
    static std::optional<Table> Parse(std::string bytes, std::string* error = nullptr);

    const std::vector<FieldDef>& Fields() const { return fields_; }
    // ASCII case-insensitive; -1 when the table has no such field.
    int FieldIndex(std::string_view name) const;

    int HeaderLength() const { return headerLength_; }
    int RecordLength() const { return recordLength_; }
    // Records present in the file, deleted ones included.
    std::size_t RecordCount() const { return recordCount_; }
    bool IsDeleted(std::size_t record) const;
    std::int64_t RecordOffset(std::size_t record) const;

    // Field values; field -1 reads as blank. Views point into the table's own bytes.
    std::string_view Raw(std::size_t record, int field) const;
    // Without trailing blanks and NULs.
    std::string_view Text(std::size_t record, int field) const;
    // 0 when blank or not a number; decimals are cut off.
    std::int64_t Number(std::size_t record, int field) const;
    bool Logical(std::size_t record, int field) const;

    // The table without deleted records (and without `drop`, when given), its header kept as
    // the writer made it but stamped with `date` and the new record count.
    std::string Rewritten(QDate date, std::optional<std::size_t> drop = std::nullopt) const;

  private:
    std::string bytes_;
    std::vector<FieldDef> fields_;
    int headerLength_ = 0;
    int recordLength_ = 0;
    std::size_t recordCount_ = 0;
};

// One field's bytes: character and date fields left-aligned and blank-filled (cut when
// longer), numeric fields right-aligned (stars when they do not fit), logical fields 'T'/'F'.
std::string EncodeField(const FieldDef& field, std::string_view value);
// Flag byte and every field, values in field order (missing values blank).
std::string EncodeRecord(const std::vector<FieldDef>& fields,
                         const std::vector<std::string>& values);
// A complete table: header, descriptors, terminator, records, end-of-file marker.
std::string EncodeTable(const std::vector<FieldDef>& fields, QDate date,
                        const std::vector<std::vector<std::string>>& records);
// Writes the last-update date and record count into a header (bytes 1 to 7).
void StampHeader(std::string& header, QDate date, std::uint32_t recordCount);

// File work. Each returns false with *error set and leaves the file as it was on failure,
// except that an interrupted in-place write may leave one field half-written.
bool ReadFile(const std::string& path, std::string* bytes, std::string* error);
// Writes a temporary file beside `path`, flushes it to disk and renames it over `path`.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* error);
// Appends one encoded record after the table's last record. The record and end marker are
// written before the header's count, so an interruption leaves the old table intact.
bool AppendRecord(const std::string& path, const Table& table, const std::string& record,
                  QDate date, std::string* error);

struct FieldEdit {
    std::size_t record = 0;
    int field = 0;
    std::string value;
};
// Overwrites single fields of existing records in place and stamps the header's date.
bool EditFields(const std::string& path, const Table& table, const std::vector<FieldEdit>& edits,
                QDate date, std::string* error);

}  // namespace tago::dbase
