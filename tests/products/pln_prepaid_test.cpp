// The prepaid electricity screen on its real widgets against the demo host, opened as the console
// opens it in each mode: tokens bought by meter number and IDPEL (the purchase record the host
// received laid out by hand), the unsold token, the add-on insurance, a purchase whose answer is
// lost and the manual advice that follows it, non-bill charges, and the inquiry guard shared
// with the one-customer bill screen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "core/payment_journal.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/open_amount.h"
#include "paykit/payment_outcome.h"
#include "print/printer_sink_sim.h"
#include "products/pln_postpaid_detail.h"
#include "products/pln_prepaid.h"
#include "products/product_screens.h"
#include "support/demo_context.h"

namespace tago {
namespace {

using Screen = TF_plnprepaidfm;
using test::PrinterSinkSimulator;

// An empty 20-character identifier column of element 48.
constexpr const char* kBlank20 = "                    ";

// A request as the tests read it: MTI, processing code, product, the two identifiers.
std::string Label(const std::string& body) {
    // Turns a received body into a short label. 0800 messages are labelled by element 70; others
    // by MTI, processing code, the six-character product and the trimmed first identifier.
    TIsoAJN m;
    m.Unpack(body);
    if (m.GetBit(0) == "0800") return "0800 70=" + m.GetBit(70);
    const std::string& e48 = m.GetBit(48);
    std::string label =
        m.GetBit(0) + " " + m.GetBit(3) + " " + Copy(e48, 1, 6) + " " + Trim(Copy(e48, 8, 20));
    // For product 100302 the label also shows identifier 2, which starts at position 28. A meter
    // purchase therefore reads "/14200000001".
    if (Copy(e48, 1, 6) == "100302") label += "/" + Trim(Copy(e48, 28, 20));
    return label;
}

class PlnPrepaidScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        // A demo host that failed to start stops the test before any widget is built.
        ASSERT_TRUE(demo.started) << demo.startError;
        AppContext& c = demo.ctx();
        c.config.ConfigPaper = "0";
        c.config.ConfigTypePrinter = "LX-300+";
        c.startup.DotMatrixMode = true;
        c.session.ProductFlags[1] = true;  // insurance sold with tokens, not ticked by default
        // The price of product 900041 is what makes the insurance Rp 5.000 in the totals and in
        // the second confirmation.
        c.session.ProductPrices = {{"900041", "5000"}};
        // The context takes ownership of the simulator; the raw pointer is kept only to read the
        // print jobs afterwards.
        auto sink = std::make_unique<PrinterSinkSimulator>();
        printer = sink.get();
        c.UseRawSink(std::move(sink));
        RegisterProductScreens(c.screens);
    }
    void TearDown() override {
        // QPointer is null when a test already deleted the screen, and deleting null does nothing.
        delete screen.data();
        delete detail.data();
    }

    // As the console opens it: the item's tag, the product code, the mode's endpoint.
    void Open(const std::string& mode) {
        AppContext& c = demo.ctx();
        // Mode "2" clears the product code. Mode "1" selects endpoint entry 2, mode "2" entry 3,
        // and any other mode entry 35.
        c.console.SelectedItemTag = mode;
        c.console.ProductCode = mode == "2" ? "" : "100302";
        const int entry = mode == "1" ? 2 : mode == "2" ? 3 : 35;
        c.channel.SelectEndpoint(c.channelState.ServiceEndpoint[static_cast<std::size_t>(entry)]);
        const ScreenFactory* factory = c.screens.Find("TF_plnprepaidfm");
        ASSERT_NE(factory, nullptr);
        // The screen is built through the registered factory by name, as the console builds it.
        screen = qobject_cast<Screen*>((*factory)(c, nullptr));
        ASSERT_NE(screen, nullptr);
        screen->show();
        screen->activateWindow();
        // Waiting for activation lets the later key clicks reach the focused widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.data()));
    }

