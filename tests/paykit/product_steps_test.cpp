// The pieces every product screen shares: judging replies, shaping the host's text, the cash
// check, the insurance record (laid out by hand) and its purchase at the demo host, the
// product choice entries and the customer-number field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "core/ui/rupiah_edit.h"
#include "paykit/amounts.h"
#include "paykit/cash_panel.h"
#include "paykit/product_steps.h"
#include "paykit/product_widgets.h"
#include "print/printer_sink_sim.h"
#include "support/demo_context.h"

namespace tago {
namespace {

// Builds a message holding the given elements and packs it under the MTI, then cuts the first two
// characters of the packed text; the callers put "XX" in their place, so the replies read below
// open with two characters that are not Pack's own.
std::string Body(const std::string& mti, const std::vector<std::pair<int, std::string>>& e) {
    TIsoAJN m;
    for (const auto& [k, v] : e)
        m.SetBit(k, v);
    return m.Pack(0, mti).substr(2);
}

// Each row after the first changes exactly one of the MTI, element 3 or element 39, and any such
// change is enough for the reply to fail as an inquiry success.
TEST(ProductReplyTest, JudgedOnCodeMtiAndProcessingCode) {
    const struct {
        const char* mti;
        const char* e3;
        const char* e39;
        bool inquiryOk;
    } cases[] = {
        {"0210", "380000", "00", true},  {"0810", "380000", "00", false},
        {"0210", "999999", "00", false}, {"0210", "380000", "05", false},
        {"0210", "180000", "00", false},
    };
    for (const auto& c : cases) {
        // ResponseKeys lists elements 0, 3 and 39, each as " n.value", in that order.
        const ProductReply r = ReadReply("XX" + Body(c.mti, {{3, c.e3}, {39, c.e39}}));
        EXPECT_TRUE(r.replied);
        EXPECT_EQ(Succeeded(r, kInquiryCode), c.inquiryOk) << c.mti << c.e3 << c.e39;
        EXPECT_EQ(ResponseKeys(r), std::string(" 0.") + c.mti + " 3." + c.e3 + " 39." + c.e39);
    }
    // With no input, replied is false and ResponseKeys still prints all three keys, each with an
    // empty value.
    const ProductReply none = ReadReply("");
    EXPECT_FALSE(none.replied);
    EXPECT_FALSE(Succeeded(none, kInquiryCode));
    EXPECT_EQ(ResponseKeys(none), " 0. 3. 39.");
    // ReceiptWithStub joins element 62 and element 63 with the "[*-*]" marker between them.
    EXPECT_EQ(ReceiptWithStub(ReadReply("XX" + Body("0210", {{62, "A|"}, {63, "B|"}}))),
              "A|[*-*]B|");

    // Element 120 sets the sheet count only when it reads as a whole number above 1; an empty,
    // zero, negative or non-numeric value gives one sheet.
    const struct {
        const char* e120;
        int sheets;
    } sheets[] = {{"", 1}, {"0", 1}, {"1", 1}, {"3", 3}, {"-2", 1}, {"x", 1}};
    for (const auto& s : sheets)
        EXPECT_EQ(SheetCount(ReadReply("XX" + Body("0210", {{120, s.e120}}))), s.sheets) << s.e120;

    // Leading zeros are read; a sign, a dot or an empty text each give 0 and not an error.
    EXPECT_EQ(DigitsAmount("000000155000"), 155000);
    EXPECT_EQ(DigitsAmount("-5"), 0);
    EXPECT_EQ(DigitsAmount("1.000"), 0);
    EXPECT_EQ(DigitsAmount(""), 0);
}

// The first flag of a shape drops the "[*-*]" marker; the line-break mode decides what each "|"
// becomes: kept, CR, CR LF, or CR followed by the 0x0E byte.
TEST(ProductReplyTest, HostTextShapes) {
    const std::string text = "A|B[*-*]C|";
    const struct {
        HostTextShape shape;
        std::string shown;
    } cases[] = {
        {{false, LineBreaks::Keep}, "A|B[*-*]C|"},
        {{true, LineBreaks::Keep}, "A|BC|"},
        {{true, LineBreaks::Cr}, "A\rBC\r"},
        {{false, LineBreaks::CrLf}, "A\r\nB[*-*]C\r\n"},
        {{true, LineBreaks::CrShiftOut},
         std::string("A\r\x0e"
                     "BC\r\x0e",
                     7)},
    };
    // The CrShiftOut literal is split after "\x0e" because "\x0eBC" would be read as a single hex
    // escape; the explicit 7 is the length A, CR, 0x0E, B, C, CR, 0x0E.
    for (const auto& c : cases)
        EXPECT_EQ(ShapeHostText(text, c.shape), c.shown);

    // ShowHostText shows the fallback text when the shaped host text holds only the marker, or
    // only a bar; otherwise the shaped text is shown, under the code "U02:I-TR".
    test::ScriptedOperator ui;
    ShowHostText(ui, "[*-*]", "CADANGAN", {true, LineBreaks::Keep});
    ShowHostText(ui, "|", "CADANGAN", {true, LineBreaks::CrShiftOut});
    ShowHostText(ui, "DITOLAK[*-*]", "CADANGAN", {true, LineBreaks::Keep});
    ASSERT_EQ(ui.Messages().size(), 3u);
    EXPECT_EQ(ui.Messages()[0].text, "CADANGAN");
    EXPECT_EQ(ui.Messages()[1].text, "CADANGAN");
    EXPECT_EQ(ui.Messages()[2].text, "DITOLAK");
    EXPECT_EQ(ui.Messages()[2].code, "U02:I-TR");
}

// A payment equal to the bill passes and adds no message, so three calls leave two messages: one
// for a short payment (number 13, naming the formatted bill) and another for no cash at all.
TEST(ProductStepsTest, CashAndConfirmations) {
    test::ScriptedOperator ui;
    EXPECT_TRUE(CashCovers(ui, 155000, 155000, "155.000"));
    EXPECT_FALSE(CashCovers(ui, 154999, 155000, "155.000"));
    EXPECT_FALSE(CashCovers(ui, 0, 155000, "155.000"));
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[0].text, "Uang yang di bayar kurang dari jumlah tagihan 155.000");
    EXPECT_EQ(ui.Messages()[0].number, 13);
    EXPECT_EQ(ui.Messages()[1].text, "ANDA BELUM MEMASUKAN RUPIAH BAYAR");

