// The collectives' group and batch screens on their real widgets against the in-process demo
// host (the collective counter QAL000001 and the members' bills of sim/data): the batch run's
// questions, stops and "no second payment" counted per customer, the further sheets, the bill
// list's removals at the host, and each kind's endpoints and keys.
#include <algorithm>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "collective/collective_batch.h"
#include "collective/collective_group.h"
#include "collective/collective_screens.h"
#include "collective/store/collective_store.h"
#include "console/menu_utama.h"
#include "console/open_console.h"
#include "paykit/bill_grid.h"
#include "paykit/payment_outcome.h"
#include "print/printer_sink_sim.h"
#include "session/login_window.h"
#include "support/demo_context.h"
#include "web/demo_servers.h"

namespace tago {
namespace {

// This is the collective counter whose payload SetUp loads into the local store.
constexpr const char* kPoint = "QAL000001";
// The opening question of every batch run. Later questions append the next member to this same
// text.
constexpr const char* kPayAll = "Yakin akan melakukan pembayaran KOLEKTIF ?";

// Each test gets a fresh demo host, web server, printer simulator and local collective store, so
// payments and messages never carry over between tests.
class CollectiveScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        // The demo host's own error text is printed if it failed to start.
        ASSERT_TRUE(demo.started) << demo.startError;
        ASSERT_TRUE(web.Start());
        AppContext& c = demo.ctx();
        // The catalogue entry is pointed at the local web server, so product lookups stay in
        // process.
        c.channelState.ServiceEndpoint[kCatalogueEntry] =
            "127.0.0.1:" + std::to_string(web.Port()) + ":5";
        c.session.DownloadToken = "dl-token-1";
        c.config.IdPP = kPoint;
        c.session.UserId = "admin";
        c.session.Password = "kolektif1";
        // With ConfigCetakPLN "0" the batch screen opens with "CETAK STRUK" ticked. A test below
        // sets "1" and sees it unticked.
        c.config.ConfigCetakPLN = "0";
        c.config.ConfigReceipt = "0";
        c.config.ConfigPaper = "0";
        c.config.ConfigTypePrinter = "LX-300+";
        c.startup.DotMatrixMode = true;
        // The raw pointer is taken before ownership moves into the context, so tests can still
        // read the printed jobs.
        auto sink = std::make_unique<test::PrinterSinkSimulator>();
        printer = sink.get();
        c.UseRawSink(std::move(sink));
        // The tables must exist before the payload is loaded. Loading QAL000001's payload puts its
        // collectors and members in the local store before any screen opens.
        ASSERT_TRUE(c.collective.CreateTablesIfMissing());
        ASSERT_TRUE(c.collective.LoadPayload(demo.collective.ListOf(kPoint)));
        RegisterCollectiveScreens(c.screens);
        // Reports are captured rather than shown, so the bill-list tests can read the lines and
        // the code.
        c.hooks.showReportWindow = [this](QWidget*, const std::vector<std::string>& lines,
                                          const std::string& code) {
            report = lines;
            reportCode = code;
        };
        // Each completed batch run refreshes the balance once; this counts those refreshes.
        c.engine.SetBalanceView([this](const SessionState&) { ++balanceRefreshes; });
    }
    // QPointer yields null once the widget is gone, and deleting null does nothing.
    void TearDown() override { delete screen.data(); }

    // Only one screen is open at a time: the previous one is deleted first. qobject_cast yields
    // null when the factory's widget is not of the requested type, and that fails the test.
    // Waiting for activation lets the key and mouse events that follow reach the screen.
    template <typename Screen>
    Screen* Open(const char* className) {
        delete screen.data();
        AppContext& c = demo.ctx();
        const ScreenFactory* factory = c.screens.Find(className);
        EXPECT_NE(factory, nullptr) << className;
        if (factory == nullptr) return nullptr;
        auto* opened = qobject_cast<Screen*>((*factory)(c, nullptr));
        screen = opened;
        EXPECT_NE(opened, nullptr);
        if (opened == nullptr) return nullptr;
        opened->show();
        opened->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(opened));
        return opened;
    }

    // An ASSERT here returns only from this helper, not from the test. The test goes on with the
    // combo box unchanged.
    static void Choose(QComboBox* box, const std::string& entry) {
        const int index = box->findText(QString::fromStdString(entry));
        ASSERT_GE(index, 0) << entry;
        box->setCurrentIndex(index);
    }

    // Counts confirmations whose text matches exactly, so a repeated question is told apart from
    // the opening one.
    int Confirmations(const std::string& text) const {
        const auto& messages = demo.ui.Messages();
        return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](const auto& m) {
            return m.kind == MessageKind::Confirmation && m.text == text;
        }));
    }
    // Matches a message of any kind, exact text only.
    bool Told(const std::string& text) const {
        for (const OperatorMessage& m : demo.ui.Messages())
            if (m.text == text) return true;
        return false;
    }
    // Requests of the members' bills family: "entry processing-code customer [120]".
    std::vector<std::string> Seen(const std::string& customer) const {
        // When element 120 is empty each entry ends in a blank, hence expected strings such as "1
        // 380000 ".
        std::vector<std::string> seen;
        for (const sim::CollectiveBillSeen& s : demo.collectiveBills.Seen())
            if (s.customer == customer)
                seen.push_back(std::to_string(s.entry) + " " + s.processingCode + " " + s.e120);
        return seen;
    }
    int PaymentsOf(const std::string& customer) const {
        return demo.products.Ledger().PaymentsOfCustomer(customer);
    }
    // Splits the summary box at newlines. A batch summary gives eight lines, the same as
    // BatchSummaryLines.
    std::vector<std::string> Lines(const QPlainTextEdit* box) const {
        std::vector<std::string> lines;
        for (const QString& line : box->toPlainText().split('\n'))
            lines.push_back(line.toStdString());
        return lines;
    }

    test::DemoHostContext demo;
    test::DemoWebServer web;
    test::PrinterSinkSimulator* printer = nullptr;
    QPointer<QWidget> screen;
    std::vector<std::string> report;
    std::string reportCode;
    int balanceRefreshes = 0;
};