    template <typename T>
    T* Find(const char* name) {
        T* widget = screen->findChild<T*>(name);
        // A missing widget records a failure that names it.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    std::string Text(const char* edit) { return FromQString(Find<QLineEdit>(edit)->text()); }
    std::string Details(const char* memo) {
        return FromQString(Find<QPlainTextEdit>(memo)->toPlainText());
    }
    void Click(const char* button) {
        QTest::mouseClick(Find<QAbstractButton>(button), Qt::LeftButton);
    }

    // A token inquiry: NO METER for 11 digits, IDPEL for 12.
    void InquireToken(const std::string& number) {
        // The radio button follows the length: 12 characters selects IDPEL, anything else the
        // meter number.
        Click(number.size() == 12 ? "rbIdpel" : "rbNoMeter");
        QTest::keyClicks(Find<DigitsEdit>("txtNoMeterSmart"), ToQString(number));
        // Return in the number field starts the inquiry, so no button press is needed.
        QTest::keyClick(Find<DigitsEdit>("txtNoMeterSmart"), Qt::Key_Return);
    }
    void PayToken(const std::string& cash) {
        QTest::keyClicks(Find<TmmRupiahEdit>("txtBayarPrepaid"), ToQString(cash));
        Click("buBayarSmart");
    }
    // The advice follows a lost purchase a moment later.
    void AwaitAdvice(const std::string& idpel) {
        // Polls up to 100 times at 20 ms (two seconds) for the host to see an advice, then
        // requires exactly one. It then waits up to another second for the screen to stop being
        // busy.
        for (int i = 0; i < 100 && demo.prepaid.AdvicesOf(idpel) == 0; ++i)
            QTest::qWait(20);
        ASSERT_EQ(demo.prepaid.AdvicesOf(idpel), 1);
        for (int i = 0; i < 50 && screen->Busy(); ++i)
            QTest::qWait(20);
    }

    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const std::string& body : demo.Received())
            labels.push_back(Label(body));
        return labels;
    }
    std::vector<std::string> MessageTexts() const { return demo.MessageTexts(); }
    // Element 48 of the last request the host received with this processing code.
    std::string LastE48(const std::string& processingCode) {
        // Later matches overwrite earlier ones, so the last request with that processing code
        // wins; no match gives an empty string.
        std::string e48;
        for (const std::string& body : demo.Received()) {
            TIsoAJN m;
            m.Unpack(body);
            if (m.GetBit(3) == processingCode) e48 = m.GetBit(48);
        }
        return e48;
    }
    std::vector<std::string> ActivityLines() { return demo.ActivityLines(); }
    std::vector<JournalRecord> Journal() { return demo.Journal(); }

    test::DemoHostContext demo;
    PrinterSinkSimulator* printer = nullptr;
    QPointer<Screen> screen;
    QPointer<Tf_pln_postpaidfmDetail> detail;
};

// ---- Token purchase -------------------------------------------------------------------------

struct TokenCase {
    const char* typed;
    const char* identifiers;  // the 40 characters after "1003020" in the purchase record
};

class PlnPrepaidToken : public PlnPrepaidScreen, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(PlnPrepaidToken, BoughtOnceWithItsReceiptAndInsurance) {
    Open("1");
    InquireToken(GetParam().typed);
    // The 14200000001 and 532200000001 cases reach the same customer, so both show the same five
    // lines.
    EXPECT_EQ(Details("txtResponseSmart"),
              "NO METER     : 14200000001\nIDPEL        : 532200000001\n"
              "NAMA         : BUDI SANTOSO\nTARIF/DAYA   : R1/1300VA\nADMIN BANK   : Rp 2.500");
    EXPECT_EQ(Text("txtAdminFeeSmart"), "2.500");
    // The first denomination, 20.000, is preselected: 20.000 + 2.500 = 22.500.
    EXPECT_EQ(Text("txtTotalPrepaid"), "22.500");
    auto* nominal = Find<QComboBox>("cmbNominalVoucher");
    // The denomination list takes focus after the inquiry, ready for a choice.
    EXPECT_EQ(nominal->count(), 9);
    EXPECT_TRUE(nominal->hasFocus());
    nominal->setCurrentIndex(1);  // 50.000
    EXPECT_EQ(Text("txtTotalPrepaid"), "52.500");

    // Ticking and unticking the insurance returns the total and the details as they were.
    Click("chkAsbakBeli");
    // Ticking adds the 5.000 insurance (52.500 + 5.000) and appends an ASURANSI line to the
    // details.
    EXPECT_EQ(Text("txtTotalPrepaid"), "57.500");
    EXPECT_EQ(Explode("\n", Details("txtResponseSmart")).back(), "ASURANSI     : Rp 5.000");
    Click("chkAsbakBeli");
    EXPECT_EQ(Text("txtTotalPrepaid"), "52.500");
    EXPECT_EQ(Explode("\n", Details("txtResponseSmart")).back(), "ADMIN BANK   : Rp 2.500");
    // The box is left ticked for the payment, hence the two queued confirmations.
    Click("chkAsbakBeli");

    demo.ui.QueueAnswer(kResultYes);  // the token
    demo.ui.QueueAnswer(kResultYes);  // the insurance
    // 60000 covers the 57.500 total.
    PayToken("60000");

    // The purchase record, column by column as the host received it.
    EXPECT_EQ(LastE48("180000").substr(0, 6), "900041");  // the insurance came last
    std::string purchase;
    Money purchaseAmount = 0;
    // Keeps the record and amount of the token purchase: processing code 180000 with product
    // 100302, as opposed to the insurance's 900041.
    for (const std::string& body : demo.Received()) {
        TIsoAJN m;
        m.Unpack(body);
        if (m.GetBit(3) == "180000" && Copy(m.GetBit(48), 1, 6) == "100302") {
            purchase = m.GetBit(48);
            purchaseAmount = ParseRupiah(m.GetBit(4));
        }
    }
    // Both flags are "0" because this customer has no unsold token. The amount is 50000 and the
    // fee 2500.
    EXPECT_EQ(purchase, std::string("1003020") + GetParam().identifiers + "0" + "0" + "20240517" +
                            "103045" + "BUDI SANTOSO                  " + "000000050000" +
                            "000000002500" + "R1/1300VA                       " +
                            "PRABAYAR                        " + "0000000001");
    EXPECT_EQ(purchase.size(), 191u);
    EXPECT_EQ(purchaseAmount, 52500);  // the insurance is bought on its own

