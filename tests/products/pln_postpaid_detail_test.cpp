// The one-customer electricity bill screen on its real widgets against the demo host: the bill
// lines of a three-sheet "JPA" bill, paid at once with its further sheets, refusals, a payment
// whose answer is lost, and the presses the inquiry guard counts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include "core/payment_journal.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/payment_outcome.h"
#include "print/printer_sink_sim.h"
#include "products/pln_postpaid_detail.h"
#include "products/product_screens.h"
#include "support/demo_context.h"

namespace tago {
namespace {

using Screen = Tf_pln_postpaidfmDetail;
using test::PrinterSinkSimulator;

// Known to the demo host as an unpaid bill of three months, so its payment is followed by sheet
// requests.
constexpr const char* kSiti = "531100000018";  // three months, marked "JPA"
constexpr const char* kAgus = "531100000001";

// Turns a request into a short line. A network message gives "0800 70=" plus element 70. Any other
// gives MTI, processing code, the six-character product code and the trimmed customer from element
// 48, and for a sheet (170000) an "L" with element 120. Example: "0200 170000 100301 531100000018
// L2".
std::string Label(const std::string& body) {
    TIsoAJN m;
    m.Unpack(body);
    if (m.GetBit(0) == "0800") return "0800 70=" + m.GetBit(70);
    std::string label = m.GetBit(0) + " " + m.GetBit(3) + " " + Copy(m.GetBit(48), 1, 6) + " " +
                        Trim(Copy(m.GetBit(48), 8, 20));
    if (m.GetBit(3) == "170000") label += " L" + m.GetBit(120);
    return label;
}

// Sets up the detail screen as the console would: the product code and endpoint 1 are chosen
// before the factory runs, and the window is made active. The focus checks in the tests depend on
// the window being active.
class PlnPostpaidDetailScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(demo.started) << demo.startError;
        AppContext& c = demo.ctx();
        c.config.ConfigReceipt = "1";
        c.config.ConfigPaper = "0";
        c.config.ConfigTypePrinter = "LX-300+";
        c.startup.DotMatrixMode = true;
        auto sink = std::make_unique<PrinterSinkSimulator>();
        printer = sink.get();
        c.UseRawSink(std::move(sink));
        RegisterProductScreens(c.screens);
        c.console.ProductCode = "100301";
        c.channel.SelectEndpoint(c.channelState.ServiceEndpoint[1]);
        const ScreenFactory* factory = c.screens.Find("Tf_pln_postpaidfmDetail");
        ASSERT_NE(factory, nullptr);
        screen = qobject_cast<Screen*>((*factory)(c, nullptr));
        ASSERT_NE(screen, nullptr);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.data()));
    }
    void TearDown() override { delete screen.data(); }

    template <typename T>
    T* Find(const char* name) {
        T* widget = screen->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    std::string Text(const char* edit) { return FromQString(Find<QLineEdit>(edit)->text()); }
    std::string Details() { return FromQString(Find<QPlainTextEdit>("txtInfoDetail")->toPlainText()); }
    void Inquire(const std::string& number) {
        QTest::keyClicks(Find<DigitsEdit>("txtIdpel"), ToQString(number));
        QTest::keyClick(Find<DigitsEdit>("txtIdpel"), Qt::Key_Return);
    }
    // This screen pays through the buBayarSmart button, not through Return in the cash field.
    void Pay(const std::string& cash) {
        QTest::keyClicks(Find<TmmRupiahEdit>("txtBayar"), ToQString(cash));
        QTest::mouseClick(Find<QPushButton>("buBayarSmart"), Qt::LeftButton);
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const std::string& body : demo.Received())
            labels.push_back(Label(body));
        return labels;
    }
    std::vector<std::string> MessageTexts() const { return demo.MessageTexts(); }

    test::DemoHostContext demo;
    PrinterSinkSimulator* printer = nullptr;
    QPointer<Screen> screen;
};

// Checks the bill's detail lines, then the total: 450.000 plus admin 7.500 gives 457.500. Focus
// moves to the cash so the operator can type at once.
TEST_F(PlnPostpaidDetailScreen, AJpaBillOfThreeSheetsIsPaidAtOnce) {
    Inquire(kSiti);
    EXPECT_EQ(Details(),
              "INFORMASI TAGIHAN LISTRIK\n"
              "\n"
              "\n"
              "IDPEL      : 531100000018\n"
              "NAMA       : SITI AMINAH                   \n"
              "TTL LBR TAG: 3 BULAN\n"
              "BL/TH      : MAR24, APR24, MEI24\n"
              "RP TAG PLN : Rp.450.000");
    EXPECT_EQ(Text("txtAdminFee"), "7.500");
    EXPECT_EQ(Text("txtTotal"), "457.500");
    EXPECT_TRUE(Find<TmmRupiahEdit>("txtBayar")->hasFocus());

    demo.ui.QueueAnswer(kResultYes);
    // One confirmation was queued. After it, the payment is followed by two sheet requests, L1 and
    // L2, for the bill's remaining sheets, all between the opening and closing network messages.
    Pay("500000");
    EXPECT_EQ(Labels(), (std::vector<std::string>{
                            "0800 70=001",
                            "0200 380000 100301 531100000018",
                            "0200 180000 100301 531100000018",
                            "0200 170000 100301 531100000018 L1",
                            "0200 170000 100301 531100000018 L2",
                            "0800 70=200",
                        }));
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kSiti), 1);
    // The three sheets print as three jobs, each marked with its own number out of three, and
    // without the stub text the list screen prints.
    ASSERT_EQ(printer->Jobs().size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const std::string& bytes = printer->Jobs()[static_cast<std::size_t>(k)].bytes;
        EXPECT_NE(bytes.find("LEMBAR " + std::to_string(k + 1) + " DARI 3"), std::string::npos);
        EXPECT_EQ(bytes.find("PLN PASCABAYAR"), std::string::npos);  // no stub on this screen
    }
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                  "U02:C-TR:100 Yakin Akan melakukan pembayaran ?",
                                  "U02:I-TR:64 \r\nTRANSAKSI SELESAI\r\n",
                              }));
    // The host debits the full total once, and the screen then clears its details and total.
    EXPECT_EQ(demo.products.BalanceOf("QAL0001")->balance, 2500000 - 457500);
    EXPECT_EQ(Details(), "");
    EXPECT_EQ(Text("txtTotal"), "0");
    // Nothing is left to pay.
    screen->buBayarSmartClick();
    // With the bill already paid, a second press finds nothing to pay and sends nothing. The
    // ledger stays at one payment.
    EXPECT_EQ(demo.ui.Last().text, "Tidak ada data yang akan dicetak!");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kSiti), 1);
}