// The number is zero-padded to two digits: Member(5) is "534400000005" and Member(21) is
// "534400000021".
std::string Member(int n) {
    return "5344000000" + std::string(n < 10 ? "0" : "") + std::to_string(n);
}

// A batch of 12 asks before members 5 and 10; No before member 10 ends the run with a summary
// over members 1 to 9 and the balance refreshed; the next press pays members 10 to 12 only and
// the host sees one payment per member customer.
TEST_F(CollectiveScreens, ElectricityBatchStopsAtTheFifthMemberQuestionAndNeverPaysTwice) {
    // The ticked box follows from ConfigCetakPLN "0" in SetUp.
    auto* batch = Open<CollectiveBatchScreen>("Tf_PaymentKolektifPLN");
    ASSERT_NE(batch, nullptr);
    EXPECT_TRUE(batch->chkCetakStruk->isChecked());
    Choose(batch->cbxTambahAnggota, "QAL000001004-RUDI HARTONO");
    batch->cbxTambahAnggotaChange();
    ASSERT_EQ(batch->gridPelanggan->Rows(), 12);
    EXPECT_EQ(batch->gridPelanggan->Cell(2, batch->ColNama()), "CITRA DEWI");
    EXPECT_EQ(batch->gridPelanggan->Cell(2, batch->ColTagihan()), "145.000");
    // This is the sum of the twelve members' bill totals, the amount a full run would pay.
    EXPECT_EQ(batch->Total(), 1132500);

    // Answers are consumed in the order the questions come: the opening one, then the questions
    // before members 5 and 10. Answering No to the last one stops the run before member 10, so
    // members 1 to 9 are paid.
    demo.ui.QueueAnswer(kResultYes);  // pay all
    demo.ui.QueueAnswer(kResultYes);  // before member 5
    demo.ui.QueueAnswer(kResultNo);   // before member 10
    QTest::mouseClick(batch->btnBayarKolektif, Qt::LeftButton);
    // The repeated question names the member the run would stop before.
    const std::string before5 =
        std::string(kPayAll) + "\r\rBERIKUTNYA ANGGOTA KE-5 : 534400000005 ERNA SUSANTI";
    const std::string before10 =
        std::string(kPayAll) + "\r\rBERIKUTNYA ANGGOTA KE-10 : 534400000010 JAJANG NURJAMAN";
    EXPECT_EQ(Confirmations(kPayAll), 1);
    EXPECT_EQ(Confirmations(before5), 1);
    EXPECT_EQ(Confirmations(before10), 1);
    // Every queued answer was used, so no question went unasked and none was added.
    EXPECT_EQ(demo.ui.UnansweredConfirmations(), 0);
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(PaymentsOf(Member(n)), n <= 9 ? 1 : 0) << n;
    // A run stopped by No still ends with one balance refresh.
    EXPECT_EQ(balanceRefreshes, 1);
    const std::vector<std::string> summary = Lines(batch->txtSummary);
    ASSERT_EQ(summary.size(), 8u);
    EXPECT_EQ(summary[4], "CETAK SUKSES :      9 Lbr      Rp.      871.500,-");
    // Members left unpaid by the stop are not counted as failures.
    EXPECT_EQ(summary[5], "CETAK GAGAL  :      0 Lbr      Rp.            0,-");
    // Member 3's payment announced three sheets: sheets 1 and 2 were asked for.
    EXPECT_EQ(Seen(Member(3)), (std::vector<std::string>{"1 380000 ", "1 380000 ", "1 180000 ",
                                                         "1 170000 1", "1 170000 2"}));
    // Nine receipts plus member 3's two further sheets make eleven jobs.
    EXPECT_EQ(printer->Jobs().size(), 11u);  // nine receipts and two sheets

    // The run resumes at member 10, and the question before it is asked again because members are
    // numbered by grid position, not by the start of the run. Members 10 to 12 total 261.000.
    demo.ui.QueueAnswer(kResultYes);  // pay all
    demo.ui.QueueAnswer(kResultYes);  // before member 10
    QTest::mouseClick(batch->btnBayarKolektif, Qt::LeftButton);
    EXPECT_EQ(Confirmations(kPayAll), 2);
    EXPECT_EQ(Confirmations(before10), 2);
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(PaymentsOf(Member(n)), 1) << n;
    EXPECT_EQ(Lines(batch->txtSummary)[4], "CETAK SUKSES :      3 Lbr      Rp.      261.000,-");
    EXPECT_EQ(balanceRefreshes, 2);

    // Everything is paid: a third press sends no payment at all.
    demo.ui.QueueAnswer(kResultYes);
    QTest::mouseClick(batch->btnBayarKolektif, Qt::LeftButton);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfProduct("100301"), 12);
    EXPECT_EQ(Lines(batch->txtSummary)[7], "TOTAL        :      0 Lbr      Rp.            0,-");

    // The activity log must contain these exact inquiry and payment lines for member 1.
    const std::vector<std::string> log = demo.ActivityLines();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "Inquiry id.534400000001 pc.100301 Resp 0.0210 3.380000 39.00"),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "payment id.534400000001 pc.100301 4.000000087500"),
              log.end());
}