    // Confirmed consumes one queued answer per call.
    ui.QueueAnswer(kResultYes);
    EXPECT_TRUE(Confirmed(ui, kConfirmPaymentText));
    EXPECT_FALSE(Confirmed(ui, kConfirmPaymentText));  // an empty queue answers "&Tidak"
    EXPECT_EQ(ui.Last().code, "U02:C-TR");
    // The amount is written with a dot every three digits, and "Nominal" is followed by two
    // spaces.
    EXPECT_EQ(InsuranceConfirmText(3, "PLN", 15000),
              "Yakin Akan melakukan transaksi Pembelian Asuransi:\r\n\r\nUntuk 3 Pelanggan "
              "PLN\r\nNominal  15.000\r\n");
}

// An entry is the name, then as many blanks as the width asks, then the code: 14 + 150 + 6
// characters here.
TEST(ProductStepsTest, ChoiceEntriesEndInTheProductCode) {
    const std::string entry = ProductEntry("TELKOMSEL HALO", "520021", 150);
    EXPECT_EQ(entry.size(), 14u + 150u + 6u);
    // The code is read back from the entry's last six characters; a text shorter than six is
    // returned whole.
    EXPECT_EQ(ProductCodeOfEntry(entry), "520021");
    EXPECT_EQ(ProductCodeOfEntry("12345"), "12345");
    // The long runs of the voucher and credit-application boxes are kept whole.
    EXPECT_EQ(ProductEntry("86 DIAMOND", "800011", 600),
              "86 DIAMOND" + std::string(600, ' ') + "800011");
}

// Column layout, traced from the expected text: 6 code, "0", customer left-aligned in 20, "0",
// "1", the time as yyyyMMddhhmmss in 14, name in 30, price as 12 zero-padded digits, 12 zeros, and
// the product name in the remaining 74 columns, for 171 in all.
TEST(ProductStepsTest, InsuranceRecordByHand) {
    const AddOnInsurance purchase{"900041",       "PLN_POSTPAID",  "",
                                  "531100000001", "AGUS SETIAWAN", 5000};
    const std::string expected = std::string("900041") + "0" + "531100000001        " + "0" + "1" +
                                 "17052024103045" + "AGUS SETIAWAN                 " +
                                 "000000005000" + "000000000000" +
                                 "PLN_POSTPAID                                               "
                                 "               ";
    ASSERT_EQ(expected.size(), 171u);
    EXPECT_EQ(InsuranceRecord(purchase, QDateTime(QDate(2024, 5, 17), QTime(10, 30, 45))),
              expected);
    // Over-long parts are cut to their columns: the record keeps its 171 characters.
    AddOnInsurance longName = purchase;
    // A 40-character name is cut to its 30 columns.
    longName.name = std::string(40, 'N');
    EXPECT_EQ(InsuranceRecord(longName, QDateTime(QDate(2024, 5, 17), QTime(10, 30, 45))).size(),
              171u);
}

// Before each test, the fixture starts the demo host, turns on dot-matrix mode, sets ConfigPaper
// to "0", routes printing into a simulated sink and selects service endpoint 1, so that each test
// can check the purchase brings the channel back to it.
class InsurancePurchase : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(demo.started) << demo.startError;
        AppContext& c = demo.ctx();
        c.startup.DotMatrixMode = true;
        c.config.ConfigPaper = "0";
        auto sink = std::make_unique<test::PrinterSinkSimulator>();
        // The pointer is taken before the move, because afterwards the context owns the sink and
        // the unique_ptr is empty.
        printer = sink.get();
        c.UseRawSink(std::move(sink));
        c.channel.SelectEndpoint(c.channelState.ServiceEndpoint[1]);
    }
    // The purchase names service endpoint 1 as its endpoint, the one selected in SetUp.
    AddOnInsurance Purchase(const std::string& customer) {
        return {"900041", "PLN_POSTPAID",  demo.ctx().channelState.ServiceEndpoint[1],
                customer, "AGUS SETIAWAN", 5000};
    }

    test::DemoHostContext demo;
    test::PrinterSinkSimulator* printer = nullptr;
};