    const std::string idpelAndMeter =
        std::string(Trim(Copy(GetParam().identifiers, 1, 20))) + "/" +
        Trim(Copy(GetParam().identifiers, 21, 20));
    // The requests run in this order: network message, inquiry (identifier 2 blank), token
    // purchase, insurance purchase, network message.
    EXPECT_EQ(Labels(), (std::vector<std::string>{
                            "0800 70=001",
                            "0200 380000 100302 " + std::string(GetParam().typed) + "/",
                            "0200 180000 100302 " + idpelAndMeter,
                            "0200 180000 900041 " + std::string(GetParam().typed),
                            "0800 70=200",
                        }));
    // The insurance went to its own endpoint; the channel is back on the token endpoint.
    ASSERT_FALSE(demo.pln.Seen().empty());
    // The host's last request arrived on entry 37. The current port afterwards is service port 2.
    EXPECT_EQ(demo.pln.Seen().back().entry, 37);
    EXPECT_EQ(demo.ctx().channelState.CurrentPort, std::to_string(demo.host->ServicePort(2)));

    // One token and one insurance (the ledger keys the insurance by the number typed).
    EXPECT_EQ(demo.products.Ledger().PaymentsOfProduct("100302"), 1);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfProduct("900041"), 1);
    ASSERT_EQ(demo.prepaid.TokensOf("532200000001").size(), 1u);
    // The first job is the receipt carrying the issued token, the second the insurance policy.
    ASSERT_EQ(printer->Jobs().size(), 2u);
    EXPECT_NE(printer->Jobs()[0].bytes.find(demo.prepaid.TokensOf("532200000001")[0].token),
              std::string::npos);
    EXPECT_NE(printer->Jobs()[1].bytes.find("POLIS ASURANSI BUNDLING LISTRIK"), std::string::npos);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{
                  "U02:C-TR:100 Yakin Akan melakukan transaksi Pembelian Voucher Prepaid PLN:\r\n"
                  "\r\nNo.Meter/Idpel : " +
                      std::string(GetParam().typed) +
                      "\r\nNominal                : 50.000\r\n\r\nPastikan KERTAS STRUK sudah "
                      "terpasang ?",
                  "U02:C-TR:100 Yakin Akan melakukan transaksi Pembelian Asuransi:\r\n\r\nUntuk "
                  "No.Meter/Idpel : " +
                      std::string(GetParam().typed) + "\r\nNominal              : 5.000\r\n",
                  "U02:I-TR:64 \r\nTRANSAKSI SELESAI\r\n",
              }));
    // The balance drops by the token purchase and the insurance: 2500000 - 52500 - 5000 = 2442500.
    EXPECT_EQ(demo.products.BalanceOf("QAL0001")->balance, 2500000 - 52500 - 5000);
    // The tab is empty again and "&BAYAR" cannot pay the same inquiry twice.
    EXPECT_EQ(Details("txtResponseSmart"), "");
    EXPECT_FALSE(Find<QPushButton>("buBayarSmart")->isEnabled());
    const std::size_t sent = demo.Received().size();
    // Calling the slot directly bypasses the disabled button; still nothing is sent.
    screen->buBayarSmartClick();
    EXPECT_EQ(demo.Received().size(), sent);
    EXPECT_EQ(demo.ui.Last().text, "Tidak ada data yang akan dicetak!");
}

INSTANTIATE_TEST_SUITE_P(
    MeterOrIdpel, PlnPrepaidToken,
    ::testing::Values(
        // An 11-digit meter number is identifier 2, a 12-digit IDPEL identifier 1.
        TokenCase{"14200000001", "                    14200000001         "},
        TokenCase{"532200000001", "532200000001                            "}));

struct UnsoldCase {
    bool taken;
    const char* flags;  // buyflag and jenispay
};

class PlnPrepaidUnsold : public PlnPrepaidScreen,
                        public ::testing::WithParamInterface<UnsoldCase> {};

