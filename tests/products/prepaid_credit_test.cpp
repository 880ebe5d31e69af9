// The phone-credit and data-package screen on its real widgets against the demo host and its
// catalogue service: price lists per kind, kept for the run; purchases of credit, data and
// "WIFI ID" (paid, pending and checked afterwards, refused, lost); the phone-number rules.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include "core/payment_journal.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/payment_outcome.h"
#include "products/prepaid_credit.h"
#include "tests/products/catalogue_screen_fixture.h"

namespace tago {
namespace {

using Screen = Tf_praindosat;

// Drives the prepaid-credit screen through its real widgets with the fixture's demo host,
// catalogue web server, printer and message queue, then checks what each action sent and showed.
// Each test opens the screen through the fixture's Open, which sets the console's menu tag first.
// The helpers then act in the screen's order: choose a provider and denomination, key a number and
// price it, then buy, or switch to the second tab for a status check. Assertions read the messages
// the host received, the catalogue requests on kPath, the ledger, the journal, the balance, the
// printer jobs and the dialog texts the fixture recorded.
constexpr const char* kPath = "/list/product/pulsa";

// Fixture whose helpers press the screen's buttons by object name, so a renamed widget makes Find
// fail rather than silently skipping a step.
class PrepaidCreditScreen : public test::CatalogueScreenTest<Screen> {
  protected:
    // As the console opens it: the menu item's tag, endpoint 11.
    void Open(const char* tag) {
        // The tag is set before the base Open so the screen sees it while it builds: tag "1" gives
        // the credit captions and the "001" list request, tag "2" the data-package ones and "002".
        demo.ctx().console.SelectedItemTag = tag;
        CatalogueScreenTest::Open("Tf_praindosat", 11);
    }

    QComboBox* Providers() { return Find<QComboBox>("cbx_provider"); }
    QComboBox* Denominations() { return Find<QComboBox>("CBDenom"); }
    DigitsEdit* Phone() { return Find<DigitsEdit>("EMsisdn"); }

    void Choose(const std::string& provider, int denomination) {
        // findText gives -1 for an absent provider, and setCurrentIndex(-1) then clears the
        // selection instead of failing, so a misspelt provider shows up only in later assertions.
        Providers()->setCurrentIndex(Providers()->findText(ToQString(provider)));
        Denominations()->setCurrentIndex(denomination);
    }
    void Price(const std::string& phone) {
        // Keys are typed, not set with setText, so the edit's digit filter and key handling run as
        // they would for a cashier.
        QTest::keyClicks(Phone(), ToQString(phone));
        QTest::mouseClick(Find<QPushButton>("dxButton2"), Qt::LeftButton);
    }
    void Buy() {
        // The purchase asks "Yakin Akan melakukan pembelian ?" during the click, so the Yes answer
        // must be queued before the click or the dialog has nothing to return.
        demo.ui.QueueAnswer(kResultYes);
        QTest::mouseClick(Find<QPushButton>("dxButton3"), Qt::LeftButton);
    }
    void CheckStatus(const std::string& phone) {
        // The status check lives on the second tab, which is shown before its number is typed and
        // its button pressed.
        Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
        QTest::keyClicks(Find<DigitsEdit>("txtmsisdnCekTRX"), ToQString(phone));
        // The check also asks for confirmation, "Yakin Akan melakukan cek transaksi ?", so Yes is
        // queued here too.
        demo.ui.QueueAnswer(kResultYes);
        QTest::mouseClick(Find<QPushButton>("dxButton6"), Qt::LeftButton);
    }
    // Counts the messages the demo host received whose bit 0 is "0800" and bit 70 is "200",
    // unpacking each body afresh on every call.
    int BalanceRequests() const {
        int n = 0;
        for (const std::string& body : demo.Received()) {
            TIsoAJN m;
            m.Unpack(body);
            n += m.GetBit(0) == "0800" && m.GetBit(70) == "200" ? 1 : 0;
        }
        return n;
    }
    // The catalogue requests of one kind.
    int ListRequests(const std::string& kind) {
        int n = 0;
        for (const auto& r : web.Server().Requests())
            n += r.path == kPath && r.body.find("\"param\":\"" + kind + "\"") != std::string::npos;
        return n;
    }
};

// The pricing step sends the "380000" message with amount 0, and Buy then sends "180000" with the
// priced 11500. Both carry the same element 48, with the number padded to 20 characters (12 digits
// plus 8 blanks).
TEST_F(PrepaidCreditScreen, PhoneCreditBoughtOnceWithNothingPrinted) {
    Open("1");
    // The price list: path, headers and the body in its key order.
    ASSERT_EQ(web.Server().RequestCount(kPath), 1);
    const auto* request = web.Server().LastRequest(kPath);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->headers.at("token"), "dl-token-1");
    EXPECT_EQ(request->headers.at("user-agent"), "Client Versi 2.0.0.1 @ QAL");
    EXPECT_EQ(request->headers.at("content-type"), "application/json");
    const QString body = QString::fromStdString(request->body);
    // The whole body is matched with anchors, so an added field or a change in key order fails;
    // only the rrn may vary, as any twelve digits.
    EXPECT_TRUE(QRegularExpression("^\\{\"rrn\":\"[0-9]{12}\",\"request\":\\{\"merchantID\":"
                                   "\"QAL0001\",\"accountID\":\"kasir1\",\"counterID\":"
                                   "\"T0000001\",\"param\":\"001\"\\}\\}$")
                    .match(body)
                    .hasMatch())
        << request->body;