// A successful purchase makes exactly one request: it goes to the PLN simulator as entry 37, a
// 0200 with processing code 180000 and the price in element 4. It prints one job, shows no message
// and leaves the channel back on service port 1.
TEST_F(InsurancePurchase, OnTheInsuranceEndpointAndBack) {
    AppContext& c = demo.ctx();
    BuyAddOnInsurance(c, Purchase("531100000001"));
    ASSERT_EQ(demo.pln.Seen().size(), 1u);
    EXPECT_EQ(demo.pln.Seen()[0].entry, 37);
    EXPECT_EQ(demo.pln.Seen()[0].mti, "0200");
    EXPECT_EQ(demo.pln.Seen()[0].processingCode, "180000");
    EXPECT_EQ(demo.pln.Seen()[0].amount, 5000);
    TIsoAJN sent;
    sent.Unpack(demo.Received().back());
    EXPECT_EQ(sent.GetBit(4), "000000005000");
    // The record in element 48 is built at the demo host's fixed instant, so it can be compared in
    // full.
    EXPECT_EQ(sent.GetBit(48), InsuranceRecord(Purchase("531100000001"), test::DemoInstant()));
    // Element 120 joins the customer's name, three fixed fields and the customer number with
    // "<*>".
    EXPECT_EQ(sent.GetBit(120),
              "AGUS SETIAWAN<*>ALAMAT-BUNDLING<*>NO-KTP-BUNDLING<*>NO-HP-BUNDLING<*>531100000001");
    EXPECT_EQ(printer->Jobs().size(), 1u);
    EXPECT_TRUE(demo.ui.Messages().empty());
    EXPECT_EQ(c.channelState.CurrentPort, std::to_string(demo.host->ServicePort(1)));
}

