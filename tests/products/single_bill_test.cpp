// The one-bill screens on their real widgets against the demo host and its catalogue: opened
// as the console opens them, numbers typed, PROSES and BAYAR pressed, confirmations answered;
// then what the host received (element 48 and 120 against texts laid out by hand), what the
// printer got and what the operator saw.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include "core/ui/rupiah_edit.h"
#include "paykit/payment_outcome.h"
#include "print/printer_sink_sim.h"
#include "products/product_screens.h"
#include "products/single_bill.h"
#include "sim/web/catalogue_server.h"
#include "support/demo_context.h"
#include "support/screen_probe.h"

namespace tago {
namespace {

// This is the endpoint-table entry through which the screens reach the catalogue; SetUp points it
// at the local catalogue server.
constexpr int kCatalogueEntry = 67;

// A request the host received: MTI, processing code, element 48 and element 120.
struct Sent {
    // The fields hold element 3 (the processing code), element 48, element 120 and element 4 (the
    // amount), in the order Requests fills them. The MTI is used only to filter.
    std::string code;
    std::string e48;
    std::string e120;
    std::string e4;
};

class SingleBillScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(demo.started) << demo.startError;
        // Listening on port 0 leaves the port to the system; the port the server reports is then
        // written into the catalogue entry.
        ASSERT_TRUE(web.Listen(0));
        AppContext& c = demo.ctx();
        c.channelState.ServiceEndpoint[kCatalogueEntry] =
            "127.0.0.1:" + std::to_string(web.Port()) + ":5";
        c.session.DownloadToken = "DL-DEMO-0001";
        c.config.ConfigPaper = "0";
        c.config.ConfigTypePrinter = "LX-300+";
        c.startup.DotMatrixMode = true;
        auto sink = std::make_unique<test::PrinterSinkSimulator>();
        printer = sink.get();
        c.UseRawSink(std::move(sink));
        // The factories must be registered here, before Open looks a screen up by name.
        RegisterProductScreens(c.screens);
    }
    // Open replaces the QPointer without deleting the old screen, so tests that open a second
    // screen delete the first themselves.
    void TearDown() override { delete screen.data(); }

    // As the console opens it: the endpoint of its action (the screens that select their own
    // on reset find the channel elsewhere), a fresh instance shown.
    void Open(const char* name) {
        AppContext& c = demo.ctx();
        const ScreenFactory* factory = c.screens.Find(name);
        ASSERT_NE(factory, nullptr) << name;
        screen = qobject_cast<SingleBillScreen*>((*factory)(c, nullptr));
        ASSERT_NE(screen, nullptr);
        const SingleBillMember& m = screen->Member();
        // Members whose reset selects their own endpoint start on entry 1. The others start on
        // their member's entry, and Entry() later shows which entry the inquiry actually used.
        c.channel.SelectEndpoint(
            c.channelState.ServiceEndpoint[m.resetSelectsEndpoint ? 1 : m.endpointEntry]);
        test::ShowActive(*screen);
    }

    template <typename T>
    T* Find(const char* name) {
        return test::Control<T>(*screen, name);
    }
    std::string Text(const char* name) { return FromQString(Find<QLineEdit>(name)->text()); }
    std::string Details() {
        return FromQString(Find<QPlainTextEdit>("txtInfoDetail")->toPlainText());
    }
    void Type(const char* name, const std::string& text) {
        QTest::keyClicks(Find<QWidget>(name), ToQString(text));
    }
    void Press(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }
    // The number is typed into the field the member names, so one helper serves screens whose
    // number field differs.
    void Inquire(const std::string& number) {
        Type(screen->Member().numberName, number);
        QTest::keyClick(Find<QWidget>(screen->Member().numberName), Qt::Key_Return);
    }
    void Choose(const char* box, const char* shown) {
        QComboBox* b = Find<QComboBox>(box);
        const int index = b->findText(shown);
        ASSERT_GE(index, 0) << shown;
        b->setCurrentIndex(index);
    }
    // Cash typed, Enter in the cash field, the confirmation answered.
    void Pay(const std::string& cash, int answer = kResultYes) {
        demo.ui.QueueAnswer(answer);
        Type("txtBayar", cash);
        QTest::keyClick(Find<QWidget>("txtBayar"), Qt::Key_Return);
    }

