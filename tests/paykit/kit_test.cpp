// The kit's rules on their own: how a payment's reply is judged, the run that pays each row at
// most once, the open-amount bounds, the inquiry guard and the host's details lines.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QPushButton>

#include "core/operator_messages.h"
#include "core/payment_journal.h"
#include "paykit/bill_grid.h"
#include "paykit/open_amount.h"
#include "paykit/payment_outcome.h"
#include "paykit/payment_run.h"
#include "paykit/product_steps.h"
#include "paykit/product_widgets.h"
#include "support/demo_context.h"
#include "support/screen_probe.h"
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

// Every payment is on the disk before its request leaves, with its outcome after; an unknown one
// holds back the next payment of the same bill, whatever screen sends it, and a journal that
// cannot be written lets nothing leave.
class JournaledPayment : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(demo.started) << demo.startError;
        demo.ctx().channel.SelectEndpoint(demo.ctx().channelState.ServiceEndpoint[1]);
    }
    // The electricity bill of the customer as the host lists it, ready to be paid.
    PaymentAsk Bill(const std::string& customer, const std::string& screen = "TestScreen") {
        const ProductReply inquiry =
            ReadReply(demo.ctx().engine.Inquiry(SpaceRightPad(customer, 20) + "00", "100301"));
        EXPECT_EQ(inquiry.Element(39), "00") << customer;
        PaymentAsk ask;
        ask.inquiryBody = inquiry.body;
        ask.amount = ParseRupiah(Trim(inquiry.Element(4)));
        ask.productCode = "100301";
        ask.customer = customer;
        ask.screen = screen;
        return ask;
    }
    std::string JournalFile() const {
        return test::ReadFile(demo.context->programFolder + std::string(kPaymentJournalFile));
    }
    int Payments(const std::string& customer) const {
        return demo.products.Ledger().PaymentsOfCustomer(customer);
    }
    test::DemoHostContext demo;
};

TEST_F(JournaledPayment, WrittenAheadThenJudged) {
    AppContext& c = demo.ctx();
    const PaymentAsk agus = Bill("531100000001");
    const PaymentResult paid = PayOnce(c, agus);
    ASSERT_TRUE(paid.Paid());
    const TransactionEngine::RequestKeys keys = c.engine.LastRequestKeys();
    // Laid out by hand: the send entry with the request's own STAN and reference, the outcome.
    EXPECT_EQ(JournalFile(),
              "send|240517103045-1|2024-05-17 10:30:45|kasir1|QAL0001|100301|"
              "100301/531100000001|531100000001|" +
                  std::to_string(agus.amount) + "|" + keys.stan + "|" + keys.rrn +
                  "|TestScreen|#\n"
                  "outcome|240517103045-1|2024-05-17 10:30:45|paid|kode 00|#\n");
    EXPECT_EQ(keys.stan, "171030");
    EXPECT_EQ(keys.rrn.size(), 12u);

    // Debited, then the connection closed: unknown, told, journaled.
    const PaymentAsk lost = Bill("531100000016", "Tf_pln_postpaidfm");
    EXPECT_EQ(PayOnce(c, lost).outcome, PaymentOutcome::Unknown);
    EXPECT_EQ(demo.ui.Last().text, UnknownOutcomeText("531100000016"));
    EXPECT_EQ(Payments("531100000016"), 1);
    const std::vector<JournalRecord> open = demo.Journal();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].payment.customerKey, "100301/531100000016");
    EXPECT_EQ(open[0].payment.screen, "Tf_pln_postpaidfm");
    EXPECT_EQ(open[0].reason, "tanpa jawaban");

    // The same bill again, from another screen (a collective batch): nothing leaves.
    const std::size_t received = demo.Received().size();
    PaymentAsk again = Bill("531100000016", "CollectiveBatchScreen");
    const std::size_t afterInquiry = demo.Received().size();
    EXPECT_EQ(afterInquiry, received + 1);  // asking about the bill is still allowed
    const PaymentResult held = PayOnce(c, again, "F20");
    EXPECT_EQ(held.outcome, PaymentOutcome::NotSent);
    EXPECT_TRUE(held.blockedByOpenUnknown);
    EXPECT_EQ(demo.Received().size(), afterInquiry);
    EXPECT_EQ(Payments("531100000016"), 1);
    EXPECT_EQ(demo.ui.Last().code, "F20:W-TR");
    EXPECT_EQ(demo.ui.Last().text, OpenUnknownBlockText("531100000016"));
    // A key of its own (a period, a group) is another bill.
    again.customerKey = CustomerKey("100301", "531100000016", "202405");
    EXPECT_FALSE(PayOnce(c, again).blockedByOpenUnknown);

    // The next start finds it open; a settlement frees the key.
    PaymentJournal next(c.programFolder);
    ASSERT_TRUE(next.Load(c.clock.Now()));
    const JournalRecord* still = next.OpenUnknownFor("100301/531100000016");
    ASSERT_NE(still, nullptr);
    ASSERT_TRUE(c.journal.RecordOutcome(still->payment.id, JournalState::SettledNotPaid,
                                        "daftar transaksi", c.clock.Now()));
    EXPECT_FALSE(HasOpenUnknown(c, "100301/531100000016"));
}

