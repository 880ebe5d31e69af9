// The column record cut by hand-counted positions.
#include <gtest/gtest.h>

#include "txn/column_record.h"

namespace tago {
namespace {

// Records written out column by column; widths 6, 1, 20 per identifier, 1, 1, 8, 6, 30, 12, 12,
// 32, 32, 10.
const std::string kRef1 = "R1/900VA                        ";  // 32
// Both references are 32 characters, the width of their columns.
const std::string kRef2 = "JAN 2024                        ";  // 32
// The columns of kOne add up to 6+1+20+1+1+8+6+30+12+12+32+32+10 = 171. The second identifier in
// kTwo adds 20, giving 191.
const std::string kOne = std::string("100301") + "0" + "123456789012        " + "0" + "1" +
                         "20240517" + "103045" + "BUDI SANTOSO                  " + "000000152500" +
                         "000000002500" + kRef1 + kRef2 + "REC0000001";
// kTwo's product code ends in 2, which makes the parser read two identifiers and moves every later
// column 20 characters on.
const std::string kTwo = std::string("100302") + "0" + "123456789012        " +
                         "5300123456          " + "1" + "0" + "20240517" + "103045" +
                         "SITI AMINAH                   " + "000000312000" + "000000005000" +
                         kRef1 + kRef2 + "REC0000002";

TEST(TColAJN, OneIdentifierRecordOf171Characters) {
    ASSERT_EQ(kOne.size(), 171u);
    // One object is cut per record; the constructor argument is the same in every test.
    TColAJN col(1);
    col.ParseColumns(kOne);
    EXPECT_EQ(col.UniqueCount, 1);
    // ColumnCount is twelve plus the identifier count: 13 here, 14 with two identifiers.
    EXPECT_EQ(col.ColumnCount, 13);
    EXPECT_EQ(col.ProductCode, "100301");
    EXPECT_EQ(col.Language, "0");
    ASSERT_EQ(col.UniqueNumbers.size(), 1u);
    EXPECT_EQ(col.UniqueNumbers[0], "123456789012        ");  // characters 8 to 27, untrimmed
    // Columns are numbered product code 0, language 1, then one per identifier from 2, so
    // GetBit(2) is the first identifier.
    EXPECT_EQ(col.GetBit(2), col.UniqueNumbers[0]);
    EXPECT_EQ(col.BuyFlag, "0");
    EXPECT_EQ(col.JenisPay, "1");
    EXPECT_EQ(col.TxDate, "20240517");
    EXPECT_EQ(col.TxTime, "103045");
    EXPECT_EQ(col.CustomerName, kOne.substr(43, 30));  // characters 44 to 73
    EXPECT_EQ(col.CustomerName, "BUDI SANTOSO                  ");
    EXPECT_EQ(col.Amount, "000000152500");  // characters 74 to 85: six leading zeros kept
    EXPECT_EQ(col.AdminFee, "000000002500");
    EXPECT_EQ(col.Reference1, kRef1);
    EXPECT_EQ(col.Reference2, kRef2);
    EXPECT_EQ(col.RecId, "REC0000001");
    EXPECT_EQ(col.Element(2).Name, "uniqueNumber-1");
    EXPECT_EQ(col.Element(7).Name, "name");
    // Element 8 with one identifier is the amount; its layout declares left padding with '0', and
    // the six leading zeros stay in the value.
    EXPECT_EQ(col.Element(8).PadSide, 0);  // amount: declared left, "0"
    EXPECT_EQ(col.Element(8).PadChar, '0');
    for (int c = 0; c < 13; ++c)
        EXPECT_TRUE(col.IsPresent(c)) << c;
    // With one identifier only columns 0 to 12 exist.
    EXPECT_FALSE(col.IsPresent(13));
}

TEST(TColAJN, TwoIdentifierRecordOf191Characters) {
    ASSERT_EQ(kTwo.size(), 191u);
    TColAJN col(1);
    col.ParseColumns(kTwo);
    EXPECT_EQ(col.UniqueCount, 2);
    EXPECT_EQ(col.ColumnCount, 14);
    ASSERT_EQ(col.UniqueNumbers.size(), 2u);
    EXPECT_EQ(col.UniqueNumbers[0], "123456789012        ");  // 8 to 27
    EXPECT_EQ(col.UniqueNumbers[1], "5300123456          ");  // 28 to 47
    EXPECT_EQ(col.GetBit(3), col.UniqueNumbers[1]);
    EXPECT_EQ(col.Element(3).Name, "uniqueNumber-2");
    EXPECT_EQ(col.BuyFlag, "1");                       // 48
    EXPECT_EQ(col.CustomerName, kTwo.substr(63, 30));  // 64 to 93
    EXPECT_EQ(col.CustomerName, "SITI AMINAH                   ");
    EXPECT_EQ(col.Amount, "000000312000");
    EXPECT_EQ(col.RecId, kTwo.substr(181, 10));  // 182 to 191
    EXPECT_EQ(col.RecId, "REC0000002");
}

// Short or odd records must still give the right identifier count and mark as present only the
// columns the text actually reaches.
TEST(TColAJN, ShortRecordsAndOddLayouts) {
    struct Case {
        const char* what;
        std::string text;
        int unique;
        std::string name;  // the name column as cut
        bool namePresent;
        std::string amount;
        bool amountPresent;
    };
    // The sixth character of the product code picks the identifier count. '2' gives two, while
    // '0', a letter and a blank give one, like '1'. A partly cut column is present with what it
    // has.
    const Case cases[] = {
        // Two identifiers: 50 characters end inside the date; name and everything after it
        // are empty and not present.
        {"50 characters, two identifiers", kTwo.substr(0, 50), 2, "", false, "", false},
        // One identifier: the name starts at 44, so 50 characters leave its first seven.
        {"50 characters, one identifier", kOne.substr(0, 50), 1, "BUDI SA", true, "", false},
        {"sixth character 0", "100300" + kOne.substr(6), 1, kOne.substr(43, 30), true,
         "000000152500", true},
        {"sixth character a letter", "10030X" + kOne.substr(6), 1, kOne.substr(43, 30), true,
         "000000152500", true},
        {"sixth character a blank", "10030 " + kOne.substr(6), 1, kOne.substr(43, 30), true,
         "000000152500", true},
        {"shorter than the product code", "1003", 1, "", false, "", false},
        {"empty", "", 1, "", false, "", false},
        // A column of blanks was sent: present, not trimmed.
        {"blank name", kOne.substr(0, 43) + std::string(30, ' ') + kOne.substr(73), 1,
         std::string(30, ' '), true, "000000152500", true},
    };
    for (const Case& c : cases) {
        TColAJN col(1);
        col.ParseColumns(c.text);
        // The name column comes after the product code, the language, the identifiers, the buy
        // flag, the pay kind, the date and the time. So it sits at index unique+6: 7 with one
        // identifier, 8 with two. The amount follows it.
        const int name = c.unique + 6;
        EXPECT_EQ(col.UniqueCount, c.unique) << c.what;
        EXPECT_EQ(col.CustomerName, c.name) << c.what;
        EXPECT_EQ(col.IsPresent(name), c.namePresent) << c.what;
        EXPECT_EQ(col.Amount, c.amount) << c.what;
        EXPECT_EQ(col.IsPresent(name + 1), c.amountPresent) << c.what;
        // Even a record shorter than the product code keeps one identifier slot, left empty.
        EXPECT_EQ(col.UniqueNumbers.size(), static_cast<std::size_t>(c.unique)) << c.what;
    }
}

// A second parse must reset everything the first one set. kTwo leaves two identifiers and a RecId,
// yet the 20-character record must read back as one identifier, no RecId and no column 13.
TEST(TColAJN, OneObjectParsesTwiceWithoutLeftovers) {
    TColAJN col(1);
    col.ParseColumns(kTwo);
    col.ParseColumns(kOne.substr(0, 20));
    EXPECT_EQ(col.UniqueCount, 1);
    EXPECT_EQ(col.ProductCode, "100301");
    // Characters 8 to 20 are thirteen: twelve digits and one blank.
    EXPECT_EQ(col.UniqueNumbers[0], "123456789012 ");  // characters 8 to 20
    EXPECT_EQ(col.RecId, "");
    EXPECT_FALSE(col.IsPresent(13));
}

}  // namespace
}  // namespace tago
