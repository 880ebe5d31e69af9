// The payment journal: its lines laid out by hand, the fold of a file written by hand (earlier
// format, torn lines, payments left in flight), and what a run records.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/payment_journal.h"
#include "support/fixtures.h"

namespace tago {
namespace {

QDateTime At(int h, int m, int s) {
    return QDateTime(QDate(2024, 5, 17), QTime(h, m, s, 123));
}

JournalPayment Payment(const std::string& id, const std::string& customer) {
    JournalPayment p;
    p.id = id;
    p.time = At(10, 30, 45);
    p.operatorId = "kasir1";
    p.paymentPoint = "QAL0001";
    p.productCode = "100301";
    p.customerKey = CustomerKey("100301", customer);
    p.customer = customer;
    p.amount = 114500;
    p.stan = "171030";
    p.rrn = "000000012345";
    p.screen = "Tf_pln_postpaidfm";
    return p;
}

class PaymentJournalTest : public ::testing::Test {
  protected:
    std::string Folder() const { return dir.path().toStdString() + "/"; }
    std::string File() const { return Folder() + std::string(kPaymentJournalFile); }
    QTemporaryDir dir;
};

TEST(PaymentJournalLines, LaidOutAsWrittenByHand) {
    EXPECT_EQ(SendLine(Payment("240517103045-1", "531100000016")),
              "send|240517103045-1|2024-05-17 10:30:45|kasir1|QAL0001|100301|100301/531100000016|"
              "531100000016|114500|171030|000000012345|Tf_pln_postpaidfm|#");
    EXPECT_EQ(OutcomeLine("240517103045-1", At(10, 31, 5), JournalState::Unknown, "tanpa jawaban"),
              "outcome|240517103045-1|2024-05-17 10:31:05|unknown|tanpa jawaban|#");
    // A value can break the line neither into more fields nor into more lines, nor make it long.
    JournalPayment odd = Payment("x|1", "53|11\r\n");
    odd.screen = std::string(100, 'S');
    EXPECT_EQ(SendLine(odd),
              "send|x 1|2024-05-17 10:30:45|kasir1|QAL0001|100301|100301/53 11|"
              "53 11  |114500|171030|000000012345|" +
                  std::string(64, 'S') + "|#");
    EXPECT_EQ(OutcomeLine("7", At(9, 0, 0), JournalState::SettledByHand, "tiket|HD-1\n"),
              "outcome|7|2024-05-17 09:00:00|settled-by-hand|tiket HD-1 |#");

    const struct {
        JournalState state;
        const char* word;
    } states[] = {
        {JournalState::Sending, "sending"},
        {JournalState::Paid, "paid"},
        {JournalState::Refused, "refused"},
        {JournalState::NotSent, "not-sent"},
        {JournalState::Unknown, "unknown"},
        {JournalState::SettledPaid, "settled-paid"},
        {JournalState::SettledNotPaid, "settled-not-paid"},
        {JournalState::SettledByHand, "settled-by-hand"},
    };
    for (const auto& c : states) {
        EXPECT_EQ(JournalStateWord(c.state), c.word);
        JournalState back = JournalState::Sending;
        EXPECT_TRUE(JournalStateFromWord(c.word, &back));
        EXPECT_EQ(back, c.state);
    }
    JournalState none{};
    EXPECT_FALSE(JournalStateFromWord("PAID", &none));
}

TEST(PaymentJournalLines, CustomerKeyNamesOneBillWhateverTheScreen) {
    const struct {
        const char* product;
        const char* customer;
        const char* period;
        const char* key;
    } cases[] = {
        {"100301", "531100000016", "", "100301/531100000016"},
        {" 100301", "531100000016  ", "  ", "100301/531100000016"},  // blanks as a field pads
        {"307311", "ab12cd", "", "307311/AB12CD"},                   // booking codes any case
        {"400011", "0812345", "202405", "400011/0812345/202405"},
        {"100301", "53|1", "", "100301/53 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CustomerKey(c.product, c.customer, c.period), c.key) << c.customer;
}

// A journal as an earlier version, a crash and this version leave it, folded.
TEST_F(PaymentJournalTest, FoldOfAFileWrittenByHand) {
    const std::string before =
        // earlier version: one line per unknown outcome
        "2024-05-16 08:00:00|kasir2|100302|532200000003|22500|160800|000000000777|tanpa jawaban\n"
        // paid, then refused
        "send|a1|2024-05-17 09:00:00|kasir1|QAL0001|100301|100301/531100000001|531100000001|"
        "50000|170900|000000000001|Tf_pln_postpaidfm|#\n"
        "outcome|a1|2024-05-17 09:00:02|paid|kode 00|#\n"
        "send|a2|2024-05-17 09:01:00|kasir1|QAL0001|100301|100301/531100000002|531100000002|"
        "60000|170901|000000000002|Tf_pln_postpaidfm|#\n"
        "outcome|a2|2024-05-17 09:01:02|refused|kode 14|#\n"
        // a crash tore this one and an append closed the fragment: never complete, never sent
        "send|a3|2024-05-17 09:02:00|kasir1|QAL0001|100301|100301/5311000\n"
        // unknown, then settled not paid: the key is free again
        "send|a4|2024-05-17 09:03:00|kasir1|QAL0001|400011|400011/0812345|0812345|"
        "87500|170903|000000000004|TfPdamScreen|#\n"
        "outcome|a4|2024-05-17 09:04:00|unknown|tanpa jawaban|#\n"
        "outcome|a4|2024-05-17 11:00:00|settled-not-paid|tidak ada di daftar hari ini|#\n"
        // an outcome of no payment, and a line that is no journal line
        "outcome|zz|2024-05-17 09:05:00|paid|kode 00|#\n"
        "catatan lain\n"
        // unknown and still open
        "send|a5|2024-05-17 09:06:00|kasir1|QAL0001|307311|307311/AB12CD|ab12cd|"
        "200000|170906|000000000005|TfTrainPayment|#\n"
        "outcome|a5|2024-05-17 09:06:30|unknown|jawaban MTI 0410|#\n"
        // sent, and the program stopped before the reply; then a last fragment without line end
        "send|a6|2024-05-17 09:07:00|kasir1|QAL0001|100301|100301/531100000016|531100000016|"
        "114500|170907|000000000006|Tf_pln_postpaidfm|#\n"
        "outcome|a6|2024-05-17 09:0";
    test::WriteFile(File(), before);

    PaymentJournal journal(Folder());
    ASSERT_TRUE(journal.Load(At(12, 0, 0)));
    EXPECT_EQ(journal.TornLines(),
              (std::vector<std::string>{
                  "send|a3|2024-05-17 09:02:00|kasir1|QAL0001|100301|100301/5311000",
                  "outcome|zz|2024-05-17 09:05:00|paid|kode 00|#", "catatan lain",
                  "outcome|a6|2024-05-17 09:0"}));

    const struct {
        const char* id;
        JournalState state;
        const char* reason;
    } expected[] = {
        {"old1", JournalState::Unknown, "tanpa jawaban"},
        {"a1", JournalState::Paid, "kode 00"},
        {"a2", JournalState::Refused, "kode 14"},
        {"a4", JournalState::SettledNotPaid, "tidak ada di daftar hari ini"},
        {"a5", JournalState::Unknown, "jawaban MTI 0410"},
        {"a6", JournalState::Unknown, "program berhenti sebelum jawaban"},
    };
    const std::vector<JournalRecord> all = journal.All();
    ASSERT_EQ(all.size(), std::size(expected));
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].payment.id, expected[i].id);
        EXPECT_EQ(all[i].state, expected[i].state) << expected[i].id;
        EXPECT_EQ(all[i].reason, expected[i].reason) << expected[i].id;
    }
    const JournalRecord* old = journal.Find("old1");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->payment.customerKey, "100302/532200000003");
    EXPECT_EQ(old->payment.amount, 22500);
    EXPECT_EQ(old->payment.rrn, "000000000777");
    const JournalRecord* stopped = journal.Find("a6");
    ASSERT_NE(stopped, nullptr);
    EXPECT_EQ(stopped->decidedAt, At(12, 0, 0));
    EXPECT_EQ(stopped->payment.screen, "Tf_pln_postpaidfm");
    EXPECT_EQ(stopped->payment.time, QDateTime(QDate(2024, 5, 17), QTime(9, 7, 0)));

