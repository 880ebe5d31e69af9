// The kit's rules on their own: how a payment's reply is judged, the run that pays each row at
// most once, the open-amount bounds, the inquiry guard and the host's details lines.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "core/operator_messages.h"
#include "paykit/open_amount.h"
#include "paykit/payment_outcome.h"
#include "paykit/payment_run.h"
#include "paykit/product_steps.h"
#include "paykit/product_widgets.h"
#include "support/demo_context.h"
#include "support/scoped_tmpfs.h"
#include "txn/column_record.h"

namespace tago {
namespace {

ProductReply Reply(const std::string& mti, const std::string& code, const std::string& e39) {
    TIsoAJN m;
    m.SetBit(3, code);
    m.SetBit(39, e39);
    return ReadReply("XX" + m.Pack(0, mti).substr(2));
}

TEST(JudgePaymentTest, OnlyAnAnswerToThePaymentSaysHowItEnded) {
    struct Case {
        ProductReply reply;
        bool left;
        PaymentOutcome outcome;
    } cases[] = {
        {Reply("0210", "180000", "00"), true, PaymentOutcome::Paid},
        {Reply("0210", "180000", "05"), true, PaymentOutcome::Refused},
        {Reply("0210", "380000", "00"), true, PaymentOutcome::Unknown},  // processing code
        {Reply("0810", "180000", "00"), true, PaymentOutcome::Unknown},  // MTI
        {ProductReply{}, true, PaymentOutcome::Unknown},                 // sent, no reply
        {ProductReply{}, false, PaymentOutcome::NotSent},                // never left
        {ReadReply("XX#garbled"), true, PaymentOutcome::Unknown},        // unreadable
    };
    for (const Case& c : cases)
        EXPECT_EQ(JudgePayment(c.reply, c.left, "180000"), c.outcome)
            << c.reply.Mti() << " " << c.reply.Element(3);
}

TEST(DetailsLineTest, MissingLinesAreEmpty) {
    const std::string details = "IDPEL : 1\r\nNAMA : A\r\nTOTAL : 5\r\n";
    EXPECT_EQ(DetailsLine(details, 0), "IDPEL : 1");
    EXPECT_EQ(DetailsLine(details, 2), "TOTAL : 5");
    EXPECT_EQ(DetailsLine(details, 3), "");
    EXPECT_EQ(DetailsLine(details, 10), "");
    EXPECT_EQ(DetailsLine(details, -1), "");
    EXPECT_EQ(DetailsLine("", 0), "");
    EXPECT_EQ(DetailsLine("a\nb", 1), "b");
}

TEST(OpenAmountTest, BoundsReadStrictlyAndCashChecked) {
    test::ScriptedOperator ui;
    auto reply = [](const std::string& e4) {
        TIsoAJN m;
        m.SetBit(3, "380000");
        m.SetBit(4, e4);
        return ReadReply("XX" + m.Pack(0, "0210").substr(2));
    };
    TColAJN open;
    open.Language = "1";
    open.Reference2 = "  50000 ";
    const auto bounds = ReadBillAmounts(ui, reply("000000150000"), open);
    ASSERT_TRUE(bounds.has_value());
    EXPECT_TRUE(bounds->open);
    EXPECT_EQ(bounds->minimum, 50000);
    EXPECT_EQ(bounds->maximum, 150000);

    EXPECT_TRUE(CashWithinBounds(ui, 50000, *bounds));
    EXPECT_TRUE(CashWithinBounds(ui, 150000, *bounds));
    EXPECT_FALSE(CashWithinBounds(ui, 49999, *bounds));
    EXPECT_FALSE(CashWithinBounds(ui, 150001, *bounds));
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Last().text,
              "JUMLAH PEMBAYARAN \r\n MINIMAL    Rp               50.000\r\n MAKSIMAL Rp "
              "             150.000");

    // A minimum that is no number never becomes 0.
    TColAJN bad = open;
    bad.Reference2 = "5O000";
    EXPECT_FALSE(ReadBillAmounts(ui, reply("150000"), bad).has_value());
    EXPECT_EQ(ui.Last().text, kAmountNotNumberText);
    EXPECT_FALSE(ReadBillAmounts(ui, reply("150000,5"), open).has_value());

