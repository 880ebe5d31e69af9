// The electricity bill screen on its real widgets against the demo host: opened as the console
// opens it, customers typed in, cash typed, "BAYAR" clicked, confirmations answered; then what
// the host received, what the printer got and what the operator saw.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include <QHeaderView>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <QTimer>

#include "core/digest.h"
#include "core/payment_journal.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/payment_outcome.h"
#include "print/printer_sink_sim.h"
#include "products/pln_postpaid.h"
#include "products/product_screens.h"
#include "support/demo_context.h"

namespace tago {
namespace {

using Screen = Tf_pln_postpaidfm;
using test::PrinterSinkSimulator;

// These numbers are demo host customers. Their bills, seen elsewhere in the tests, are 155.000 for
// Agus, 302.250 for Dewi and 131.250 for Sutrisno.
constexpr const char* kAgus = "531100000001";      // one month
constexpr const char* kDewi = "531100000002";      // three months: three sheets
constexpr const char* kSutrisno = "531100000014";  // one month

// A printer that fails the jobs at the given attempts (1 first) and tells of every job.
class FailingPrinter : public PrinterSinkSimulator {
  public:
    FailingPrinter(std::set<int> failing, std::function<void()> onJob)
        : failing_(std::move(failing)), onJob_(std::move(onJob)) {}
    PrintError SubmitRawJob(const std::string& printer, const std::string& title,
                            std::string_view bytes) override {
        // The callback runs before the failure check and the submission, so it sees the screen's
        // state while that job is being printed.
        onJob_();
        // FailNext is armed only when the attempt about to be made is listed, so the base
        // submission that follows fails.
        if (failing_.count(Attempts() + 1) != 0) FailNext(Failure::DocumentError);
        return PrinterSinkSimulator::SubmitRawJob(printer, title, bytes);
    }

  private:
    std::set<int> failing_;
    std::function<void()> onJob_;
};

// A request as the tests read it: MTI, processing code or network code, product, customer,
// sheet.
std::string Label(const std::string& body) {
    TIsoAJN m;
    m.Unpack(body);
    if (m.GetBit(0) == "0800") return "0800 70=" + m.GetBit(70);
    const std::string& e48 = m.GetBit(48);
    std::string label =
        m.GetBit(0) + " " + m.GetBit(3) + " " + Copy(e48, 1, 6) + " " + Trim(Copy(e48, 8, 20));
    // A sheet label gets its "L" only when element 120 is present.
    if (!m.GetBit(120).empty() && m.GetBit(3) == "170000") label += " L" + m.GetBit(120);
    return label;
}

class PlnPostpaidScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(demo.started) << demo.startError;
        AppContext& c = demo.ctx();
        c.config.ConfigReceipt = "1";
        c.config.ConfigPaper = "0";
        c.config.ConfigTypePrinter = "LX-300+";
        c.startup.DotMatrixMode = true;
        // Turns on the insurance column. The price of 5.000 for product 900041 is the amount of
        // each insurance purchase.
        c.session.ProductFlags[0] = true;  // insurance sold with the bill, not ticked by default
        c.session.ProductPrices = {{"900041", "5000"}};
        UsePrinter(std::make_unique<PrinterSinkSimulator>());
        RegisterProductScreens(c.screens);
    }
    void TearDown() override { delete screen.data(); }

    // Can replace the default sink after SetUp, and must do so before Open so the screen prints to
    // the new one.
    void UsePrinter(std::unique_ptr<PrinterSinkSimulator> sink) {
        printer = sink.get();
        demo.ctx().UseRawSink(std::move(sink));
    }