    // The guard's view: open keys only.
    EXPECT_NE(journal.OpenUnknownFor("100302/532200000003"), nullptr);
    EXPECT_NE(journal.OpenUnknownFor("307311/AB12CD"), nullptr);
    EXPECT_EQ(journal.OpenUnknownFor("100301/531100000016")->payment.id, "a6");
    EXPECT_EQ(journal.OpenUnknownFor("100301/531100000001"), nullptr);  // paid
    EXPECT_EQ(journal.OpenUnknownFor("100301/531100000002"), nullptr);  // refused
    EXPECT_EQ(journal.OpenUnknownFor("400011/0812345"), nullptr);       // settled
    EXPECT_EQ(journal.OpenUnknownFor("100301/5311000"), nullptr);       // torn, never sent
    EXPECT_EQ(journal.OpenUnknown().size(), 3u);

    // The recovery is an outcome appended on a fresh line; nothing before it changed.
    EXPECT_EQ(test::ReadFile(File()),
              before +
                  "\noutcome|a6|2024-05-17 12:00:00|unknown|program berhenti sebelum "
                  "jawaban|#\n");
    // A second start finds the same, and writes nothing more.
    PaymentJournal again(Folder());
    ASSERT_TRUE(again.Load(At(13, 0, 0)));
    EXPECT_EQ(again.OpenUnknown().size(), 3u);
    EXPECT_EQ(again.Find("a6")->decidedAt, QDateTime(QDate(2024, 5, 17), QTime(12, 0, 0)));
    EXPECT_EQ(test::ReadFile(File()),
              before +
                  "\noutcome|a6|2024-05-17 12:00:00|unknown|program berhenti sebelum "
                  "jawaban|#\n");
}