TEST_P(PlnPrepaidUnsold, AnUnsoldTokenOfTheChosenAmountIsOffered) {
    Open("1");
    // This meter has a 20.000 unsold token, shown as the last details line.
    InquireToken("14200000002");
    EXPECT_EQ(Explode("\n", Details("txtResponseSmart")).back(), "TOKEN UNSOLD : Rp 20.000");
    demo.ui.QueueAnswer(kResultYes);
    // The first answer confirms the purchase; the second answers the unsold-token question.
    demo.ui.QueueAnswer(GetParam().taken ? kResultYes : kResultNo);
    // 22500 is the preselected 20.000 plus the fee, so the chosen amount matches the unsold one.
    PayToken("22500");
    ASSERT_GE(demo.ui.Messages().size(), 2u);
    EXPECT_EQ(demo.ui.Messages()[1].text, "Apakah Ingin membeli UNSOLD TOKEN ?");
    const std::string purchase = LastE48("180000");
    ASSERT_EQ(purchase.size(), 191u);
    EXPECT_EQ(purchase.substr(47, 2), GetParam().flags);  // characters 48 and 49
    // Taking the unsold token clears it at the host; declining leaves its 20000.
    EXPECT_EQ(demo.prepaid.FindMeter("14200000002")->unsold, GetParam().taken ? 0 : 20000);
    // The ledger keys the purchase by the IDPEL behind the meter number.
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("532200000002"), 1);
    EXPECT_EQ(printer->Jobs().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(TakenOrDeclined, PlnPrepaidUnsold,
                         ::testing::Values(UnsoldCase{true, "11"}, UnsoldCase{false, "10"}));

TEST_F(PlnPrepaidScreen, AnotherAmountAsksNothingAboutTheUnsoldToken) {
    Open("1");
    InquireToken("14200000002");
    Find<QComboBox>("cmbNominalVoucher")->setCurrentIndex(1);  // 50.000
    demo.ui.QueueAnswer(kResultYes);
    PayToken("52500");
    // With 50.000 chosen the amounts differ, no question is asked and the flags stay "00".
    EXPECT_EQ(LastE48("180000").substr(47, 2), "00");
    EXPECT_EQ(demo.ui.Messages().size(), 2u);  // the confirmation and "TRANSAKSI SELESAI"
}

TEST_F(PlnPrepaidScreen, UnsoldItemsOfThePartnerBelongToOneInquiry) {
    // With this partner id the unsold token becomes a tenth item in the denomination list.
    demo.ctx().config.CaId = "QLM";
    Open("1");
    InquireToken("14200000002");
    auto* nominal = Find<QComboBox>("cmbNominalVoucher");
    ASSERT_EQ(nominal->count(), 10);
    EXPECT_EQ(nominal->itemText(9), "20.000 (UNSOLD)");
    nominal->setCurrentIndex(9);
    // The unsold item is priced like a 20.000 token: 22.500 with the fee.
    EXPECT_EQ(Text("txtTotalPrepaid"), "22.500");
    // The next customer's list has no unsold item of the last one.
    InquireToken("14200000001");
    EXPECT_EQ(nominal->count(), 9);
    // Returning to the meter brings its unsold item back, so the list follows the last inquiry
    // only.
    InquireToken("14200000002");
    EXPECT_EQ(nominal->count(), 10);
}

// ---- A purchase whose answer is lost, and the manual advice -------------------------------

TEST_F(PlnPrepaidScreen, ALostPurchaseIsAskedForByTheAdviceAndNeverBoughtAgain) {
    Open("1");
    InquireToken("532200000003");
    demo.ui.QueueAnswer(kResultYes);
    PayToken("22500");
    // Told at once as an unknown outcome and journaled; the advice tab takes over.
    ASSERT_GE(demo.ui.Messages().size(), 2u);
    // The second message is a warning naming the customer, shown before the advice is sent.
    EXPECT_EQ(demo.ui.Messages()[1].code, "U02:W-TR");
    EXPECT_EQ(demo.ui.Messages()[1].text, UnknownOutcomeText("532200000003"));
    EXPECT_EQ(Find<QTabWidget>("pg2")->currentIndex(), Screen::tabAdvice);
    EXPECT_EQ(Text("txtManualAdvice"), "532200000003");
    // The advice is sent on its own without a click, so the test waits for it.
    ASSERT_NO_FATAL_FAILURE(AwaitAdvice("532200000003"));

    // The advice: a custom request of no amount with "3" and "P" after the identifiers.
    TIsoAJN advice;
    // The advice is the last request before the closing network message; the message before it is
    // the opening network message.
    advice.Unpack(demo.Received().at(demo.Received().size() - 2));
    EXPECT_EQ(Labels().at(Labels().size() - 3), "0800 70=001");
    EXPECT_EQ(advice.GetBit(3), "180000");
    EXPECT_EQ(advice.GetBit(4), "000000000000");
    // The 24 zeros are the two empty 12-digit amounts, and the 64 spaces are the two empty
    // references.
    EXPECT_EQ(advice.GetBit(48), std::string("1003020") + "532200000003        " + kBlank20 +
                                     "3P" + "17052024" + "103045" + std::string(30, ' ') +
                                     std::string(24, '0') + std::string(64, ' ') + "0000000001");
    EXPECT_EQ(Labels().back(), "0800 70=200");

    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("532200000003"), 1);
    EXPECT_EQ(demo.prepaid.AdvicesOf("532200000003"), 1);
    const sim::IssuedToken& token = demo.prepaid.TokensOf("532200000003").at(0);
    ASSERT_EQ(printer->Jobs().size(), 1u);
    // The advice's answer prints the token under a "HASIL MANUAL ADVICE" heading.
    EXPECT_NE(printer->Jobs()[0].bytes.find(token.token), std::string::npos);
    EXPECT_NE(printer->Jobs()[0].bytes.find("HASIL MANUAL ADVICE"), std::string::npos);
    EXPECT_EQ(demo.ui.Last().text, "\r\nTRANSAKSI SELESAI\r\n");
    // Only one 22500 debit is made, although both the purchase and the advice were sent.
    EXPECT_EQ(demo.products.BalanceOf("QAL0001")->balance, 2500000 - 22500);

    // The journal keeps the purchase, settled as carried out by the advice's answer.
    const std::vector<JournalRecord> journal = demo.JournalAll();
    ASSERT_EQ(journal.size(), 1u);
    const JournalPayment* entry = &journal[0].payment;
    EXPECT_EQ(entry->customer, "532200000003");
    EXPECT_EQ(entry->productCode, "100302");
    EXPECT_EQ(entry->amount, 22500);
    EXPECT_EQ(journal[0].state, JournalState::SettledPaid);
    // The full journal keeps the settled record, while Journal() returns nothing.
    EXPECT_TRUE(Journal().empty());
    // The advice number field is cleared once the advice has been answered.
    EXPECT_EQ(Text("txtManualAdvice"), "");
    const std::vector<std::string> log = ActivityLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "Advice Manual id.532200000003 pc.100302"),
              log.end());
}