    // The product requests the host received (network checks and balances left out).
    std::vector<Sent> Requests() const {
        std::vector<Sent> sent;
        for (const std::string& body : demo.Received()) {
            TIsoAJN m;
            m.Unpack(body);
            if (m.GetBit(0) != "0200") continue;
            sent.push_back({m.GetBit(3), m.GetBit(48), m.GetBit(120), m.GetBit(4)});
        }
        return sent;
    }
    std::vector<std::string> Payments() const {
        std::vector<std::string> e48;
        for (const Sent& s : Requests())
            if (s.code == "180000") e48.push_back(s.e48);
        return e48;
    }
    // This is the endpoint entry of the latest request the demo's single-bill host saw.
    int Entry() const { return demo.singleBill.Seen().back().entry; }

    test::DemoHostContext demo;
    sim::CatalogueServer web{test::SourcePath("sim/data/catalogue")};
    test::PrinterSinkSimulator* printer = nullptr;
    QPointer<SingleBillScreen> screen;
};

TEST_F(SingleBillScreens, BpjsForThreeMonthsWithTheKnownPhonePaidOnce) {
    Open("Tf_BPJSKesehatan");
    EXPECT_FALSE(Find<QLineEdit>("txtNoTelp")->isVisible());
    EXPECT_EQ(Find<QComboBox>("cbxPremi")->count(), 12);
    EXPECT_EQ(Find<QComboBox>("cbxPremi")->currentText(), "01 BULAN");
    Choose("cbxPremi", "03 BULAN");
    Inquire("8888801000002");

    EXPECT_EQ(Entry(), 33);
    // After the inquiry, the number field is cleared and the month box is locked until the bill is
    // paid or reset.
    EXPECT_EQ(Text("txtIdpel"), "");
    EXPECT_FALSE(Find<QComboBox>("cbxPremi")->isEnabled());
    EXPECT_EQ(Text("txtAdminFee"), "2.500");
    EXPECT_EQ(Text("txtTotal"), "107.500");
    // The host asked for a phone and knew one, so the field appears already filled, with the focus
    // on it.
    EXPECT_TRUE(Find<QLineEdit>("txtNoTelp")->isVisible());
    EXPECT_EQ(Text("txtNoTelp"), "081234567890");
    EXPECT_TRUE(Find<QLineEdit>("txtNoTelp")->hasFocus());
    EXPECT_EQ(Details(),
              "INFO BPJS KESEHATAN\n\nNO VA         : 8888801000002\nNAMA          : BUDI "
              "HARTONO\nJUMLAH PREMI  : 03 BULAN\nTAGIHAN       : Rp 105.000\nADMIN BANK    : Rp "
              "2.500\nTOTAL BAYAR   : Rp 107.500");
    QTest::keyClick(Find<QWidget>("txtNoTelp"), Qt::Key_Return);
    EXPECT_TRUE(Find<QWidget>("txtBayar")->hasFocus());
    Pay("110000");

    const std::vector<Sent> sent = Requests();
    ASSERT_EQ(sent.size(), 2u);
    // This is product 900001, then "0", the number padded to twenty columns, and "03" taken from
    // "03 BULAN".
    EXPECT_EQ(sent[0].e48, "9000010" "8888801000002       " "03");
    EXPECT_EQ(sent[1].code, "180000");
    // The amount sent is the total of 107.500, not the 110.000 given.
    EXPECT_EQ(sent[1].e4, "000000107500");
    // The phone number shown in the field travels in element 120 of the payment.
    EXPECT_EQ(sent[1].e120, "081234567890");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("8888801000002"), 1);
    // The agent's balance drops by exactly the total.
    EXPECT_EQ(demo.products.BalanceOf("QAL0001")->balance, 2500000 - 107500);

    // The receipt: element 62 and 63, one first print.
    ASSERT_EQ(printer->Jobs().size(), 1u);
    const std::string& receipt = printer->Jobs()[0].bytes;
    EXPECT_NE(receipt.find("STRUK PEMBAYARAN BPJS KESEHATAN"), std::string::npos);
    EXPECT_NE(receipt.find("STRUK INI BUKTI PEMBAYARAN YANG SAH"), std::string::npos);
    EXPECT_EQ(demo.MessageTexts(),
              (std::vector<std::string>{"U02:C-TR:100 Yakin Akan melakukan pembayaran ?",
                                        "U02:I-TR:100 TRANSAKSI SUKSES"}));
    std::vector<std::string> log = demo.ActivityLines();
    ASSERT_EQ(log.size(), 5u);
    // The fifth log line comes from the printer and starts with the first-print marker; the
    // remaining lines are compared in full below.
    EXPECT_EQ(log[4].substr(0, 18), "STRUK|ASLI|000001|");  // the printer's line
    log.pop_back();
    // The payment lines name the customer by the detail line "NO VA : ..." rather than by the bare
    // number.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Inquiry 8888801000002:900001 premi:03 BULAN",
                       "Inquiry Resp id.8888801000002 0.0210 3.380000 4.000000107500 39.00",
                       "Payment  NO VA         : 8888801000002 produk 900001 pay:110.000",
                       "Payment id.NO VA         : 8888801000002 0.0210 3.180000 39.00",
                   }));
    // The deposit was asked for after the payment, and the screen is empty again.
    TIsoAJN last;
    last.Unpack(demo.Received().back());
    // The last request sent is the one with element 70 "200", sent after the payment.
    EXPECT_EQ(last.GetBit(70), "200");
    EXPECT_EQ(Details(), "");
    EXPECT_EQ(Text("txtTotal"), "0");
    EXPECT_TRUE(Find<QComboBox>("cbxPremi")->isEnabled());
    EXPECT_EQ(Find<QComboBox>("cbxPremi")->currentText(), "01 BULAN");
    EXPECT_FALSE(Find<QLineEdit>("txtNoTelp")->isVisible());
}