    // As the console opens it: product code, endpoint 1, a fresh instance shown.
    void Open() {
        AppContext& c = demo.ctx();
        c.console.ProductCode = "100301";
        c.channel.SelectEndpoint(c.channelState.ServiceEndpoint[1]);
        const ScreenFactory* factory = c.screens.Find("Tf_pln_postpaidfm");
        ASSERT_NE(factory, nullptr);
        screen = qobject_cast<Screen*>((*factory)(c, nullptr));
        ASSERT_NE(screen, nullptr);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.data()));
    }

    template <typename T>
    T* Find(const char* name) {
        T* widget = screen->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QTableWidget* List() { return Find<QTableWidget>("sgPerorangan"); }
    // A cell that was never filled reads as an empty string.
    std::string At(int row, int column) {
        const QTableWidgetItem* item = List()->item(row, column);
        return item == nullptr ? std::string() : FromQString(item->text());
    }
    std::string Total() { return FromQString(Find<TmmRupiahEdit>("txtTotal")->text()); }

    void Inquire(const std::string& number) {
        DigitsEdit* field = Find<DigitsEdit>("txtIdpel");
        QTest::keyClicks(field, ToQString(number));
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Space on the current insurance cell toggles its tick.
    void TickInsurance(int row) {
        List()->setCurrentCell(row, Screen::colAsuransi);
        QTest::keyClick(List(), Qt::Key_Space);
    }
    void Pay(const std::string& cash) {
        QTest::keyClicks(Find<TmmRupiahEdit>("txtBayar"), ToQString(cash));
        QTest::mouseClick(Find<QPushButton>("btnBayar"), Qt::LeftButton);
    }

    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const std::string& body : demo.Received())
            labels.push_back(Label(body));
        return labels;
    }
    std::vector<std::string> MessageTexts() const { return demo.MessageTexts(); }
    std::vector<std::string> ActivityLines() { return demo.ActivityLines(); }
    // References of the payments, sheets and insurance purchases, in the order they came.
    std::vector<std::string> PaidReferences() const {
        std::vector<std::string> references;
        for (const sim::PlnSeen& s : demo.pln.Seen())
            if (s.processingCode != "380000") references.push_back(s.reference);
        return references;
    }
    // Insurance purchases also use 180000, so they count here as payments.
    int PaymentsSent() const {
        int payments = 0;
        for (const sim::PlnSeen& s : demo.pln.Seen())
            payments += s.processingCode == "180000" ? 1 : 0;
        return payments;
    }
    void ExpectEveryPaymentOnce() const {
        for (const sim::PlnSeen& s : demo.pln.Seen()) {
            if (s.processingCode == "180000") {
                EXPECT_EQ(demo.pln.PaymentsOf(s.reference), 1);
            }
        }
        EXPECT_EQ(demo.pln.DuplicatePayments(), 0);
        EXPECT_EQ(demo.products.DuplicatePayments(), 0);
    }

    // Agus, the given customer, Sutrisno: listed and paid with enough cash.
    void PayAroundTheMiddleOf(const std::string& middle) {
        Open();
        Inquire(kAgus);
        Inquire(middle);
        Inquire(kSutrisno);
        ASSERT_EQ(List()->rowCount(), 3);
        demo.ui.QueueAnswer(kResultYes);
        Pay("1000000");
    }

    test::DemoHostContext demo;
    PrinterSinkSimulator* printer = nullptr;
    QPointer<Screen> screen;
};