// The demo host refuses this customer number: nothing is printed, one message names the customer,
// and the endpoint is still restored.
TEST_F(InsurancePurchase, ARefusalIsShownAndTheEndpointStillReturns) {
    AppContext& c = demo.ctx();
    BuyAddOnInsurance(c, Purchase("531100000012"));
    EXPECT_TRUE(printer->Jobs().empty());
    ASSERT_EQ(demo.ui.Messages().size(), 1u);
    EXPECT_EQ(demo.ui.Last().text, "PEMBELIAN ASURANSI IDPEL 531100000012 DITOLAK");
    EXPECT_EQ(c.channelState.CurrentPort, std::to_string(demo.host->ServicePort(1)));
}

// A zero price stops the purchase before anything is sent or printed.
TEST_F(InsurancePurchase, WithoutAPriceNothingIsBought) {
    AddOnInsurance free = Purchase("531100000001");
    free.price = 0;
    EXPECT_EQ(BuyAddOnInsurance(demo.ctx(), free), PaymentOutcome::NotSent);
    EXPECT_TRUE(demo.pln.Seen().empty());
    EXPECT_TRUE(printer->Jobs().empty());
}

// The two ways an inquiry is logged and a missing reply told: bill lists and one-bill screens.
TEST(InquiryStepTest, ListAndDetailStyles) {
    // Endpoint 33 serves the inquiries; the same ask is reused, with one field changed between
    // calls.
    test::DemoHostContext demo;
    ASSERT_TRUE(demo.started) << demo.startError;
    AppContext& c = demo.ctx();
    c.channel.SelectEndpoint(c.channelState.ServiceEndpoint[33]);
    InquiryAsk ask;
    ask.productCode = "900001";
    ask.logId = "id.8888801000004";
    ask.customerData = "8888801000004       01";
    ask.style = InquiryStyle::Detail;
    ask.refusalShape = {false, LineBreaks::Cr};
    // This bill is already paid (element 39 comes back as 88), so the Detail style shows the host
    // text, with each bar turned into CR by refusalShape.
    EXPECT_FALSE(InquiryStep(c, ask).ok);
    ask.customerData = "990000000004        01";  // the connection closes without a reply
    EXPECT_FALSE(InquiryStep(c, ask).ok);
    ask.style = InquiryStyle::List;
    // A closed connection is told differently by style: Detail gives number 100 with
    // kInquiryTroubleText under "U02:I-TR", List gives number 99 under "U02:W-TR".
    EXPECT_FALSE(InquiryStep(c, ask).ok);
    ask.customerData = "8888801000001       02";
    ask.logId = "id.8888801000001";
    ask.style = InquiryStyle::Detail;
    // A successful inquiry adds no message, which keeps the total at three.
    const InquiryResult paid = InquiryStep(c, ask);
    EXPECT_TRUE(paid.ok);
    EXPECT_EQ(paid.reply.Element(4), "000000086500");

    ASSERT_EQ(demo.ui.Messages().size(), 3u);
    EXPECT_EQ(demo.ui.Messages()[0].code, "U02:I-TR");
    EXPECT_EQ(demo.ui.Messages()[0].text, "TAGIHAN SUDAH TERBAYAR\rNO VA : 8888801000004");
    EXPECT_EQ(demo.ui.Messages()[1].code, "U02:I-TR");
    EXPECT_EQ(demo.ui.Messages()[1].number, 100);
    EXPECT_EQ(demo.ui.Messages()[1].text, kInquiryTroubleText);
    EXPECT_EQ(demo.ui.Messages()[2].code, "U02:W-TR");
    EXPECT_EQ(demo.ui.Messages()[2].number, 99);
    // Only replies get an "Inquiry Resp" line, with the log id and elements 0, 3, 4 and 39; a
    // closed connection leaves only the connection layer's line.
    EXPECT_EQ(demo.ActivityLines(),
              (std::vector<std::string>{
                  "Inquiry Resp id.8888801000004 0.0210 3.380000 4. 39.88",
                  "[Conn S/W] Connection closed gracefully.",
                  "[Conn S/W] Connection closed gracefully.",
                  "Inquiry Resp id.8888801000001 0.0210 3.380000 4.000000086500 39.00",
              }));
}