TEST_F(SingleBillScreens, BpjsPhoneNumberOnlyWhereTheHostAsksAndThenRequired) {
    Open("Tf_BPJSKesehatan");
    // No phone needed ("XX"): the field stays hidden and the payment goes without asking.
    Inquire("8888801000001");
    EXPECT_FALSE(Find<QLineEdit>("txtNoTelp")->isVisible());
    EXPECT_TRUE(Find<QWidget>("txtBayar")->hasFocus());
    // Paying exactly the total is accepted, with a change of 0.
    Pay("44500");  // exactly the total: change 0
    EXPECT_EQ(Payments().size(), 1u);
    EXPECT_EQ(demo.ui.Last().text, "TRANSAKSI SUKSES");

    // Asked for and not known: refused while empty, the bill kept; then paid with it.
    Choose("cbxPremi", "02 BULAN");
    Inquire("8888801000003");
    ASSERT_TRUE(Find<QLineEdit>("txtNoTelp")->isVisible());
    EXPECT_EQ(Text("txtNoTelp"), "");
    // With the phone field empty, the payment is stopped before anything is sent. The bill stays
    // shown and the focus moves to the phone.
    Pay("72500");
    EXPECT_EQ(Payments().size(), 1u);
    EXPECT_EQ(demo.ui.Last().text, "NOMOR TELP WAJIB DIISI.");
    EXPECT_TRUE(Find<QWidget>("txtNoTelp")->hasFocus());
    EXPECT_EQ(Text("txtTotal"), "72.500");
    Type("txtNoTelp", "08561234567");
    // The refused 72.500 is still in the cash field and typing would append to it, so the field is
    // cleared first.
    Find<QLineEdit>("txtBayar")->clear();
    Pay("72500");
    ASSERT_EQ(Payments().size(), 2u);
    EXPECT_EQ(Requests().back().e120, "08561234567");
    // Only the first 27 characters are compared: product, "0" and the padded number. The months
    // part changed to "02".
    EXPECT_EQ(Requests().back().e48.substr(0, 27), "9000010" "8888801000003       ");
    EXPECT_EQ(demo.ui.Last().text, "TRANSAKSI SUKSES");
    EXPECT_EQ(printer->Jobs().size(), 2u);
}