// A payment that left and got no reply is unknown: journaled, counted as not paid, and never
// sent again by a later press. A grid without members pays nothing and still ends with a summary
// of zeros and the balance.
TEST_F(CollectiveScreens, UnknownOutcomeIsJournaledAndNotPaidAgain) {
    // An empty grid still runs to the end: a summary of zeros and one balance refresh.
    auto* batch = Open<CollectiveBatchScreen>("Tf_PaymentKolektifPLN");
    ASSERT_NE(batch, nullptr);
    demo.ui.QueueAnswer(kResultYes);
    QTest::mouseClick(batch->btnBayarKolektif, Qt::LeftButton);
    EXPECT_EQ(Lines(batch->txtSummary)[7], "TOTAL        :      0 Lbr      Rp.            0,-");
    EXPECT_EQ(balanceRefreshes, 1);

    // Member 2's payment reaches the host but the connection closes with no reply. Three answers
    // cover the opening question and the questions before members 5 and 10.
    demo.products.Ledger().AddFault(Member(2), sim::Fault::CloseWithoutReply);
    Choose(batch->cbxTambahAnggota, "QAL000001004-RUDI HARTONO");
    batch->cbxTambahAnggotaChange();
    ASSERT_EQ(batch->gridPelanggan->Rows(), 12);
    for (int i = 0; i < 3; ++i)
        demo.ui.QueueAnswer(kResultYes);
    QTest::mouseClick(batch->btnBayarKolektif, Qt::LeftButton);
    // Row 1 is member 2. The unknown outcome is journaled with its 95.000 amount and counted as a
    // failure with that amount.
    EXPECT_EQ(batch->gridPelanggan->State(1), RowState::Unknown);
    const std::vector<JournalRecord> journal = demo.Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].payment.customer, Member(2));
    EXPECT_EQ(journal[0].payment.amount, 95000);
    EXPECT_EQ(Lines(batch->txtSummary)[5], "CETAK GAGAL  :      1 Lbr      Rp.       95.000,-");

    // The ledger shows member 2's payment once, so the row marked unknown was not sent again.
    demo.ui.QueueAnswer(kResultYes);
    QTest::mouseClick(batch->btnBayarKolektif, Qt::LeftButton);
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(PaymentsOf(Member(n)), 1) << n;

    // Another collector and back: the rows are listed anew, the unknown member with its mark,
    // and it is still not paid (nor by the electricity screen: the same bill).
    Choose(batch->cbxTambahAnggota, "QAL000001005-WATI SUSANTI");
    batch->cbxTambahAnggotaChange();
    Choose(batch->cbxTambahAnggota, "QAL000001004-RUDI HARTONO");
    batch->cbxTambahAnggotaChange();
    const int row = batch->gridPelanggan->FindRow(batch->ColId(), Member(2));
    ASSERT_GE(row, 0);
    EXPECT_EQ(batch->gridPelanggan->Cell(row, 0),
              std::to_string(row + 1) + " " + std::string(kOpenUnknownMark));
    EXPECT_EQ(batch->gridPelanggan->State(row), RowState::Open);
    // Messages are cleared so Told only sees this run. The block message is shown for member 2, it
    // is not paid again, and the run's completion text is not shown.
    demo.ui.Clear();
    for (int i = 0; i < 3; ++i)
        demo.ui.QueueAnswer(kResultYes);
    QTest::mouseClick(batch->btnBayarKolektif, Qt::LeftButton);
    EXPECT_EQ(PaymentsOf(Member(2)), 1);
    EXPECT_TRUE(Told(OpenUnknownBlockText(Member(2))));
    EXPECT_FALSE(Told("\r\nTRANSAKSI SELESAI\r\n"));
}

// Without a collector ID from the host the group screen has nothing to register: it closes.
TEST_F(CollectiveScreens, GroupScreenClosesWithoutACollectorId) {
    // With ID requests refused, the screen schedules its own deletion. Processing events and
    // delivering the deferred deletions destroys it, which nulls the QPointer.
    demo.collective.RefuseIdRequests(true);
    AppContext& c = demo.ctx();
    screen = (*c.screens.Find("Tf_KolektifBPJSKes"))(c, nullptr);
    ASSERT_FALSE(screen.isNull());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(Told("ID KOLEKTOR TIDAK DAPAT DIBUAT (DEMO)"));
}