    TColAJN fixed;
    fixed.Language = "0";
    fixed.AdminFee = "000000002500";
    const auto plain = ReadBillAmounts(ui, reply("77500"), fixed);
    ASSERT_TRUE(plain.has_value());
    EXPECT_FALSE(plain->open);
    EXPECT_EQ(plain->fee, 2500);
    EXPECT_EQ(plain->total, 77500);
}

TEST(InquiryGuardTest, BlocksAtTheLimitUntilRestart) {
    test::TestContext t;
    AppContext& c = t.ctx();
    c.session.MaxInquiriesWithoutPayment = 3;
    CountInquiry(c);
    CountInquiry(c);
    ResetInquiryCount(c);  // a payment in between
    CountInquiry(c);
    CountInquiry(c);
    EXPECT_TRUE(InquiriesAllowed(c));
    EXPECT_TRUE(t.ui.Messages().empty());
    CountInquiry(c);  // the third in a row: carried out, then blocked
    EXPECT_FALSE(c.session.InquiriesAllowed);
    ASSERT_EQ(t.ui.Messages().size(), 1u);
    EXPECT_EQ(t.ui.Last().text,
              " LOKET DIBLOKIR DIKARENAKAN INQUIRY 3X BERTURUT-TURUT TANPA ADA PEMBAYARAN,\r\n "
              "SILAHKAN TUTUP DAN BUKA KEMBALI APLIKASI UNTUK MEMBUKA BLOKIRNYA ");
    ResetInquiryCount(c);
    EXPECT_FALSE(InquiriesAllowed(c));  // only a restart lifts it
    EXPECT_EQ(t.ui.Messages().size(), 2u);

    c.session.MaxInquiriesWithoutPayment = 0;  // none from the host: 5
    EXPECT_EQ(InquiryLimit(c), 5);
}

// A run over rows of which some are done already: only the open ones are paid, each once, and
// a second run started from inside the first (a press that reached a handler) does nothing.
TEST(PaymentRunTest, EachOpenRowOnceAndNoRunInsideARun) {
    test::DemoHostContext demo;
    ASSERT_TRUE(demo.started) << demo.startError;
    AppContext& c = demo.ctx();
    QWidget screen;
    bool taken = false;
    std::vector<RowState> states = {RowState::Open, RowState::Paid, RowState::Open,
                                    RowState::Unknown, RowState::Open};
    const PaymentOutcome outcomes[] = {PaymentOutcome::Paid, PaymentOutcome::Paid,
                                       PaymentOutcome::Unknown, PaymentOutcome::Paid,
                                       PaymentOutcome::Refused};
    std::vector<int> paid;
    RunTally inner;
    RunRows rows;
    rows.count = 5;
    rows.open = [&](int row) { return states[row] == RowState::Open; };
    rows.pay = [&](int row) {
        EXPECT_FALSE(screen.isEnabled());
        inner = RunPayments(c, screen, taken, rows);
        paid.push_back(row);
        return outcomes[row];
    };
    rows.mark = [&](int row, PaymentOutcome o) { states[row] = RowStateOf(o); };
    const RunTally tally = RunPayments(c, screen, taken, rows);
    EXPECT_TRUE(tally.started);
    EXPECT_FALSE(inner.started);
    EXPECT_EQ(paid, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(tally.paid, 1);
    EXPECT_EQ(tally.unknown, 1);
    EXPECT_EQ(tally.refused, 1);
    EXPECT_EQ(tally.skipped, 2);
    EXPECT_TRUE(screen.isEnabled());
    EXPECT_FALSE(taken);
    EXPECT_EQ(demo.ui.Last().number, 64);

    // Again: every row is done, none is paid again.
    paid.clear();
    RunPayments(c, screen, taken, rows);
    EXPECT_TRUE(paid.empty());

    // The operator may end a run before a row: the rest stay open.
    states.assign(5, RowState::Open);
    RunOptions options;
    options.beforeRow = [](int row, int) { return row < 3; };
    const RunTally stopped = RunPayments(c, screen, taken, rows, options);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(paid, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(states[3], RowState::Open);
}

// A working folder that cannot take a write (read-only, or a disk without room): no payment
// leaves, a run does not start and keeps its rows open, and the operator is told which folder
// and what to do. Needs root for the small filesystems; skipped otherwise.
TEST(PaymentRunTest, NoPaymentLeavesWhenTheWorkingFolderCannotBeWritten) {
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        test::DemoHostContext demo;
        ASSERT_TRUE(demo.started) << demo.startError;
        AppContext& c = demo.ctx();
        test::ScopedTmpfs small(c.programFolder, "64k", readOnly);
        if (!small.mounted) GTEST_SKIP() << small.why;
        if (!readOnly) small.FillUp();

        QWidget screen;
        bool taken = false;
        int paid = 0;
        RunRows rows;
        rows.count = 2;
        rows.open = [](int) { return true; };
        rows.pay = [&](int) { return ++paid, PaymentOutcome::Paid; };
        const RunTally tally = RunPayments(c, screen, taken, rows);
        EXPECT_FALSE(tally.started);
        EXPECT_EQ(paid, 0);
        EXPECT_TRUE(screen.isEnabled());
        ASSERT_EQ(demo.ui.Messages().size(), 1u);
        EXPECT_EQ(demo.ui.Last().code, "U02:W-TR");
        EXPECT_EQ(demo.ui.Last().text.rfind(
                      "FOLDER KERJA PROGRAM TIDAK DAPAT DITULIS :\r" + c.programFolder + "\r\r", 0),
                  0u)
            << demo.ui.Last().text;

        PaymentAsk ask;
        ask.inquiryBody = "0210";
        ask.amount = 114500;
        ask.customer = "531100000016";
        ask.productCode = "100301";
        EXPECT_EQ(PayOnce(c, ask).outcome, PaymentOutcome::NotSent);
        EXPECT_TRUE(demo.Received().empty());
        EXPECT_EQ(demo.ui.Messages().size(), 2u);
    }
}

// Entries of 600 blanks before their code leave the box as wide as a box of short names.
TEST(ProductBoxTest, LongRunsOfBlanksDoNotWidenTheBox) {
    QComboBox shortNames;
    FitProductBox(&shortNames);
    shortNames.addItem("86 DIAMOND");
    QComboBox longRuns;
    FitProductBox(&longRuns);
    longRuns.addItem(QString::fromStdString(ProductEntry("86 DIAMOND", "800011", 600)));
    EXPECT_EQ(longRuns.sizeHint().width(), shortNames.sizeHint().width());
    EXPECT_LT(longRuns.sizeHint().width(), 600);
}

}  // namespace
}  // namespace tago