// The price table is looked up as the login received it: the last entry with the code, read
// as a currency amount and rounded to whole rupiah.
TEST(ProductPriceTest, LastEntryAsACurrencyAmount) {
    // Each case gives the table in its received order, and the price expected for code 900041.
    struct Case {
        std::vector<TMap> table;
        Money price;
    } cases[] = {
        {{{"900041", "2000"}, {"900041", "2500.00"}}, 2500},
        {{{"900041", "2500.00"}, {"900041", "2000"}}, 2000},
        {{{"900051", "5000"}}, 0},                           // absent
        {{{"900041", "1999.5"}}, 2000},                      // rounded
        {{{" 900041 ", " 7500 "}}, 7500},                    // blanks around
        {{{"900041", "-1"}}, 0},                             // no price
        {{{"900041", "5000"}, {"900041", "lima ribu"}}, 0},  // the last one is no amount
    };
    for (const Case& c : cases) {
        // A fresh session for each case keeps one table from leaking into the next.
        SessionState session;
        session.ProductPrices = c.table;
        EXPECT_EQ(ProductPrice(session, "900041"), c.price) << c.table.back().Amount;
    }
}

// Currency reading rounds the fraction half up (2500.49 to 2500, 2500.5 to 2501) and allows a
// minus sign; whole reading takes only an all-zero fraction and no sign. Both allow blanks around
// and leading zeros, and both refuse grouping dots, letters, a bare point on either side and more
// than 18 digits.
TEST(AmountTextTest, StrictReading) {
    struct Case {
        const char* text;
        std::optional<Money> currency;
        std::optional<Money> whole;
    } cases[] = {
        {"2500", 2500, 2500},
        {"2500.00", 2500, 2500},
        {"2500.49", 2500, std::nullopt},
        {"2500.5", 2501, std::nullopt},
        {"000150000", 150000, 150000},
        {" 75000 ", 75000, 75000},
        {"-2500", -2500, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"2.500.000", std::nullopt, std::nullopt},
        {"25O0", std::nullopt, std::nullopt},
        {".5", std::nullopt, std::nullopt},
        {"2500.", std::nullopt, std::nullopt},
        {"1234567890123456789", std::nullopt, std::nullopt},  // past 18 digits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseCurrencyAmount(c.text), c.currency) << c.text;
        EXPECT_EQ(ParseWholeAmount(c.text), c.whole) << c.text;
    }
}

// Pasting into the cash field works by default; after SetPasteRefused, Ctrl+V and Shift+Insert
// both fail, the clipboard is emptied, the context menu and drops are turned off, and typing still
// works.
TEST(CashPanelTest, PasteIntoTheCashRefusedWhereTheScreenSaysSo) {
    QWidget screen;
    CashPanel cash(&screen);
    QApplication::clipboard()->setText("150000");
    QTest::keyClick(cash.txtBayar, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cash.Cash(), 150000);

    // Clearing first makes the 0 read below come only from the refused pastes.
    cash.Clear();
    cash.SetPasteRefused(true);
    QTest::keyClick(cash.txtBayar, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(cash.txtBayar, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(cash.Cash(), 0);
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    EXPECT_EQ(cash.txtBayar->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_FALSE(cash.txtBayar->acceptDrops());
    QTest::keyClicks(cash.txtBayar, "75000");
    EXPECT_EQ(cash.Cash(), 75000);
}

TEST(DigitsEditTest, DigitsOnlyAndPastesOfDigits) {
    DigitsEdit edit;
    // A maximum of 12 is just long enough for the 12 digits that the paste keeps.
    edit.setMaxLength(12);
    // Typed non-digits are dropped key by key, leaving 53110.
    QTest::keyClicks(&edit, "53a1-1 0");
    EXPECT_EQ(edit.text(), "53110");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "5311");
    edit.clear();
    QApplication::clipboard()->setText("5311-0000-0001");
    // A paste keeps only the digits of the clipboard text, so the dashes vanish.
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "531100000001");

    int entered = 0;
    // Return is reported through enterPressed, once per press.
    QObject::connect(&edit, &DigitsEdit::enterPressed, [&entered] { ++entered; });
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(entered, 1);

    // The regional partner may not paste: the key is swallowed and the clipboard emptied.
    edit.clear();
    edit.SetPasteBlocked(true);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "");
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

}  // namespace
}  // namespace tago