// Members without a reply or with another code are not listed; a refused payment is a failure
// with its amount, and its row is not paid again.
TEST_F(CollectiveScreens, ElectricityBatchListsOnlyPayableMembers) {
    auto* batch = Open<CollectiveBatchScreen>("Tf_PaymentKolektifPLN");
    ASSERT_NE(batch, nullptr);
    Choose(batch->cbxTambahAnggota, "QAL000001005-WATI SUSANTI");
    batch->cbxTambahAnggotaChange();
    // The collector has nine members, but only the two whose inquiry answered "00" are listed.
    ASSERT_EQ(batch->gridPelanggan->Rows(), 2);
    EXPECT_EQ(batch->gridPelanggan->Cell(0, batch->ColId()), Member(21));
    EXPECT_EQ(batch->gridPelanggan->Cell(1, batch->ColId()), Member(29));

    demo.ui.QueueAnswer(kResultYes);
    QTest::mouseClick(batch->btnBayarKolektif, Qt::LeftButton);
    const std::vector<std::string> summary = Lines(batch->txtSummary);
    // One member pays 78.500. The refused one counts as a failure with its 72.500, and its row is
    // marked Refused.
    EXPECT_EQ(summary[4], "CETAK SUKSES :      1 Lbr      Rp.       78.500,-");
    EXPECT_EQ(summary[5], "CETAK GAGAL  :      1 Lbr      Rp.       72.500,-");
    EXPECT_EQ(batch->gridPelanggan->State(1), RowState::Refused);

    // A second press pays neither member again.
    demo.ui.QueueAnswer(kResultYes);
    QTest::mouseClick(batch->btnBayarKolektif, Qt::LeftButton);
    EXPECT_EQ(PaymentsOf(Member(21)), 1);
    EXPECT_EQ(PaymentsOf(Member(29)), 1);

    // Dropping a member from the batch: only rows not yet sent.
    batch->gridPelanggan->selectRow(0);
    batch->btnHapusAnggotaClick();
    EXPECT_EQ(batch->gridPelanggan->Rows(), 2);
}

// The collectors of the second collective counter (QAL000002) hold the members whose host
// replies are faulty.
constexpr const char* kFaultyPoint = "QAL000002";
constexpr const char* kUnreadable = "JUMLAH TAGIHAN TIDAK SAH";

