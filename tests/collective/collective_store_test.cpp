/*
 * Tests CollectiveStore, which keeps two fixed-layout tables, one of collectors and one of
 * members, in a temporary folder and reads the time from a fixed clock. Each fixture test starts
 * from empty tables created in SetUp. It then goes through AddCollector and AddMember and checks
 * how input is trimmed, uppercased, cut and refused. It also checks the text rows the list calls
 * return, status changes, physical removal, recreating single tables, and replacing both tables
 * from a host payload. File sizes are checked as a header plus whole records plus one trailing
 * byte, so a change to the record layout shows up here.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "collective/store/collective_store.h"
#include "golden_files.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"

namespace tago {
namespace {

using Rows = std::vector<std::string>;

// Two valid 12-character collector IDs. The validation cases reject 11 and 13 characters and
// accept 12.
constexpr const char* kA = "123456789001";
constexpr const char* kB = "123456789002";

// Members are initialised in declaration order, so dir and clock must stay above store, which
// reads dir.path() and keeps the clock.
class Store : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    test::FixedClock clock{QDateTime(QDate(2024, 1, 5), QTime(10, 30))};
    CollectiveStore store{dir.path().toStdString(), clock};

    // A failed creation stops the test, so every fixture test begins with both tables present and
    // empty.
    void SetUp() override { ASSERT_TRUE(store.CreateTablesIfMissing()); }
    // Byte length of a table file. The tests compare it with header size + record count × record
    // size + 1.
    std::size_t Size(std::string_view name) const {
        return test::ReadFile(store.TablePath(name)).size();
    }
};

// A collector is refused when its trimmed ID is not 12 characters, its name is blank, its product
// code is blank or longer than 6, or its trimmed ID already exists. The ninth case is refused only
// for the 7-character code "100301x", and the tenth then stores the same ID, so a refused call
// leaves nothing behind.
TEST_F(Store, CollectorValidationAndNormalisation) {
    // Seeded as removed, so the duplicate cases show that a removed collector still holds its ID.
    ASSERT_TRUE(store.AddCollector(kA, "Removed", "100301", kStatusRemoved));
    const struct {
        const char* id;
        std::string nama;
        const char* pcode;
        bool stored;
    } cases[] = {
        {"12345678900", "ELEVEN", "100301", false},
        {"1234567890123", "THIRTEEN", "100301", false},
        {"123456789003", "", "100301", false},
        {"123456789003", "   ", "100301", false},
        {"123456789003", "NO PRODUCT", " ", false},
        {"123456789003", "LONG PRODUCT", "1003011", false},
        {kA, "DUPLICATE OF A REMOVED ONE", "100301", false},
        {" 123456789001 ", "DUPLICATE AFTER TRIMMING", "100301", false},
        {"  ab3456789004 ", "  siti aminah ", " 100301x", false},
        {"  ab3456789004 ", "  siti aminah ", " 10030x ", true},
        {"123456789005", std::string(35, 'n'), "100301", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store.AddCollector(c.id, c.nama, c.pcode, kStatusInStep), c.stored) << c.id;
    // Stored values are trimmed and uppercased. The 35-character name is cut to 30, and " 10030x "
    // becomes "10030X". kStatusInStep compares equal to 0 here.
    EXPECT_EQ(store.Collectors(),
              (std::vector<CollectorRecord>{{kA, "REMOVED", "100301", kStatusRemoved},
                                            {"AB3456789004", "SITI AMINAH", "10030X", 0},
                                            {"123456789005", std::string(30, 'N'), "100301", 0}}));
    // Lookups trim and uppercase the key too, so " ab3456789004" finds "AB3456789004".
    EXPECT_TRUE(store.CollectorExists(" ab3456789004"));
}

// A member's key is collector ID, customer ID and product code. The customer ID may have 1 to 20
// characters, and the same customer may appear under another product or another collector.
// Duplicates are refused after trimming, even against a removed member.
TEST_F(Store, MemberValidationAndNormalisation) {
    ASSERT_TRUE(store.AddMember(kA, "551", "REMOVED", "100301", "", false, kStatusRemoved));
    const struct {
        const char* idkolektor;
        const char* idpel;
        const char* pcode;
        bool stored;
    } cases[] = {
        {"12345678900", "552", "100301", false},
        {"1234567890123", "552", "100301", false},
        {kA, "", "100301", false},
        {kA, "552", "", false},
        {kA, "123456789012345678901", "100301", false},  // 21 characters
        {kA, "551", "100301", false},                    // duplicate of a removed member
        {kA, " 551 ", " 100301 ", false},
        {kA, "12345678901234567890", "100301", true},
        {kA, "551", "100302", true},  // same customer, another product
        {kB, "551", "100301", true},  // same customer, another collector
    };
    for (const auto& c : cases)
        EXPECT_EQ(store.AddMember(c.idkolektor, c.idpel, "NAMA", c.pcode, "", false, 0), c.stored)
            << c.idkolektor << " " << c.idpel << " " << c.pcode;
    // 1 seeded member + 3 accepted cases = 4.
    EXPECT_EQ(store.Members().size(), 4u);

    // Names are cut to 25 before trimming; the plus sign stays.
    ASSERT_TRUE(store.AddMember(kB, "900", " a+b", "100301", " note ", true, 0));
    // Cut to 25 first: 24 letters and a space. Trimming then leaves the 24 letters.
    ASSERT_TRUE(
        store.AddMember(kB, "901", "abcdefghijklmnopqrstuvwx z tail", "100301", "", false, 0));
    // 24 blanks + "xy" cut to 25 leaves 24 blanks and "x", which trims to "X".
    ASSERT_TRUE(store.AddMember(kB, "902", std::string(24, ' ') + "xy", "100301", "", false, 0));
    // Row layout: collector|customer|NAME|product|True/False|status|reserved. Only kB's members
    // appear, in insertion order, and the note " note " becomes "NOTE".
    EXPECT_EQ(
        store.ListMembers(kB),
        (Rows{"123456789002|551|NAMA|100301|False|0|", "123456789002|900|A+B|100301|True|0|NOTE",
              "123456789002|901|ABCDEFGHIJKLMNOPQRSTUVWX|100301|False|0|",
              "123456789002|902|X|100301|False|0|"}));
}

// Without CreateTablesIfMissing no call creates a table. Writes fail, queries come back empty, and
// the folder stays empty.
TEST(StoreWithoutTables, MissingTablesGiveNothing) {
    QTemporaryDir dir;
    test::FixedClock clock{QDateTime(QDate(2024, 1, 5), QTime(10, 30))};
    CollectiveStore store{dir.path().toStdString(), clock};
    EXPECT_FALSE(store.AddCollector(kA, "A", "100301", 0));
    EXPECT_FALSE(store.AddMember(kA, "551", "A", "100301", "", false, 0));
    EXPECT_FALSE(store.CollectorExists(kA));
    EXPECT_FALSE(store.MemberExists(kA, "551", "100301"));
    EXPECT_FALSE(store.SetCollectorStatus(kA, 0));
    EXPECT_FALSE(store.SetMembersStatusOfCollector(kA, 0));
    EXPECT_FALSE(store.MarkCollectorDeleted(kA));
    EXPECT_FALSE(store.RemoveMember(kA, "551", "100301"));
    EXPECT_TRUE(store.ListProductCollectors("100301").empty());
    EXPECT_TRUE(store.MembersWithStatus(0).empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// The store resolves tables against its own folder. A stray file in the current directory is
// neither taken as a table nor written to, even after the tables are created and used.
TEST(StoreFolder, TablesAreLookedForInTheStoresFolderOnly) {
    QTemporaryDir programFolder, elsewhere;
    test::FixedClock clock{QDateTime(QDate(2024, 1, 5), QTime(10, 30))};
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    test::WriteFile("DATA_001.dat", "not a table");
    CollectiveStore store{programFolder.path().toStdString(), clock};
    EXPECT_FALSE(store.TableExists(kCollectorTableName));
    EXPECT_TRUE(store.CreateTablesIfMissing());
    EXPECT_TRUE(store.AddCollector(kA, "A", "100301", 0));
    EXPECT_EQ(test::ReadFile("DATA_001.dat"), "not a table");
    QDir::setCurrent(previous);
}

// Collector lists leave out removed collectors. ListProductCollectors trims the product code and
// gives "ID-NAME" rows, while CollectorsWithStatus gives "ID|NAME|product" rows.
TEST_F(Store, RowsOfTheLists) {
    ASSERT_TRUE(store.AddCollector(kA, "Agus", "100301", 0));
    ASSERT_TRUE(store.AddCollector(kB, "Budi", "100301", kStatusRemoved));
    ASSERT_TRUE(store.AddCollector("123456789003", "Cici", "100302", kStatusAdded));
    EXPECT_EQ(store.ListProductCollectors(" 100301 "), Rows{"123456789001-AGUS"});
    EXPECT_TRUE(store.CollectorExists(kB));  // removed ones still block their ID
    EXPECT_EQ(store.CollectorsWithStatus(kStatusRemoved), Rows{"123456789002|BUDI|100301"});
    EXPECT_EQ(store.CollectorsWithStatus(kStatusAdded), Rows{"123456789003|CICI|100302"});

    ASSERT_TRUE(store.AddMember(kA, "551", "Satu", "100301", "r1", false, kStatusAdded));
    ASSERT_TRUE(store.AddMember(kA, "552", "Dua", "100301", "", false, kStatusRemoved));
    ASSERT_TRUE(store.AddMember(kB, "553", "Tiga", "100302", "", false, 0));
    // The removed member 552 is hidden. The "1" is the kStatusAdded value of 551.
    EXPECT_EQ(store.ListMembers(kA), Rows{"123456789001|551|SATU|100301|False|1|R1"});
    // Status rows leave out the flag and the status: collector|customer|NAME|product|reserved.
    EXPECT_EQ(store.MembersWithStatus(kStatusRemoved), Rows{"123456789001|552|DUA|100301|"});
    EXPECT_EQ(store.MembersWithStatus(kStatusAdded), Rows{"123456789001|551|SATU|100301|R1"});
}

// Status setters report false for a key that is not stored or a value too wide for the field.
// MarkCollectorDeleted marks the collector and all its members removed but keeps their records.
TEST_F(Store, StatusChanges) {
    ASSERT_TRUE(store.AddCollector(kA, "A", "100301", 0));
    ASSERT_TRUE(store.AddCollector(kB, "B", "100301", 0));
    for (const char* idpel : {"551", "552"})
        ASSERT_TRUE(store.AddMember(kA, idpel, "N", "100301", "", false, 0));
    ASSERT_TRUE(store.AddMember(kB, "551", "N", "100301", "", false, 0));

    // The customer ID is trimmed before matching.
    EXPECT_TRUE(store.SetMemberStatus(kB, " 551", "100301", kStatusAdded));
    EXPECT_FALSE(store.SetMemberStatus(kB, "552", "100301", kStatusAdded));
    EXPECT_FALSE(store.SetCollectorStatus("123456789009", 0));
    EXPECT_FALSE(store.SetCollectorStatus(kA, 1000000000));  // does not fit the field
    EXPECT_FALSE(store.SetMembersStatusOfCollector("123456789009", 2));

    EXPECT_TRUE(store.MarkCollectorDeleted(kA));
    EXPECT_EQ(store.CollectorsWithStatus(kStatusRemoved), Rows{"123456789001|A|100301"});
    EXPECT_EQ(store.MembersWithStatus(kStatusRemoved),
              (Rows{"123456789001|551|N|100301|", "123456789001|552|N|100301|"}));
    EXPECT_EQ(store.MembersWithStatus(kStatusAdded), Rows{"123456789002|551|N|100301|"});
    // Removed members are hidden from ListMembers, so kA shows none.
    EXPECT_TRUE(store.ListMembers(kA).empty());
    // Marking keeps all three member records: 257 + 3 × 114 + 1 = 600 bytes.
    EXPECT_EQ(Size(kMemberTableName), 257u + 3 * 114 + 1);
}

// Removal deletes records from the file rather than marking them. The remaining records keep their
// relative order.
TEST_F(Store, RemovalPacksTheFileAndKeepsTheOrder) {
    for (const char* id : {kA, kB, "123456789003"})
        ASSERT_TRUE(store.AddCollector(id, "K", "100301", 0));
    for (const char* idpel : {"551", "552", "553"}) {
        ASSERT_TRUE(store.AddMember(kA, idpel, idpel, "100301", "", false, 0));
        ASSERT_TRUE(store.AddMember(kB, idpel, idpel, "100301", "", false, 0));
    }

    EXPECT_TRUE(store.RemoveCollector(kB));
    // The record is gone, so a second removal finds nothing.
    EXPECT_FALSE(store.RemoveCollector(kB));
    EXPECT_EQ(store.CollectorsWithStatus(0),
              (Rows{"123456789001|K|100301", "123456789003|K|100301"}));
    // Two collector records remain: 161 + 2 × 61 + 1 = 284 bytes.
    EXPECT_EQ(Size(kCollectorTableName), 161u + 2 * 61 + 1);

    // The customer stands under both collectors: only the given one's record goes.
    EXPECT_TRUE(store.RemoveMember(kA, "552", "100301"));
    EXPECT_FALSE(store.MemberExists(kA, "552", "100301"));
    // Removing collector kB earlier left its members in place.
    EXPECT_TRUE(store.MemberExists(kB, "552", "100301"));
    // Insertion order was A551, B551, A552, B552, A553, B553. Only A552 has dropped out.
    EXPECT_EQ(store.MembersWithStatus(0),
              (Rows{"123456789001|551|551|100301|", "123456789002|551|551|100301|",
                    "123456789002|552|552|100301|", "123456789001|553|553|100301|",
                    "123456789002|553|553|100301|"}));
    // 257 + 5 × 114 + 1 = 827 bytes.
    EXPECT_EQ(Size(kMemberTableName), 257u + 5 * 114 + 1);
    // The removed key can be added again, at the end.
    EXPECT_TRUE(store.AddMember(kA, "552", "again", "100301", "", false, 0));
    // A re-added key is appended and its name is uppercased like any new record.
    EXPECT_EQ(store.Members().back().nama, "AGAIN");
}

// RecreateTable accepts only the store's table names, here refusing a lowercase one and an unknown
// one. It empties just the named table, and DeleteTables removes both files.
TEST_F(Store, RecreateAndDelete) {
    ASSERT_TRUE(store.AddCollector(kA, "A", "100301", 0));
    ASSERT_TRUE(store.AddMember(kA, "551", "N", "100301", "", false, 0));
    EXPECT_FALSE(store.RecreateTable("data_001.dat"));
    EXPECT_FALSE(store.RecreateTable("DATA_003.dat"));
    EXPECT_TRUE(store.CollectorExists(kA));
    EXPECT_TRUE(store.RecreateTable(kCollectorTableName));
    EXPECT_FALSE(store.CollectorExists(kA));
    EXPECT_TRUE(store.MemberExists(kA, "551", "100301"));
    store.DeleteTables();
    EXPECT_FALSE(store.TableExists(kCollectorTableName));
    EXPECT_FALSE(store.TableExists(kMemberTableName));
}

// The payload has a collector section, then "+" and a member section. Records end in "#" and
// fields are split by "|". Records with a bad ID, an empty product code, a missing "#" or an
// already-seen key are dropped, and the first copy wins. Members may lack the trailing reserved
// field, and 554 is kept though its collector is not in the list. Text from a second "+" on is not
// loaded, and the loaded records all have status 0.
TEST_F(Store, HostListReplacesBothTables) {
    ASSERT_TRUE(store.AddCollector("123456789009", "OLD", "100301", kStatusAdded));
    ASSERT_TRUE(store.AddMember("123456789009", "999", "OLD", "100301", "", false, 0));
    const char* payload =
        "123456789001|agus|100301#12345678901|SHORT ID|100301#123456789001|AGAIN|100301#"
        "123456789002|BUDI||#123456789003|CICI|100302#123456789004|NO END|100301"
        "+123456789001|551| satu |100301|rt 1#123456789001|551|DUP|100301|#"
        "123456789001|552|dua|100301#123456789001||NO ID|100301|#1234|553|X|100301|#"
        "123456789009|554|ani|100301|#tail"
        "+123456789001|555|AFTER THE SECOND PLUS|100301|#";
    ASSERT_TRUE(store.LoadPayload(payload));
    EXPECT_EQ(store.Collectors(),
              (std::vector<CollectorRecord>{{"123456789001", "AGUS", "100301", 0},
                                            {"123456789003", "CICI", "100302", 0}}));
    EXPECT_EQ(store.Members(), (std::vector<MemberRecord>{
                                   {"123456789001", "551", "SATU", "100301", "RT 1", false, 0},
                                   {"123456789001", "552", "DUA", "100301", "", false, 0},
                                   {"123456789009", "554", "ANI", "100301", "", false, 0}}));
}

TEST_F(Store, PayloadEdgeCases) {
    // Resets both tables to one collector and one member before each case.
    auto seed = [&] {
        ASSERT_TRUE(store.RecreateTable(kCollectorTableName));
        ASSERT_TRUE(store.RecreateTable(kMemberTableName));
        ASSERT_TRUE(store.AddCollector(kA, "OLD", "100301", 0));
        ASSERT_TRUE(store.AddMember(kA, "551", "OLD", "100301", "", false, 0));
    };
    // Blank payloads leave the tables as they are.
    for (const char* blank : {"", "  ", "\r\n"}) {
        // Blank payloads return false and keep the seeded rows.
        seed();
        EXPECT_FALSE(store.LoadPayload(blank));
        EXPECT_EQ(store.Collectors().size(), 1u);
        EXPECT_EQ(store.Members().size(), 1u);
    }
    const struct {
        const char* payload;
        std::size_t collectors, members;
    } cases[] = {
        {"X|NAME|100301#+", 0, 0},                              // nothing valid, both emptied
        {"123456789001|A|100301#123456789002|B|100301", 1, 0},  // last lacks its "#"
        {"123456789001|A|100301#", 1, 0},                       // no "+": no member section
        {"+123456789001|551|N|100301|#", 0, 1},
        {"#", 0, 0},
    };
    // Any non-blank payload returns true and replaces both tables, even when nothing in it is
    // valid.
    for (const auto& c : cases) {
        seed();
        EXPECT_TRUE(store.LoadPayload(c.payload)) << c.payload;
        EXPECT_EQ(store.Collectors().size(), c.collectors) << c.payload;
        EXPECT_EQ(store.Members().size(), c.members) << c.payload;
    }
}

}  // namespace
}  // namespace tago