    EXPECT_EQ(Find<QLabel>("lblHeader")->text(), " - PEMBELIAN PULSA PRABAYAR [HP] - ");
    EXPECT_EQ(Find<QTabWidget>("PageControl1")->tabText(0), " TRANSAKSI PULSA ");
    EXPECT_EQ(Find<QLabel>("lblInfoHarga")->text(), "HARGA PULSA Rp");
    EXPECT_EQ(Providers()->count(), 4);
    EXPECT_EQ(Providers()->currentText(), "TELKOMSEL");
    ASSERT_EQ(Denominations()->count(), 3);
    EXPECT_EQ(Find<QPlainTextEdit>("txtRincian")->toPlainText(),
              "PULSA TELKOMSEL RP 5.000, MASA AKTIF 7 HARI");
    // The detail text follows the denomination: index 1 of TELKOMSEL reads 10.000 and 15 days
    // where index 0 read 5.000 and 7 days.
    Choose("TELKOMSEL", 1);
    EXPECT_EQ(Find<QPlainTextEdit>("txtRincian")->toPlainText(),
              "PULSA TELKOMSEL RP 10.000, MASA AKTIF 15 HARI");
    EXPECT_TRUE(Phone()->hasFocus());

    QTest::keyClicks(Phone(), "081234567890");
    // Enter in the number field prices just as the price button would, and locks number, provider
    // and denomination until the sale ends.
    QTest::keyClick(Phone(), Qt::Key_Return);
    EXPECT_EQ(Find<TmmRupiahEdit>("txtTotal")->text(), "11.500");
    EXPECT_FALSE(Phone()->isEnabled());
    EXPECT_FALSE(Providers()->isEnabled());
    EXPECT_FALSE(Denominations()->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("dxButton2")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("dxButton3")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("dxButton3")->hasFocus());
    // Taken after pricing, so the only drop measured is the 11500 debit for the purchase.
    const Money before = Balance();
    Buy();

    // Element 48: the code, "0", the number, eight blanks, "0" and "0".
    EXPECT_EQ(Seen(), (std::vector<std::string>{
                          "11 380000 [5005100081234567890        00] 0",
                          "11 180000 [5005100081234567890        00] 11500",
                      }));
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("081234567890"), 1);
    EXPECT_EQ(Balance(), before - 11500);
    EXPECT_TRUE(printer->Jobs().empty());
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                  "F02:C-TR:100 Yakin Akan melakukan pembelian ?",
                                  "F02:I-TR:100 PEMBELIAN TELKOMSEL SIMPATI 10.000 BERHASIL\r\n"
                                  "NO HP : 081234567890\r\nSN : " +
                                      ZeroLeftPad(demo.credit.Seen().back().reference, 16),
                              }));
    EXPECT_EQ(BalanceRequests(), 1);
    // The session's deposit balance carries the same value as the fixture's Balance after the
    // debit.
    EXPECT_EQ(demo.ctx().session.DepositBalance, before - 11500);
    // Back to idle: a second press has nothing to pay.
    EXPECT_TRUE(Phone()->isEnabled());
    EXPECT_EQ(Phone()->text(), "");
    EXPECT_FALSE(Find<QPushButton>("dxButton3")->isEnabled());
    // Called directly, since the disabled button cannot be clicked; Seen staying at two proves the
    // reset left nothing to pay.
    screen->dxButton3Click();
    EXPECT_EQ(demo.credit.Seen().size(), 2u);
}

