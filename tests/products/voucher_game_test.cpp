// The game-voucher screen on its real widgets against the demo host and its catalogue: the
// caption from the catalogue, the voucher priced by the inquiry and bought once with its
// receipt, and the cases around it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "core/payment_journal.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/payment_outcome.h"
#include "products/voucher_game.h"
#include "tests/products/catalogue_screen_fixture.h"

namespace tago {
namespace {

using Screen = Tf_VoucherGame;

// Fixture for the game-voucher screen: Open() starts it under the name "Tf_VoucherGame" with
// endpoint 27, and each helper looks a widget up by its object name. So a renamed widget breaks
// these helpers, not the screen.
class VoucherGameScreen : public test::CatalogueScreenTest<Screen> {
  protected:
    // As the console opens it: endpoint 27.
    void Open() { CatalogueScreenTest::Open("Tf_VoucherGame", 27); }

    QComboBox* Games() { return Find<QComboBox>("cbxProduct"); }
    QComboBox* Vouchers() { return Find<QComboBox>("cbxKodeVoucer"); }
    DigitsEdit* Number() { return Find<DigitsEdit>("txtIdpel"); }
    TmmRupiahEdit* Cash() { return Find<TmmRupiahEdit>("txtBayar"); }
    std::string Details() {
        return FromQString(Find<QPlainTextEdit>("txtInfoDetail")->toPlainText());
    }

    // Typing the number and pressing Return is what prices the voucher: after Price the demo host
    // has seen the 380000 request, or a message explains why it did not.
    void Price(const std::string& number) {
        QTest::keyClicks(Number(), ToQString(number));
        QTest::keyClick(Number(), Qt::Key_Return);
    }
    // Typing the cash and clicking the pay button asks for confirmation first, so a test that
    // expects a purchase queues kResultYes before calling this.
    void Pay(const std::string& cash) {
        QTest::keyClicks(Cash(), ToQString(cash));
        QTest::mouseClick(Find<QPushButton>("buBayarSmart"), Qt::LeftButton);
    }
};

TEST_F(VoucherGameScreen, AVoucherPricedAndBoughtOnceWithItsReceipt) {
    Open();
    // The demo catalogue holds two games; the first is selected on opening and its caption comes
    // from the catalogue.
    EXPECT_EQ(Games()->count(), 2);
    EXPECT_EQ(Games()->currentText(), "MOBILE LEGENDS");
    EXPECT_EQ(Find<QLabel>("labelEntri")->text(), "USER ID");
    // Switching the game rebuilds the caption, the entry's accessible name and the voucher list
    // from that game's catalogue entry.
    Games()->setCurrentIndex(1);
    // The catalogue writes "Player ID"; the caption is shown in upper case.
    EXPECT_EQ(Find<QLabel>("labelEntri")->text(), "PLAYER ID");
    EXPECT_EQ(Number()->accessibleName(), "PLAYER ID");
    ASSERT_EQ(Vouchers()->count(), 2);
    // Each voucher item is its name, 600 blanks, then its product code, so the code is pushed out
    // of sight while still being part of the item text.
    EXPECT_EQ(FromQString(Vouchers()->itemText(1)), "140 DIAMOND" + std::string(600, ' ') + "800022");
    Vouchers()->setCurrentIndex(1);

    Price("12345678");
    // A priced voucher clears the number entry and shows the total with dot thousands separators:
    // 19500 shows as "19.500".
    EXPECT_EQ(Number()->text(), "");
    EXPECT_EQ(Find<TmmRupiahEdit>("txtTotal")->text(), "19.500");
    EXPECT_EQ(Details(),
              "VOUCHER GAME FREE FIRE\nID : 12345678\nPRODUK : 140 DIAMOND\nHARGA : Rp 19.500");
    // Focus moves to the cash entry so the cashier can type the payment straight away.
    EXPECT_TRUE(Cash()->hasFocus());
    demo.ui.QueueAnswer(kResultYes);
    // The balance is read before paying so the check below is relative: 19500 less, with no fixed
    // starting amount assumed.
    const Money before = Balance();
    Pay("20000");

    // Element 48: the code, "0", the number blank-padded to 20, "00".
    EXPECT_EQ(Seen(), (std::vector<std::string>{
                          "27 380000 [8000220" "12345678            " "00] 0",
                          "27 180000 [8000220" "12345678            " "00] 19500",
                      }));
    // The ledger shows exactly one payment, and only one print job follows.
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("12345678"), 1);
    EXPECT_EQ(Balance(), before - 19500);
    ASSERT_EQ(printer->Jobs().size(), 1u);
    // The receipt text carries the "ASLI" mark and the voucher code heading.
    EXPECT_NE(printer->Jobs()[0].bytes.find("ASLI"), std::string::npos);
    EXPECT_NE(printer->Jobs()[0].bytes.find("KODE VOUCHER"), std::string::npos);
    // Two messages in order: the confirmation question, then the completion notice.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                  "U02:C-TR:100 Yakin Akan melakukan pembayaran ?",
                                  "U02:I-TR:64 \r\nTRANSAKSI SELESAI\r\n",
                              }));
    // The session's deposit balance follows the host's balance after the purchase.
    EXPECT_EQ(demo.ctx().session.DepositBalance, before - 19500);
    // A finished purchase clears the details and the total, so nothing stays priced.
    EXPECT_EQ(Details(), "");
    EXPECT_EQ(Find<TmmRupiahEdit>("txtTotal")->text(), "0");
    // Nothing left to pay.
    demo.ui.QueueAnswer(kResultYes);
    // A second payment with nothing priced is refused with "nothing to print", and the credit
    // endpoint still shows only the two earlier requests.
    Pay("20000");
    EXPECT_EQ(demo.credit.Seen().size(), 2u);
    EXPECT_EQ(demo.ui.Last().text, "Tidak ada data yang akan dicetak!");
}

