/*
 * Checks the dBase table files CollectiveStore creates, appends to, edits, packs and reads, byte
 * for byte against hand-worked golden fixtures and against the independent dbfread reader. Each
 * fixture test gets a fresh temporary directory, a clock fixed at 2024-01-05 10:30 that becomes
 * the header date, and a scripted operator that collects messages. Tables from another writer,
 * out-of-range counts, loose number text and unreadable files are covered as well.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "collective/store/collective_store.h"
#include "collective/store/dbase_table.h"
#include "golden_files.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"
#include "support/scripted_operator.h"

namespace tago {
namespace {

using test::GoldenBytes;

// The records as the store reads them back, trimmed and upper-cased, with fields in PrintTo's
// order: idkolektor, idpel, nama, pcode, reserved_1, lunas, status.
const std::vector<MemberRecord> kTwoMembers = {
    {"123456789001", "551234567890", "BUDI SANTOSO", "100301", "", false, 0},
    {"123456789001", "551234567891", "A+B", "100301", "RT 05", false, 2},
};

class TableFiles : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    test::FixedClock clock{QDateTime(QDate(2024, 1, 5), QTime(10, 30))};
    test::ScriptedOperator ui;
    // Members are built in declaration order, so the directory and clock exist before store takes
    // the path and the clock.
    CollectiveStore store{dir.path().toStdString(), clock, nullptr, &ui};

    std::string Path(std::string_view name) const { return store.TablePath(name); }
    std::string Bytes(std::string_view name) const { return test::ReadFile(Path(name)); }
    void Put(std::string_view name, const std::string& bytes) const {
        test::WriteFile(Path(name), bytes);
    }
};

TEST_F(TableFiles, EmptyTablesAreTheHandWorkedBytes) {
    ASSERT_TRUE(store.CreateTablesIfMissing());
    EXPECT_EQ(Bytes(kCollectorTableName), GoldenBytes("empty_collectors.hex"));
    EXPECT_EQ(Bytes(kMemberTableName), GoldenBytes("empty_members.hex"));
    // Each is a header and one end-of-file byte, with no records: 161 is a 32-byte file header,
    // four 32-byte field descriptors and a terminator byte, and 257 the same with seven
    // descriptors.
    EXPECT_EQ(Bytes(kCollectorTableName).size(), 162u);
    EXPECT_EQ(Bytes(kMemberTableName).size(), 258u);
    EXPECT_TRUE(ui.Messages().empty());

    // Record lengths 61 and 114 are one delete-flag byte plus the field widths, 1+15+30+6+9 and
    // 1+15+20+30+6+1+9+32; the closing 0 counts deleted records.
    EXPECT_EQ(test::DbfreadDump(Path(kCollectorTableName)),
              "[3, \"2024-01-05\", 0, 161, 61, 3]\n"
              "[[\"ID\", \"C\", 15, 0], [\"NAMA\", \"C\", 30, 0], [\"PCODE\", \"C\", 6, 0], "
              "[\"STATUS\", \"N\", 9, 0]]\n"
              "0\n");
    EXPECT_EQ(
        test::DbfreadDump(Path(kMemberTableName)),
        "[3, \"2024-01-05\", 0, 257, 114, 3]\n"
        "[[\"IDKOLEKTOR\", \"C\", 15, 0], [\"IDPEL\", \"C\", 20, 0], [\"NAMA\", \"C\", 30, 0], "
        "[\"PCODE\", \"C\", 6, 0], [\"LUNAS\", \"L\", 1, 0], [\"STATUS\", \"N\", 9, 0], "
        "[\"RESERVED_1\", \"C\", 32, 0]]\n"
        "0\n");
}

TEST_F(TableFiles, CreatingLeavesPresentTablesAlone) {
    Put(kMemberTableName, GoldenBytes("two_members.hex"));
    ASSERT_TRUE(store.CreateTablesIfMissing());
    EXPECT_EQ(Bytes(kMemberTableName), GoldenBytes("two_members.hex"));
    EXPECT_EQ(Bytes(kCollectorTableName), GoldenBytes("empty_collectors.hex"));
}

TEST_F(TableFiles, TwoAddedMembersAreTheHandWorkedBytes) {
    ASSERT_TRUE(store.CreateTablesIfMissing());
    ASSERT_TRUE(
        store.AddMember("123456789001", "551234567890", "Budi Santoso", "100301", "", false, 0));
    // Values are trimmed and upper-cased before storing, so " a+b " becomes "A+B", and the fifth
    // argument, "rt 05", lands in RESERVED_1 as "RT 05".
    ASSERT_TRUE(
        store.AddMember(" 123456789001 ", "551234567891", " a+b ", "100301", "rt 05", false, 2));
    EXPECT_EQ(Bytes(kMemberTableName), GoldenBytes("two_members.hex"));
    EXPECT_EQ(
        test::DbfreadDump(Path(kMemberTableName)),
        "[3, \"2024-01-05\", 2, 257, 114, 3]\n"
        "[[\"IDKOLEKTOR\", \"C\", 15, 0], [\"IDPEL\", \"C\", 20, 0], [\"NAMA\", \"C\", 30, 0], "
        "[\"PCODE\", \"C\", 6, 0], [\"LUNAS\", \"L\", 1, 0], [\"STATUS\", \"N\", 9, 0], "
        "[\"RESERVED_1\", \"C\", 32, 0]]\n"
        "[\"123456789001\", \"551234567890\", \"BUDI SANTOSO\", \"100301\", false, 0, \"\"]\n"
        "[\"123456789001\", \"551234567891\", \"A+B\", \"100301\", false, 2, \"RT 05\"]\n"
        "0\n");
}

TEST_F(TableFiles, HandWorkedTableReadsBack) {
    Put(kMemberTableName, GoldenBytes("two_members.hex"));
    EXPECT_EQ(store.Members(), kTwoMembers);
    // Both members share the collector ID, yet only the first, with status 0, is listed; the line
    // joins fields with "|" and writes the flag as False.
    EXPECT_EQ(store.ListMembers("123456789001"),
              std::vector<std::string>{"123456789001|551234567890|BUDI SANTOSO|100301|False|0|"});
}

TEST_F(TableFiles, AnotherWritersTableIsReadAndKeepsItsLayout) {
    const std::string golden = GoldenBytes("other_writer_collectors.hex");
    Put(kCollectorTableName, golden);
    const std::vector<CollectorRecord> live = {{"123456789001", "SITI AMINAH", "100301", 0},
                                               {"123456789003", "RINA", "100302", 1}};
    EXPECT_EQ(store.Collectors(), live);
    EXPECT_FALSE(store.CollectorExists("123456789002"));  // marked deleted
    EXPECT_EQ(store.ListProductCollectors("100302"), std::vector<std::string>{"123456789003-RINA"});

    // An append writes the new record in the file's own layout and updates count and date.
    ASSERT_TRUE(store.AddCollector("123456789004", "Baru", "100301", 0));
    // The appended record in the 61-byte layout: a blank delete flag, the ID padded to 15, the
    // upper-cased name padded to 30, the product code in 6 and the status right-aligned in 9.
    const std::string added =
        std::string(" 123456789004   BARU") + std::string(26, ' ') + "100301        0";
    std::string expected = golden;
    // Header bytes 1 to 4 hold the last-update date and the low byte of the record count, which
    // now carry the fixed clock's day and the added record.
    expected.replace(1, 4, "\x7C\x01\x05\x04");
    expected += added + "\x1A";
    EXPECT_EQ(Bytes(kCollectorTableName), expected);

    // An edit writes the field in place.
    ASSERT_TRUE(store.SetCollectorStatus("123456789003", 2));
    // Header, two 61-byte records, then the flag and 15+30+6 field bytes put STATUS at offsets 52
    // to 60 of the third record, so its right-aligned digit sits at 60.
    expected[161 + 2 * 61 + 60] = '2';
    EXPECT_EQ(Bytes(kCollectorTableName), expected);

    // Removal packs: the deleted record goes too, the header stays the writer's.
    ASSERT_TRUE(store.RemoveCollector("123456789001"));
    // The writer's 161-byte header is kept with the count byte set to 2, followed by only the
    // third record and the appended one; the removed and the deleted record both go.
    std::string packed = expected.substr(0, 161);
    packed[4] = '\x02';
    packed += expected.substr(161 + 2 * 61, 61) + added + "\x1A";
    EXPECT_EQ(Bytes(kCollectorTableName), packed);
    // Version 139, language driver 87 and lower-case names are the other writer's; tables the
    // store creates show 3, 3 and upper case.
    EXPECT_EQ(test::DbfreadDump(Path(kCollectorTableName)),
              "[139, \"2024-01-05\", 2, 161, 61, 87]\n"
              "[[\"id\", \"C\", 15, 0], [\"nama\", \"C\", 30, 0], [\"pcode\", \"C\", 6, 0], "
              "[\"status\", \"N\", 9, 0]]\n"
              "[\"123456789003\", \"RINA\", \"100302\", 2]\n"
              "[\"123456789004\", \"BARU\", \"100301\", 0]\n"
              "0\n");
}

TEST_F(TableFiles, FieldsAreFoundByNameInAnyOrder) {
    // The member table's fields in reverse order, names in mixed case.
    std::vector<dbase::FieldDef> reversed(MemberFields().rbegin(), MemberFields().rend());
    reversed[0].name = "Reserved_1";
    const std::string bytes =
        dbase::EncodeTable(dbase::Layout(reversed), QDate(2020, 2, 29),
                           {{"X", "0", "F", "100301", "NAMA", "551", "123456789001"}});
    Put(kMemberTableName, bytes);
    EXPECT_EQ(
        store.Members(),
        (std::vector<MemberRecord>{{"123456789001", "551", "NAMA", "100301", "X", false, 0}}));
}

TEST_F(TableFiles, RecordsBeyondTheFileOrAfterAnEndMarkerAreNotRead) {
    std::string bytes = GoldenBytes("two_members.hex");
    bytes[4] = '\x05';  // the header claims five records; two are present
    Put(kMemberTableName, bytes);
    EXPECT_EQ(store.Members(), kTwoMembers);

    // An append goes after the last record present and makes the count true again.
    ASSERT_TRUE(store.AddMember("123456789002", "1", "C", "100301", "", false, 0));
    const auto parsed = dbase::Table::Parse(Bytes(kMemberTableName));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->RecordCount(), 3u);
    // Header, three 114-byte records and the end marker: the new record followed the two present,
    // not the five claimed.
    EXPECT_EQ(Bytes(kMemberTableName).size(), 257u + 3 * 114 + 1);

    // Offset 257 + 114 is the delete-flag byte of the second record, so reading stops after one
    // member.
    bytes[257 + 114] = '\x1A';  // end marker where the second record begins
    Put(kMemberTableName, bytes);
    EXPECT_EQ(store.Members().size(), 1u);
}

TEST(DbaseNumbers, ReadTolerantly) {
    const struct {
        const char* raw;
        std::int64_t value;
    } cases[] = {{"        2", 2}, {"      2.0", 2}, {"       -1", -1},
                 {"2        ", 2}, {"*********", 0}, {"         ", 0},
                 {" 12abc   ", 0}, {"     1.x ", 0}, {"     +7  ", 7}};
    // Rows are built on the empty collector table with its end marker dropped: a blank delete
    // flag, 51 blank bytes for ID, NAMA and PCODE, then the raw 9-byte STATUS.
    std::string bytes = GoldenBytes("empty_collectors.hex");
    bytes.pop_back();
    for (const auto& c : cases)
        bytes += " " + std::string(51, ' ') + c.raw;
    bytes[4] = static_cast<char>(std::size(cases));
    const auto table = dbase::Table::Parse(bytes);
    ASSERT_TRUE(table);
    // Field 3 is STATUS: either alignment, a plus sign and a ".0" fraction are accepted, while
    // stars, blanks or stray characters read as 0.
    for (std::size_t r = 0; r < std::size(cases); ++r)
        EXPECT_EQ(table->Number(r, 3), cases[r].value) << cases[r].raw;
}

TEST_F(TableFiles, UnreadableTableLosesNothingAndIsReported) {
    const std::string good = GoldenBytes("empty_collectors.hex");
    // Each case overwrites bytes of a good empty table: offset 8 holds the header length, 10 the
    // record length, and 32 is where the first field descriptor starts, so a terminator there
    // leaves no fields.
    auto patched = [&](std::size_t at, std::string_view with) {
        std::string b = good;
        b.replace(at, with.size(), with);
        return b;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"shorter than a header", good.substr(0, 20)},
        {"header length beyond the file", patched(8, "\xFF\x7F")},
        {"header length too small", patched(8, std::string("\x10\x00", 2))},
        {"record length zero", patched(10, std::string("\x00\x00", 2))},
        {"fields longer than the record", patched(10, std::string("\x0A\x00", 2))},
        {"no descriptors", patched(32, "\x0D")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(dbase::Table::Parse(c.bytes));
        Put(kCollectorTableName, c.bytes);
        Put(kMemberTableName, GoldenBytes("empty_members.hex"));
        ui.Clear();
        // With the collector file unreadable, creation fails and reports once, writes are refused,
        // lists are empty and the damaged bytes stay untouched.
        EXPECT_FALSE(store.CreateTablesIfMissing());
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Last().code, "U03:W-DB");
        EXPECT_EQ(ui.Last().text,
                  "[DB] :: TABEL KOLEKTIF DATA_001.dat RUSAK DAN TIDAK DAPAT DIBACA.\r\n"
                  "LAKUKAN SINKRONISASI DATA KOLEKTIF.");
        EXPECT_FALSE(store.AddCollector("123456789001", "A", "100301", 0));
        EXPECT_FALSE(store.SetCollectorStatus("123456789001", 0));
        EXPECT_TRUE(store.ListProductCollectors("100301").empty());
        EXPECT_EQ(Bytes(kCollectorTableName), c.bytes);

        // A fresh table replaces it, the unreadable one is kept aside.
        EXPECT_TRUE(store.RecreateTable(kCollectorTableName));
        EXPECT_EQ(Bytes(kCollectorTableName), good);
        EXPECT_EQ(test::ReadFile(Path("DATA_001.dat.bad")), c.bytes);
    }
}

TEST_F(TableFiles, RewritesLeaveNoOtherFiles) {
    ASSERT_TRUE(store.CreateTablesIfMissing());
    ASSERT_TRUE(store.AddCollector("123456789001", "A", "100301", 0));
    ASSERT_TRUE(store.AddCollector("123456789002", "B", "100301", 0));
    ASSERT_TRUE(store.RemoveCollector("123456789001"));
    ASSERT_TRUE(store.LoadPayload("123456789003|C|100301#+"));
    ASSERT_TRUE(store.RecreateTable(kMemberTableName));
    // Only the two table files remain after packing, loading a payload and recreating a readable
    // member table, so these rewrites leave no temporary or .bad file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{"DATA_001.dat", "DATA_002.dat"}));
}

}  // namespace
}  // namespace tago