TEST_F(PrepaidCreditScreen, DataPackagesHaveTheirOwnKeptListAndALongCaption) {
    Open("2");
    EXPECT_EQ(Find<QLabel>("lblHeader")->text(), " - PEMBELIAN PAKET DATA [HP] - ");
    EXPECT_EQ(Find<QTabWidget>("PageControl1")->tabText(0), " TRANSAKSI PAKET DATA ");
    EXPECT_EQ(Find<QLabel>("lblInfoHarga")->text(), "HARGA PAKET DATA Rp");
    Choose("TELKOMSEL", 1);
    const std::string line = FromQString(Denominations()->currentText());
    EXPECT_GT(line.size(), 300u);  // a long caption, 200 blanks, the code
    // 206 is the 200 blanks plus the six characters of the product code, which the screen appends
    // after the caption.
    EXPECT_EQ(line.substr(line.size() - 206), std::string(200, ' ') + "510115");
    Price("081234567891");
    EXPECT_EQ(Find<TmmRupiahEdit>("txtTotal")->text(), "105.000");
    Buy();
    EXPECT_EQ(Seen(), (std::vector<std::string>{
                          "11 380000 [5101150081234567891        00] 0",
                          "11 180000 [5101150081234567891        00] 105000",
                      }));
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("081234567891"), 1);
    EXPECT_TRUE(printer->Jobs().empty());

    // Each kind asked once; reopening either uses the list kept for the run.
    Open("1");
    Open("2");
    Open("1");
    // The second, third and fourth openings add no request, so each kind's list is fetched once
    // and kept for the whole run.
    EXPECT_EQ(ListRequests("001"), 1);
    EXPECT_EQ(ListRequests("002"), 1);
    EXPECT_EQ(web.Server().RequestCount(kPath), 2);
    EXPECT_EQ(Providers()->count(), 4);
}

TEST_F(PrepaidCreditScreen, WifiIdPaidPrintsOneOriginalReceiptOnItsOwnEntry) {
    Open("1");
    Choose("WIFI ID", 0);
    // Choosing WIFI ID moves the channel to service port 29, and its messages below start with
    // "29" instead of "11".
    EXPECT_EQ(demo.ctx().channelState.CurrentPort, std::to_string(demo.host->ServicePort(29)));
    EXPECT_TRUE(Denominations()->hasFocus());
    Price("081234567890");
    Buy();
    EXPECT_EQ(Seen(), (std::vector<std::string>{
                          "29 380000 [5090010081234567890        00] 0",
                          "29 180000 [5090010081234567890        00] 5000",
                      }));
    ASSERT_EQ(printer->Jobs().size(), 1u);
    // The single receipt is marked "ASLI"; credit and data purchases above print nothing.
    EXPECT_NE(printer->Jobs()[0].bytes.find("ASLI"), std::string::npos);
    EXPECT_NE(printer->Jobs()[0].bytes.find("STRUK PEMBELIAN WIFI ID"), std::string::npos);
    EXPECT_EQ(demo.ui.Last().code, "F02:I-TR");
    EXPECT_EQ(demo.ui.Last().text, "TRANSAKSI SUKSES");
    EXPECT_EQ(BalanceRequests(), 1);
    // The reset chose the first provider again, and with it its entry.
    EXPECT_EQ(Providers()->currentText(), "TELKOMSEL");
    // The reset after the sale reselects TELKOMSEL, which puts the channel back on port 11.
    EXPECT_EQ(demo.ctx().channelState.CurrentPort, std::to_string(demo.host->ServicePort(11)));
}

// One parameter set: the number used and the status code the host gives for its check.
struct PendingCase {
    const char* phone;
    const char* checkCode;  // what the status check answers
};

// Runs the pending flow once for each PendingCase below.
class PrepaidPending : public PrepaidCreditScreen,
                       public ::testing::WithParamInterface<PendingCase> {};