// Penalties, gas, and their receipts and success texts.
TEST_F(SingleBillScreens, PenaltyAndGasReceiptsAndSuccessTexts) {
    Open("Tf_BPJSKesehatanDenda");
    // The penalty screen has neither a month box nor a phone field, and its customer data closes
    // with "00".
    EXPECT_EQ(screen->findChild<QComboBox*>("cbxPremi"), nullptr);
    EXPECT_EQ(screen->findChild<QLineEdit*>("txtNoTelp"), nullptr);
    Inquire("8888802000001");
    EXPECT_EQ(Entry(), 33);
    Pay("200000");
    EXPECT_EQ(Requests()[0].e48, "9000310" "8888802000001       " "00");
    ASSERT_EQ(printer->Jobs().size(), 1u);
    EXPECT_NE(printer->Jobs()[0].bytes.find("STRUK INI BUKTI PEMBAYARAN YANG SAH"),
              std::string::npos);
    EXPECT_EQ(demo.ui.Last().text, "TRANSAKSI SUKSES");
    // The screen is deleted before Open replaces the pointer; otherwise it would stay alive.
    delete screen.data();

    demo.ui.Clear();
    Open("Tf_PGN");
    Inquire("0110000001");
    EXPECT_EQ(Entry(), 66);
    Pay("300000");
    // The penalty inquiry and payment are requests 0 and 1, so the gas inquiry is request 2.
    EXPECT_EQ(Requests()[2].e48, "1004010" "0110000001          " "00");
    // The gas success text comes from element 120 of the payment reply.
    EXPECT_EQ(demo.ui.Last().text, "TERIMA KASIH, TAGIHAN PGN ANDA LUNAS");
    ASSERT_EQ(printer->Jobs().size(), 2u);
    // Element 62 alone: the last lines of element 63 are not printed.
    EXPECT_NE(printer->Jobs()[1].bytes.find("STRUK PEMBAYARAN TAGIHAN PGN"), std::string::npos);
    EXPECT_EQ(printer->Jobs()[1].bytes.find("STRUK INI BUKTI PEMBAYARAN YANG SAH"),
              std::string::npos);
    Inquire("0110000002");
    Pay("100000");
    // This second bill's reply has no element 120 text, so the standard success text shows.
    EXPECT_EQ(demo.ui.Last().text, "TRANSAKSI SUKSES");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfProduct("100401"), 2);
}