struct AdviceCase {
    const char* idpel;
    const char* refusal;  // what the purchase's refusal shows ("" for a lost one)
    const char* advice;   // what the advice shows after it ("" for a printed token)
};

class PlnPrepaidAdvice : public PlnPrepaidScreen,
                         public ::testing::WithParamInterface<AdviceCase> {};

TEST_P(PlnPrepaidAdvice, TheAdviceFollowsAndPaysNothing) {
    const std::string idpel = GetParam().idpel;
    Open("1");
    InquireToken(idpel);
    demo.ui.QueueAnswer(kResultYes);
    PayToken("22500");
    ASSERT_GE(demo.ui.Messages().size(), 2u);
    // An empty refusal means the purchase was lost and shows the unknown-outcome warning, which is
    // not checked here.
    if (*GetParam().refusal != '\0') {
        EXPECT_EQ(demo.ui.Messages()[1].text, GetParam().refusal);
    }
    ASSERT_NO_FATAL_FAILURE(AwaitAdvice(idpel));
    // The ledger holds exactly one payment for the customer, so the advice added none.
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(idpel), 1);
    if (*GetParam().advice == '\0') {
        EXPECT_EQ(printer->Jobs().size(), 1u);
        EXPECT_EQ(demo.ui.Last().text, "\r\nTRANSAKSI SELESAI\r\n");
    } else {
        EXPECT_EQ(printer->Jobs().size(), 0u);
        EXPECT_EQ(demo.ui.Last().code, "U02:I-TR");
        EXPECT_EQ(demo.ui.Last().text, GetParam().advice);
    }
}

// The cases are a pending purchase whose advice prints the token, a lost purchase whose advice is
// refused, and a refusal whose advice finds nothing.
INSTANTIATE_TEST_SUITE_P(
    PendingRefusedSilent, PlnPrepaidAdvice,
    ::testing::Values(
        AdviceCase{"532200000004", "TRANSAKSI PENDING\r\nSILAHKAN LAKUKAN MANUAL ADVICE", ""},
        AdviceCase{"532200000005", "",
                   "ADVICE IDPEL 532200000005 DITOLAK\r\nHUBUNGI CALL CENTER PLN 123"},
        AdviceCase{"532200000008", "SILAHKAN LAKUKAN PROSES MANUAL ADVICE",
                   "TIDAK ADA TRANSAKSI YANG DAPAT DI-ADVICE\r\nIDPEL : 532200000008"}));

TEST_F(PlnPrepaidScreen, ARefusalWithItsOwnTextAsksNoAdvice) {
    Open("1");
    InquireToken("14200000007");
    demo.ui.QueueAnswer(kResultYes);
    PayToken("22500");
    // A refusal with its own text shows it as it came and sends no advice.
    EXPECT_EQ(demo.ui.Last().text,
              "PEMBELIAN TOKEN IDPEL 532200000007 DITOLAK OLEH PLN\r\nSILAHKAN HUBUNGI PETUGAS");
    EXPECT_EQ(demo.prepaid.AdvicesOf("532200000007"), 0);
    // The advice is only ever sent from its tab, with the number filled in.
    EXPECT_EQ(Find<QTabWidget>("pg2")->currentIndex(), Screen::tabPrepaid);
    EXPECT_EQ(Text("txtManualAdvice"), "");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("532200000007"), 1);
}

TEST_F(PlnPrepaidScreen, TheRegionalPartnerIsNotSentToTheAdvice) {
    // With this partner id, the same refusal that sends an advice for the default partner
    // (532200000008 above) sends none.
    demo.ctx().config.CaId = "QRN";
    Open("1");
    // This partner also cannot paste into the number field.
    EXPECT_TRUE(Find<DigitsEdit>("txtNoMeterSmart")->PasteBlocked());
    InquireToken("14200000008");  // refused without a text
    demo.ui.QueueAnswer(kResultYes);
    PayToken("22500");
    EXPECT_EQ(demo.ui.Last().text, "SILAHKAN LAKUKAN PROSES MANUAL ADVICE");
    EXPECT_EQ(demo.prepaid.AdvicesOf("532200000008"), 0);
    // The advice is only ever sent from its tab, with the number filled in.
    EXPECT_EQ(Find<QTabWidget>("pg2")->currentIndex(), Screen::tabPrepaid);
    EXPECT_EQ(Text("txtManualAdvice"), "");
}