// A pending purchase prints, says so and is never sent again; the later status check is one
// "170000" request on the WIFI ID entry.
TEST_P(PrepaidPending, TheStatusCheckFollowsOnlyWhenAsked) {
    const std::string phone = GetParam().phone;
    Open("1");
    Choose("WIFI ID", 1);
    Price(phone);
    const Money before = Balance();
    Buy();
    ASSERT_EQ(printer->Jobs().size(), 1u);
    EXPECT_NE(printer->Jobs()[0].bytes.find("SEDANG DIPROSES"), std::string::npos);
    EXPECT_NE(printer->Jobs()[0].bytes.find("ASLI"), std::string::npos);
    EXPECT_EQ(demo.ui.Last().text, "TRANSAKSI SEDANG DI PROSES");
    EXPECT_EQ(BalanceRequests(), 1);
    // The pending sale is debited at once, 20000 for WIFI ID index 1, before its outcome is known.
    EXPECT_EQ(Balance(), before - 20000);
    EXPECT_EQ(Phone()->text(), "");

    demo.ui.Clear();
    CheckStatus(phone);
    const std::vector<std::string> seen = Seen();
    ASSERT_EQ(seen.size(), 3u);
    // The check is the third message, after the pair sent for the purchase, and carries the number
    // padded like the others.
    EXPECT_EQ(seen[2], "29 170000 [5XXX010" + phone + "        00] 0");
    EXPECT_EQ(demo.credit.StatusChecksFor(phone), 1);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(phone), 1);
    ASSERT_GE(demo.ui.Messages().size(), 2u);
    EXPECT_EQ(demo.ui.Messages()[0].text, "Yakin Akan melakukan cek transaksi ?");
    // Code "00" makes the check print a second receipt and ask for the balance again; any other
    // code refunds and prints nothing more.
    if (std::string(GetParam().checkCode) == "00") {
        ASSERT_EQ(printer->Jobs().size(), 2u);
        EXPECT_NE(printer->Jobs()[1].bytes.find("SUKSES"), std::string::npos);
        EXPECT_EQ(demo.ui.Last().text, "TRANSAKSI SUKSES");
        EXPECT_EQ(Balance(), before - 20000);
        EXPECT_EQ(BalanceRequests(), 2);
    } else {
        EXPECT_EQ(printer->Jobs().size(), 1u);
        EXPECT_EQ(demo.ui.Last().text,
                  "TRANSAKSI WIFI ID " + phone + " GAGAL|SALDO TELAH DIKEMBALIKAN");
        EXPECT_EQ(Balance(), before);  // the host gave it back
    }
    EXPECT_EQ(Find<DigitsEdit>("txtmsisdnCekTRX")->text(), "");
    // Back on the purchase tab: its provider's entry again.
    EXPECT_EQ(demo.ctx().channelState.CurrentPort, std::to_string(demo.host->ServicePort(11)));
}

// Two numbers the demo host answers differently: one checks out as "00", the other as "06".
INSTANTIATE_TEST_SUITE_P(ThenSuccessOrFailure, PrepaidPending,
                         ::testing::Values(PendingCase{"081300000016", "00"},
                                           PendingCase{"081300000006", "06"}));

TEST_F(PrepaidCreditScreen, ARefusedPurchaseShowsTheHostTextAndResets) {
    Open("1");
    Choose("XL", 0);
    Price("081200000005");
    const Money before = Balance();
    Buy();
    EXPECT_EQ(demo.ui.Last().code, "F02:I-TR");
    EXPECT_EQ(demo.ui.Last().text, "NOMOR 081200000005 TIDAK AKTIF\r\nPEMBELIAN DIBATALKAN");
    EXPECT_TRUE(printer->Jobs().empty());
    // A refusal sends no balance request and takes nothing, and the screen returns to its first
    // provider with the number field open.
    EXPECT_EQ(BalanceRequests(), 0);
    EXPECT_EQ(Balance(), before);
    EXPECT_TRUE(Phone()->isEnabled());
    EXPECT_EQ(Providers()->currentText(), "TELKOMSEL");
}