TEST_F(PlnPostpaidScreen, ThreeCustomersPaidEndToEnd) {
    Open();
    Inquire(kDewi);
    Inquire(kAgus);
    Inquire(kSutrisno);
    ASSERT_EQ(List()->rowCount(), 3);
    const std::vector<std::string> dewi{"1",
                                        kDewi,
                                        "DEWI LESTARI                  ",
                                        "MAR24, APR24, MEI24",
                                        "3",
                                        "294.750",
                                        "7.500",
                                        "",
                                        "0",
                                        "302.250"};
    // The loop compares each column number with an index in the expected row. This relies on the
    // columns from colNo to colTotTagihan being numbered from 0 in that order.
    for (int column = Screen::colNo; column <= Screen::colTotTagihan; ++column)
        EXPECT_EQ(At(0, column), dewi[static_cast<std::size_t>(column)]) << column;
    // Ticking insurance on Agus's row adds 5.000, giving 160.000. The total becomes 302.250 +
    // 155.000 + 5.000 + 131.250 = 593.500.
    TickInsurance(1);
    EXPECT_EQ(At(1, Screen::colBiayaAsuransi), "5.000");
    EXPECT_EQ(At(1, Screen::colTotTagihan), "160.000");
    EXPECT_EQ(Total(), "593.500");  // 302.250 + 155.000 + 5.000 + 131.250

    demo.ui.QueueAnswer(kResultYes);  // the payment
    demo.ui.QueueAnswer(kResultYes);  // the insurance
    Pay("600000");

    EXPECT_EQ(Labels(), (std::vector<std::string>{
                            "0800 70=001",
                            "0200 380000 100301 531100000002",
                            "0200 380000 100301 531100000001",
                            "0200 380000 100301 531100000014",
                            "0200 180000 100301 531100000002",
                            "0200 170000 100301 531100000002 L1",
                            "0200 170000 100301 531100000002 L2",
                            "0200 180000 100301 531100000001",
                            "0200 180000 900041 531100000001",
                            "0200 180000 100301 531100000014",
                            "0800 70=200",
                        }));
    std::vector<int> entries;
    std::vector<Money> amounts;
    for (const sim::PlnSeen& s : demo.pln.Seen()) {
        entries.push_back(s.entry);
        if (s.processingCode == "180000") amounts.push_back(s.amount);
    }
    // Everything goes on entry 1 except the insurance purchase, which uses entry 37. That makes
    // nine exchanges: three inquiries, three payments, two sheets and one insurance purchase.
    EXPECT_EQ(entries, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 37, 1}));
    EXPECT_EQ(amounts, (std::vector<Money>{302250, 155000, 5000, 131250}));
    ExpectEveryPaymentOnce();

    // Six receipts: three sheets, one bill, its insurance, one bill; each the first print,
    // checked by the STAN and reference number of its own reply.
    const std::vector<std::string> references = PaidReferences();
    ASSERT_EQ(references.size(), 6u);
    ASSERT_EQ(printer->Jobs().size(), 6u);
    // Each receipt carries its own STAN (i+1 padded to six digits) and its own reference. It also
    // carries an uppercase MD5 of that subject wrapped in fixed texts. The first job, for example,
    // is checked against "000001/<first reference>/kasir1".
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string& bytes = printer->Jobs()[i].bytes;
        EXPECT_NE(bytes.find("*** ASLI/20240517103045/2.0.0.1 ***"), std::string::npos) << i;
        const std::string stan = ZeroLeftPad(std::to_string(i + 1), 6);
        const std::string subject = stan + "/" + references[i] + "/kasir1";
        EXPECT_NE(bytes.find(subject + "/" + Md5HexUpper("QA" + subject + "DEMO")),
                  std::string::npos)
            << i;
    }
    EXPECT_NE(printer->Jobs()[1].bytes.find("LEMBAR 2 DARI 3"), std::string::npos);
    EXPECT_NE(printer->Jobs()[4].bytes.find("POLIS ASURANSI BUNDLING LISTRIK"), std::string::npos);

    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{
                  "U02:C-TR:100 Yakin Akan melakukan pembayaran ?",
                  "U02:C-TR:100 Yakin Akan melakukan transaksi Pembelian Asuransi:\r\n\r\nUntuk 1 "
                  "Pelanggan PLN\r\nNominal  5.000\r\n",
                  "U02:I-TR:64 \r\nTRANSAKSI SELESAI\r\n",
              }));
    std::vector<std::string> expectedLog{
        "Inquiry id.531100000002 pc.100301",
        "Inquiry id.531100000002 pc.100301 Resp 0.0210 3.380000 39.00",
        "payment id.531100000002 pc.100301 4.302250",
        "payment Resp id.531100000002 pc.100301 0.0210 3.180000 39.00",
        "Payment L pc.100301 id.531100000002 3.170000 L.1",
        "Payment L pc.100301 id.531100000002 39.00",
        "Payment L pc.100301 id.531100000002 3.170000 L.2",
        "Payment L pc.100301 id.531100000002 39.00",
        "payment id.531100000001 pc.100301 4.155000",
        "Payment pc.asbak id.531100000001",
    };
    const std::vector<std::string> log = ActivityLines();
    auto next = log.begin();
    // Each expected line is searched from the position of the previous match, so the lines must
    // appear in this order but need not be next to each other.
    for (const std::string& line : expectedLog) {
        next = std::find(next, log.end(), line);
        EXPECT_NE(next, log.end()) << line;
    }
    // The deposit is reduced by the full 593.500, both in the session and at the host.
    EXPECT_EQ(demo.ctx().session.DepositBalance, 2500000 - 593500);
    EXPECT_EQ(demo.products.BalanceOf("QAL0001")->balance, 2500000 - 593500);
    EXPECT_EQ(List()->rowCount(), 0);
    EXPECT_EQ(Total(), "0");
    // After the insurance purchase on entry 37, the channel is back on entry 1.
    EXPECT_EQ(demo.ctx().channelState.CurrentPort, std::to_string(demo.host->ServicePort(1)));
}

