// The deposit ticket requests, the ticket the host describes, the amount rule and the
// countdown, against texts worked out by hand.
#include <gtest/gtest.h>

#include "console/deposit_records.h"

namespace tago {
namespace {

// Each request is a pipe-separated text. The delete request keeps only the digits of the shown
// total, so thousands dots, the "Rp" prefix and the ",-" suffix all drop out, as "Rp 500.321,-"
// becomes 500321.
TEST(DepositRecords, RequestData) {
    EXPECT_EQ(GetTicketRequest(), "GET-TIKET");
    EXPECT_EQ(SetTicketRequest(1500000), "SET-TIKET|1500000");
    EXPECT_EQ(DeleteTicketRequest("1.000.009.562"), "DEL-TIKET|1000009562");
    EXPECT_EQ(DeleteTicketRequest("Rp 500.321,-"), "DEL-TIKET|500321");
}

// A full host answer has ten pipe-separated fields: code, amount, total, bank, request time,
// deadline and four fees. The bank field in fourth place is not checked here.
TEST(DepositRecords, Ticket) {
    const DepositTicket t = ParseDepositTicket(
        "9562|1000000000|1000009562|BCA|2024-05-17 10:30:45|2024-05-17 13:30:45|0|2500|4000|6500");
    EXPECT_EQ(t.code, "9562");
    EXPECT_EQ(t.amount, "1000000000");
    EXPECT_EQ(t.total, "1000009562");
    EXPECT_EQ(t.requested, "2024-05-17 10:30:45");
    EXPECT_EQ(t.deadline, "2024-05-17 13:30:45");
    EXPECT_EQ(t.fees[0], "0");
    EXPECT_EQ(t.fees[1], "2500");
    EXPECT_EQ(t.fees[2], "4000");
    EXPECT_EQ(t.fees[3], "6500");

    // A three-field answer still parses, and the deadline and fees it lacks come back as empty
    // texts.
    const DepositTicket short_ = ParseDepositTicket("321|500000|500321");
    EXPECT_EQ(short_.total, "500321");
    EXPECT_EQ(short_.deadline, "");
    EXPECT_EQ(short_.fees[3], "");
}

// A top-up must be at least 100000 and a multiple of 100000. Both 0 and 99999 report the minimum,
// while 150000 clears the minimum but fails the multiple.
TEST(DepositRecords, AmountRule) {
    EXPECT_EQ(CheckTopUpAmount(100000), TopUpAmount::Ok);
    EXPECT_EQ(CheckTopUpAmount(3500000), TopUpAmount::Ok);
    EXPECT_EQ(CheckTopUpAmount(150000), TopUpAmount::NotAMultiple);
    EXPECT_EQ(CheckTopUpAmount(0), TopUpAmount::BelowMinimum);
    EXPECT_EQ(CheckTopUpAmount(99999), TopUpAmount::BelowMinimum);
}

// A time becomes day, upper-case month name, year and hour:minute with "WIB". A month of 13 or a
// text that is no date comes back unchanged.
TEST(DepositRecords, TimeText) {
    EXPECT_EQ(TicketTimeText("2024-05-17 10:30:45"), "17 MEI 2024 (10:30 WIB)");
    EXPECT_EQ(TicketTimeText("2024-12-01 09:05:00"), "01 DESEMBER 2024 (09:05 WIB)");
    EXPECT_EQ(TicketTimeText("2024-13-01 09:05:00"), "2024-13-01 09:05:00");
    EXPECT_EQ(TicketTimeText("besok"), "besok");
}

// The remaining time is hours:minutes:seconds, and the hours do not wrap at 24, so five days reads
// 120:00:00. A deadline at or before now reads all zeros.
TEST(DepositRecords, Countdown) {
    const QDateTime now(QDate(2024, 5, 17), QTime(10, 30, 45));
    EXPECT_EQ(RemainingTime(now, now.addSecs(3 * 3600)), "03:00:00");
    EXPECT_EQ(RemainingTime(now, now.addSecs(3600 + 2 * 60 + 5)), "01:02:05");
    EXPECT_EQ(RemainingTime(now, now.addSecs(59)), "00:00:59");
    EXPECT_EQ(RemainingTime(now, now), "00:00:00");
    EXPECT_EQ(RemainingTime(now, now.addSecs(-10)), "00:00:00");
    EXPECT_EQ(RemainingTime(now, now.addDays(5)), "120:00:00");
}

// The tail is the last five characters, dots included. "500.321" has seven characters, so the head
// is "50" and the tail "0.321". A text of five or fewer characters gives an empty head.
TEST(DepositRecords, TotalSplitBeforeTheLastFiveCharacters) {
    TotalParts parts = SplitTotal("1.000.009.562");
    EXPECT_EQ(parts.head, "1.000.00");
    EXPECT_EQ(parts.tail, "9.562");
    parts = SplitTotal("500.321");
    EXPECT_EQ(parts.head, "50");
    EXPECT_EQ(parts.tail, "0.321");
    parts = SplitTotal("321");
    EXPECT_EQ(parts.head, "");
    EXPECT_EQ(parts.tail, "321");
}

// Head and tail go into two bold Tahoma spans, with the tail in red. The host's text is
// HTML-escaped, so any tags in it show as text.
TEST(DepositRecords, TotalMarkup) {
    EXPECT_EQ(TotalMarkup("1.000.009.562"),
              "<span style=\"font-family:Tahoma; font-size:20pt; font-weight:bold\">1.000.00</span>"
              "<span style=\"font-family:Tahoma; font-size:20pt; font-weight:bold; "
              "color:#ff0000\">9.562</span>");
    // Whatever the host sends stays text.
    const std::string markup = TotalMarkup("<a href=x>1</a>");
    EXPECT_EQ(markup.find("<a"), std::string::npos);
    EXPECT_NE(markup.find("&lt;a href=x&gt;"), std::string::npos);
}

TEST(DepositRecords, PictureName) {
    // MD5 of "abc" is 900150983CD24FB0D6963F7D28E17F72.
    EXPECT_EQ(DepositPictureFileName("abc"), "900150983CD24FB0D6963F7D28E17F72.jpg");
}

}  // namespace
}  // namespace tago
