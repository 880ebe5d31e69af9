// Receipt reprint records: request data, IDs, collector lists and the rows made from kept
// transaction messages, worked out by hand.
#include <gtest/gtest.h>

#include "collective/reprint_records.h"
#include "host/iso8583.h"
#include "web/json_body.h"

namespace tago {
namespace {

// n spaces, for the fixed-width padding in the expected data.
std::string B(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

const QDate kDay(2024, 5, 17);

// A kept message: the host's elements packed as the host sends them (MTI first).
std::string Message(const std::string& e48, const std::string& e4 = "000000155000",
                    const std::string& e40 = "000") {
    // Bit 4 is the total the row reports, bit 35 the operator a reprint refusal names, bit 40
    // chooses whether the stub is added, and 62 and 63 hold receipt and stub text; the packed form
    // less its first two characters is what the tested functions take.
    TIsoAJN m;
    m.SetBit(3, "180000");
    m.SetBit(4, e4);
    m.SetBit(7, "0517093000");
    m.SetBit(11, "170930");
    m.SetBit(35, "kasir1");
    m.SetBit(37, "RP0517000001");
    m.SetBit(39, "00");
    m.SetBit(40, e40);
    m.SetBit(48, e48);
    m.SetBit(62, "CNSTRUK|LFBARIS|");
    m.SetBit(63, "CNSTUB|");
    return m.Pack(0, "0210").substr(2);
}

// The column record after its product code (6 characters) for the given identifiers.
std::string RecordAfterCode(const std::vector<std::string>& ids, const std::string& amount) {
    // After the code come "0", each ID padded to 20, "00", the date as ddMMyyyy, the time, the
    // name padded to 30, the 12-digit amount, a 12-digit admin fee of 2500, 64 blanks and a
    // ten-digit tail.
    std::string r = "0";
    for (const std::string& id : ids)
        r += id + B(20 - static_cast<int>(id.size()));
    return r + "00" + "17052024" + "093000" + "AGUS SETIAWAN" + B(17) + amount + "000000002500" +
           B(64) + "0000000001";
}

TEST(ReprintRecords, RequestData) {
    // Request data is a three-digit index, six characters, the ID padded to 60 and the date as
    // ddMMyyyy; a transaction request copies characters 3 to 8 of the list, so "000015ABC" gives
    // "015ABC".
    EXPECT_EQ(ReprintDayListData("531100000001", kDay),
              "000000000531100000001" + B(48) + "17052024");
    const std::string list = "000002000531100000001" + B(48) + "17052024";
    EXPECT_EQ(ReprintCount(list), 2);
    EXPECT_EQ(ReprintTransactionData(2, list, "531100000001", kDay),
              "002002000531100000001" + B(48) + "17052024");
    EXPECT_EQ(ReprintTransactionData(12, "000015ABC", "X", kDay), "012015ABCX" + B(59) + "17052024");
    // Text too short, or with letters where the count stands, reads as 0.
    EXPECT_EQ(ReprintCount("00"), 0);
    EXPECT_EQ(ReprintCount("000A1B"), 0);

    const std::string entry = "KOL000000001|BUDI SANTOSO|QAL0001";
    EXPECT_EQ(CollectorDayListData(entry, kDay), "KOL000000001|BUDI SANTOSO|QAL0001<#>2024-05-17");
    WebSession session;
    session.IdPP = "QAL0001";
    session.UserId = "kasir1";
    session.TerminalId = "T0000001";
    // The JSON puts the entry's first "|" field in param and the ISO date in begin; merchant,
    // account and counter come from the session.
    EXPECT_EQ(CatalogueBody("000000000042", session, CollectorDayListKeys(entry, kDay)),
              "{\"rrn\":\"000000000042\",\"request\":{\"merchantID\":\"QAL0001\",\"accountID\":"
              "\"kasir1\",\"counterID\":\"T0000001\",\"param\":\"KOL000000001\",\"begin\":"
              "\"2024-05-17\"}}");
}

TEST(ReprintRecords, IdsWithSlashesNeedFourParts) {
    // Four "/" parts are needed; the second is padded or cut to three characters, parts beyond
    // four are dropped, and an ID with no "/" passes unchanged.
    EXPECT_EQ(NormaliseReprintId("123/4/56/78"), "123/4  /56/78");
    EXPECT_EQ(NormaliseReprintId("1/ABCD/3/4/5"), "1/ABC/3/4");  // the padding cuts too
    EXPECT_EQ(NormaliseReprintId("531100000001"), "531100000001");
    EXPECT_FALSE(NormaliseReprintId("123/4"));
    EXPECT_FALSE(NormaliseReprintId("1/2/3"));
}

TEST(ReprintRecords, CollectorListsEndInCheck) {
    using V = std::vector<std::string>;
    const struct {
        const char* text;
        bool complete;
        V messages;
    } cases[] = {
        {"A>#*#<B>#*#<CHK", true, {"A", "B"}},
        {"A>#*#<B>#*#<", false, {}},
        {"A>#*#<\r\nB>#*#<CH\r\nK", true, {"A", "B"}},
        {"CHK", true, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        // Messages are split on ">#*#<"; a list is complete only when it ends in "CHK" once line
        // breaks, even ones inside the marker, are removed, and an incomplete list yields no
        // messages.
        const CollectorDayList list = SplitCollectorDayList(c.text);
        EXPECT_EQ(list.complete, c.complete) << c.text;
        EXPECT_EQ(list.messages, c.messages) << c.text;
    }
}

TEST(ReprintRecords, RowsFromKeptMessages) {
    const struct {
        std::string e48;
        std::string e4;
        std::string customer;
        std::string amount;
        std::string total;
    } cases[] = {
        // A whole record.
        {"100301" + RecordAfterCode({"531100000001"}, "000000152500"), "000000155000",
         "531100000001", "152.500", "155.000"},
        // No product code, three identifiers (sixth character "3"): read as 400003.
        {"PDAM 3" + RecordAfterCode({"7001", "23", "4567"}, "000000085000"), "000000087500",
         "7001234567", "85.000", "87.500"},
        // No product code, two identifiers: read as 400002, the first one shown.
        {"ABCDE2" + RecordAfterCode({"1234", "5678"}, "000000085000"), "000000087500", "1234",
         "85.000", "87.500"},
        // A code of zeros is no product code either: read as 400001.
        {"000001" + RecordAfterCode({"99887766"}, "000000001000"), "000000003500", "99887766",
         "1.000", "3.500"},
        // Amounts that are not digits read as 0.
        {"100301" + RecordAfterCode({"531100000001"}, "00000015X500"), "ABC", "531100000001", "0",
         "0"},
    };
    // Amounts get dot thousands separators, so 000000152500 becomes 152.500; the total comes from
    // bit 4 and the 2.500 fee from the record.
    for (const auto& c : cases) {
        const std::string message = Message(c.e48, c.e4);
        const ReprintRow row = RowFromMessage(message);
        EXPECT_EQ(row.customer, c.customer) << c.e48;
        EXPECT_EQ(row.name, "AGUS SETIAWAN");
        EXPECT_EQ(row.amount, c.amount) << c.e48;
        EXPECT_EQ(row.adminFee, "2.500");
        EXPECT_EQ(row.total, c.total) << c.e48;
        EXPECT_EQ(row.paidDate, "17-05-2024");
        EXPECT_EQ(row.blth, "BLTH");
        EXPECT_EQ(row.message, message);
    }
    // Whatever the host sent, a row comes out.
    const ReprintRow junk = RowFromMessage("02");
    // Even a two-character message gives a row, with an empty customer, a total of 0 and "--" as
    // paid date.
    EXPECT_EQ(junk.customer, "");
    EXPECT_EQ(junk.total, "0");
    EXPECT_EQ(junk.paidDate, "--");
}

TEST(ReprintRecords, ReceiptTextAndTheQrnChecks) {
    TIsoAJN one;
    one.Unpack(Message("100301" + RecordAfterCode({"1"}, "000000001000")));
    // The stub is joined with "[*-*]" only when bit 40 is "001".
    EXPECT_EQ(ReprintReceiptText(one), "CNSTRUK|LFBARIS|");
    TIsoAJN two;
    two.Unpack(Message("100301" + RecordAfterCode({"1"}, "000000001000"), "000000003500", "001"));
    EXPECT_EQ(ReprintReceiptText(two), "CNSTRUK|LFBARIS|[*-*]CNSTUB|");

    // A reprint passes only on the transaction's month and day and for the operator named in the
    // message, whose ID the refusal quotes.
    EXPECT_EQ(QrnReprintRefusal(one, kDay, "kasir1"), "");
    EXPECT_EQ(QrnReprintRefusal(one, kDay.addDays(1), "kasir1"),
              "PROSES CETAK ULANG HANYA DAPAT DILAKUKAN DIHARI TRANSAKSI");
    EXPECT_EQ(QrnReprintRefusal(one, kDay.addYears(1), "kasir1"), "");  // month and day only
    EXPECT_EQ(QrnReprintRefusal(one, kDay, "kasir2"),
              "PROSES CETAK ULANG HANYA DAPAT DILAKUKAN OLEH PETUGAS kasir1");
}

}  // namespace
}  // namespace tago