struct Refusal {
    const char* refused;
    const char* shown;
};

class PlnPostpaidRefusal : public PlnPostpaidScreen,
                           public ::testing::WithParamInterface<Refusal> {};

// The refused row's payment is still sent, which makes three 180000 requests. Only the two other
// rows are printed, and the refusal appears between the confirmation and the closing text.
TEST_P(PlnPostpaidRefusal, ARefusedRowInTheMiddleLeavesTheOthersPaid) {
    ASSERT_NO_FATAL_FAILURE(PayAroundTheMiddleOf(GetParam().refused));
    EXPECT_EQ(PaymentsSent(), 3);
    ExpectEveryPaymentOnce();
    ASSERT_EQ(printer->Jobs().size(), 2u);
    EXPECT_NE(printer->Jobs()[0].bytes.find(kAgus), std::string::npos);
    EXPECT_NE(printer->Jobs()[1].bytes.find(kSutrisno), std::string::npos);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                  "U02:C-TR:100 Yakin Akan melakukan pembayaran ?",
                                  std::string("U02:I-TR:100 ") + GetParam().shown,
                                  "U02:I-TR:64 \r\nTRANSAKSI SELESAI\r\n",
                              }));
    EXPECT_EQ(List()->rowCount(), 0);
}

// The first case shows the host's text as received, '|' included. The second case shows the
// screen's own retry text.
INSTANTIATE_TEST_SUITE_P(
    HostTextOrOwn, PlnPostpaidRefusal,
    ::testing::Values(
        Refusal{"531100000009",
                "PEMBAYARAN IDPEL 531100000009 DITOLAK OLEH PLN|SILAHKAN HUBUNGI PETUGAS"},
        Refusal{"531100000010",
                "Ada kegagalan proses pelunasan, untuk Idpel: 531100000010\r\r\nSilahkan coba "
                "ulangi sekali lagi !\r\nAtau konfirmasikan no.IDPEL yang gagal ke petugas  !!"}));

// A payment the host carried out whose answer never came back, or came back for another
// request: the operator is told the outcome is unknown, it is journaled, and nothing pays it
// again; the rows around it are paid and printed.
struct LostReply {
    const char* customer;
    const char* reason;
};

class PlnPostpaidLostReply : public PlnPostpaidScreen,
                             public ::testing::WithParamInterface<LostReply> {};

TEST_P(PlnPostpaidLostReply, TheRowIsUnknownJournaledAndNeverPaidAgain) {
    const std::string lost = GetParam().customer;
    ASSERT_NO_FATAL_FAILURE(PayAroundTheMiddleOf(lost));

    EXPECT_EQ(PaymentsSent(), 3);
    ExpectEveryPaymentOnce();
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(lost), 1);
    ASSERT_EQ(printer->Jobs().size(), 2u);
    EXPECT_NE(printer->Jobs()[0].bytes.find(kAgus), std::string::npos);
    EXPECT_NE(printer->Jobs()[1].bytes.find(kSutrisno), std::string::npos);
    // The host did debit it.
    EXPECT_EQ(demo.products.BalanceOf("QAL0001")->balance,
              2500000 - 155000 - 131250 - (lost == "531100000016" ? 114500 : 67000));
    const std::vector<std::string> shown = MessageTexts();
    ASSERT_EQ(shown.size(), 3u);
    // The warning must not suggest retrying ("ulangi"). It must point to the settle menu item.
    EXPECT_EQ(shown[1], "U02:W-TR:100 " + UnknownOutcomeText(lost));
    EXPECT_EQ(shown[1].find("ulangi"), std::string::npos);
    EXPECT_NE(shown[1].find(kSettleMenuItem), std::string::npos);
    // The run does not end on a success text.
    EXPECT_EQ(shown[2], "U02:W-TR:100 " + UnknownInRunText());

    // One journal line with the request's STAN and reference number.
    std::string reference;
    for (const sim::PlnSeen& s : demo.pln.Seen())
        if (s.processingCode == "180000" && s.customer == lost) reference = s.reference;
    const std::vector<JournalRecord> journal = demo.Journal();
    ASSERT_EQ(journal.size(), 1u);
    const JournalPayment& entry = journal[0].payment;
    EXPECT_EQ(entry.customer, lost);
    EXPECT_EQ(entry.productCode, "100301");
    EXPECT_EQ(entry.customerKey, "100301/" + lost);
    EXPECT_EQ(entry.operatorId, "kasir1");
    EXPECT_EQ(entry.paymentPoint, "QAL0001");
    EXPECT_EQ(entry.rrn, reference);
    EXPECT_EQ(entry.stan, "171030");  // the inquiry's "ddHHmm", which the payment repeats
    EXPECT_EQ(journal[0].reason, GetParam().reason);

    // "BAYAR" again, and again with cash typed: nothing leaves.
    const std::size_t received = demo.Received().size();
    // Neither a bare click nor a confirmed payment with cash may send anything, because the row
    // stays held for the whole run.
    QTest::mouseClick(Find<QPushButton>("btnBayar"), Qt::LeftButton);
    demo.ui.QueueAnswer(kResultYes);
    Pay("1000000");
    EXPECT_EQ(demo.Received().size(), received);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(lost), 1);
    EXPECT_EQ(demo.pln.PaymentsOf(reference), 1);
}