// The purchase is debited and its reply lost: not "Terjadi Kegagalan" with a fresh screen that
// invites selling again, but the unknown outcome, journaled once, never paid again.
TEST_F(PrepaidCreditScreen, ALostPurchaseReplyIsAnUnknownOutcome) {
    const std::string phone = "081200000004";
    Open("1");
    Choose("TELKOMSEL", 0);
    Price(phone);
    const Money before = Balance();
    Buy();
    // Denomination 0 of TELKOMSEL costs 6500; it is taken even though the reply never arrives.
    EXPECT_EQ(Balance(), before - 6500);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                  "F02:C-TR:100 Yakin Akan melakukan pembelian ?",
                                  "F02:W-TR:100 " + UnknownOutcomeText(phone),
                              }));
    // Exactly one journal record holds the customer, code, amount and the rrn of the last message
    // sent, so the outcome can be settled later.
    const std::vector<JournalRecord> journal = demo.Journal();
    ASSERT_EQ(journal.size(), 1u);
    const JournalPayment* entry = &journal[0].payment;
    EXPECT_EQ(entry->customer, phone);
    EXPECT_EQ(entry->productCode, "500505");
    EXPECT_EQ(entry->amount, 6500);
    EXPECT_EQ(entry->rrn, demo.credit.Seen().back().reference);
    EXPECT_TRUE(printer->Jobs().empty());

    // Every way to press "&BAYAR" again sends nothing.
    const std::size_t received = demo.Received().size();
    demo.ui.QueueAnswer(kResultYes);
    // Yes is queued so that, should a confirmation appear, it is accepted; the direct call and the
    // Enter in txtBayar must both still send nothing.
    screen->dxButton3Click();
    QTest::keyClick(Find<TmmRupiahEdit>("txtBayar"), Qt::Key_Return);
    EXPECT_EQ(demo.Received().size(), received);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(phone), 1);
}

TEST_F(PrepaidCreditScreen, PhoneNumberRules) {
    Open("1");
    // Empty: told, nothing sent.
    QTest::mouseClick(Find<QPushButton>("dxButton2"), Qt::LeftButton);
    EXPECT_EQ(demo.ui.Last().code, "F02:W-TR");
    EXPECT_EQ(demo.ui.Last().text, "\rNOMOR HANDPHONE MASIH KOSONG");
    // Enter sends nothing for a number not beginning "08"; the button sends it anyway.
    QTest::keyClicks(Phone(), "0712345678");
    QTest::keyClick(Phone(), Qt::Key_Return);
    // The Enter is ignored because the number does not begin "08", so no message is sent.
    EXPECT_TRUE(demo.credit.Seen().empty());
    QTest::keyClicks(Phone(), "x-");  // only digits are taken
    EXPECT_EQ(Phone()->text(), "0712345678");
    QTest::mouseClick(Find<QPushButton>("dxButton2"), Qt::LeftButton);
    ASSERT_EQ(demo.credit.Seen().size(), 1u);
    // Adjacent literals join into one string: the code, "0", the ten-digit number padded with ten
    // blanks to 20 characters, then "00".
    EXPECT_EQ(demo.credit.Seen()[0].element48, "5005050" "0712345678          " "00");
    EXPECT_EQ(demo.ui.Last().code, "F02:I-TR");
    EXPECT_EQ(demo.ui.Last().text, "NOMOR HP TIDAK VALID");
    EXPECT_EQ(Phone()->text(), "");
    EXPECT_TRUE(Phone()->isEnabled());
    // After the host's "NOMOR HP TIDAK VALID" the field is cleared and left open, and purchase
    // stays disabled.
    EXPECT_FALSE(Find<QPushButton>("dxButton3")->isEnabled());
    // The status check with no number: told, nothing sent.
    Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
    QTest::mouseClick(Find<QPushButton>("dxButton6"), Qt::LeftButton);
    // This empty-number text ends with a blank, unlike the one on the purchase tab, and is pinned
    // exactly.
    EXPECT_EQ(demo.ui.Last().text, "\rNOMOR HANDPHONE MASIH KOSONG ");
    EXPECT_EQ(demo.credit.Seen().size(), 1u);
}

// One bad catalogue reply and the message the screen should show for it.
struct BadList {
    const char* reply;  // empty: no file, the service answers an error
    const char* shown;
};

class PrepaidBadList : public PrepaidCreditScreen,
                       public ::testing::WithParamInterface<BadList> {};

