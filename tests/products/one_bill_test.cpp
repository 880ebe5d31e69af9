// The one-bill skeleton and its members (remittance, TV, donations, e-money, streaming) on real
// widgets against the demo host and its catalogue: fixed bills, an open amount inside and
// outside its bounds, a payment carried out whose reply is lost, and each member's own rules.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include "core/operator_messages.h"
#include "core/payment_journal.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/payment_outcome.h"
#include "print/printer_sink_sim.h"
#include "products/product_screens.h"
#include "products/remittance.h"
#include "products/topup.h"
#include "products/tv_donation.h"
#include "support/demo_context.h"
#include "web/demo_servers.h"

namespace tago {
namespace {

// Fixture shared by every one-bill product test. SetUp wires the demo host, serves the catalogue
// from a local web server, and captures printed output. The helpers then drive the screen only
// through its named widgets and read back what the host received.
class OneBillScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body. A fatal failure inside a helper
        // such as Open only leaves that helper, so callers wrap Open in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(demo.started) << demo.startError;
        ASSERT_TRUE(web.Start());
        AppContext& c = demo.ctx();
        // Points the catalogue entry at the local web server: the loopback address, the port the
        // server was given on Start, and a trailing field kept as the demo expects it.
        c.channelState.ServiceEndpoint[kCatalogueEntry] =
            "127.0.0.1:" + std::to_string(web.Port()) + ":30";
        c.session.DownloadToken = "DLTOKEN-DEMO";
        c.startup.DotMatrixMode = true;
        c.config.ConfigPaper = "0";
        // The raw pointer is taken before the move, because the move empties the unique_ptr. It
        // stays valid because the context that now owns the sink lives as long as the fixture.
        auto sink = std::make_unique<test::PrinterSinkSimulator>();
        printer = sink.get();
        c.UseRawSink(std::move(sink));
        // Without this registration, Open's lookup by class name finds no factory.
        RegisterProductScreens(c.screens);
    }
    // As the console opens it: its endpoint first (when it has one), a fresh instance shown.
    void Open(const char* className, int endpoint, int products) {
        AppContext& c = demo.ctx();
        if (endpoint > 0)
            c.channel.SelectEndpoint(
                c.channelState.ServiceEndpoint[static_cast<std::size_t>(endpoint)]);
        const ScreenFactory* factory = c.screens.Find(className);
        ASSERT_NE(factory, nullptr);
        // qobject_cast yields null when the factory builds something that is not an
        // OpenBillScreen, and the next assertion stops the test there.
        screen = qobject_cast<OpenBillScreen*>((*factory)(c, nullptr));
        ASSERT_NE(screen, nullptr);
        screen->show();
        // Waits for the window so that the simulated keys and clicks reach a visible widget.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.data()));
        ASSERT_EQ(Find<QComboBox>("cbxProduct")->count(), products);
        ASSERT_TRUE(demo.ui.Messages().empty()) << demo.ui.Last().text;
    }
    // Maps the channel's current port back to an entry number by comparing it, as text, with each
    // entry's host port from 1 to kServiceEntries. For example, a current port equal to
    // ServicePort(19) gives 19. If no entry matches, the result is 0.
    int CurrentEntry() {
        for (int k = 1; k <= kServiceEntries; ++k)
            if (std::to_string(demo.host->ServicePort(k)) == demo.ctx().channelState.CurrentPort)
                return k;
        return 0;
    }
    // Returns element 48 of the most recent request the host received, so it must be called right
    // after the inquiry it checks.
    std::string SentElement48() const {
        TIsoAJN m;
        m.Unpack(demo.Received().back());
        return m.GetBit(48);
    }
    // QPointer turns null if the screen was already destroyed, and deleting null does nothing, so
    // TearDown works either way.
    void TearDown() override { delete screen.data(); }