TEST_F(SingleBillScreens, PropertyTaxRegionsYearsAndBothNumberLengths) {
    Open("Tf_PBB");
    QComboBox* regions = Find<QComboBox>("cbxWilayah");
    ASSERT_EQ(regions->count(), 3);
    EXPECT_EQ(regions->itemText(0), "KOTA BANDUNG");
    EXPECT_EQ(regions->itemText(1), "KABUPATEN BOGOR");
    QComboBox* years = Find<QComboBox>("cbxTahun");
    ASSERT_EQ(years->count(), 21);
    EXPECT_EQ(years->itemText(0), "2024");
    EXPECT_EQ(years->itemText(20), "2004");
    // The first region takes twenty characters.
    EXPECT_EQ(Find<QLineEdit>("txtIdpel")->maxLength(), 20);

    // A region whose code ends in "2": forty characters, two identifier columns.
    const std::string nop = "3201010001001000100012345";
    Choose("cbxWilayah", "KABUPATEN BOGOR");
    // Choosing the Bogor region widens the field to forty characters at once, before any inquiry.
    EXPECT_EQ(Find<QLineEdit>("txtIdpel")->maxLength(), 40);
    Choose("cbxTahun", "2023");
    Inquire(nop);
    EXPECT_EQ(Entry(), 43);
    // The 25-character object number is padded with 15 blanks to forty, followed by "23" from the
    // year 2023.
    EXPECT_EQ(Requests().back().e48, "5700220" + nop + std::string(15, ' ') + "23");
    EXPECT_EQ(Text("txtTotal"), "392.500");
    // The year box is locked while a bill is shown. After the payment it is unlocked and back at
    // 2024, while the chosen region stays.
    EXPECT_FALSE(years->isEnabled());
    Pay("400000");
    EXPECT_EQ(demo.ui.Last().text, "TRANSAKSI SUKSES");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(nop), 1);
    EXPECT_TRUE(years->isEnabled());
    EXPECT_EQ(years->currentText(), "2024");
    EXPECT_EQ(regions->currentText(), "KABUPATEN BOGOR");  // kept across the reset

    // Twenty characters elsewhere.
    Choose("cbxWilayah", "KOTA BANDUNG");
    EXPECT_EQ(Find<QLineEdit>("txtIdpel")->maxLength(), 20);
    Inquire("327301000100100010");
    // The 18 characters are padded to twenty, and the year is "24" because the reset put the box
    // back at 2024.
    EXPECT_EQ(Requests().back().e48, "5700110" "327301000100100010  " "24");
    Pay("360000");
    ASSERT_EQ(Payments().size(), 2u);
    EXPECT_EQ(printer->Jobs().size(), 2u);
    const std::vector<std::string> log = demo.ActivityLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "Inquiry " + nop + ":570022 tahun:2023"),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "Payment  NOP           : 327301000100100010 produk 570011 pay:360.000"),
              log.end());
}

TEST_F(SingleBillScreens, PropertyTaxWithoutItsRegionListSendsNothing) {
    // The catalogue entry points where no region list can be fetched, so the screen opens with an
    // empty region box.
    demo.ctx().channelState.ServiceEndpoint[kCatalogueEntry] = "127.0.0.1:1:1";
    Open("Tf_PBB");
    EXPECT_EQ(Find<QComboBox>("cbxWilayah")->count(), 0);
    Inquire("327301000100100010");
    // Without a region, the inquiry is stopped on the screen and no request leaves.
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(demo.ui.Last().text, "GAGAL MENGAMBIL DAFTAR WILAYAH PBB,\r\nCOBA ULANGI KEMBALI.");
}