TEST_F(JournaledPayment, NothingLeavesWhenTheEntryCannotBeWritten) {
    AppContext& c = demo.ctx();
    const PaymentAsk agus = Bill("531100000001");
    // The journal's place is taken by a folder: as a read-only folder or a full disk, no
    // entry can be written.
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(c.journal.Path())));
    const std::size_t received = demo.Received().size();
    const PaymentResult result = PayOnce(c, agus);
    EXPECT_EQ(result.outcome, PaymentOutcome::NotSent);
    EXPECT_TRUE(result.journalNotWritten);
    EXPECT_EQ(demo.Received().size(), received);
    EXPECT_EQ(Payments("531100000001"), 0);
    EXPECT_EQ(demo.ui.Last().code, "U02:W-TR");
    EXPECT_EQ(demo.ui.Last().text, JournalNotWrittenText(c.programFolder));
    EXPECT_NE(demo.ui.Last().text.find(c.programFolder), std::string::npos);
}

// A run in which a payment turned unknown, or was held back by one, ends without a success
// text; so does a screen's step watched the same way.
TEST_F(JournaledPayment, NoSuccessTextAfterAnUnknownOutcome) {
    AppContext& c = demo.ctx();
    QWidget screen;
    bool taken = false;
    const std::vector<std::string> customers = {"531100000001", "531100000016", "531100000016"};
    RunRows rows;
    rows.count = 3;
    rows.pay = [&](int row) { return PayOnce(c, Bill(customers[row])).outcome; };
    const RunTally tally = RunPayments(c, screen, taken, rows);
    EXPECT_EQ(tally.paid, 1);
    EXPECT_EQ(tally.unknown, 1);
    EXPECT_EQ(tally.notSent, 1);
    EXPECT_EQ(demo.ui.Last().code, "U02:W-TR");
    EXPECT_EQ(demo.ui.Last().text, UnknownInRunText());
    for (const OperatorMessage& m : demo.ui.Messages()) {
        EXPECT_NE(m.number, 64) << m.text;
        for (const char* success : {"TRANSAKSI SELESAI", "TRANSAKSI BERHASIL", "SUKSES"})
            EXPECT_EQ(m.text.find(success), std::string::npos) << m.text;
    }

    // Held back by the open one: no success either. A run with nothing unknown ends as ever.
    const UnknownWatch watch(c);
    PayOnce(c, Bill("531100000016"));
    ShowTransactionDone(c, kProductArea, watch);
    EXPECT_EQ(demo.ui.Last().text, UnknownInRunText());
    const UnknownWatch clean(c);
    ShowTransactionDone(c, kProductArea, clean);
    EXPECT_EQ(demo.ui.Last().number, 64);
}

