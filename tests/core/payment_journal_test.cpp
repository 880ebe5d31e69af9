// The journal of payments with an unknown outcome: its line laid out by hand, appended and
// never rewritten.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/payment_journal.h"
#include "support/fixtures.h"

namespace tago {
namespace {

UnknownPayment Entry(const std::string& customer) {
    UnknownPayment p;
    p.time = QDateTime(QDate(2024, 5, 17), QTime(10, 30, 45, 123));
    p.operatorId = "kasir1";
    p.productCode = "100301";
    p.customer = customer;
    p.amount = 114500;
    p.stan = "171030";
    p.rrn = "000000012345";
    p.reason = "tanpa jawaban";
    return p;
}

TEST(PaymentJournalTest, OneLineAPaymentAppendedAndReadBack) {
    EXPECT_EQ(JournalLine(Entry("531100000016")),
              "2024-05-17 10:30:45|kasir1|100301|531100000016|114500|171030|000000012345|"
              "tanpa jawaban");
    // A value cannot break the line into more fields or lines.
    EXPECT_EQ(JournalLine(Entry("53|11\r\n")),
              "2024-05-17 10:30:45|kasir1|100301|53 11  |114500|171030|000000012345|"
              "tanpa jawaban");

    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    test::WriteFile(folder + std::string(kPaymentJournalFile), "earlier line\n");
    ASSERT_TRUE(AppendToJournal(folder, Entry("531100000016")));
    ASSERT_TRUE(AppendToJournal(folder, Entry("531100000017")));
    const auto lines = ReadJournal(folder + std::string(kPaymentJournalFile));
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 3u);
    EXPECT_EQ((*lines)[0], "earlier line");  // what stood there stays
    const auto second = ParseJournalLine((*lines)[2]);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->customer, "531100000017");
    EXPECT_EQ(second->amount, 114500);
    EXPECT_FALSE(ParseJournalLine((*lines)[0]).has_value());

    EXPECT_FALSE(AppendToJournal(folder + "missing/", Entry("1")));
    EXPECT_FALSE(ReadJournal(folder + "missing/x").has_value());
}

}  // namespace
}  // namespace tago