TEST_F(PaymentJournalTest, ARunRecordsAheadAndTheNextStartSeesIt) {
    PaymentJournal journal(Folder());
    JournalPayment p = Payment("", "531100000016");
    EXPECT_FALSE(journal.RecordSending(Payment("n1", "1")));  // not read yet: nothing recorded
    ASSERT_TRUE(journal.Load(At(10, 0, 0)));                  // no file yet: an empty journal
    EXPECT_TRUE(journal.All().empty());

    p.id = journal.NewId(At(10, 30, 45));
    EXPECT_EQ(p.id, "240517103045-1");
    ASSERT_TRUE(journal.RecordSending(p));
    EXPECT_EQ(test::ReadFile(File()),
              "send|240517103045-1|2024-05-17 10:30:45|kasir1|QAL0001|100301|"
              "100301/531100000016|531100000016|114500|171030|000000012345|Tf_pln_postpaidfm|#\n");
    EXPECT_EQ(journal.Find(p.id)->state, JournalState::Sending);
    EXPECT_EQ(journal.OpenUnknownFor(p.customerKey), nullptr);  // in flight, not yet unknown
    EXPECT_FALSE(journal.RecordSending(p));                     // an id once only
    EXPECT_NE(journal.NewId(At(10, 30, 45)), p.id);

    ASSERT_TRUE(journal.RecordOutcome(p.id, JournalState::Unknown, "tanpa jawaban", At(10, 31, 0)));
    EXPECT_EQ(journal.OpenUnknownFor(p.customerKey)->reason, "tanpa jawaban");
    EXPECT_FALSE(journal.RecordOutcome("nope", JournalState::Paid, "", At(10, 32, 0)));
    EXPECT_FALSE(journal.RecordOutcome(p.id, JournalState::Sending, "", At(10, 32, 0)));

    PaymentJournal next(Folder());
    ASSERT_TRUE(next.Load(At(11, 0, 0)));
    ASSERT_NE(next.OpenUnknownFor(p.customerKey), nullptr);
    EXPECT_EQ(next.OpenUnknownFor(p.customerKey)->payment.rrn, "000000012345");
    ASSERT_TRUE(
        next.RecordOutcome(p.id, JournalState::SettledPaid, "daftar hari ini", At(11, 5, 0)));
    EXPECT_EQ(next.OpenUnknownFor(p.customerKey), nullptr);
    EXPECT_TRUE(next.OpenUnknown().empty());
    EXPECT_EQ(next.Find(p.id)->state, JournalState::SettledPaid);
}

TEST_F(PaymentJournalTest, WhatCannotBeWrittenIsNotRecorded) {
    PaymentJournal journal(Folder());
    ASSERT_TRUE(journal.Load(At(10, 0, 0)));
    JournalPayment p = Payment("b1", "531100000016");
    ASSERT_TRUE(journal.RecordSending(p));
    // The journal's place is taken by a folder: no line can be appended from now on.
    QFile::remove(QString::fromStdString(File()));
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(File())));

    EXPECT_FALSE(journal.RecordSending(Payment("b2", "531100000017")));
    EXPECT_EQ(journal.Find("b2"), nullptr);
    // An outcome that cannot be written leaves what the next start would find: in flight means
    // unknown; a settlement does not free the key.
    EXPECT_FALSE(journal.RecordOutcome("b1", JournalState::Paid, "kode 00", At(10, 1, 0)));
    EXPECT_EQ(journal.Find("b1")->state, JournalState::Unknown);
    EXPECT_FALSE(
        journal.RecordOutcome("b1", JournalState::SettledNotPaid, "tidak ada", At(10, 2, 0)));
    EXPECT_NE(journal.OpenUnknownFor(p.customerKey), nullptr);

    // A journal that is there but cannot be read lets nothing be recorded.
    PaymentJournal unreadable(Folder());
    EXPECT_FALSE(unreadable.Load(At(10, 3, 0)));
    EXPECT_FALSE(unreadable.Loaded());
    EXPECT_FALSE(unreadable.RecordSending(Payment("c1", "1")));
}

TEST_F(PaymentJournalTest, ReadOnlyLoadLeavesTheFileAlone) {
    const std::string line =
        "send|a6|2024-05-17 09:07:00|kasir1|QAL0001|100301|100301/531100000016|531100000016|"
        "114500|170907|000000000006|Tf_pln_postpaidfm|#\n";
    test::WriteFile(File(), line);
    PaymentJournal journal(Folder());
    ASSERT_TRUE(journal.Load(At(12, 0, 0), true));
    EXPECT_EQ(journal.Find("a6")->state, JournalState::Sending);
    EXPECT_EQ(test::ReadFile(File()), line);
}

}  // namespace
}  // namespace tago