// Beyond the screen's run: a newly opened screen lists the customer with the mark, and "BAYAR"
// sends nothing and says why, until the unknown payment is settled.
TEST_F(PlnPostpaidScreen, AnUnknownPaymentHoldsTheBillInANewScreen) {
    const std::string lost = "531100000016";
    Open();
    Inquire(lost);
    demo.ui.QueueAnswer(kResultYes);
    Pay("1000000");
    ASSERT_EQ(demo.products.Ledger().PaymentsOfCustomer(lost), 1);
    ASSERT_EQ(demo.Journal().size(), 1u);
    delete screen.data();

    // A new screen still holds the customer. The row number carries the unknown-status mark and
    // the name a matching tooltip. Paying pays Agus, sends no 180000 for the held customer, and
    // explains the block.
    Open();
    Inquire(kAgus);
    Inquire(lost);
    ASSERT_EQ(List()->rowCount(), 2);
    EXPECT_EQ(At(0, 0), "1");
    EXPECT_EQ(At(1, 0), "2 STATUS TIDAK DIKETAHUI");
    EXPECT_EQ(FromQString(List()->item(1, Screen::colNama)->toolTip()), "STATUS TIDAK DIKETAHUI");
    demo.ui.Clear();
    const std::size_t received = demo.Received().size();
    demo.ui.QueueAnswer(kResultYes);
    Pay("1000000");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(lost), 1);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kAgus), 1);
    for (std::size_t k = received; k < demo.Received().size(); ++k)
        EXPECT_EQ(Label(demo.Received()[k]).find(" 180000 100301 " + lost), std::string::npos);
    const std::vector<std::string> shown = MessageTexts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "U02:W-TR:100 " + OpenUnknownBlockText(lost)),
              shown.end());
    EXPECT_EQ(shown.back(), "U02:W-TR:100 " + UnknownInRunText());

    // Settled as not carried out: the bill is paid like any other.
    ASSERT_TRUE(SettleOpenUnknown(demo.ctx(), CustomerKey("100301", lost),
                                  JournalState::SettledNotPaid, "daftar transaksi"));
    delete screen.data();
    Open();
    Inquire(lost);
    EXPECT_EQ(At(0, 0), "1");
    demo.ui.QueueAnswer(kResultYes);
    Pay("1000000");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(lost), 2);
}

INSTANTIATE_TEST_SUITE_P(
    AfterTheDebit, PlnPostpaidLostReply,
    ::testing::Values(LostReply{"531100000016", "tanpa jawaban"},
                      LostReply{"531100000017", "jawaban kode proses 999999"}));