// A member whose inquiry answers "00" with an amount that is not a number ("507.500") is listed
// with the reason instead of an amount and is never paid; the batch counts it as failed without
// an amount and the other members are paid.
struct UnreadableCase {
    // Screen class, collector entry, the member with the unreadable amount, and up to two members
    // expected to be paid. A null entry is skipped.
    const char* batch;
    const char* collector;
    const char* customer;
    const char* paidCustomers[2];
};
class UnreadableAmount : public CollectiveScreens,
                         public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableAmount, IsListedWithTheReasonAndNeverPaid) {
    const UnreadableCase& c = GetParam();
    // The faulty counter's payload is loaded on top of the one from SetUp.
    ASSERT_TRUE(demo.ctx().collective.LoadPayload(demo.collective.ListOf(kFaultyPoint)));
    auto* batch = Open<CollectiveBatchScreen>(c.batch);
    ASSERT_NE(batch, nullptr);
    Choose(batch->cbxTambahAnggota, c.collector);
    batch->cbxTambahAnggotaChange();
    const int row = batch->gridPelanggan->FindRow(batch->ColId(), c.customer);
    ASSERT_GE(row, 0);
    EXPECT_EQ(batch->gridPelanggan->Cell(row, batch->ColTagihan()), kUnreadable);

    demo.ui.QueueAnswer(kResultYes);
    QTest::mouseClick(batch->btnBayarKolektif, Qt::LeftButton);
    EXPECT_EQ(PaymentsOf(c.customer), 0);
    // No request carries 180000, the code sent once per paid member in the traces above.
    for (const std::string& seen : Seen(c.customer))
        EXPECT_EQ(seen.find("180000"), std::string::npos) << seen;
    EXPECT_EQ(batch->gridPelanggan->Cell(row, batch->ColTagihan()), kUnreadable);
    EXPECT_NE(batch->gridPelanggan->State(row), RowState::Paid);
    // The failure is counted, but with no amount, because the amount could not be read.
    EXPECT_EQ(Lines(batch->txtSummary)[5], "CETAK GAGAL  :      1 Lbr      Rp.            0,-");
    for (const char* paid : c.paidCustomers) {
        if (paid != nullptr) {
            EXPECT_EQ(PaymentsOf(paid), 1) << paid;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, UnreadableAmount,
                         ::testing::Values(UnreadableCase{"Tf_PaymentKolektifPLN",
                                                          "QAL000002001-DEDI KURNIAWAN",
                                                          "534400000032",
                                                          {"534400000031", "534400000033"}},
                                           UnreadableCase{"Tf_PaymentKolektifMB",
                                                          "QAL000002002-EKA PUTRI",
                                                          "800100200331",
                                                          {nullptr, nullptr}},
                                           UnreadableCase{"Tf_PaymentKolektifBPJSKes",
                                                          "QAL000002003-FAJAR SIDIK",
                                                          "45678901234",
                                                          {nullptr, nullptr}}));

// With "CETAK STRUK" unticked no receipt and no further sheet is printed (the sheets are still
// asked for); a refused sheet shows the host's text with "|" as plain line breaks.
TEST_F(CollectiveScreens, UntickedReceiptsPrintNoSheetAndARefusedSheetReadsInLines) {
    // ConfigCetakPLN "1" leaves the receipt box unticked.
    demo.ctx().config.ConfigCetakPLN = "1";
    ASSERT_TRUE(demo.ctx().collective.LoadPayload(demo.collective.ListOf(kFaultyPoint)));
    auto* batch = Open<CollectiveBatchScreen>("Tf_PaymentKolektifPLN");
    ASSERT_NE(batch, nullptr);
    EXPECT_FALSE(batch->chkCetakStruk->isChecked());
    Choose(batch->cbxTambahAnggota, "QAL000002001-DEDI KURNIAWAN");
    batch->cbxTambahAnggotaChange();
    demo.ui.QueueAnswer(kResultYes);
    QTest::mouseClick(batch->btnBayarKolektif, Qt::LeftButton);
    EXPECT_EQ(PaymentsOf("534400000031"), 1);
    // Sheet 1 is still requested after the payment, but nothing is printed.
    EXPECT_EQ(Seen("534400000031"),
              (std::vector<std::string>{"1 380000 ", "1 380000 ", "1 180000 ", "1 170000 1"}));
    EXPECT_TRUE(printer->Jobs().empty());
    EXPECT_EQ(PaymentsOf("534400000033"), 1);
    // Member 33's refused sheet 2 reads as two lines, with the host's "|" turned into "\r\n".
    EXPECT_TRUE(Told("LEMBAR 2 BELUM TERSEDIA\r\nIDPEL : 534400000033"));
}

// The bill list asks twice per member, lists the unprocessed ones (no reply as "17") and removes
// members at the host exactly for "33", "15", "14" and "09".
TEST_F(CollectiveScreens, ElectricityBillListRemovesMembersForTheRemovalCodes) {
    auto* group = Open<CollectiveGroupScreen>("Tf_Kolektif");
    ASSERT_NE(group, nullptr);
    // The group screen offers the next free collector ID.
    EXPECT_EQ(group->txtIdKolektor->text(), "QAL000001008");
    Choose(group->cbxTambahAnggota, "QAL000001005-WATI SUSANTI");
    ASSERT_EQ(group->MemberRows(), 9);
    QTest::mouseClick(group->btnCetakDaftar, Qt::LeftButton);

    // Members without a reply are listed as "17". Members 22 to 28 all end up in the unprocessed
    // part.
    std::vector<std::string> codes;
    for (const BillListRow& r : group->WorkRows())
        codes.push_back(r.code + " " + r.customer);
    EXPECT_EQ(codes, (std::vector<std::string>{
                         "00 " + Member(21), "88 " + Member(22), "17 " + Member(23),
                         "33 " + Member(24), "15 " + Member(25), "14 " + Member(26),
                         "09 " + Member(27), "89 " + Member(28), "00 " + Member(29)}));
    // A member that replied is asked twice; member 23 gave no reply and is asked once.
    EXPECT_EQ(Seen(Member(21)).size(), 2u);
    EXPECT_EQ(Seen(Member(23)).size(), 1u);  // no reply: not repeated
    // Four removals were sent, one each for codes 33, 15, 14 and 09. Members 24 to 27 are gone at
    // the host, while member 28, with "89", stays.
    EXPECT_EQ(demo.collective.Requests("005"), 4);
    std::vector<std::string> atHost;
    for (const sim::DemoMember& m : demo.collective.MembersOf(kPoint))
        if (m.idkolektor == "QAL000001005") atHost.push_back(m.idpel);
    EXPECT_EQ(atHost, (std::vector<std::string>{Member(21), Member(22), Member(23), Member(28),
                                                Member(29)}));
    // The local store is not changed by the list.
    EXPECT_EQ(demo.ctx().collective.ListMembers("QAL000001005").size(), 9u);

    // The report lines are captured by the hook from SetUp. at[1] is member 22, so member 23 is
    // the second unprocessed row.
    ASSERT_EQ(reportCode, "01");
    ASSERT_GT(report.size(), 20u);
    EXPECT_EQ(report[3], "KOLEKTOR          : QAL000001005-WATI SUSANTI");
    const auto at = std::find(report.begin(), report.end(),
                              "*DAFTAR TIDAK DAPAT DIPROSES ( SUDAH LUNAS / TAGIHAN BELUM "
                              "TERSEDIA / DLL )");
    ASSERT_NE(at, report.end());
    EXPECT_EQ(at[2].substr(0, 42), "    2 | 534400000023 |   Transaksi Gagal  ");
    EXPECT_NE(std::find(report.begin(), report.end(), "TOTAL SUKSES :        2 DARI        9"),
              report.end());
}

// Collectors and members registered at the host first; the accepted and refused inquiry codes.
TEST_F(CollectiveScreens, ElectricityGroupRegistersCollectorsAndMembers) {
    auto* group = Open<CollectiveGroupScreen>("Tf_Kolektif");
    ASSERT_NE(group, nullptr);
    // The name field drops the "+", leaving "ANDI 9".
    QTest::keyClicks(group->txtNamaKolektor, "ANDI+ 9");
    EXPECT_EQ(group->txtNamaKolektor->text(), "ANDI 9");
    // Registering the collector stores it locally, moves the offered ID on to QAL000001009 and
    // adds the entry to the members' combo box.
    QTest::mouseClick(group->btnTambahKolektor, Qt::LeftButton);
    EXPECT_TRUE(Told("Data Kolektor QAL000001008 - ANDI 9 berhasil didaftarkan."));
    EXPECT_TRUE(demo.ctx().collective.CollectorExists("QAL000001008"));
    EXPECT_EQ(group->txtIdKolektor->text(), "QAL000001009");
    EXPECT_GE(group->cbxTambahAnggota->findText("QAL000001008-ANDI 9"), 0);

    Choose(group->cbxTambahAnggota, "QAL000001008-ANDI 9");
    // Return in the customer field adds the member like the button does. The name comes from the
    // inquiry reply and the field is cleared.
    QTest::keyClicks(group->txtIdpel, "534400000101");  // answers "88": accepted
    QTest::keyClick(group->txtIdpel, Qt::Key_Return);
    EXPECT_TRUE(Told("PENAMBAHAN ANGGOTA KOLEKTIF SUKSES."));
    EXPECT_TRUE(demo.ctx().collective.MemberExists("QAL000001008", "534400000101", "100301"));
    ASSERT_EQ(group->MemberRows(), 1);
    EXPECT_EQ(group->Cell(0, CollectiveGroupScreen::colNama), "VINA MARLINA");
    EXPECT_TRUE(group->txtIdpel->text().isEmpty());

    // The refusal message carries the customer and the reply code, and the member is neither
    // stored nor listed.
    QTest::keyClicks(group->txtIdpel, "534400000102");  // answers "13": refused
    QTest::mouseClick(group->btnTambahAnggota, Qt::LeftButton);
    EXPECT_TRUE(Told("IDPEL 534400000102|TAGIHAN TIDAK DAPAT DIPROSES (13)"));
    EXPECT_FALSE(demo.ctx().collective.MemberExists("QAL000001008", "534400000102", "100301"));
    EXPECT_EQ(group->MemberRows(), 1);

    // Adding a customer already listed is refused with its key named.
    QTest::keyClicks(group->txtIdpel, "534400000101");
    QTest::mouseClick(group->btnTambahAnggota, Qt::LeftButton);
    EXPECT_TRUE(Told("ID Pelanggan : 534400000101 sudah terdapat pada list."));

    // Removing a member marks it for the next push.
    group->gridPelanggan->selectRow(0);
    demo.ui.QueueAnswer(kResultYes);
    QTest::mouseClick(group->btnHapusAnggota, Qt::LeftButton);
    EXPECT_TRUE(Told("ID PELANGGAN 534400000101 BERHASIL DIHAPUS."));
    EXPECT_EQ(group->MemberRows(), 0);
    EXPECT_EQ(demo.ctx().collective.MembersWithStatus(kStatusRemoved).size(), 1u);
}

// Multi-biller: every exchange of a member goes to its product's endpoint (water entry 5,
// "212131" entry 29) for the check, the list, the load and the payment; its payments are logged.
TEST_F(CollectiveScreens, MultiBillerMembersUseTheirProductsEndpoints) {
    // A multi-biller member is stored under the product chosen in the combo box, here the one
    // found by its name prefix.
    auto* group = Open<CollectiveGroupScreen>("Tf_KolektifPDAM");
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->cbxProduk, nullptr);
    const int surabaya = group->cbxProduk->findText("PDAM KOTA SURABAYA", Qt::MatchStartsWith);
    ASSERT_GE(surabaya, 0);
    group->cbxProduk->setCurrentIndex(surabaya);
    Choose(group->cbxTambahAnggota, "QAL000001006-ANI RAHMAWATI");
    ASSERT_EQ(group->MemberRows(), 5);
    QTest::keyClicks(group->txtIdpel, "800100200301");  // "64": accepted
    QTest::mouseClick(group->btnTambahAnggota, Qt::LeftButton);
    EXPECT_TRUE(demo.ctx().collective.MemberExists("QAL000001006", "800100200301", "400031"));
    // The member check goes to entry 5, the water product's endpoint.
    EXPECT_EQ(Seen("800100200301"), (std::vector<std::string>{"5 380000 "}));
    QTest::keyClicks(group->txtIdpel, "800100200302");  // "14": refused
    QTest::mouseClick(group->btnTambahAnggota, Qt::LeftButton);
    EXPECT_FALSE(demo.ctx().collective.MemberExists("QAL000001006", "800100200302", "400031"));
    // The refused customer adds no row, so the five members plus the new one make six.
    EXPECT_EQ(group->MemberRows(), 6);

    QTest::mouseClick(group->btnCetakDaftar, Qt::LeftButton);
    // Of the listed members, only the one answering "65" is removed at the host.
    EXPECT_EQ(demo.collective.Requests("005"), 1);  // "65" only
    ASSERT_GT(report.size(), 10u);
    // The ID column holds 20 characters: 12 digits and 8 blanks.
    EXPECT_EQ(report[9].substr(0, 28), "    1 | 800100200300" + std::string(8, ' '));
    EXPECT_NE(report[9].find("| APR24-MEI24 |"), std::string::npos);  // water: the references

    auto* batch = Open<CollectiveBatchScreen>("Tf_PaymentKolektifMB");
    ASSERT_NE(batch, nullptr);
    Choose(batch->cbxTambahAnggota, "QAL000001006-ANI RAHMAWATI");
    batch->cbxTambahAnggotaChange();
    // 800100200399 ("65") and 800100200301 ("64") are not payable.
    ASSERT_EQ(batch->gridPelanggan->Rows(), 4);
    EXPECT_EQ(batch->gridPelanggan->Cell(2, batch->ColExtra()), "212131");
    demo.ui.QueueAnswer(kResultYes);
    QTest::mouseClick(batch->btnBayarKolektif, Qt::LeftButton);
    for (const char* customer : {"800100200300", "0812200030001", "0811000020001", "MF0000123456"})
        EXPECT_EQ(PaymentsOf(customer), 1) << customer;
    // Every request goes to the product's own entry: 5 for water, 29 for "212131". Four requests
    // come before the payment.
    EXPECT_EQ(Seen("800100200300"), (std::vector<std::string>{"5 380000 ", "5 380000 ", "5 380000 ",
                                                              "5 380000 ", "5 180000 "}));
    EXPECT_EQ(Seen("0811000020001"),
              (std::vector<std::string>{"29 380000 ", "29 380000 ", "29 380000 ", "29 380000 ",
                                        "29 180000 "}));
    EXPECT_EQ(Seen("0812200030001").back(), "16 180000 ");
    const std::vector<std::string> log = demo.ActivityLines();
    EXPECT_NE(
        std::find(log.begin(), log.end(), "payment id.0811000020001 pc.212131 4.000000177500"),
        log.end());
    // The whole multi-biller run ends with one balance refresh.
    EXPECT_EQ(balanceRefreshes, 1);
}

// BPJS: the 11-character key (00012345678901 and 12345678901 cannot stand twice), the phone in
// reserved_1 and in element 120 of the payment.
TEST_F(CollectiveScreens, BpjsKeysPhonesAndPayments) {
    auto* group = Open<CollectiveGroupScreen>("Tf_KolektifBPJSKes");
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->txtNoHP, nullptr);
    Choose(group->cbxTambahAnggota, "QAL000001007-YAYASAN SEHAT");
    ASSERT_EQ(group->MemberRows(), 3);
    // For BPJS the extra column holds the member's phone.
    EXPECT_EQ(group->Cell(0, CollectiveGroupScreen::colExtra), "081200000001");
    // "00012345678901" is reduced to the key 12345678901, which is already listed. It is refused
    // before any request is sent.
    QTest::keyClicks(group->txtIdpel, "00012345678901");
    QTest::keyClicks(group->txtNoHP, "081299999999");
    QTest::mouseClick(group->btnTambahAnggota, Qt::LeftButton);
    EXPECT_TRUE(Told("ID Pelanggan : 12345678901 sudah terdapat pada list."));
    EXPECT_EQ(Seen("12345678901").size(), 0u);

    group->txtIdpel->clear();
    QTest::keyClicks(group->txtIdpel, "00022233344455");
    QTest::mouseClick(group->btnTambahAnggota, Qt::LeftButton);
    EXPECT_TRUE(Told("PENAMBAHAN ANGGOTA KOLEKTIF SUKSES."));
    // The new member is checked once at entry 33 under its 11-character key.
    EXPECT_EQ(Seen("22233344455"), (std::vector<std::string>{"33 380000 "}));
    const auto members = demo.ctx().collective.ListMembers("QAL000001007");
    ASSERT_EQ(members.size(), 4u);
    // The stored record is pipe-separated, with the phone typed for this member in the last field.
    EXPECT_EQ(members.back(), "QAL000001007|22233344455|KIKI AMELIA|900001|False|0|081299999999");
    EXPECT_TRUE(group->txtIdpel->text().isEmpty());
    EXPECT_TRUE(group->txtNoHP->text().isEmpty());

    auto* batch = Open<CollectiveBatchScreen>("Tf_PaymentKolektifBPJSKes");
    ASSERT_NE(batch, nullptr);
    Choose(batch->cbxTambahAnggota, "QAL000001007-YAYASAN SEHAT");
    batch->cbxTambahAnggotaChange();
    ASSERT_EQ(batch->gridPelanggan->Rows(), 4);
    // The batch carries the phone into its extra column.
    EXPECT_EQ(batch->gridPelanggan->Cell(3, batch->ColExtra()), "081299999999");
    demo.ui.QueueAnswer(kResultYes);
    QTest::mouseClick(batch->btnBayarKolektif, Qt::LeftButton);
    for (const char* key : {"12345678901", "23456789012", "34567890123", "22233344455"})
        EXPECT_EQ(PaymentsOf(key), 1) << key;
    // Member 1's payment carries its phone in element 120.
    EXPECT_EQ(Seen("12345678901").back(), "33 180000 081200000001");
    // Four members total 445.000.
    EXPECT_EQ(Lines(batch->txtSummary)[4], "CETAK SUKSES :      4 Lbr      Rp.      445.000,-");
}