TEST_F(SingleBillScreens, VehicleTaxIdentityCardAndPaymentCode) {
    Open("Tf_Samsat");
    EXPECT_EQ(Find<QComboBox>("cbxWilayah")->currentText(), "SAMSAT DIGITAL NASIONAL");
    // Here the focus starts on the payment code, not on the card.
    EXPECT_TRUE(Find<QWidget>("txtKodeBayar")->hasFocus());
    // Fifteen digits of identity card: refused before anything leaves.
    Type("txtNoKtp", "327301010180000");
    Inquire("1234567890123");
    // The 15-digit card is checked before the payment code's request and refused for its length,
    // with the focus moved to the card.
    EXPECT_EQ(demo.ui.Last().text, "PANJANG NO KTP HARUS 16 DIGIT.");
    EXPECT_TRUE(Find<QWidget>("txtNoKtp")->hasFocus());
    // A payment code of one digit: its own message, the focus on the card, nothing reset.
    Find<QLineEdit>("txtKodeBayar")->clear();
    // The "1" is appended to the 15 digits still in the card field, making the 16 shown below. The
    // one-digit payment code is then refused with its own text.
    Type("txtNoKtp", "1");
    Inquire("1");
    EXPECT_EQ(demo.ui.Last().text, "KODE BAYAR YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.");
    EXPECT_TRUE(Find<QWidget>("txtNoKtp")->hasFocus());
    EXPECT_EQ(Text("txtNoKtp"), "3273010101800001");
    EXPECT_TRUE(Requests().empty());

    Find<QLineEdit>("txtKodeBayar")->clear();
    Inquire("1234567890123");
    EXPECT_EQ(Entry(), 44);
    // The payment code is padded to twenty columns, the card to twenty, then "00".
    EXPECT_EQ(Requests().back().e48,
              "7800220" "1234567890123       " "3273010101800001    " "00");
    // A successful inquiry clears both the code and the card.
    EXPECT_EQ(Text("txtKodeBayar"), "");
    EXPECT_EQ(Text("txtNoKtp"), "");
    Pay("900000");
    // The success text comes from element 120 of the vehicle-tax reply.
    EXPECT_EQ(demo.ui.Last().text, "PAJAK KENDARAAN D 1234 ABC LUNAS S/D 17-05-2025");
    ASSERT_EQ(printer->Jobs().size(), 1u);
    EXPECT_NE(printer->Jobs()[0].bytes.find("STRUK INI BUKTI PEMBAYARAN YANG SAH"),
              std::string::npos);
    EXPECT_EQ(screen->ScreenProductCode(), "780022");
    const std::vector<std::string> log = demo.ActivityLines();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "Inquiry 1234567890123:3273010101800001");
    // The inquiry response is logged under the joined number "code->card".
    EXPECT_EQ(log[1],
              "Inquiry Resp id.1234567890123->3273010101800001 0.0210 3.380000 4.000000877500 "
              "39.00");
}

// A payment debited and then left without a valid reply, on every screen: the operator is
// told the outcome is unknown, it is journaled once, nothing is printed and nothing pays it
// again.
struct LostCase {
    const char* screen;
    // The region is chosen before the inquiry; nullptr skips the choice for screens with a fixed
    // or no region list.
    const char* region;  // chosen before the inquiry, or nullptr
    const char* number;
    const char* card;  // vehicle tax
    const char* customer;
    const char* product;
    // This is the reason text the journal record must carry.
    const char* reason;
};

class SingleBillLostReply : public SingleBillScreens,
                            public ::testing::WithParamInterface<LostCase> {};

TEST_P(SingleBillLostReply, UnknownJournaledAndNeverPaidAgain) {
    const LostCase& c = GetParam();
    Open(c.screen);
    if (c.region != nullptr) Choose("cbxWilayah", c.region);
    if (c.card != nullptr) Type("txtNoKtp", c.card);
    Inquire(c.number);
    // The total is read before paying because the screen empties after the lost reply.
    const std::string total = Text("txtTotal");
    // The cash of 2.000.000 is above every total in these cases, so no cash check stops the
    // payment.
    Pay("2000000");
    EXPECT_EQ(Payments().size(), 1u);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(c.customer), 1);
    EXPECT_TRUE(printer->Jobs().empty());
    // There are exactly two messages: the confirmation and the unknown-outcome warning.
    ASSERT_EQ(demo.ui.Messages().size(), 2u);
    EXPECT_EQ(demo.ui.Last().code, "U02:W-TR");
    EXPECT_EQ(demo.ui.Last().text, UnknownOutcomeText(c.customer));
    const std::vector<JournalRecord> journal = demo.Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].payment.customer, c.customer);
    EXPECT_EQ(journal[0].payment.productCode, c.product);
    // The journaled amount, formatted in rupiah, equals the total the screen showed.
    EXPECT_EQ(FormatRupiah(journal[0].payment.amount), total);
    EXPECT_EQ(journal[0].reason, c.reason);

    // The screen is empty again: "&BAYAR" has nothing to pay, however often it is pressed.
    EXPECT_EQ(Details(), "");
    // Pressing BAYAR and then paying again both find nothing to pay: the payment count and the
    // ledger stay at one.
    Press("buBayarSmart");
    demo.ui.QueueAnswer(kResultYes);
    Pay("2000000");
    EXPECT_EQ(demo.ui.Last().text, "Tidak ada data yang akan dicetak!");
    EXPECT_EQ(Payments().size(), 1u);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(c.customer), 1);
}

