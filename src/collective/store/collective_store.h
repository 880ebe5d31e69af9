// The counter's local copy of its collectors ("kolektor") and their members ("anggota"): two
// dBase IV tables in the program folder. Every operation opens the table, works and lets go;
// nothing stays open between operations. A missing table gives false, nothing or an empty list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collective/store/dbase_table.h"

namespace tago {

class ActivityLog;
class Clock;
class OperatorUi;

inline constexpr std::string_view kCollectorTableName = "DATA_001.dat";
inline constexpr std::string_view kMemberTableName = "DATA_002.dat";

// Synchronisation state of a record.
inline constexpr int kStatusInStep = 0;
inline constexpr int kStatusAdded = 1;    // registration at the host still to be done
inline constexpr int kStatusRemoved = 2;  // removal at the host still to be done; hidden

inline constexpr int kCollectorIdLength = 12;
inline constexpr int kMemberNameLength = 25;

// Field layouts of the two tables, in file order.
const std::vector<dbase::FieldDef>& CollectorFields();
const std::vector<dbase::FieldDef>& MemberFields();

struct CollectorRecord {
    std::string id;
    std::string nama;
    std::string pcode;
    int status = kStatusInStep;
    bool operator==(const CollectorRecord&) const = default;
};

struct MemberRecord {
    std::string idkolektor;
    std::string idpel;
    std::string nama;
    std::string pcode;
    std::string reserved_1;
    bool lunas = false;
    int status = kStatusInStep;
    bool operator==(const MemberRecord&) const = default;
};

// The host's list as it travels: collector records, "+", member records; every record ends in
// "#", fields are separated by "|". Nothing is validated here.
struct CollectivePayload {
    std::vector<CollectorRecord> collectors;
    std::vector<MemberRecord> members;
};
CollectivePayload ParseCollectivePayload(std::string_view payload);

// The live records of a table read by any dBase writer: fields are found by name whatever their
// case or order; a field the file lacks reads as blank.
std::vector<CollectorRecord> ReadCollectors(const dbase::Table& table);
std::vector<MemberRecord> ReadMembers(const dbase::Table& table);

class CollectiveStore {
  public:
    // folder: the program folder that holds both tables. log and ui may be null.
    CollectiveStore(std::string folder, const Clock& clock, const ActivityLog* log = nullptr,
                    OperatorUi* ui = nullptr);

    std::string TablePath(std::string_view fileName) const;
    bool TableExists(std::string_view fileName) const;

    // Creates whichever table is missing; tells the operator when a present table cannot be
    // read. True when both tables are present and readable afterwards.
    bool CreateTablesIfMissing();
    // Deletes both tables. A table that cannot be read is kept beside as "<name>.bad".
    void DeleteTables();
    // Replaces the named table by an empty one; any other name does nothing.
    bool RecreateTable(std::string_view fileName);

    // Appends after normalising (trimmed, upper case; a member's name cut to 25 first).
    // Refused: a collector ID not exactly 12 characters, a blank name, product code or
    // customer ID, a value longer than its field, a key already present in any state.
    bool AddCollector(std::string_view id, std::string_view nama, std::string_view pcode,
                      int status);
    bool AddMember(std::string_view idkolektor, std::string_view idpel, std::string_view nama,
                   std::string_view pcode, std::string_view reserved_1, bool lunas, int status);

    bool CollectorExists(std::string_view id) const;
    bool MemberExists(std::string_view idkolektor, std::string_view idpel,
                      std::string_view pcode) const;

    // Rows for the screens and the push, in file order.
    // "id-nama" of the collectors of a product that are not removed.
    std::vector<std::string> ListProductCollectors(std::string_view pcode) const;
    // "idkolektor|idpel|nama|pcode|True|0|reserved_1" of a collector's members not removed.
    std::vector<std::string> ListMembers(std::string_view idkolektor) const;
    // "id|nama|pcode"
    std::vector<std::string> CollectorsWithStatus(int status) const;
    // "idkolektor|idpel|nama|pcode|reserved_1"
    std::vector<std::string> MembersWithStatus(int status) const;

    // Every live record, in file order; empty when the table is missing or unreadable.
    std::vector<CollectorRecord> Collectors() const;
    std::vector<MemberRecord> Members() const;

    // Status changes in place. True when a matching record was found and written.
    bool SetCollectorStatus(std::string_view id, int status);
    bool SetMemberStatus(std::string_view idkolektor, std::string_view idpel,
                         std::string_view pcode, int status);
    bool SetMembersStatusOfCollector(std::string_view idkolektor, int status);
    // The collector and all its members to state 2; true when the collector was found.
    bool MarkCollectorDeleted(std::string_view id);

    // Removes the first matching record; the table is rewritten without it and without any
    // deleted-marked record, order kept.
    bool RemoveCollector(std::string_view id);
    bool RemoveMember(std::string_view idkolektor, std::string_view idpel, std::string_view pcode);

    // Replaces both tables by the given records in state 0, skipping (silently, as adds do)
    // those that fail the add tests. True when both tables were written.
    bool ReplaceTables(const std::vector<CollectorRecord>& collectors,
                       const std::vector<MemberRecord>& members);
    // Loads the host's list: a blank payload leaves the tables untouched (false); any other
    // payload replaces both tables, even when it holds no valid record.
    bool LoadPayload(std::string_view payload);

  private:
    struct Opened {
        std::string path;
        dbase::Table table;
    };
    std::optional<Opened> Open(std::string_view fileName) const;
    bool Append(const Opened& opened, const std::vector<dbase::FieldDef>& ours,
                const std::vector<std::string>& values);
    bool Edit(const Opened& opened, const std::vector<dbase::FieldEdit>& edits);
    bool Rewrite(const Opened& opened, std::size_t drop);
    bool WriteTable(std::string_view fileName, const std::vector<dbase::FieldDef>& fields,
                    const std::vector<std::vector<std::string>>& records);
    void KeepUnreadable(std::string_view fileName) const;
    void Log(const std::string& line) const;
    QDate Today() const;

    std::string folder_;
    const Clock& clock_;
    const ActivityLog* log_;
    OperatorUi* ui_;
};

}  // namespace tago