// While an inquiry waits for the host, "&PROSES" reached another way (a shortcut, an
// accessibility action on the covered button) does nothing: one request, no error shown.
TEST_F(PlnPostpaidScreen, ASecondPressDuringAnExchangeDoesNothing) {
    Open();
    auto* proses = Find<QPushButton>("btnInqPostpaid");
    int pressedWhileBusy = 0;
    bool disabledWhileBusy = false;
    // A zero timer fires inside the event loop the first exchange runs while waiting. By then the
    // button must already be disabled, and both a click and a direct call must do nothing.
    QTimer::singleShot(0, screen.data(), [&] {
        // Runs inside the first exchange's wait.
        disabledWhileBusy = !proses->isEnabled();
        proses->click();
        screen->btnInqPostpaidClick();
        ++pressedWhileBusy;
    });
    Inquire(kAgus);
    // A count of 1 proves that the timer really ran during the wait.
    EXPECT_EQ(pressedWhileBusy, 1);
    EXPECT_TRUE(disabledWhileBusy);
    EXPECT_TRUE(proses->isEnabled());
    EXPECT_EQ(List()->rowCount(), 1);
    EXPECT_TRUE(demo.ui.Messages().empty()) << MessageTexts().front();
    EXPECT_EQ(Labels(),
              (std::vector<std::string>{"0800 70=001", "0200 380000 100301 531100000001"}));
}

// The second entry of a listed customer is refused on the screen. The field is cleared and no
// request goes out.
TEST_F(PlnPostpaidScreen, ADuplicateCustomerIsRefusedBeforeAnythingIsSent) {
    Open();
    Inquire(kAgus);
    const std::size_t sent = demo.Received().size();
    Inquire(kAgus);
    EXPECT_EQ(demo.Received().size(), sent);
    EXPECT_EQ(List()->rowCount(), 1);
    ASSERT_EQ(demo.ui.Messages().size(), 1u);
    EXPECT_EQ(demo.ui.Last().text, "Customer ID : 531100000001 sudah terdapat pada list !!!");
    EXPECT_EQ(Find<DigitsEdit>("txtIdpel")->text(), "");
}

TEST_F(PlnPostpaidScreen, AFailedCrossCheckClearsTheListAndSendsNothing) {
    Open();
    Inquire(kAgus);
    Inquire(kSutrisno);
    // Setting one row's bill to 1 makes the rows disagree with the total. The payment is then
    // refused before any request, and the list is emptied.
    List()->item(1, Screen::colTagihan)->setText("1");  // the rows no longer add up
    Pay("1000000");
    EXPECT_EQ(PaymentsSent(), 0);
    ASSERT_EQ(demo.ui.Messages().size(), 1u);
    EXPECT_EQ(demo.ui.Last().text, "NOMINAL PEMBAYARAN TIDAK SESUAI DENGAN RINCIAN");
    EXPECT_EQ(List()->rowCount(), 0);
    EXPECT_EQ(Total(), "0");
}

TEST_F(PlnPostpaidScreen, APrinterFailingMidRunLeavesNoRowUnpaidAndNothingRepeated) {
    // The second sheet of the first bill and the second bill's receipt do not print.
    int enabledWhilePrinting = 0;
    // Attempts 2 and 4 are Dewi's second sheet and Agus's receipt. The callback counts how many
    // jobs printed while the screen was enabled.
    UsePrinter(std::make_unique<FailingPrinter>(
        std::set<int>{2, 4}, [&] { enabledWhilePrinting += screen->isEnabled() ? 1 : 0; }));
    Open();
    Inquire(kDewi);
    Inquire(kAgus);
    Inquire(kSutrisno);
    TickInsurance(1);
    demo.ui.QueueAnswer(kResultYes);
    demo.ui.QueueAnswer(kResultYes);
    Pay("600000");

    // Every row is still paid once, and all six prints are attempted. Only four print, and the two
    // failures are reported in a single message after "TRANSAKSI SELESAI".
    EXPECT_EQ(PaymentsSent(), 4);  // three bills and the insurance
    EXPECT_EQ(PaidReferences().size(), 6u);
    ExpectEveryPaymentOnce();
    EXPECT_EQ(printer->Attempts(), 6);
    EXPECT_EQ(printer->Jobs().size(), 4u);
    // The two receipts that did not print are told once, in our words, after the run's own
    // result.
    int printerMessages = 0;
    for (const OperatorMessage& m : demo.ui.Messages())
        printerMessages += m.text.rfind("STRUK TIDAK DAPAT DICETAK :", 0) == 0 ? 1 : 0;
    EXPECT_EQ(printerMessages, 1);
    EXPECT_EQ(enabledWhilePrinting, 0);  // nothing on the screen can be pressed mid-run
    EXPECT_TRUE(screen->isEnabled());
    const std::vector<OperatorMessage>& shown = demo.ui.Messages();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2].text, "\r\nTRANSAKSI SELESAI\r\n");
    EXPECT_EQ(shown.back().code, "U02:W-TR");
    EXPECT_EQ(shown.back().text.rfind("STRUK TIDAK DAPAT DICETAK :", 0), 0u);
    EXPECT_EQ(demo.products.BalanceOf("QAL0001")->balance, 2500000 - 593500);
    EXPECT_EQ(List()->rowCount(), 0);
}