TEST_F(PlnPrepaidScreen, ManualAdviceTypedByTheOperator) {
    Open("1");
    Find<QTabWidget>("pg2")->setCurrentIndex(Screen::tabAdvice);
    // Four digits are rejected on the screen with no request.
    QTest::keyClicks(Find<DigitsEdit>("txtManualAdvice"), "1234");
    Click("btnMAdv");
    EXPECT_EQ(demo.ui.Last().text,
              "\r\nIDPEL/NO METER YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.");
    // Only the opening network message was received.
    EXPECT_EQ(Labels(), std::vector<std::string>{"0800 70=001"});
    // The screen is enabled again after the rejection.
    EXPECT_TRUE(screen->isEnabled());
    // Nothing bought: the host has nothing to tell.
    QTest::keyClicks(Find<DigitsEdit>("txtManualAdvice"), "14200000001");
    Click("btnMAdv");
    // The typed meter number is answered with its IDPEL.
    EXPECT_EQ(demo.ui.Last().text,
              "TIDAK ADA TRANSAKSI YANG DAPAT DI-ADVICE\r\nIDPEL : 532200000001");
    // Nothing was paid for that customer.
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("532200000001"), 0);
}

TEST_F(PlnPrepaidScreen, TokenInquiriesThatShowNothing) {
    Open("1");
    const struct {
        const char* typed;
        // An IDPEL case means the IDPEL radio button is selected, otherwise the meter number.
        bool idpel;
        const char* shown;
    } cases[] = {
        {"1420000000", false,
         "U02:I-TR:100 \r\nNOMOR METER YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI."},
        {"53220000000", true,
         "U02:I-TR:100 \r\nIDPEL YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI."},
        {"14200000006", false,
         "U02:I-TR:100 IDPEL/NO METER 532200000006 DIBLOKIR\r\nHUBUNGI PLN TERDEKAT"},
    };
    for (const auto& c : cases) {
        // Messages are cleared so each case sees only its own.
        demo.ui.Clear();
        Click(c.idpel ? "rbIdpel" : "rbNoMeter");
        QTest::keyClicks(Find<DigitsEdit>("txtNoMeterSmart"), c.typed);
        Click("buProsesSmart");
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.shown}) << c.typed;
        EXPECT_EQ(Details("txtResponseSmart"), "") << c.typed;
        // After any of these, "&BAYAR" stays disabled.
        EXPECT_FALSE(Find<QPushButton>("buBayarSmart")->isEnabled()) << c.typed;
    }
    // Too short never reaches the host; the refused inquiry did.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"0800 70=001",
                                                  "0200 380000 100302 14200000006/"}));
    // The inquiry carries the number as the first identifier, whatever kind it is.
    InquireToken("14200000001");
    TIsoAJN sent;
    sent.Unpack(demo.Received().back());
    // Even a meter number is sent as identifier 1 of the inquiry, with identifier 2 blank.
    EXPECT_EQ(sent.GetBit(48),
              std::string("1003020") + "14200000001         " + kBlank20 + "00");
}

// ---- Non-bill charges -----------------------------------------------------------------------

TEST_F(PlnPrepaidScreen, NonBillChargePaidOnceWithItsReceipt) {
    Open("2");
    auto* tabs = Find<QTabWidget>("pg2");
    // Mode "2" opens on the non-bill tab.
    EXPECT_EQ(tabs->currentIndex(), Screen::tabNonBill);
    EXPECT_EQ(FromQString(Find<QLabel>("lblHeader")->text()), " PEMBAYARAN PLN (NONTAGLIS PLN) ");
    QTest::keyClicks(Find<DigitsEdit>("txtNoReg"), "5390000000001");
    // Return in the registration field starts the non-bill inquiry under product 100311.
    QTest::keyClick(Find<DigitsEdit>("txtNoReg"), Qt::Key_Return);
    EXPECT_EQ(Explode("\n", Details("txtInfoTaglis")).at(2), "NO REGISTRASI: 5390000000001");
    // 1.253.000 is the total charged; the payment's element 4 below carries the same 1253000.
    EXPECT_EQ(Text("txtTotalTaglis"), "1.253.000");
    EXPECT_EQ(Text("txtAdminTaglis"), "3.000");
    // Focus moves to the cash field after the inquiry.
    EXPECT_TRUE(Find<TmmRupiahEdit>("txtBayarTaglis")->hasFocus());

    QTest::keyClicks(Find<TmmRupiahEdit>("txtBayarTaglis"), "1300000");
    demo.ui.QueueAnswer(kResultYes);
    // Return in the cash field pays once the queued confirmation is answered.
    QTest::keyClick(Find<TmmRupiahEdit>("txtBayarTaglis"), Qt::Key_Return);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"0800 70=001",
                                                  "0200 380000 100311 5390000000001",
                                                  "0200 180000 100311 5390000000001",
                                                  "0800 70=200"}));
    TIsoAJN payment;
    payment.Unpack(demo.Received().at(2));
    EXPECT_EQ(payment.GetBit(4), "000001253000");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("5390000000001"), 1);
    ASSERT_EQ(printer->Jobs().size(), 1u);
    EXPECT_NE(printer->Jobs()[0].bytes.find("STRUK PEMBAYARAN NON TAGIHAN LISTRIK"),
              std::string::npos);
    EXPECT_EQ(demo.ui.Last().text, "\r\nTRANSAKSI SELESAI\r\n");
    // The change and details are cleared after the receipt.
    EXPECT_EQ(Text("txtKembaliTaglis"), "0");  // the tab is empty again
    EXPECT_EQ(Details("txtInfoTaglis"), "");
    const std::vector<std::string> log = ActivityLines();
    // The activity log names the customer by the details line itself, trailing space included.
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "payment id.NO REGISTRASI: 5390000000001 pc.100311 "),
              log.end());
    // Nothing to pay any more.
    screen->btnBayarTaglisClick();
    EXPECT_EQ(demo.ui.Last().text, "Tidak ada data yang akan dicetak!");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("5390000000001"), 1);
}