// The PGN case differs from the others: the reply came back with processing code 999999 instead of
// not coming at all.
INSTANTIATE_TEST_SUITE_P(
    AfterTheDebit, SingleBillLostReply,
    ::testing::Values(
        LostCase{"Tf_BPJSKesehatan", nullptr, "8888801000006", nullptr, "8888801000006",
                 "900001", "tanpa jawaban"},
        LostCase{"Tf_BPJSKesehatanDenda", nullptr, "8888802000002", nullptr, "8888802000002",
                 "900031", "tanpa jawaban"},
        LostCase{"Tf_PGN", nullptr, "0110000004", nullptr, "0110000004", "100401",
                 "jawaban kode proses 999999"},
        LostCase{"Tf_PBB", "KOTA BANDUNG", "327301000100100030", nullptr, "327301000100100030",
                 "570011", "tanpa jawaban"},
        LostCase{"Tf_Samsat", nullptr, "1234567890125", "3273010101800003", "1234567890125",
                 "780022", "tanpa jawaban"}));

TEST_F(SingleBillScreens, RefusalsResetTheScreen) {
    Open("Tf_BPJSKesehatan");
    Inquire("8888801000004");  // refused with a text
    // A refusal with a text shows that text and empties the details.
    EXPECT_EQ(demo.ui.Last().text, "TAGIHAN SUDAH TERBAYAR\rNO VA : 8888801000004");
    EXPECT_EQ(Details(), "");
    Inquire("8888801000007");  // no reply
    // No reply to an inquiry gives the inquiry-trouble message under code "U02:I-TR".
    EXPECT_EQ(demo.ui.Last().code, "U02:I-TR");
    EXPECT_EQ(demo.ui.Last().text, "Proses Inquiry mengalami gangguan.\r\rSilahkan ulangi lagi !");

    Inquire("8888801000005");  // the payment is refused: nothing printed, the text shown
    Pay("50000");
    // A refused payment prints nothing, shows the host's text and resets the screen.
    EXPECT_EQ(demo.ui.Last().text, "PEMBAYARAN 8888801000005 DITOLAK\r\nSALDO TAGIHAN BERUBAH");
    EXPECT_TRUE(printer->Jobs().empty());
    EXPECT_EQ(Details(), "");
    delete screen.data();

    Open("Tf_BPJSKesehatanDenda");
    Inquire("8888802000003");  // refused without a text
    Pay("200000");
    EXPECT_EQ(demo.ui.Last().text, "Ada kegagalan proses pelunasan");
    EXPECT_TRUE(printer->Jobs().empty());
    // Both refused payments were sent, so both are counted.
    EXPECT_EQ(Payments().size(), 2u);
}