TEST_F(PlnPostpaidScreen, OpeningAndClosing) {
    // With the flag off, the insurance columns are hidden, along with the response column.
    demo.ctx().session.ProductFlags[0] = false;
    Open();
    EXPECT_EQ(Labels(), std::vector<std::string>{"0800 70=001"});
    EXPECT_TRUE(List()->isColumnHidden(Screen::colAsuransi));
    EXPECT_TRUE(List()->isColumnHidden(Screen::colBiayaAsuransi));
    EXPECT_TRUE(List()->isColumnHidden(Screen::colResponse));
    EXPECT_TRUE(Find<DigitsEdit>("txtIdpel")->hasFocus());

    // Hidden while another screen has set its own code: that code stays.
    demo.ctx().console.ProductCode = "100302";
    // Hiding the screen leaves a product code set by another screen untouched. Only the close
    // button clears the code.
    screen->hide();
    EXPECT_EQ(demo.ctx().console.ProductCode, "100302");
    screen->show();
    demo.ctx().console.ProductCode = "100301";
    QTest::mouseClick(Find<QPushButton>("BitBtn2"), Qt::LeftButton);
    EXPECT_EQ(demo.ctx().console.ProductCode, "");
    // Closing schedules deletion. Processing deferred deletes destroys the screen, which the
    // QPointer then reports as null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
}

// Every case leaves the list empty and clears the field. Replies with the wrong MTI show their
// month text instead of being listed as a bill.
TEST_F(PlnPostpaidScreen, InquiriesThatListNothing) {
    Open();
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"1234", "U02:I-TR:100 IDPEL YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI."},
        {"531100000004", "U02:I-TR:100 TAGIHAN SUDAH TERBAYAR|IDPEL : 531100000004"},
        {"531100000005",
         "U02:I-TR:100 Proses Inquiry mengalami gangguan.\r\rSilahkan ulangi lagi !"},
        {"531100000006",
         "U02:W-TR:99 Ada kegagalan proses sistem\rPenyebab --> Proses Inquiry mengalami "
         "gangguan.\r\rSilahkan ulangi lagi !"},
        {"531100000007", "U02:I-TR:100 MEI24"},  // a reply with a wrong MTI is not a bill
        {"531100000008", "U02:I-TR:100 MEI24"},
    };
    for (const auto& c : cases) {
        demo.ui.Clear();
        Inquire(c.typed);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.shown}) << c.typed;
        EXPECT_EQ(List()->rowCount(), 0) << c.typed;
        EXPECT_EQ(Find<DigitsEdit>("txtIdpel")->text(), "") << c.typed;
    }
    // The receipt choice ends the inquiry's customer data.
    demo.ctx().config.ConfigReceipt = "0";
    Inquire(kAgus);
    TIsoAJN sent;
    sent.Unpack(demo.Received().back());
    EXPECT_EQ(sent.GetBit(48), "1003010531100000001        00");
    // Nothing typed: the cash field takes the focus.
    Inquire("");
    EXPECT_TRUE(Find<TmmRupiahEdit>("txtBayar")->hasFocus());
}

