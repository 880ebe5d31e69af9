/*
 * Keeps the collector and member tables on disk and offers adds, lookups, listings, status
 * changes, removals and wholesale replacement over them. Every public operation goes through Open,
 * which reads and parses the whole file into a dbase::Table. It finds columns by name with
 * CollectorColumns or MemberColumns, scans live records with FindFirst or a loop, and then writes
 * through one of Append, Edit, Rewrite or WriteTable, each of which logs its own failure. Keys
 * given by callers are normalised (trimmed, upper case) before comparison, the same way
 * CheckedCollector and CheckedMember normalise what they store. Records in state 2 are hidden from
 * the screen listings but still block a duplicate add.
 */
#include "collective/store/collective_store.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <tuple>

#include <QFile>
#include <QFileInfo>

#include "core/activity_log.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/text.h"

namespace tago {
namespace {

// Field names as the tables declare them; columns are looked up by these names, never by position,
// so files written with another column order still read.
constexpr std::string_view kId = "ID";
constexpr std::string_view kNama = "NAMA";
constexpr std::string_view kPcode = "PCODE";
constexpr std::string_view kStatus = "STATUS";
constexpr std::string_view kIdKolektor = "IDKOLEKTOR";
constexpr std::string_view kIdpel = "IDPEL";
constexpr std::string_view kLunas = "LUNAS";
constexpr std::string_view kReserved = "RESERVED_1";

// Digits the STATUS field holds ('N', 9 in both layouts); a status whose decimal text is longer is
// refused before anything is written.
constexpr int kStatusWidth = 9;

// Canonical form of every key and text: surrounding blanks removed, then upper case, so " ab12 "
// and "AB12" compare equal.
std::string Normal(std::string_view text) {
    return UpperCase(Trim(text));
}

// Declared length of the named field in our layout, or 0 when the name is absent, which makes Fits
// accept only empty text for it.
int FieldLength(const std::vector<dbase::FieldDef>& fields, std::string_view name) {
    for (const auto& field : fields)
        if (field.name == name) return field.length;
    return 0;
}

bool Fits(std::string_view text, const std::vector<dbase::FieldDef>& fields,
          std::string_view name) {
    return static_cast<int>(text.size()) <= FieldLength(fields, name);
}

// The minus sign counts: 999999999 fits, 1000000000 does not, and -100000000 (ten characters) does
// not.
bool StatusFits(int status) {
    return static_cast<int>(std::to_string(status).size()) <= kStatusWidth;
}

// A numeric field from another writer may be wider than ours; clamping keeps a value such as
// 5000000000 at INT32_MAX instead of wrapping when narrowed to int.
int StatusOf(const dbase::Table& table, std::size_t record, int field) {
    const std::int64_t value = table.Number(record, field);
    return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Normalised and checked as an add would; empty when the add would refuse it.
std::optional<CollectorRecord> CheckedCollector(std::string_view id, std::string_view nama,
                                                std::string_view pcode, int status) {
    CollectorRecord c{Normal(id), Normal(nama), Normal(pcode), status};
    const auto& fields = CollectorFields();
    // The name is cut silently to the NAMA width (30) rather than refused, while an over-long
    // product code is refused.
    c.nama = c.nama.substr(0, static_cast<std::size_t>(FieldLength(fields, kNama)));
    // The ID must be exactly 12 characters after normalising, even though its field is 15 wide; a
    // blank name or product code, a product code over 6 or an unwritable status also refuse.
    if (static_cast<int>(c.id.size()) != kCollectorIdLength || c.nama.empty() || c.pcode.empty() ||
        !Fits(c.pcode, fields, kPcode) || !StatusFits(status))
        return std::nullopt;
    return c;
}

std::optional<MemberRecord> CheckedMember(std::string_view idkolektor, std::string_view idpel,
                                          std::string_view nama, std::string_view pcode,
                                          std::string_view reserved_1, bool lunas, int status) {
    // The name is cut to 25 before trimming, so leading blanks use up the cut: two blanks followed
    // by 30 letters keep 23 letters.
    MemberRecord m{Normal(idkolektor),
                   Normal(idpel),
                   Normal(nama.substr(0, kMemberNameLength)),
                   Normal(pcode),
                   Normal(reserved_1),
                   lunas,
                   status};
    const auto& fields = MemberFields();
    // Like a collector's name, reserved_1 is cut to its field width (32) instead of being refused.
    m.reserved_1 = m.reserved_1.substr(0, static_cast<std::size_t>(FieldLength(fields, kReserved)));
    if (static_cast<int>(m.idkolektor.size()) != kCollectorIdLength || m.idpel.empty() ||
        !Fits(m.idpel, fields, kIdpel) || m.pcode.empty() || !Fits(m.pcode, fields, kPcode) ||
        !StatusFits(status))
        return std::nullopt;
    return m;
}

// Order must match CollectorFields, because RecordFor pairs values[i] with the i-th field of that
// layout.
std::vector<std::string> CollectorValues(const CollectorRecord& c) {
    return {c.id, c.nama, c.pcode, std::to_string(c.status)};
}

// Same order as MemberFields; the logical field is written as "T" or "F" and the status as plain
// decimal text.
std::vector<std::string> MemberValues(const MemberRecord& m) {
    return {m.idkolektor, m.idpel, m.nama, m.pcode, m.lunas ? "T" : "F", std::to_string(m.status),
            m.reserved_1};
}

// Column positions of one table as the file has them (-1 where it lacks one).
struct CollectorColumns {
    // A field the file lacks leaves its index at -1, and Text, Number and Logical are then called
    // with -1 for that column.
    explicit CollectorColumns(const dbase::Table& t)
        : id(t.FieldIndex(kId)),
          nama(t.FieldIndex(kNama)),
          pcode(t.FieldIndex(kPcode)),
          status(t.FieldIndex(kStatus)) {}
    int id, nama, pcode, status;
};

struct MemberColumns {
    explicit MemberColumns(const dbase::Table& t)
        : idkolektor(t.FieldIndex(kIdKolektor)),
          idpel(t.FieldIndex(kIdpel)),
          nama(t.FieldIndex(kNama)),
          pcode(t.FieldIndex(kPcode)),
          lunas(t.FieldIndex(kLunas)),
          status(t.FieldIndex(kStatus)),
          reserved(t.FieldIndex(kReserved)) {}
    int idkolektor, idpel, nama, pcode, lunas, status, reserved;
};

// Builds the record straight from file text without normalising, so a record written by another
// program keeps its own case and spacing.
CollectorRecord CollectorAt(const dbase::Table& t, const CollectorColumns& c, std::size_t r) {
    return {std::string(t.Text(r, c.id)), std::string(t.Text(r, c.nama)),
            std::string(t.Text(r, c.pcode)), StatusOf(t, r, c.status)};
}

MemberRecord MemberAt(const dbase::Table& t, const MemberColumns& c, std::size_t r) {
    return {std::string(t.Text(r, c.idkolektor)),
            std::string(t.Text(r, c.idpel)),
            std::string(t.Text(r, c.nama)),
            std::string(t.Text(r, c.pcode)),
            std::string(t.Text(r, c.reserved)),
            t.Logical(r, c.lunas),
            StatusOf(t, r, c.status)};
}

// Compares file text with the keys as given, so callers must pass keys already normalised; all
// three must match, so one customer may appear under several collectors or products.
bool IsMember(const dbase::Table& t, const MemberColumns& c, std::size_t r,
              std::string_view idkolektor, std::string_view idpel, std::string_view pcode) {
    return t.Text(r, c.idkolektor) == idkolektor && t.Text(r, c.idpel) == idpel &&
           t.Text(r, c.pcode) == pcode;
}

// The first live record that satisfies `match`.
template <typename Match>
std::optional<std::size_t> FindFirst(const dbase::Table& table, Match match) {
    // The returned index counts deleted records too, so it addresses the record directly in Edit
    // and Rewrite.
    for (std::size_t r = 0; r < table.RecordCount(); ++r)
        if (!table.IsDeleted(r) && match(r)) return r;
    return std::nullopt;
}

// A record for the file's own layout: values go to the fields of the same name.
std::string RecordFor(const dbase::Table& table, const std::vector<dbase::FieldDef>& ours,
                      const std::vector<std::string>& values) {
    // One slot per field of the file, empty by default: a file field we lack stays blank, and one
    // of our fields the file lacks is dropped. For a file ordered STATUS, ID, NAMA, PCODE, the ID
    // value lands in slot 1.
    std::vector<std::string> inFileOrder(table.Fields().size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const int at = table.FieldIndex(ours[i].name);
        if (at >= 0) inFileOrder[static_cast<std::size_t>(at)] = values[i];
    }
    return dbase::EncodeRecord(table.Fields(), inFileOrder);
}

}  // namespace

// Built once on first call and shared by every later caller.
const std::vector<dbase::FieldDef>& CollectorFields() {
    static const std::vector<dbase::FieldDef> fields = dbase::Layout({
        {std::string(kId), 'C', 15},
        {std::string(kNama), 'C', 30},
        {std::string(kPcode), 'C', 6},
        {std::string(kStatus), 'N', 9},
    });
    return fields;
}

const std::vector<dbase::FieldDef>& MemberFields() {
    static const std::vector<dbase::FieldDef> fields = dbase::Layout({
        {std::string(kIdKolektor), 'C', 15},
        {std::string(kIdpel), 'C', 20},
        {std::string(kNama), 'C', 30},
        {std::string(kPcode), 'C', 6},
        {std::string(kLunas), 'L', 1},
        {std::string(kStatus), 'N', 9},
        {std::string(kReserved), 'C', 32},
    });
    return fields;
}

CollectivePayload ParseCollectivePayload(std::string_view payload) {
    CollectivePayload out;
    // Only the first two "+" sections are used; anything after a second "+" is ignored.
    const TExplodeArray sections = Explode("+", payload);
    // For "A|B|C#D|E|F#" the pieces are "A|B|C", "D|E|F" and "", and only the first two become
    // records.
    auto records = [](const std::string& section) {
        TExplodeArray pieces = Explode("#", section);
        pieces.pop_back();  // the piece after the last "#" is not a record
        return pieces;
    };
    // Fields 1 to 3 become id, nama and pcode; every record starts in state 0, and nothing is
    // trimmed or checked until ReplaceTables.
    for (const std::string& record : records(sections[0]))
        out.collectors.push_back(
            {PipeField(record, 1), PipeField(record, 2), PipeField(record, 3), kStatusInStep});
    if (sections.size() > 1) {
        // Fields 1 to 5 become idkolektor, idpel, nama, pcode and reserved_1; lunas is always
        // false here.
        for (const std::string& record : records(sections[1]))
            out.members.push_back({PipeField(record, 1), PipeField(record, 2), PipeField(record, 3),
                                   PipeField(record, 4), PipeField(record, 5), false,
                                   kStatusInStep});
    }
    return out;
}

std::vector<CollectorRecord> ReadCollectors(const dbase::Table& table) {
    // Columns are resolved once per table, not once per record.
    const CollectorColumns columns(table);
    std::vector<CollectorRecord> out;
    for (std::size_t r = 0; r < table.RecordCount(); ++r)
        if (!table.IsDeleted(r)) out.push_back(CollectorAt(table, columns, r));
    return out;
}

std::vector<MemberRecord> ReadMembers(const dbase::Table& table) {
    const MemberColumns columns(table);
    std::vector<MemberRecord> out;
    for (std::size_t r = 0; r < table.RecordCount(); ++r)
        if (!table.IsDeleted(r)) out.push_back(MemberAt(table, columns, r));
    return out;
}

CollectiveStore::CollectiveStore(std::string folder, const Clock& clock, const ActivityLog* log,
                                 OperatorUi* ui)
    : folder_(std::move(folder)), clock_(clock), log_(log), ui_(ui) {
    // The trailing slash lets TablePath join folder and file by plain concatenation; an empty
    // folder stays empty, so paths then resolve against the process's working directory.
    if (!folder_.empty() && folder_.back() != '/') folder_.push_back('/');
}

std::string CollectiveStore::TablePath(std::string_view fileName) const {
    return folder_ + std::string(fileName);
}

bool CollectiveStore::TableExists(std::string_view fileName) const {
    // isFile is false for a directory of the same name, so such a path counts as missing.
    return QFileInfo(QString::fromStdString(TablePath(fileName))).isFile();
}

// Taken from the injected clock, not the system date, and passed to every write.
QDate CollectiveStore::Today() const {
    return clock_.Now().date();
}

void CollectiveStore::Log(const std::string& line) const {
    if (log_) log_->WriteActivityLog(line);
}

// Missing, unreadable and unparsable tables all give nullopt; only the last two are logged, with
// the same wording. Each call reads the whole file afresh.
std::optional<CollectiveStore::Opened> CollectiveStore::Open(std::string_view fileName) const {
    if (!TableExists(fileName)) return std::nullopt;
    Opened opened;
    opened.path = TablePath(fileName);
    std::string bytes, error;
    if (!dbase::ReadFile(opened.path, &bytes, &error)) {
        Log("collective table " + std::string(fileName) + " unreadable: " + error);
        return std::nullopt;
    }
    auto table = dbase::Table::Parse(std::move(bytes), &error);
    if (!table) {
        Log("collective table " + std::string(fileName) + " unreadable: " + error);
        return std::nullopt;
    }
    opened.table = std::move(*table);
    return opened;
}

// RecordFor reorders the values into the file's own layout before appending.
bool CollectiveStore::Append(const Opened& opened, const std::vector<dbase::FieldDef>& ours,
                             const std::vector<std::string>& values) {
    std::string error;
    if (dbase::AppendRecord(opened.path, opened.table, RecordFor(opened.table, ours, values),
                            Today(), &error))
        return true;
    Log("collective append failed: " + error);
    return false;
}

// Only status changes go through Edit, hence the log wording.
bool CollectiveStore::Edit(const Opened& opened, const std::vector<dbase::FieldEdit>& edits) {
    std::string error;
    if (dbase::EditFields(opened.path, opened.table, edits, Today(), &error)) return true;
    Log("collective status change failed: " + error);
    return false;
}

// drop comes from FindFirst over this same parsed table, so it still points at the record that was
// found.
bool CollectiveStore::Rewrite(const Opened& opened, std::size_t drop) {
    std::string error;
    if (dbase::ReplaceFile(opened.path, opened.table.Rewritten(Today(), drop), &error)) return true;
    Log("collective removal failed: " + error);
    return false;
}

bool CollectiveStore::WriteTable(std::string_view fileName,
                                 const std::vector<dbase::FieldDef>& fields,
                                 const std::vector<std::vector<std::string>>& records) {
    std::string error;
    // The whole file is replaced by a fresh table in our layout; an empty records list yields a
    // table with fields and no records.
    if (dbase::ReplaceFile(TablePath(fileName), dbase::EncodeTable(fields, Today(), records),
                           &error))
        return true;
    Log("collective table " + std::string(fileName) + " not written: " + error);
    return false;
}

// Leaves readable or missing tables alone; only a table that exists but fails to read or parse is
// copied.
void CollectiveStore::KeepUnreadable(std::string_view fileName) const {
    if (!TableExists(fileName)) return;
    std::string bytes, error;
    if (dbase::ReadFile(TablePath(fileName), &bytes, &error) &&
        dbase::Table::Parse(std::move(bytes), &error))
        return;
    const QString bad = QString::fromStdString(TablePath(fileName) + ".bad");
    // QFile::copy does not overwrite an existing file, so an older ".bad" copy is removed first;
    // the log line is written only when the copy succeeded.
    QFile::remove(bad);
    if (QFile::copy(QString::fromStdString(TablePath(fileName)), bad))
        Log("collective table " + std::string(fileName) + " unreadable, kept as " +
            std::string(fileName) + ".bad");
}

bool CollectiveStore::CreateTablesIfMissing() {
    bool ready = true;
    const std::pair<std::string_view, const std::vector<dbase::FieldDef>*> tables[] = {
        {kCollectorTableName, &CollectorFields()}, {kMemberTableName, &MemberFields()}};
    for (const auto& [name, fields] : tables) {
        if (!TableExists(name)) {
            // WriteTable stands before && so the second table is still created after the first has
            // failed.
            ready = WriteTable(name, *fields, {}) && ready;
        } else if (!Open(name)) {
            ready = false;
            if (ui_)
                ShowOperatorMessage(*ui_, "U03:W-DB", 100,
                                    "TABEL KOLEKTIF " + std::string(name) +
                                        " RUSAK DAN TIDAK DAPAT DIBACA.\r\n"
                                        "LAKUKAN SINKRONISASI DATA KOLEKTIF.");
        }
    }
    return ready;
}

void CollectiveStore::DeleteTables() {
    // KeepUnreadable runs before removal so a damaged table survives as ".bad"; a failed removal
    // is not reported.
    for (std::string_view name : {kCollectorTableName, kMemberTableName}) {
        KeepUnreadable(name);
        QFile::remove(QString::fromStdString(TablePath(name)));
    }
}

bool CollectiveStore::RecreateTable(std::string_view fileName) {
    // Only the two known names select a layout; any other name returns false without touching the
    // disk.
    const std::vector<dbase::FieldDef>* fields = fileName == kCollectorTableName
                                                     ? &CollectorFields()
                                                 : fileName == kMemberTableName ? &MemberFields()
                                                                                : nullptr;
    if (!fields) return false;
    KeepUnreadable(fileName);
    return WriteTable(fileName, *fields, {});
}

bool CollectiveStore::AddCollector(std::string_view id, std::string_view nama,
                                   std::string_view pcode, int status) {
    // Checked before opening, so refused input never reads the file; a missing table is not
    // created here.
    const auto collector = CheckedCollector(id, nama, pcode, status);
    if (!collector) return false;
    const auto opened = Open(kCollectorTableName);
    if (!opened) return false;
    const CollectorColumns c(opened->table);
    // Any live record with the ID blocks the add, whatever its state, including state 2 awaiting
    // removal.
    if (FindFirst(opened->table,
                  [&](std::size_t r) { return opened->table.Text(r, c.id) == collector->id; }))
        return false;
    return Append(*opened, CollectorFields(), CollectorValues(*collector));
}

bool CollectiveStore::AddMember(std::string_view idkolektor, std::string_view idpel,
                                std::string_view nama, std::string_view pcode,
                                std::string_view reserved_1, bool lunas, int status) {
    const auto member = CheckedMember(idkolektor, idpel, nama, pcode, reserved_1, lunas, status);
    if (!member) return false;
    const auto opened = Open(kMemberTableName);
    if (!opened) return false;
    const MemberColumns c(opened->table);
    // The key is the triple (idkolektor, idpel, pcode), all three already normalised by
    // CheckedMember.
    if (FindFirst(opened->table, [&](std::size_t r) {
            return IsMember(opened->table, c, r, member->idkolektor, member->idpel, member->pcode);
        }))
        return false;
    return Append(*opened, MemberFields(), MemberValues(*member));
}

bool CollectiveStore::CollectorExists(std::string_view id) const {
    const auto opened = Open(kCollectorTableName);
    if (!opened) return false;
    const CollectorColumns c(opened->table);
    // Normalised to match how the ID was stored; records in state 2 still count as existing.
    const std::string key = Normal(id);
    return FindFirst(opened->table,
                     [&](std::size_t r) { return opened->table.Text(r, c.id) == key; })
        .has_value();
}

bool CollectiveStore::MemberExists(std::string_view idkolektor, std::string_view idpel,
                                   std::string_view pcode) const {
    const auto opened = Open(kMemberTableName);
    if (!opened) return false;
    const MemberColumns c(opened->table);
    const std::string k1 = Normal(idkolektor), k2 = Normal(idpel), k3 = Normal(pcode);
    return FindFirst(opened->table,
                     [&](std::size_t r) { return IsMember(opened->table, c, r, k1, k2, k3); })
        .has_value();
}

std::vector<std::string> CollectiveStore::ListProductCollectors(std::string_view pcode) const {
    std::vector<std::string> rows;
    const std::string key = Normal(pcode);
    // Goes through Collectors(), which decodes every record before filtering; records in state 1
    // are listed, those in state 2 are not.
    for (const CollectorRecord& c : Collectors())
        if (c.pcode == key && c.status != kStatusRemoved) rows.push_back(c.id + "-" + c.nama);
    return rows;
}

std::vector<std::string> CollectiveStore::ListMembers(std::string_view idkolektor) const {
    std::vector<std::string> rows;
    const auto opened = Open(kMemberTableName);
    if (!opened) return rows;
    const dbase::Table& t = opened->table;
    const MemberColumns c(t);
    const std::string key = Normal(idkolektor);
    for (std::size_t r = 0; r < t.RecordCount(); ++r) {
        // Compared in the file's bytes first: most records belong to other groups.
        if (t.IsDeleted(r) || t.Text(r, c.idkolektor) != key) continue;
        // Decoded only after the cheap key match has passed.
        const MemberRecord m = MemberAt(t, c, r);
        if (m.status == kStatusRemoved) continue;
        // lunas is shown as "True" or "False" here, unlike the "T" or "F" in the file.
        rows.push_back(m.idkolektor + "|" + m.idpel + "|" + m.nama + "|" + m.pcode + "|" +
                       (m.lunas ? "True" : "False") + "|" + std::to_string(m.status) + "|" +
                       m.reserved_1);
    }
    return rows;
}

// No record is hidden by state here; any state can be asked for, including 2.
std::vector<std::string> CollectiveStore::CollectorsWithStatus(int status) const {
    std::vector<std::string> rows;
    for (const CollectorRecord& c : Collectors())
        if (c.status == status) rows.push_back(c.id + "|" + c.nama + "|" + c.pcode);
    return rows;
}

std::vector<std::string> CollectiveStore::MembersWithStatus(int status) const {
    std::vector<std::string> rows;
    for (const MemberRecord& m : Members())
        if (m.status == status)
            rows.push_back(m.idkolektor + "|" + m.idpel + "|" + m.nama + "|" + m.pcode + "|" +
                           m.reserved_1);
    return rows;
}

std::vector<CollectorRecord> CollectiveStore::Collectors() const {
    const auto opened = Open(kCollectorTableName);
    return opened ? ReadCollectors(opened->table) : std::vector<CollectorRecord>();
}

std::vector<MemberRecord> CollectiveStore::Members() const {
    const auto opened = Open(kMemberTableName);
    return opened ? ReadMembers(opened->table) : std::vector<MemberRecord>();
}

bool CollectiveStore::SetCollectorStatus(std::string_view id, int status) {
    // Checked first, so a status that cannot be written never opens the file.
    if (!StatusFits(status)) return false;
    const auto opened = Open(kCollectorTableName);
    if (!opened) return false;
    const CollectorColumns c(opened->table);
    // A file without a STATUS column cannot be edited.
    if (c.status < 0) return false;
    const std::string key = Normal(id);
    const auto found =
        FindFirst(opened->table, [&](std::size_t r) { return opened->table.Text(r, c.id) == key; });
    // Only the first live match changes, even when later records share the ID.
    return found && Edit(*opened, {{*found, c.status, std::to_string(status)}});
}

bool CollectiveStore::SetMemberStatus(std::string_view idkolektor, std::string_view idpel,
                                      std::string_view pcode, int status) {
    if (!StatusFits(status)) return false;
    const auto opened = Open(kMemberTableName);
    if (!opened) return false;
    const MemberColumns c(opened->table);
    if (c.status < 0) return false;
    const std::string k1 = Normal(idkolektor), k2 = Normal(idpel), k3 = Normal(pcode);
    const auto found = FindFirst(
        opened->table, [&](std::size_t r) { return IsMember(opened->table, c, r, k1, k2, k3); });
    return found && Edit(*opened, {{*found, c.status, std::to_string(status)}});
}

bool CollectiveStore::SetMembersStatusOfCollector(std::string_view idkolektor, int status) {
    if (!StatusFits(status)) return false;
    const auto opened = Open(kMemberTableName);
    if (!opened) return false;
    const dbase::Table& t = opened->table;
    const MemberColumns c(t);
    if (c.status < 0) return false;
    const std::string key = Normal(idkolektor);
    std::vector<dbase::FieldEdit> edits;
    // Every matching record goes into one Edit, so the file is written once; members already in
    // the requested state are written again.
    for (std::size_t r = 0; r < t.RecordCount(); ++r)
        if (!t.IsDeleted(r) && t.Text(r, c.idkolektor) == key)
            edits.push_back({r, c.status, std::to_string(status)});
    // False when the collector has no live member, even though nothing failed.
    return !edits.empty() && Edit(*opened, edits);
}

bool CollectiveStore::MarkCollectorDeleted(std::string_view id) {
    // The members step's result is ignored: a collector with no members, or one whose member edit
    // fails, still gives true.
    if (!SetCollectorStatus(id, kStatusRemoved)) return false;
    SetMembersStatusOfCollector(id, kStatusRemoved);
    return true;
}

// Only the collector record goes; its members stay in the member table.
bool CollectiveStore::RemoveCollector(std::string_view id) {
    const auto opened = Open(kCollectorTableName);
    if (!opened) return false;
    const CollectorColumns c(opened->table);
    const std::string key = Normal(id);
    const auto found =
        FindFirst(opened->table, [&](std::size_t r) { return opened->table.Text(r, c.id) == key; });
    return found && Rewrite(*opened, *found);
}

bool CollectiveStore::RemoveMember(std::string_view idkolektor, std::string_view idpel,
                                   std::string_view pcode) {
    const auto opened = Open(kMemberTableName);
    if (!opened) return false;
    const MemberColumns c(opened->table);
    const std::string k1 = Normal(idkolektor), k2 = Normal(idpel), k3 = Normal(pcode);
    const auto found = FindFirst(
        opened->table, [&](std::size_t r) { return IsMember(opened->table, c, r, k1, k2, k3); });
    return found && Rewrite(*opened, *found);
}

bool CollectiveStore::ReplaceTables(const std::vector<CollectorRecord>& collectors,
                                    const std::vector<MemberRecord>& members) {
    std::vector<std::vector<std::string>> collectorRows, memberRows;
    std::set<std::string> ids;
    std::set<std::tuple<std::string, std::string, std::string>> keys;
    for (const CollectorRecord& in : collectors) {
        // The state given is ignored: every kept record is written in state 0, and every member as
        // unpaid.
        const auto c = CheckedCollector(in.id, in.nama, in.pcode, kStatusInStep);
        // Duplicates are judged on the normalised ID and the first occurrence wins, so " ab" and
        // "AB" count as one.
        if (c && ids.insert(c->id).second) collectorRows.push_back(CollectorValues(*c));
    }
    for (const MemberRecord& in : members) {
        const auto m = CheckedMember(in.idkolektor, in.idpel, in.nama, in.pcode, in.reserved_1,
                                     false, kStatusInStep);
        // Member duplicates are judged on the normalised triple; the first one is kept.
        if (m && keys.emplace(m->idkolektor, m->idpel, m->pcode).second)
            memberRows.push_back(MemberValues(*m));
    }
    // Damaged tables are copied aside before being overwritten.
    KeepUnreadable(kCollectorTableName);
    KeepUnreadable(kMemberTableName);
    // If the collector table fails, the member table is not written and keeps its old content.
    const bool written = WriteTable(kCollectorTableName, CollectorFields(), collectorRows) &&
                         WriteTable(kMemberTableName, MemberFields(), memberRows);
    // Logged even when writing failed; "collectors=3/5" means two of five records were refused or
    // duplicates.
    Log("collective tables loaded: collectors=" + std::to_string(collectorRows.size()) + "/" +
        std::to_string(collectors.size()) + " members=" + std::to_string(memberRows.size()) + "/" +
        std::to_string(members.size()));
    return written;
}

bool CollectiveStore::LoadPayload(std::string_view payload) {
    // Trimmed only for this test; the payload is parsed as given.
    if (Trim(payload).empty()) return false;
    const CollectivePayload parsed = ParseCollectivePayload(payload);
    return ReplaceTables(parsed.collectors, parsed.members);
}

}  // namespace tago