    // Uses EXPECT rather than ASSERT so that a missing widget is reported by its name and the test
    // continues.
    template <typename T>
    T* Find(const char* name) {
        T* widget = screen->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void Choose(int product) { Find<QComboBox>("cbxProduct")->setCurrentIndex(product); }
    // Return in the customer field is what starts the inquiry.
    void Inquire(const char* number) {
        auto* field = Find<QLineEdit>("txtIdpel");
        QTest::keyClicks(field, number);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Clears the amount first so that consecutive calls do not append digits. Without it, typing
    // 49999 and then 1005001 would build one long number instead of two separate attempts.
    void Pay(const char* cash) {
        auto* field = Find<TmmRupiahEdit>("txtBayar");
        field->SetNumerik(0);
        QTest::keyClicks(field, cash);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Rebuilt on every call from everything the host received. Only requests whose processing code
    // (element 3) is 180000 count, so inquiries and other traffic are left out.
    std::vector<TIsoAJN> Payments() const {
        std::vector<TIsoAJN> payments;
        for (const std::string& body : demo.Received()) {
            TIsoAJN m;
            m.Unpack(body);
            if (m.GetBit(3) == "180000") payments.push_back(m);
        }
        return payments;
    }
    std::string Text(const char* label) { return FromQString(Find<QLabel>(label)->text()); }

    // Declared before the screen, so the screen is deleted in TearDown while the context it was
    // built with still exists.
    test::DemoHostContext demo;
    test::DemoWebServer web;
    test::PrinterSinkSimulator* printer = nullptr;
    QPointer<OpenBillScreen> screen;
};

// Every remittance test starts on a freshly opened screen with its two products and no endpoint
// chosen up front.
class RemittanceScreen : public OneBillScreen {
  protected:
    void SetUp() override {
        OneBillScreen::SetUp();
        ASSERT_NO_FATAL_FAILURE(Open("Tf_Remittance", 0, 2));
    }
};

// A fixed bill: the inquiry fills admin and total. The payment then sends the bill total, not the
// cash handed over.
TEST_F(RemittanceScreen, AFixedBillIsPaidOnceOnItsEndpoint) {
    Choose(0);  // WESTERN UNION
    Inquire("RM0012345");
    EXPECT_EQ(Text("lblAdmin"), "Admin Bank");
    EXPECT_EQ(Text("lblTotal"), "Total Rp.");
    EXPECT_EQ(FromQString(Find<TmmRupiahEdit>("txtTotal")->text()), "505.000");
    EXPECT_EQ(FromQString(Find<TmmRupiahEdit>("txtAdminFee")->text()), "5.000");
    TIsoAJN inquiry;
    inquiry.Unpack(demo.Received().back());
    // Element 48 holds a six-character product code, one more character, the customer padded with
    // spaces to twenty, and a closing "00". Here that is 9 characters plus 11 spaces.
    EXPECT_EQ(inquiry.GetBit(48), "7100110RM0012345           00");

    // The confirmation is answered from this queue, so the answer has to be queued before Pay
    // triggers it.
    demo.ui.QueueAnswer(kResultYes);
    Pay("600000");
    ASSERT_EQ(Payments().size(), 1u);
    // The amount travels as twelve zero-padded digits. 505.000 on the screen becomes 000000505000,
    // even though the cash typed was 600.000.
    EXPECT_EQ(Payments()[0].GetBit(4), "000000505000");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("RM0012345"), 1);
    // The payment must leave on the remittance endpoint entry, so the current port has to equal
    // the host port of that entry.
    EXPECT_EQ(demo.host->ServicePort(Tf_Remittance::kEndpointEntry),
              std::stoi(demo.ctx().channelState.CurrentPort));
    EXPECT_EQ(printer->Jobs().size(), 1u);
    EXPECT_EQ(demo.ui.Last().number, 64);
    // The change field reads 0 because the screen resets itself after a completed payment.
    EXPECT_EQ(FromQString(Find<TmmRupiahEdit>("txtKembali")->text()), "0");  // reset after
}

// For an open amount, the admin and total labels turn into the lower and upper bounds. The cash
// itself becomes the amount, so the change field is hidden.
TEST_F(RemittanceScreen, AnOpenAmountIsPaidAsTypedWithinItsBounds) {
    Choose(1);  // KIRIM UANG POS
    Inquire("POS778899");
    EXPECT_EQ(Text("lblAdmin"), "Min Bayar");
    EXPECT_EQ(Text("lblTotal"), "Mak Bayar");
    EXPECT_TRUE(Find<QLabel>("lblInfoAdmin")->isVisible());
    EXPECT_FALSE(Find<TmmRupiahEdit>("txtKembali")->isVisible());
    // 49999 is one below the minimum of 50.000 and 1005001 is one above the maximum of 1.005.000.
    // Both must be refused on the screen, so the received count must not grow.
    const std::size_t before = demo.Received().size();
    Pay("49999");
    Pay("1005001");
    EXPECT_EQ(demo.Received().size(), before);
    EXPECT_EQ(demo.ui.Last().text,
              "JUMLAH PEMBAYARAN \r\n MINIMAL    Rp               50.000\r\n MAKSIMAL Rp "
              "           1.005.000");
    demo.ui.QueueAnswer(kResultYes);
    Pay("300000");
    ASSERT_EQ(Payments().size(), 1u);
    EXPECT_EQ(Payments()[0].GetBit(4), "000000300000");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("POS778899"), 1);
}

// The host carries out this customer's payment but its reply is lost. The screen reports the
// outcome as unknown and journals it. A second attempt finds nothing left to pay, so the ledger
// still holds exactly one payment and nothing is printed.
TEST_F(RemittanceScreen, ALostReplyIsUnknownAndNothingPaysItAgain) {
    Choose(0);
    Inquire("RM0099016");
    demo.ui.QueueAnswer(kResultYes);
    Pay("300000");
    EXPECT_EQ(demo.ui.Last().text, UnknownOutcomeText("RM0099016"));
    EXPECT_EQ(demo.Journal().size(), 1u);
    demo.ui.QueueAnswer(kResultYes);
    Pay("300000");
    EXPECT_EQ(demo.ui.Last().text, "Tidak ada data yang akan dicetak!");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("RM0099016"), 1);
    EXPECT_TRUE(printer->Jobs().empty());
}