TEST_F(PlnPostpaidScreen, RowsInsuranceAndRemoval) {
    // Insurance is ticked by default, so two rows give 155.000 + 131.250 + 2 × 5.000 = 296.250.
    // Unticking the first row takes off 5.000.
    demo.ctx().session.ProductFlags[5] = true;  // ticked by default
    Open();
    Inquire(kAgus);
    Inquire(kSutrisno);
    EXPECT_EQ(At(0, Screen::colBiayaAsuransi), "5.000");
    EXPECT_EQ(Total(), "296.250");  // 155.000 + 131.250 + 2 x 5.000
    TickInsurance(0);               // unticks
    EXPECT_EQ(At(0, Screen::colBiayaAsuransi), "0");
    EXPECT_EQ(At(0, Screen::colTotTagihan), "155.000");
    EXPECT_EQ(Total(), "291.250");

    // Declining the insurance keeps the list and sends nothing.
    demo.ui.QueueAnswer(kResultYes);
    // The payment is confirmed but the insurance is declined. The run stops before any payment and
    // keeps both rows.
    demo.ui.QueueAnswer(kResultNo);
    Pay("300000");
    EXPECT_EQ(PaymentsSent(), 0);
    EXPECT_EQ(List()->rowCount(), 2);

    List()->clearSelection();
    QTest::mouseClick(Find<QPushButton>("btnHapus"), Qt::LeftButton);
    EXPECT_EQ(demo.ui.Last().text, "Pilih Pelanggan yang akan dihapus dari LIST");
    List()->selectRow(0);
    // Removing the first row renumbers the rest. The total becomes 131.250 + 5.000 = 136.250.
    QTest::mouseClick(Find<QPushButton>("btnHapus"), Qt::LeftButton);
    ASSERT_EQ(List()->rowCount(), 1);
    EXPECT_EQ(At(0, Screen::colNo), "1");
    EXPECT_EQ(At(0, Screen::colIdPelanggan), kSutrisno);
    EXPECT_EQ(Total(), "136.250");

    // A reply of another product lists the bill without months and sheets.
    TIsoAJN other;
    other.SetBit(4, "000000050000");
    other.SetBit(48, std::string("1003110") + "531100000099        " + "00" + "20240517103045" +
                         "LAIN                          " + "000000047500" + "000000002500" +
                         std::string(32, ' ') + "R1|900VA|1" + std::string(22, ' ') + "0000000001");
    other.SetBit(62, "MEI24");
    // Feeds the screen a packed reply directly, minus its first two characters. The bill is read
    // from element 48's amount, 47.500. A second identical reply is refused as a duplicate.
    screen->AddBillRow(other.Pack(0, "0210").substr(2));
    ASSERT_EQ(List()->rowCount(), 2);
    EXPECT_EQ(At(1, Screen::colIdPelanggan), "531100000099");
    screen->AddBillRow(other.Pack(0, "0210").substr(2));  // the same customer again
    EXPECT_EQ(List()->rowCount(), 2);
    EXPECT_EQ(demo.ui.Last().text, "Customer ID : 531100000099 sudah terdapat pada list !!!");
    EXPECT_EQ(At(1, Screen::colBlTh), "");
    EXPECT_EQ(At(1, Screen::colLembar), "");
    EXPECT_EQ(At(1, Screen::colTagihan), "47.500");

    QTest::mouseClick(Find<QPushButton>("buClear"), Qt::LeftButton);
    EXPECT_EQ(List()->rowCount(), 0);
    EXPECT_EQ(Total(), "0");
}

// The checks run in order: no rows, then no cash, then too little cash. 154.999 is one short of
// 155.000, and focus stays on the cash field.
TEST_F(PlnPostpaidScreen, CashChecksBeforeAnythingIsPaid) {
    Open();
    QTest::mouseClick(Find<QPushButton>("btnBayar"), Qt::LeftButton);
    EXPECT_EQ(demo.ui.Last().text, "Tidak ada data yang akan dicetak!");
    Inquire(kAgus);
    QTest::mouseClick(Find<QPushButton>("btnBayar"), Qt::LeftButton);
    EXPECT_EQ(demo.ui.Last().text, "ANDA BELUM MEMASUKAN RUPIAH BAYAR");
    Pay("154999");
    EXPECT_EQ(demo.ui.Last().text, "Uang yang di bayar kurang dari jumlah tagihan 155.000");
    EXPECT_TRUE(Find<TmmRupiahEdit>("txtBayar")->hasFocus());
    // Declining the payment clears the screen.
    QTest::keyClicks(Find<TmmRupiahEdit>("txtBayar"), "1");
    QTest::keyClick(Find<TmmRupiahEdit>("txtBayar"), Qt::Key_Return);
    EXPECT_EQ(demo.ui.Last().code, "U02:C-TR");
    EXPECT_EQ(PaymentsSent(), 0);
    EXPECT_EQ(List()->rowCount(), 0);
}

}  // namespace
}  // namespace tago