// How a run of electricity bills ends, by what happened to its payments: the success text only
// when no payment turned unknown or was held back by an unknown one.
TEST(RunEndingTest, SuccessTextOnlyWithoutAnUnknownOutcome) {
    const std::string done = "\r\nTRANSAKSI SELESAI\r\n";
    const struct {
        std::vector<std::string> customers;
        bool success;
    } cases[] = {
        {{"531100000001"}, true},                                   // paid
        {{"531100000001", "531100000009"}, true},                   // paid, refused
        {{"531100000016"}, false},                                  // debited, connection closed
        {{"531100000001", "531100000017"}, false},                  // paid, another processing code
        {{"531100000016", "531100000001", "531100000016"}, false},  // held back by the first
    };
    for (const auto& c : cases) {
        test::DemoHostContext demo;
        ASSERT_TRUE(demo.started) << demo.startError;
        AppContext& ctx = demo.ctx();
        ctx.channel.SelectEndpoint(ctx.channelState.ServiceEndpoint[1]);
        QWidget screen;
        bool taken = false;
        RunRows rows;
        rows.count = static_cast<int>(c.customers.size());
        rows.pay = [&](int row) {
            const std::string& customer = c.customers[static_cast<std::size_t>(row)];
            const ProductReply inquiry =
                ReadReply(ctx.engine.Inquiry(SpaceRightPad(customer, 20) + "00", "100301"));
            PaymentAsk ask;
            ask.inquiryBody = inquiry.body;
            ask.amount = ParseRupiah(Trim(inquiry.Element(4)));
            ask.productCode = "100301";
            ask.customer = customer;
            return PayOnce(ctx, ask).outcome;
        };
        RunPayments(ctx, screen, taken, rows);
        const std::string first = c.customers.front();
        EXPECT_EQ(demo.ui.Last().text, c.success ? done : UnknownInRunText()) << first;
        EXPECT_EQ(demo.SuccessShownSince(0).empty(), !c.success) << first;
    }
}

// A bill list read without its colours: named as a list, each row's state in words on each of
// its cells, the check turned through the tree, and a row back to open says nothing.
TEST(BillGridTest, RowStatesInWordsAndChecksThroughTheTree) {
    BillGrid grid("sgPerorangan",
                  {{"NO"},
                   {"IDPEL"},
                   {"TAGIHAN", GridColumn::Amount},
                   {"BAYAR", GridColumn::Check},
                   {"RESPON", GridColumn::Response}},
                  nullptr);
    for (int i = 0; i < 5; ++i)
        grid.SetCell(grid.AddRow(), 1, "53000000000" + std::to_string(i));
    struct Case {
        RowState state;
        const char* words;
    };
    const Case cases[] = {{RowState::Open, ""},
                          {RowState::Paid, "LUNAS"},
                          {RowState::Refused, "DITOLAK"},
                          {RowState::Unknown, "STATUS TIDAK DIKETAHUI"}};
    for (int row = 0; row < 4; ++row)
        grid.SetState(row, cases[row].state);
    grid.SetState(4, RowState::Paid);
    grid.SetState(4, RowState::Open);
    grid.show();
    EXPECT_EQ(test::StatesByColourOnly(grid), std::vector<std::string>{});

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), "Daftar tagihan");
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < cells->columnCount(); ++column)
            EXPECT_EQ(cells->cellAt(row, column)->text(QAccessible::Description), cases[row].words)
                << row << "," << column;
    EXPECT_EQ(cells->cellAt(4, 1)->text(QAccessible::Description), "");

    // Only the open rows' checks turn (a row once done stays done); the tree turns them as a
    // click does.
    EXPECT_EQ(test::CellsWithoutAction(grid), std::vector<std::string>{});
    EXPECT_TRUE(cells->cellAt(4, 3)->actionInterface()->actionNames().isEmpty());
    QAccessibleInterface* check = cells->cellAt(0, 3);
    ASSERT_NE(check->actionInterface(), nullptr);
    EXPECT_EQ(check->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::toggleAction()});
    check->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(grid.Ticked(0));
    EXPECT_TRUE(cells->cellAt(1, 3)->actionInterface()->actionNames().isEmpty());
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