// A newcomer at the collective counter: logs in as "admin", opens "DAFTAR TAGIHAN -> PLN
// POSTPAID", synchronises, then "BAYAR MUDAH PLN" pays a collector's twelve members.
TEST(CollectiveScreensInConsole, NewcomerLogsInSynchronisesAndPaysABatch) {
    test::DemoHostContext demo;
    ASSERT_TRUE(demo.started) << demo.startError;
    test::DemoWebServer web;
    ASSERT_TRUE(web.Start());
    AppContext& c = demo.ctx();
    // The session is reset, so the real login conversation fills it in.
    c.session = SessionState{};
    c.config.IdPP = kPoint;
    c.config.ConfigModeReport = "0";
    c.startup.DeviceKey = "0123456789ABCDEF0123456789ABCDEF";
    c.startup.AppVersion = "2.0.0.1";
    c.channelSettings.HostPort = std::to_string(demo.host->ConfigPort());
    c.channelSettings.ServerOrder = "01234";
    c.config.ConfigLink = "1";
    c.config.ConfigPaper = "0";
    c.config.ConfigTypePrinter = "PRINTER_TINTA";
    c.UseRawSink(std::make_unique<test::PrinterSinkSimulator>());
    ASSERT_TRUE(c.collective.CreateTablesIfMissing());
    RegisterCollectiveScreens(c.screens);

    bool consoleOpened = false;
    // The whole flow runs inside the hook, because a successful login opens the console through
    // it. An ASSERT here returns only from the lambda, so consoleOpened and the ledger are checked
    // afterwards.
    c.hooks.openConsole = [&](QWidget*) {
        consoleOpened = true;
        TF_MenuUtama console(c);
        // Modal dialogs return at once instead of blocking the test.
        console.execDialog = [](QDialog&) { return 0; };
        console.resize(1366, 768);
        console.show();
        console.RunAfterShow();
        // The catalogue entry is set after the console's post-show start, so it is in place when
        // the menu actions run.
        c.channelState.ServiceEndpoint[kCatalogueEntry] =
            "127.0.0.1:" + std::to_string(web.Port()) + ":30";
        console.RunAction("actKolektif");
        auto* group = console.findChild<CollectiveGroupScreen*>("Tf_Kolektif");
        ASSERT_NE(group, nullptr);
        // After this button the collector RUDI HARTONO appears in the members' combo box.
        QTest::mouseClick(group->dxButton1, Qt::LeftButton);
        EXPECT_GE(group->cbxTambahAnggota->findText("QAL000001004-RUDI HARTONO"), 0);

        console.RunAction("actBayarMudahPLN");
        auto* batch = console.findChild<CollectiveBatchScreen*>("Tf_PaymentKolektifPLN");
        ASSERT_NE(batch, nullptr);
        const int index = batch->cbxTambahAnggota->findText("QAL000001004-RUDI HARTONO");
        ASSERT_GE(index, 0);
        batch->cbxTambahAnggota->setCurrentIndex(index);
        batch->cbxTambahAnggotaChange();
        ASSERT_EQ(batch->gridPelanggan->Rows(), 12);
        // Three answers cover the opening question and the ones before members 5 and 10.
        for (int i = 0; i < 3; ++i)
            demo.ui.QueueAnswer(kResultYes);
        QTest::mouseClick(batch->btnBayarKolektif, Qt::LeftButton);
    };

    TF_LoginUSER login(c);
    // The login's local address and system name are fixed, so its exchange with the demo host does
    // not depend on the machine.
    login.Conversation().localAddress = [] { return std::string("10.0.0.7"); };
    login.Conversation().systemName = [] { return std::string("Unknown (Windows 6.1)"); };
    login.show();
    login.txtUserID->clear();
    QTest::keyClicks(login.txtUserID, "admin");
    QTest::keyClick(login.txtUserID, Qt::Key_Return);
    QTest::keyClicks(login.txtPasswordID, "kolektif1");
    QTest::keyClick(login.txtPasswordID, Qt::Key_Return);

    // On failure every message the demo showed is printed.
    ASSERT_TRUE(consoleOpened) << ::testing::PrintToString(demo.MessageTexts());
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(Member(n)), 1) << n;
}

