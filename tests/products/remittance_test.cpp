// The one-bill skeleton through its remittance member, on real widgets against the demo host
// and its catalogue: a fixed bill, an open amount inside and outside its bounds, and a payment
// carried out whose reply is lost.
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
#include "support/demo_context.h"
#include "web/demo_servers.h"

namespace tago {
namespace {

class RemittanceScreen : public ::testing::Test {
  protected:
    // The catalogue entry is pointed at the local web server before the screen is made, because
    // the screen fills its two-item product list from the catalogue while opening.
    void SetUp() override {
        ASSERT_TRUE(demo.started) << demo.startError;
        ASSERT_TRUE(web.Start());
        AppContext& c = demo.ctx();
        c.channelState.ServiceEndpoint[kCatalogueEntry] =
            "127.0.0.1:" + std::to_string(web.Port()) + ":30";
        c.session.DownloadToken = "DLTOKEN-DEMO";
        c.startup.DotMatrixMode = true;
        c.config.ConfigPaper = "0";
        // Ownership of the sink passes to the context; the fixture keeps only a plain pointer for
        // reading the printed jobs.
        auto sink = std::make_unique<test::PrinterSinkSimulator>();
        printer = sink.get();
        c.UseRawSink(std::move(sink));
        RegisterProductScreens(c.screens);
        const ScreenFactory* factory = c.screens.Find("Tf_Remittance");
        ASSERT_NE(factory, nullptr);
        screen = qobject_cast<Tf_Remittance*>((*factory)(c, nullptr));
        ASSERT_NE(screen, nullptr);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.data()));
        ASSERT_EQ(Find<QComboBox>("cbxProduct")->count(), 2);
        // Opening must show no message at all, so a failed catalogue fetch stops the test here.
        ASSERT_TRUE(demo.ui.Messages().empty()) << demo.ui.Last().text;
    }
    // The QPointer is null if the screen is already gone, and deleting null does nothing.
    void TearDown() override { delete screen.data(); }