TEST_P(PrepaidBadList, NothingKeptAndNothingToSell) {
    const std::string file = web.Data() + "/list/product/pulsa/001.txt";
    // An empty reply removes the list file so the service answers an error; any other reply is
    // written as the file's content.
    if (std::string(GetParam().reply).empty())
        QFile::remove(QString::fromStdString(file));
    else
        test::WriteFile(file, GetParam().reply);
    Open("1");
    // The failure is reported once, and both combo boxes stay empty, so there is nothing to price.
    ASSERT_EQ(demo.ui.Messages().size(), 1u);
    EXPECT_EQ(demo.ui.Last().code, "F02:I-TR");
    EXPECT_EQ(demo.ui.Last().text, GetParam().shown);
    EXPECT_EQ(Providers()->count(), 0);
    EXPECT_EQ(Denominations()->count(), 0);
    QTest::keyClicks(Phone(), "081234567890");
    QTest::keyClick(Phone(), Qt::Key_Return);
    // Called directly so that a press with no list loaded is tried too; Seen staying empty proves
    // nothing went out.
    screen->dxButton2Click();
    EXPECT_TRUE(demo.credit.Seen().empty());
    // The next opening asks again.
    Open("1");
    // A failed list is not kept: the reopening requests "001" a second time.
    EXPECT_EQ(ListRequests("001"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    EmptyIncompleteOrMalformed, PrepaidBadList,
    ::testing::Values(
        BadList{"", "GAGAL MENGAMBIL DAFTAR HARGA PULSA PRABAYAR,\r\nCOBA ULANGI KEMBALI."},
        BadList{"TELKOMSEL|S 5|500505|D#",
                "DAFTAR HARGA PULSA YANG DI TERIMA TIDAK LENGKAP,\r\nCOBA ULANGI KEMBALI."},
        BadList{"TELKOMSEL|S 5*S 10|500505|D5*D10#CHK",
                "DAFTAR HARGA PULSA YANG DI TERIMA TIDAK SESUAI,\r\nCOBA ULANGI KEMBALI."},
        BadList{"TELKOMSEL|S 5|50050|D5#CHK",
                "DAFTAR HARGA PULSA YANG DI TERIMA TIDAK SESUAI,\r\nCOBA ULANGI KEMBALI."}));

TEST_F(PrepaidCreditScreen, EveryFieldIsNamedAndTheScreenFits) {
    Open("1");
    // Only line edits, combo boxes, buttons and plain text edits are checked, and each one needs a
    // name.
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) == nullptr && qobject_cast<QComboBox*>(w) == nullptr &&
            qobject_cast<QPushButton*>(w) == nullptr && qobject_cast<QPlainTextEdit*>(w) == nullptr)
            continue;
        if (qobject_cast<QLineEdit*>(w) != nullptr && qobject_cast<QComboBox*>(w->parent()))
            continue;  // the combo box's own edit
        // A widget passes with an accessible name, or, for a button, with visible text left after
        // removing the '&' mnemonic.
        EXPECT_FALSE(w->accessibleName().trimmed().isEmpty() &&
                     (qobject_cast<QPushButton*>(w) == nullptr ||
                      qobject_cast<QPushButton*>(w)->text().remove('&').trimmed().isEmpty()))
            << w->objectName().toStdString();
    }
    EXPECT_EQ(Phone()->accessibleName(), "NOMOR HP PELANGGAN");
    EXPECT_EQ(Denominations()->accessibleName(), "PULSA");
    // The minimum size must fit 1000 by 560, and at that size the long data captions must not
    // widen the denomination box past it.
    EXPECT_LE(screen->minimumSizeHint().width(), 1000);
    EXPECT_LE(screen->minimumSizeHint().height(), 560);
    screen->resize(1000, 560);
    EXPECT_LE(Denominations()->width(), 1000);
}

// The "PULSA" shortcut sets a product code; "&TUTUP" gives it up.
TEST_F(PrepaidCreditScreen, ClosingGivesUpTheShortcutsProductCode) {
    // Set before opening, as the shortcut would; pressing dxButton1 both hides the screen and
    // clears the code.
    demo.ctx().console.ProductCode = "500511";
    Open("1");
    QTest::mouseClick(Find<QPushButton>("dxButton1"), Qt::LeftButton);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(demo.ctx().console.ProductCode, "");
}

}  // namespace
}  // namespace tago