TEST_F(VoucherGameScreen, ShortNumbersAndShortCash) {
    Open();
    // Fewer than six digits and nothing priced: told, reset, nothing sent.
    Price("12345");
    // A five-digit number is rejected before any request is sent.
    EXPECT_EQ(demo.ui.Last().text, "NOMOR PELANGGAN YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.");
    EXPECT_TRUE(demo.credit.Seen().empty());
    Price("12345678");
    ASSERT_EQ(demo.credit.Seen().size(), 1u);
    // A five-digit number with a priced voucher on screen moves to the cash instead.
    Price("54321");
    EXPECT_EQ(demo.credit.Seen().size(), 1u);
    EXPECT_TRUE(Cash()->hasFocus());
    demo.ui.Clear();
    // With the cash still empty, the pay button only warns; nothing is sent.
    QTest::mouseClick(Find<QPushButton>("buBayarSmart"), Qt::LeftButton);
    EXPECT_EQ(demo.ui.Last().text, "ANDA BELUM MEMASUKAN RUPIAH BAYAR");
    // 20.000 against 22.000 due is refused with message number 13, and no purchase request goes
    // out.
    Pay("20000");  // 22.000 due
    EXPECT_EQ(demo.ui.Last().number, 13);
    EXPECT_EQ(demo.credit.Seen().size(), 1u);
    // Declined: reset, nothing sent.
    demo.ui.QueueAnswer(kResultNo);
    // Return in the cash entry acts like the pay button and reaches the confirmation; answering no
    // resets the screen.
    QTest::keyClicks(Cash(), "000");
    QTest::keyClick(Cash(), Qt::Key_Return);
    EXPECT_EQ(demo.ui.Last().text, "Yakin Akan melakukan pembayaran ?");
    EXPECT_EQ(demo.credit.Seen().size(), 1u);
    EXPECT_EQ(Details(), "");
}