// The payment's reply is lost. The operator gets a warning with the unknown-outcome text instead
// of a result, one journal record names the customer, and nothing prints.
TEST_F(PlnPostpaidDetailScreen, ALostPaymentReplyIsUnknownNotAnEmptyBox) {
    Inquire("531100000016");
    demo.ui.QueueAnswer(kResultYes);
    Pay("120000");
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"U02:C-TR:100 Yakin Akan melakukan pembayaran ?",
                                        "U02:W-TR:100 " + UnknownOutcomeText("531100000016")}));
    const std::vector<JournalRecord> journal = demo.Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].payment.customer, "531100000016");
    EXPECT_EQ(printer->Jobs().size(), 0u);
    // No confirmation is queued for this second attempt, and it must not pay again.
    Pay("120000");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("531100000016"), 1);
    EXPECT_EQ(demo.ui.Last().text, "Tidak ada data yang akan dicetak!");
}

// Each refusal shows its text and leaves the detail box empty. This screen shows "TAGIHAN SUDAH
// TERBAYAR" and the IDPEL on two lines joined by CR LF.
TEST_F(PlnPostpaidDetailScreen, RefusalsAndTheGuardCount) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"531100000004", "TAGIHAN SUDAH TERBAYAR\r\nIDPEL : 531100000004"},
        {"5311", "IDPEL YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI."},
        {"", "IDPEL YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI."},
    };
    for (const auto& c : cases) {
        Inquire(c.typed);
        EXPECT_EQ(demo.ui.Last().text, c.shown) << c.typed;
        EXPECT_EQ(Details(), "") << c.typed;
    }
    EXPECT_EQ(demo.ctx().session.InquiryCounter, 3);  // every press that reached its end
    // With a bill shown an empty press moves to the cash, and still counts.
    Inquire(kAgus);
    Inquire("");
    EXPECT_TRUE(Find<TmmRupiahEdit>("txtBayar")->hasFocus());
    EXPECT_EQ(demo.ctx().session.InquiryCounter, 5);
    EXPECT_FALSE(demo.ctx().session.InquiriesAllowed);

    // Refused at payment: the host's text. (A fresh run for it.)
    demo.ctx().session.InquiriesAllowed = true;
    demo.ctx().session.InquiryCounter = 0;
    demo.ui.Clear();
    Inquire("531100000009");
    demo.ui.QueueAnswer(kResultYes);
    Pay("200000");
    // Only the host's refusal text is shown, with no receipt, and the details are cleared.
    EXPECT_EQ(demo.ui.Last().text, "PEMBAYARAN IDPEL 531100000009 DITOLAK OLEH PLN");
    EXPECT_EQ(printer->Jobs().size(), 0u);
    EXPECT_EQ(Details(), "");
}

// The screen must fit within 1100 by 560. Each field must carry a non-blank accessible name.
TEST_F(PlnPostpaidDetailScreen, FitsAndNamesItsFieldsAndTakesNoPastedCash) {
    EXPECT_LE(screen->sizeHint().width(), 1100);
    EXPECT_LE(screen->sizeHint().height(), 560);
    for (const char* name : {"txtIdpel", "txtInfoDetail", "txtAdminFee", "txtTotal", "txtBayar",
                             "txtKembali"}) {
        auto* w = Find<QWidget>(name);
        EXPECT_FALSE(w->accessibleName().trimmed().isEmpty()) << name;
    }
    QApplication::clipboard()->setText("150000");
    auto* cash = Find<TmmRupiahEdit>("txtBayar");
    cash->setFocus();
    // Pasting into the cash field leaves the amount at 0 and empties the clipboard. Opening sent
    // only the opening network message.
    QTest::keyClick(cash, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cash->Numerik(), 0);
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    EXPECT_EQ(Labels(), std::vector<std::string>{"0800 70=001"});
    // Closing with BitBtn2 clears the console's product code.
    QTest::mouseClick(Find<QPushButton>("BitBtn2"), Qt::LeftButton);
    EXPECT_EQ(demo.ctx().console.ProductCode, "");
}

}  // namespace
}  // namespace tago