// From the console's menu actions each of the six screens opens inside the work area of a
// 1366 x 768 console, its grid's columns readable without scrolling and every field and button
// named.
TEST(CollectiveScreensInConsole, OpenFromTheConsoleAndFit) {
    test::DemoHostContext demo;
    ASSERT_TRUE(demo.started) << demo.startError;
    test::DemoWebServer web;
    ASSERT_TRUE(web.Start());
    AppContext& c = demo.ctx();
    ASSERT_TRUE(c.collective.CreateTablesIfMissing());
    ASSERT_TRUE(c.collective.LoadPayload(demo.collective.ListOf(kPoint)));
    RegisterCollectiveScreens(c.screens);
    auto opened = test::OpenConsole(demo);
    TF_MenuUtama& console = *opened;
    c.channelState.ServiceEndpoint[kCatalogueEntry] =
        "127.0.0.1:" + std::to_string(web.Port()) + ":30";
    const struct {
        const char* action;
        const char* screen;
    } cases[] = {{"actKolektif", "Tf_Kolektif"},
                 {"actBayarMudahPLN", "Tf_PaymentKolektifPLN"},
                 {"actKolektifPdam", "Tf_KolektifPDAM"},
                 {"actBayarMudahMB", "Tf_PaymentKolektifMB"},
                 {"actKolektifBpjsKes", "Tf_KolektifBPJSKes"},
                 {"actBayarMudahBPJS", "Tf_PaymentKolektifBPJSKes"}};
    // Each screen must fit inside the console's work area pUtama, both in width and down to its
    // bottom edge.
    for (const auto& k : cases) {
        console.RunAction(k.action);
        QWidget* s = console.findChild<QWidget*>(k.screen);
        ASSERT_NE(s, nullptr) << k.screen;
        ASSERT_TRUE(s->isVisible()) << k.screen;
        EXPECT_LE(s->width(), console.pUtama->width()) << k.screen;
        EXPECT_LE(s->geometry().bottom(), console.pUtama->height()) << k.screen;
        auto* grid = s->findChild<QTableWidget*>("gridPelanggan");
        ASSERT_NE(grid, nullptr) << k.screen;
        // The visible columns' widths must add up to no more than the grid's viewport, so no
        // horizontal scrolling is needed.
        int columns = 0;
        for (int col = 0; col < grid->columnCount(); ++col)
            if (!grid->isColumnHidden(col)) columns += grid->columnWidth(col);
        EXPECT_LE(columns, grid->viewport()->width()) << k.screen;
        // Every named input, button, grid or text box must carry a non-blank accessible name. Qt's
        // internal "qt_" children and unnamed widgets are skipped.
        for (QWidget* w : s->findChildren<QWidget*>()) {
            if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                 qobject_cast<QAbstractButton*>(w) || qobject_cast<QTableWidget*>(w) ||
                 qobject_cast<QPlainTextEdit*>(w)) &&
                !w->objectName().startsWith("qt_") && w->objectName() != "") {
                EXPECT_FALSE(w->accessibleName().trimmed().isEmpty())
                    << k.screen << " " << w->objectName().toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace tago