// "RM" is too short and is refused before anything is sent. An unregistered number leaves the
// detail box empty. Neither case may lead to a payment request.
TEST_F(RemittanceScreen, ShortNumbersAndRefusalsSendNoPayment) {
    Inquire("RM");
    EXPECT_EQ(demo.ui.Last().text, "NO KONTRAK YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.");
    Inquire("UNKNOWN1");
    EXPECT_EQ(demo.ui.Last().text, "NOMOR PELANGGAN TIDAK TERDAFTAR");
    EXPECT_TRUE(FromQString(Find<QPlainTextEdit>("txtInfoDetail")->toPlainText()).empty());
    EXPECT_TRUE(Payments().empty());
}

}  // namespace
}  // namespace tago

namespace tago {
namespace {

// The TV screen chooses the provider's endpoint for each product as it changes: entry 4 at first
// and entry 19 for the second product. The package box appears only for a product whose catalogue
// lists packages.
TEST_F(OneBillScreen, TvProductsOnTheirProvidersEndpointsWithCataloguePackages) {
    ASSERT_NO_FATAL_FAILURE(Open("Tf_Televisi", 0, 3));
    EXPECT_EQ(CurrentEntry(), 4);  // INDIHOME: TELKOM
    EXPECT_FALSE(Find<QComboBox>("cbxKodeVoucer")->isVisible());
    Find<QComboBox>("cbxProduct")->setCurrentIndex(1);  // K-VISION with two packages
    EXPECT_EQ(CurrentEntry(), 19);
    auto* packages = Find<QComboBox>("cbxKodeVoucer");
    EXPECT_TRUE(packages->isVisible());
    EXPECT_EQ(Text("lblSub"), "NAMA PAKET");
    EXPECT_EQ(packages->count(), 2);
    Inquire("8001234567");
    EXPECT_EQ(SentElement48(), "5100220" + std::string("8001234567          ") + "00");
    demo.ui.QueueAnswer(kResultYes);
    Pay("100000");
    ASSERT_EQ(Payments().size(), 1u);
    // The amount sent is the host's bill of 81.500, not the 100.000 cash.
    EXPECT_EQ(Payments()[0].GetBit(4), "000000081500");
    EXPECT_EQ(printer->Jobs().size(), 1u);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("8001234567"), 1);