    template <typename T>
    T* Find(const char* name) {
        T* widget = screen->findChild<T*>(name);
        // A missing widget is reported by its name, so the failure points at the widget that was
        // not found.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void Choose(int product) { Find<QComboBox>("cbxProduct")->setCurrentIndex(product); }
    // Enter in the number field starts the inquiry; the typed text is added to whatever the field
    // already holds.
    void Inquire(const char* number) {
        auto* field = Find<QLineEdit>("txtIdpel");
        QTest::keyClicks(field, number);
        QTest::keyClick(field, Qt::Key_Return);
    }
    void Pay(const char* cash) {
        auto* field = Find<TmmRupiahEdit>("txtBayar");
        // The cash field is set back to zero before typing, so each Pay enters its own amount
        // rather than extending the one before: 49999 and then 1005001 stay separate.
        field->SetNumerik(0);
        QTest::keyClicks(field, cash);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Every body the demo host received is unpacked, and those whose element 3 is "180000" are
    // kept, which the tests count as payments.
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

    test::DemoHostContext demo;
    test::DemoWebServer web;
    test::PrinterSinkSimulator* printer = nullptr;
    QPointer<Tf_Remittance> screen;
};

TEST_F(RemittanceScreen, AFixedBillIsPaidOnceOnItsEndpoint) {
    Choose(0);  // WESTERN UNION
    Inquire("RM0012345");
    EXPECT_EQ(Text("lblAdmin"), "Admin Bank");
    EXPECT_EQ(Text("lblTotal"), "Total Rp.");
    EXPECT_EQ(FromQString(Find<TmmRupiahEdit>("txtTotal")->text()), "505.000");
    EXPECT_EQ(FromQString(Find<TmmRupiahEdit>("txtAdminFee")->text()), "5.000");
    TIsoAJN inquiry;
    inquiry.Unpack(demo.Received().back());
    // Element 48 is a six-character product code, then "0", then the contract padded to twenty
    // columns (nine characters plus eleven blanks), then "00".
    EXPECT_EQ(inquiry.GetBit(48), "7100110RM0012345           00");

    // The answer is queued before Pay because the confirmation is asked while Enter is handled in
    // the cash field.
    demo.ui.QueueAnswer(kResultYes);
    Pay("600000");
    ASSERT_EQ(Payments().size(), 1u);
    // Element 4 carries the bill's total of 505.000 in twelve digits, not the 600.000 of cash
    // given.
    EXPECT_EQ(Payments()[0].GetBit(4), "000000505000");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("RM0012345"), 1);
    // The port in use after the payment is the one the demo host serves for the screen's own
    // endpoint entry.
    EXPECT_EQ(demo.host->ServicePort(Tf_Remittance::kEndpointEntry),
              std::stoi(demo.ctx().channelState.CurrentPort));
    EXPECT_EQ(printer->Jobs().size(), 1u);
    EXPECT_EQ(demo.ui.Last().number, 64);
    // After a completed payment, the change field is back to "0".
    EXPECT_EQ(FromQString(Find<TmmRupiahEdit>("txtKembali")->text()), "0");  // reset after
}

TEST_F(RemittanceScreen, AnOpenAmountIsPaidAsTypedWithinItsBounds) {
    Choose(1);  // KIRIM UANG POS
    Inquire("POS778899");
    // For an open amount, the two fields show the lower and upper bound instead of a fee and a
    // total.
    EXPECT_EQ(Text("lblAdmin"), "Min Bayar");
    EXPECT_EQ(Text("lblTotal"), "Mak Bayar");
    EXPECT_TRUE(Find<QLabel>("lblInfoAdmin")->isVisible());
    EXPECT_FALSE(Find<TmmRupiahEdit>("txtKembali")->isVisible());
    const std::size_t before = demo.Received().size();
    // 49.999 is one rupiah under the minimum of 50.000, and 1.005.001 is one over the maximum of
    // 1.005.000. Both are stopped on the screen, so the host receives nothing new.
    Pay("49999");
    Pay("1005001");
    EXPECT_EQ(demo.Received().size(), before);
    EXPECT_EQ(demo.ui.Last().text,
              "JUMLAH PEMBAYARAN \r\n MINIMAL    Rp               50.000\r\n MAKSIMAL Rp "
              "           1.005.000");
    demo.ui.QueueAnswer(kResultYes);
    Pay("300000");
    ASSERT_EQ(Payments().size(), 1u);
    // Within the bounds, the typed 300.000 itself is sent as the amount.
    EXPECT_EQ(Payments()[0].GetBit(4), "000000300000");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("POS778899"), 1);
}

TEST_F(RemittanceScreen, ALostReplyIsUnknownAndNothingPaysItAgain) {
    Choose(0);
    Inquire("RM0099016");
    demo.ui.QueueAnswer(kResultYes);
    Pay("300000");
    EXPECT_EQ(demo.ui.Last().text, UnknownOutcomeText("RM0099016"));
    // The journal sits in the program folder and must hold exactly one record for the payment
    // whose reply was lost.
    const auto journal = ReadJournal(demo.ctx().programFolder + std::string(kPaymentJournalFile));
    ASSERT_TRUE(journal.has_value());
    EXPECT_EQ(journal->size(), 1u);
    demo.ui.QueueAnswer(kResultYes);
    // The screen has nothing left to pay after the lost reply, so a second attempt only brings the
    // no-data text, and the ledger still counts one payment.
    Pay("300000");
    EXPECT_EQ(demo.ui.Last().text, "Tidak ada data yang akan dicetak!");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("RM0099016"), 1);
    EXPECT_TRUE(printer->Jobs().empty());
}

TEST_F(RemittanceScreen, ShortNumbersAndRefusalsSendNoPayment) {
    // "RM" is rejected on the screen as too short. "UNKNOWN1" reaches the host and is refused
    // there, and the detail box stays empty.
    Inquire("RM");
    EXPECT_EQ(demo.ui.Last().text, "NO KONTRAK YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.");
    Inquire("UNKNOWN1");
    EXPECT_EQ(demo.ui.Last().text, "NOMOR PELANGGAN TIDAK TERDAFTAR");
    EXPECT_TRUE(FromQString(Find<QPlainTextEdit>("txtInfoDetail")->toPlainText()).empty());
    EXPECT_TRUE(Payments().empty());
}

}  // namespace
}  // namespace tago