// Another voucher chosen after pricing: the priced one is not paid under the new choice.
TEST_F(VoucherGameScreen, ChoosingAnotherVoucherDropsThePrice) {
    Open();
    Price("12345678");
    // The first voucher of the default game costs 22.000.
    EXPECT_EQ(Find<TmmRupiahEdit>("txtTotal")->text(), "22.000");
    // Selecting another voucher zeroes the total and clears the details, so the later Pay finds
    // nothing to print and sends only the one inquiry.
    Vouchers()->setCurrentIndex(1);
    EXPECT_EQ(Find<TmmRupiahEdit>("txtTotal")->text(), "0");
    EXPECT_EQ(Details(), "");
    Pay("50000");
    EXPECT_EQ(demo.ui.Last().text, "Tidak ada data yang akan dicetak!");
    EXPECT_EQ(demo.credit.Seen().size(), 1u);
}

TEST_F(VoucherGameScreen, ARefusedInquiryShowsTheHostTextAndResets) {
    Open();
    // The demo host refuses this number; the host's text is shown under code U02:I-TR, and the
    // screen is left blank.
    Price("990000000001");
    EXPECT_EQ(demo.ui.Last().code, "U02:I-TR");
    EXPECT_EQ(demo.ui.Last().text, "TRANSAKSI DITOLAK OLEH DEMO HOST");
    EXPECT_EQ(Details(), "");
    EXPECT_EQ(Find<TmmRupiahEdit>("txtTotal")->text(), "0");
}

TEST_F(VoucherGameScreen, ALostPurchaseReplyIsAnUnknownOutcome) {
    const std::string player = "99887766";
    Open();
    Price(player);
    demo.ui.QueueAnswer(kResultYes);
    // The demo host gives no reply to this player's purchase, so the screen warns under U02:W-TR
    // with the unknown-outcome text and prints nothing.
    Pay("22000");
    EXPECT_EQ(demo.ui.Last().code, "U02:W-TR");
    EXPECT_EQ(demo.ui.Last().text, UnknownOutcomeText(player));
    EXPECT_TRUE(printer->Jobs().empty());
    // The unsettled purchase is journalled once, under the player and the product code 800011 of
    // the default voucher.
    const std::vector<JournalRecord> journal = demo.Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].payment.customer, player);
    EXPECT_EQ(journal[0].payment.productCode, "800011");
    // Paying again and pressing Return afterwards still leaves one payment in the ledger for this
    // player.
    demo.ui.QueueAnswer(kResultYes);
    Pay("22000");
    QTest::keyClick(Cash(), Qt::Key_Return);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(player), 1);
}

TEST_F(VoucherGameScreen, AGameWhoseVouchersDoNotPairUpIsLeftOut) {
    // The games file is replaced: the first entry lists two voucher names joined by '*' against a
    // single code, so it cannot be paired and is dropped.
    test::WriteFile(web.Data() + "/list/product/games.txt",
                    "BROKEN|A*B|800011|ID#FREE FIRE|70 DIAMOND|800021|#CHK");
    Open();
    // One message reports the bad price list; the screen still opens with the one good game.
    ASSERT_EQ(demo.ui.Messages().size(), 1u);
    EXPECT_EQ(demo.ui.Last().text,
              "DAFTAR HARGA VOUCHER GAME YANG DI TERIMA TIDAK SESUAI,\r\nCOBA ULANGI KEMBALI.");
    ASSERT_EQ(Games()->count(), 1);
    EXPECT_EQ(Games()->currentText(), "FREE FIRE");
    EXPECT_EQ(Find<QLabel>("labelEntri")->text(), "NO HP PELANGGAN");
    // The minimum size hint stays within 1000 by 560.
    EXPECT_LE(screen->minimumSizeHint().width(), 1000);
    EXPECT_LE(screen->minimumSizeHint().height(), 560);
}

}  // namespace
}  // namespace tago