TEST_F(PlnPrepaidScreen, NonBillRefusalsAndALostPayment) {
    Open("2");
    const struct {
        const char* typed;
        const char* shown;
    } inquiries[] = {
        {"5390000000003", "NOMOR REGISTRASI 5390000000003 SUDAH LUNAS"},
        {"5390000000004", "Timeout Transaksi \r\nSilahkan Ulangi Lagi"},  // "=TIMEOUT BILLER"
        {"", "NOMOR REGISTRASI YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI."},
    };
    for (const auto& c : inquiries) {
        QTest::keyClicks(Find<DigitsEdit>("txtNoReg"), c.typed);
        Click("btnInqTaglis");
        EXPECT_EQ(demo.ui.Last().text, c.shown) << c.typed;
    }
    // Refused at payment.
    QTest::keyClicks(Find<DigitsEdit>("txtNoReg"), "5390000000005");
    Click("btnInqTaglis");
    QTest::keyClicks(Find<TmmRupiahEdit>("txtBayarTaglis"), "1253000");
    demo.ui.QueueAnswer(kResultYes);
    Click("btnBayarTaglis");
    // The payment refusal names the registration number.
    EXPECT_EQ(demo.ui.Last().text, "PEMBAYARAN NO.REG 5390000000005 DITOLAK OLEH PLN");
    // Carried out by the host, its answer lost: unknown, journaled, never paid again.
    demo.ui.Clear();
    QTest::keyClicks(Find<DigitsEdit>("txtNoReg"), "5390000000006");
    Click("btnInqTaglis");
    QTest::keyClicks(Find<TmmRupiahEdit>("txtBayarTaglis"), "603000");
    demo.ui.QueueAnswer(kResultYes);
    Click("btnBayarTaglis");
    // Only the confirmation and the unknown-outcome warning appear; no "TRANSAKSI SELESAI"
    // follows.
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"U02:C-TR:100 Yakin Akan melakukan pembayaran ?",
                                        "U02:W-TR:100 " + UnknownOutcomeText("5390000000006")}));
    EXPECT_EQ(Journal().size(), 1u);
    // The lost payment was cleared from the tab, so clicking again pays nothing more.
    Click("btnBayarTaglis");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("5390000000006"), 1);
    EXPECT_EQ(demo.ui.Last().text, "Tidak ada data yang akan dicetak!");
}

// ---- The inquiry guard ----------------------------------------------------------------------

TEST_F(PlnPrepaidScreen, TheGuardBlocksThisAndTheDetailScreenUntilRestart) {
    // The limit is set to three inquiries without a payment.
    demo.ctx().session.MaxInquiriesWithoutPayment = 3;
    Open("1");
    for (int i = 0; i < 3; ++i)
        InquireToken("14200000001");
    // The third is carried out, then the block is told.
    int inquiries = 0;
    for (const std::string& label : Labels())
        inquiries += label == "0200 380000 100302 14200000001/" ? 1 : 0;
    // All three inquiries reach the host; the block applies only to what follows.
    EXPECT_EQ(inquiries, 3);
    const std::string blocked = InquiryBlockText(3);
    EXPECT_EQ(blocked,
              " LOKET DIBLOKIR DIKARENAKAN INQUIRY 3X BERTURUT-TURUT TANPA ADA PEMBAYARAN,\r\n"
              " SILAHKAN TUTUP DAN BUKA KEMBALI APLIKASI UNTUK MEMBUKA BLOKIRNYA ");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"U02:I-TR:100 " + blocked});

    // "&BAYAR" and "&PROSES" only say so, here and on the one-customer screen.
    const std::size_t sent = demo.Received().size();
    PayToken("22500");
    InquireToken("14200000001");
    Find<QTabWidget>("pg2")->setCurrentIndex(Screen::tabAdvice);  // the advice is no inquiry
    // The messages are the block text after the third inquiry, then "&BAYAR" and "&PROSES".
    // Switching to the advice tab adds none.
    EXPECT_EQ(demo.ui.Messages().size(), 3u);
    for (const OperatorMessage& m : demo.ui.Messages())
        EXPECT_EQ(m.text, blocked);

    AppContext& c = demo.ctx();
    // Selects endpoint entry 1 for the one-customer detail screen.
    c.channel.SelectEndpoint(c.channelState.ServiceEndpoint[1]);
    detail = qobject_cast<Tf_pln_postpaidfmDetail*>((*c.screens.Find("Tf_pln_postpaidfmDetail"))(
        c, nullptr));
    ASSERT_NE(detail, nullptr);
    detail->show();
    demo.ui.Clear();
    QTest::keyClicks(detail->findChild<DigitsEdit*>("txtIdpel"), "531100000001");
    // The detail screen shares the session's inquiry block, so both of its actions only show the
    // text.
    detail->btnInqPostpaidClick();
    detail->buBayarSmartClick();
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"U02:I-TR:100 " + blocked,
                                                        "U02:I-TR:100 " + blocked}));
    // Only the detail screen's network check reaches the host.
    EXPECT_EQ(demo.Received().size(), sent + 1);  // the detail screen's network check only
    EXPECT_EQ(demo.products.Ledger().Payments(), 0);
}