    // Five digits are refused before anything is sent.
    const std::size_t sent = demo.Received().size();
    Inquire("12345");
    EXPECT_EQ(demo.ui.Last().text,
              "NOMOR PELANGGAN YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.");
    EXPECT_EQ(demo.Received().size(), sent);
}

// The donation screen is opened on its own endpoint entry. The chosen amount's code becomes the
// start of element 48.
TEST_F(OneBillScreen, ADonationPaysTheChosenAmountsCode) {
    ASSERT_NO_FATAL_FAILURE(Open("Tf_Donasi", Tf_Donasi::kEndpointEntry, 2));
    EXPECT_EQ(Text("lblIdpel"), "NO. HANDPHONE");          // the institution's caption
    Find<QComboBox>("cbxKodeVoucer")->setCurrentIndex(1);  // 50000: 910012
    Inquire("081298765432");
    EXPECT_EQ(SentElement48(), "9100120081298765432        00");
    demo.ui.QueueAnswer(kResultYes);
    Pay("50000");
    ASSERT_EQ(Payments().size(), 1u);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("081298765432"), 1);
    EXPECT_EQ(printer->Jobs().size(), 1u);
}

// Wraps the demo host's payment handler. The lambda keeps its own copy of the handler found, runs
// it, and then adds two '|'-separated lines in element 120.
TEST_F(OneBillScreen, EmoneyCardsGoToTheirOwnEndpointAndShowTheHostsLines) {
    // The payment reply carries two lines in element 120.
    TIsoAJN probe;
    probe.SetBit(0, "0200");
    probe.SetBit(3, "180000");
    const sim::Handler* payment = demo.host->Handlers().Find(probe, false);
    ASSERT_NE(payment, nullptr);
    demo.host->Handlers().Add({"0200", "180000", "", sim::Scope::Product},
                              [before = *payment](const sim::DemoRequest& in, sim::DemoReply& out) {
                                  before(in, out);
                                  out.message.SetBit(120, "SALDO AWAL Rp 0|SALDO AKHIR Rp 100.000");
                              });
    ASSERT_NO_FATAL_FAILURE(Open("Tf_EMoney", 0, 3));
    // Each e-money product switches to its own endpoint as it is selected: 39, then 38, then 41.
    EXPECT_EQ(CurrentEntry(), 39);                      // GO-PAY: "751"
    Find<QComboBox>("cbxProduct")->setCurrentIndex(1);  // OVO has its own code
    EXPECT_FALSE(Find<QComboBox>("cbxSubProduct")->isVisible());
    EXPECT_EQ(CurrentEntry(), 38);
    Find<QComboBox>("cbxProduct")->setCurrentIndex(2);  // MANDIRI E-MONEY: "753"
    EXPECT_EQ(CurrentEntry(), 41);
    EXPECT_EQ(Text("lblIdpel"), "NO KARTU");
    EXPECT_EQ(FromQString(Find<QLineEdit>("txtIdpel")->accessibleName()), "NO KARTU");
    Inquire("6032984012345678");
    EXPECT_EQ(SentElement48(), "7531000" + std::string("6032984012345678    ") + "00");
    demo.ui.QueueAnswer(kResultYes);
    Pay("101500");
    ASSERT_EQ(Payments().size(), 1u);
    // The screen shows the host's '|'-separated lines as separate lines joined by CR LF.
    EXPECT_EQ(demo.ui.Last().text, "SALDO AWAL Rp 0\r\nSALDO AKHIR Rp 100.000");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("6032984012345678"), 1);
}

// The 60-character account fills the field's maximum length exactly. The default product sends it
// whole in element 48, with no padding and no cut.
TEST_F(OneBillScreen, StreamingAccountsArePaddedByTheirCodeAndNeverCut) {
    const std::string account = "akun.streaming.demo.enam.puluh.karakter@contoh-hiburan.co.id";
    ASSERT_NO_FATAL_FAILURE(Open("Tf_Streaming", 0, 2));
    EXPECT_EQ(CurrentEntry(), 48);
    EXPECT_EQ(Text("lblIdpel"), "E-MAIL");
    EXPECT_EQ(Find<QLineEdit>("txtIdpel")->maxLength(), 60);
    Inquire(account.c_str());
    EXPECT_EQ(SentElement48(), "7300130" + account + "00");

    // The basic product pads to 20: a longer account is refused, never cut.
    Find<QComboBox>("cbxSubProduct")->setCurrentIndex(1);
    const std::size_t sent = demo.Received().size();
    Inquire(account.c_str());
    EXPECT_EQ(demo.Received().size(), sent);
    EXPECT_EQ(demo.ui.Last().text,
              "E-MAIL TERLALU PANJANG UNTUK PRODUK INI (MAKSIMAL 20 KARAKTER).");
}

}  // namespace
}  // namespace tago