TEST_F(SingleBillScreens, ShortNumbersCashChecksAndADeclinedConfirmation) {
    Open("Tf_PGN");
    Inquire("0110000002");
    ASSERT_EQ(Text("txtTotal"), "90.150");
    // Two characters while a bill is shown: to the cash. One: the wrong-number text, cleared.
    Find<QWidget>("txtIdpel")->setFocus();
    // With a bill shown, two characters count as a short entry and move the focus to the cash
    // field without any message.
    Inquire("01");
    EXPECT_TRUE(Find<QWidget>("txtBayar")->hasFocus());
    EXPECT_TRUE(demo.ui.Messages().empty());
    // 90.149 is one rupiah under 90.150, so message 13 appears with the total before any
    // confirmation.
    Pay("90149", kResultNo);  // a rupiah short: catalogue 13 with the total
    EXPECT_EQ(demo.ui.Last().number, 13);
    EXPECT_EQ(demo.ui.Last().text, "Uang yang di bayar kurang dari jumlah tagihan 90.150");
    Find<QLineEdit>("txtBayar")->clear();
    // An empty cash field gives its own message.
    QTest::keyClick(Find<QWidget>("txtBayar"), Qt::Key_Return);
    EXPECT_EQ(demo.ui.Last().text, "ANDA BELUM MEMASUKAN RUPIAH BAYAR");
    // Declining the confirmation resets the screen; no payment leaves and the details are emptied.
    Pay("100000", kResultNo);  // declined: the screen resets, nothing sent
    EXPECT_EQ(demo.ui.Last().text, "Yakin Akan melakukan pembayaran ?");
    EXPECT_TRUE(Payments().empty());
    EXPECT_EQ(Details(), "");
    // Without a bill, both one and two characters bring the wrong-number text.
    Inquire("0");
    EXPECT_EQ(demo.ui.Last().text, "NOMOR YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.");
    Inquire("01");  // two characters without a bill
    EXPECT_EQ(demo.ui.Last().text, "NOMOR YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.");
    Press("buBayarSmart");
    EXPECT_EQ(demo.ui.Last().text, "Tidak ada data yang akan dicetak!");
    EXPECT_TRUE(Payments().empty());
}

// Every screen fits the console's work area on a 1366 x 768 display, and every field and
// button has a name a screen reader finds, its caption attached.
TEST_F(SingleBillScreens, FitTheWorkAreaAndNameEveryControl) {
    for (const SingleBillMember& m : SingleBillMembers()) {
        Open(m.screenName);
        const QSize size = screen->sizeHint();
        // Each screen's size hint must stay within 1366 - 215 = 1151 pixels wide and 560 high.
        EXPECT_LE(size.width(), 1366 - 215) << m.screenName;
        EXPECT_LE(size.height(), 560) << m.screenName;
        for (QWidget* w : screen->findChildren<QWidget*>()) {
            // Only line edits, combo boxes, plain-text edits and buttons are checked.
            if (qobject_cast<QLineEdit*>(w) == nullptr && qobject_cast<QComboBox*>(w) == nullptr &&
                qobject_cast<QPlainTextEdit*>(w) == nullptr &&
                qobject_cast<QPushButton*>(w) == nullptr)
                continue;
            // A widget inside a combo box, such as its own line edit, is skipped.
            if (qobject_cast<QComboBox*>(w->parentWidget()) != nullptr) continue;
            // A button is named by its text with the "&" mnemonic removed; other controls are
            // named by their accessible name. The name must not be empty and must have no
            // surrounding blanks.
            const QString name = qobject_cast<QPushButton*>(w) != nullptr
                                     ? qobject_cast<QPushButton*>(w)->text().remove('&')
                                     : w->accessibleName();
            EXPECT_FALSE(name.trimmed().isEmpty())
                << m.screenName << " " << w->objectName().toStdString();
            EXPECT_EQ(name, name.trimmed()) << w->objectName().toStdString();
        }
        for (QLabel* label : screen->findChildren<QLabel*>()) {
            // Every label except the header must have a buddy control.
            if (label->objectName() == "lblHeader") continue;
            EXPECT_NE(label->buddy(), nullptr) << m.screenName << label->text().toStdString();
        }
        // Each screen is deleted before the next Open replaces the pointer.
        delete screen.data();
    }
}

}  // namespace
}  // namespace tago