TEST_F(PlnPrepaidScreen, AConfirmedPaymentStartsTheCountAgain) {
    demo.ctx().session.MaxInquiriesWithoutPayment = 3;
    Open("1");
    InquireToken("14200000001");
    InquireToken("14200000001");
    // Each inquiry adds one to the session counter.
    EXPECT_EQ(demo.ctx().session.InquiryCounter, 2);
    demo.ui.QueueAnswer(kResultYes);
    PayToken("22500");
    // A confirmed payment resets the counter to 0.
    EXPECT_EQ(demo.ctx().session.InquiryCounter, 0);
    InquireToken("14200000001");
    InquireToken("14200000001");
    // Two inquiries after the reset are below the limit of three.
    EXPECT_TRUE(demo.ctx().session.InquiriesAllowed);
    // A declined payment does not.
    demo.ui.QueueAnswer(kResultNo);
    PayToken("22500");
    // Declining the confirmation leaves the count at 2.
    EXPECT_EQ(demo.ctx().session.InquiryCounter, 2);
    // A press with too short a meter number does not count.
    Click("rbNoMeter");
    QTest::keyClicks(Find<DigitsEdit>("txtNoMeterSmart"), "123");
    Click("buProsesSmart");
    // A number too short to send adds nothing to the count.
    EXPECT_EQ(demo.ctx().session.InquiryCounter, 2);
}

// ---- Opening by mode ------------------------------------------------------------------------

TEST_F(PlnPrepaidScreen, ModesTabsAndAFittingScreen) {
    const struct {
        const char* mode;
        const char* header;
        bool prepaid, nonBill, advice;
    } modes[] = {
        {"1", " PEMBELIAN PLN (PREPAID PLN) ", true, false, true},
        {"2", " PEMBAYARAN PLN (NONTAGLIS PLN) ", false, true, false},
        {"3", " PREPAID PLN ", true, false, true},
    };
    for (const auto& m : modes) {
        Open(m.mode);
        // Mode() returns the tag the console set.
        EXPECT_EQ(screen->Mode(), m.mode);
        EXPECT_EQ(FromQString(Find<QLabel>("lblHeader")->text()), m.header);
        auto* tabs = Find<QTabWidget>("pg2");
        // Modes "1" and "3" show the token and advice tabs; mode "2" shows only the non-bill tab.
        EXPECT_EQ(tabs->isTabVisible(Screen::tabPrepaid), m.prepaid) << m.mode;
        EXPECT_EQ(tabs->isTabVisible(Screen::tabNonBill), m.nonBill) << m.mode;
        EXPECT_EQ(tabs->isTabVisible(Screen::tabAdvice), m.advice) << m.mode;
        // Inside the console's work area of a 1366x768 display.
        EXPECT_LE(screen->sizeHint().width(), 1100) << m.mode;
        EXPECT_LE(screen->sizeHint().height(), 560) << m.mode;
        // Every field and button has a name a screen reader can say.
        for (QWidget* w : screen->findChildren<QWidget*>()) {
            // Only edit fields, buttons, combo boxes and text memos are checked.
            if (qobject_cast<QLineEdit*>(w) == nullptr &&
                qobject_cast<QAbstractButton*>(w) == nullptr &&
                qobject_cast<QComboBox*>(w) == nullptr &&
                qobject_cast<QPlainTextEdit*>(w) == nullptr)
                continue;
            // The tab bar's own scroll buttons are the toolkit's.
            if (qobject_cast<QTabBar*>(w->parentWidget()) != nullptr) continue;
            // A button without an accessible name is spoken by its text. The '&' shortcut marks
            // are stripped before checking that something remains.
            QString name = w->accessibleName().isEmpty()
                                     ? (qobject_cast<QAbstractButton*>(w)
                                            ? qobject_cast<QAbstractButton*>(w)->text()
                                            : QString())
                                     : w->accessibleName();
            EXPECT_FALSE(name.remove('&').trimmed().isEmpty())
                << m.mode << " " << w->objectName().toStdString();
        }
        // Each mode gets a new screen through Open.
        delete screen.data();
    }
    // The insurance box only where insurance is sold with tokens.
    demo.ctx().session.ProductFlags[1] = false;
    Open("1");
    EXPECT_FALSE(Find<QCheckBox>("chkAsbakBeli")->isVisible());
    // The opening network message is still sent first.
    EXPECT_EQ(Labels().front(), "0800 70=001");
    QTest::mouseClick(Find<QPushButton>("dxButton1"), Qt::LeftButton);
    // Clicking dxButton1 leaves the console's product code empty.
    EXPECT_EQ(demo.ctx().console.ProductCode, "");
}

}  // namespace
}  // namespace tago
