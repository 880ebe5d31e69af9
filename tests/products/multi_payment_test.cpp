// The multi-payment screen on its real widgets against the demo host and its catalogue: bills
// of four products listed (one in three parts), "BAYAR" pressed twice, then what the host
// received per customer group, what the printer got and what the summary window showed.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>

#include "core/ui/rupiah_edit.h"
#include "paykit/bill_grid.h"
#include "products/multi_payment.h"
#include "tests/products/catalogue_screen_fixture.h"

namespace tago {
namespace {

using Screen = Tf_multipayment;

constexpr const char* kDedi = "541100000001";  // electricity, three parts
constexpr const char* kSiti = "541100000002";  // electricity, one part
constexpr const char* kAgus = "4011000001";    // water, two months, fee 2.501
constexpr const char* kHendra = "0227300001";  // telecom
constexpr const char* kLina = "0227300002";    // telecom, payment refused with markup
constexpr const char* kYudi = "1221000001";    // TV
constexpr const char* kMaya = "1221000002";    // TV, second part refused

// Each test starts with the screen open under full menu rights and the multi-payment product code,
// and with the summary dialog replaced by a hook. The hook keeps the label's HTML and counts
// calls, and it returns 1 without showing the dialog.
class MultiPaymentScreen : public test::CatalogueScreenTest<Tf_multipayment> {
  protected:
    void SetUp() override {
        test::CatalogueScreenTest<Tf_multipayment>::SetUp();
        // Both console values are set before Open, so the screen opens under them.
        demo.ctx().console.MenuRights = "11111,1111111111111112";
        demo.ctx().console.ProductCode = "MULTIPAYMENT";
        Open("Tf_multipayment", 1);
        screen->execSummary = [this](QDialog& dialog) {
            summaryShown = FromQString(dialog.findChild<QLabel*>("lblInfo")->text());
            ++summaries;
            return 1;
        };
    }

    QTableWidget* List() { return Find<QTableWidget>("sgPerorangan"); }
    std::string At(int row, int column) {
        const QTableWidgetItem* item = List()->item(row, column);
        // A cell with no item reads as empty, so a missing cell and a blank cell compare alike.
        return item == nullptr ? std::string() : FromQString(item->text());
    }
    std::string Shown(const char* field) { return FromQString(Find<TmmRupiahEdit>(field)->text()); }
    // The product is matched on its caption followed by two blanks, so one caption does not select
    // another product whose caption only begins with it. If no item matches, the test fails there.
    void Choose(const char* category, const char* caption) {
        auto* kategori = Find<QComboBox>("cbxkategori");
        kategori->setCurrentIndex(kategori->findText(category));
        auto* produk = Find<QComboBox>("cbxProduk");
        for (int i = 0; i < produk->count(); ++i)
            if (produk->itemText(i).startsWith(QString(caption) + "  ")) {
                produk->setCurrentIndex(i);
                return;
            }
        ADD_FAILURE() << caption;
    }
    // The field is cleared first, so a number left from an earlier inquiry is not typed onto. The
    // first Return moves focus to "&PROSES" and the second presses it.
    void Inquire(const std::string& number) {
        QLineEdit* field = Find<QLineEdit>("txtIdpel");
        field->clear();
        QTest::keyClicks(field, ToQString(number));
        QTest::keyClick(field, Qt::Key_Return);  // to "&PROSES"
        QTest::keyClick(Find<QPushButton>("btnProses"), Qt::Key_Return);
    }
    // selectAll makes the typed cash replace what the field showed. The OK answer is queued only
    // between the two clicks on "BAYAR", and a test that needs a payment relies on this pair.
    void Pay(const std::string& cash) {
        auto* field = Find<TmmRupiahEdit>("txtBayar");
        field->selectAll();
        QTest::keyClicks(field, ToQString(cash));
        QTest::mouseClick(Find<QPushButton>("btnBayar"), Qt::LeftButton);
        demo.ui.QueueOkCancel(true);
        QTest::mouseClick(Find<QPushButton>("btnBayar"), Qt::LeftButton);
    }
    // The requests of the multi-payment customers: "processing code customer [e120]".
    std::vector<std::string> Requests() const {
        std::vector<std::string> seen;
        for (const sim::MultiSeen& s : demo.multiPayment.Seen())
            seen.push_back(s.processingCode + " " + s.customer +
                           (s.e120.empty() || s.processingCode == "180000" ? "" : " " + s.e120));
        return seen;
    }
    std::vector<const sim::MultiSeen*> Payments() const {
        std::vector<const sim::MultiSeen*> payments;
        for (const sim::MultiSeen& s : demo.multiPayment.Seen())
            if (s.processingCode == "180000") payments.push_back(&s);
        return payments;
    }
    // The summary as the operator reads it.
    std::string SummaryText() const {
        QTextDocument document;
        document.setHtml(ToQString(summaryShown));
        return FromQString(document.toPlainText());
    }

    std::string summaryShown;
    int summaries = 0;
};

TEST_F(MultiPaymentScreen, FourProductsOneInThreePartsArePaidOncePerGroup) {
    Choose("PLN", "PLN POSTPAID");
    // The dashes are typed, and the requests below show the number sent as twelve digits.
    Inquire("5411-0000-0001");  // electricity numbers go as digits
    Choose("PDAM", "PDAM KOTA BANDUNG");
    Inquire(kAgus);
    Choose("TELKOMUNIKASI", "TELKOM PSTN / SPEEDY");
    Inquire(kHendra);
    Choose("TELEVISI", "INDIHOME");
    Inquire(kYudi);

    // Two follow-up inquiries, each with element 120 of the reply before; all in the
    // multi-payment mode.
    EXPECT_EQ(Requests(),
              (std::vector<std::string>{"380000 541100000001", "380000 541100000001 001000003",
                                        "380000 541100000001 002000003", "380000 4011000001",
                                        "380000 0227300001", "380000 1221000001"}));
    // Element 18 is "0001" on every request the host saw, inquiries included.
    for (const sim::MultiSeen& s : demo.multiPayment.Seen())
        EXPECT_EQ(s.e18, "0001");

    // Eleven columns from colNo to colId. The last one holds the same value for all rows of one
    // inquiry, 0 for the first group up to 3 for the fourth.
    const char* rows[][11] = {
        {"1", kDedi, "PLN POSTPAID", "DEDI MULYADI                  ", "1", "202601", "150.000",
         "2.500", "152.500", "100301", "0"},
        {"2", kDedi, "PLN POSTPAID", "DEDI MULYADI                  ", "1", "202602", "152.000",
         "2.500", "154.500", "100301", "0"},
        {"3", kDedi, "PLN POSTPAID", "DEDI MULYADI                  ", "1", "202603", "148.500",
         "2.500", "151.000", "100301", "0"},
        {"4", kAgus, "PDAM KOTA BANDUNG", "AGUS SALIM                    ", "1", "202602", "75.000",
         "1.250", "76.250", "400011", "1"},
        {"5", kAgus, "PDAM KOTA BANDUNG", "AGUS SALIM                    ", "1", "202603", "72.500",
         "1.251", "73.751", "400011", "1"},
        {"6", kHendra, "TELKOM PSTN / SPEEDY", "HENDRA GUNAWAN                ", "1", "202603",
         "250.000", "2.500", "252.500", "520011", "2"},
        {"7", kYudi, "INDIHOME", "YUDI PRATAMA                  ", "1", "202603", "330.000",
         "2.500", "332.500", "510011", "3"},
    };
    ASSERT_EQ(List()->rowCount(), 7);
    for (int row = 0; row < 7; ++row)
        for (int column = Screen::colNo; column <= Screen::colId; ++column)
            EXPECT_EQ(At(row, column), rows[row][column]) << row << "/" << column;
    // The product code, group and response columns stay in the table but are hidden from the
    // operator.
    for (const int hidden : {Screen::colPcode, Screen::colId, Screen::colResponse})
        EXPECT_TRUE(List()->isColumnHidden(hidden));
    // 458.000 + 150.001 + 252.500 + 332.500
    EXPECT_EQ(Shown("txtTotal"), "1.193.001");

    // The cash 1.200.000 covers the 1.193.001 total, and the two clicks carry out the payment.
    Pay("1200000");
    EXPECT_EQ(Shown("txtTotal"), "0");
    EXPECT_EQ(List()->rowCount(), 0);

    // One payment per group, element 18 "0001", the group's amount, on the product's entry.
    const auto payments = Payments();
    // Seven rows give four payments, one per customer group. The electricity amount 458.000 is
    // 152.500 + 154.500 + 151.000. The 510011 group goes on entry 4, although the records test
    // maps 510011 to 0.
    ASSERT_EQ(payments.size(), 4u);
    const struct {
        const char* customer;
        Money amount;
        int entry;
    } expected[] = {
        {kDedi, 458000, 1}, {kAgus, 150001, 5}, {kHendra, 252500, 4}, {kYudi, 332500, 4}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(payments[i]->customer, expected[i].customer);
        EXPECT_EQ(payments[i]->amount, expected[i].amount) << i;
        EXPECT_EQ(payments[i]->entry, expected[i].entry) << i;
        EXPECT_EQ(payments[i]->mti, "0200");
        EXPECT_EQ(payments[i]->e18, "0001");
        EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(expected[i].customer), 1) << i;
    }
    // The water group: its first reply's record, worked out column by column.
    EXPECT_EQ(payments[1]->e48, std::string("400011") + "0" + "4011000001          " + "00" +
                                    "20240517" + "103045" + "AGUS SALIM                    " +
                                    "000000147500" + "000000002501" +
                                    "202602,202603                   " +
                                    "                                " + "0000000004");
    // Sheets 1 and 2 of the electricity bill, 1 of the water bill, each asked once.
    const std::vector<std::string> requests = Requests();
    // Six inquiries, four payments, and three reprint requests (170000), which come after their
    // group's payment.
    ASSERT_EQ(requests.size(), 6u + 4u + 3u);
    EXPECT_EQ(
        std::vector<std::string>(requests.begin() + 6, requests.end()),
        (std::vector<std::string>{
            "180000 541100000001", "170000 541100000001 1", "170000 541100000001 2",
            "180000 4011000001", "170000 4011000001 1", "180000 0227300001", "180000 1221000001"}));
    // Seven print jobs, one per row. The third job is the last electricity sheet, "LEMBAR 3 DARI
    // 3", which is not among the reprint requests.
    ASSERT_EQ(printer->Jobs().size(), 7u);
    EXPECT_NE(printer->Jobs()[2].bytes.find("LEMBAR 3 DARI 3"), std::string::npos);
    // The counter's balance drops by exactly the grand total, 1.193.001 from 2.500.000.
    EXPECT_EQ(demo.products.BalanceOf("QAL0001")->balance, 2500000 - 1193001);

    ASSERT_EQ(summaries, 1);
    // One line per listed row, each with its group's payment period: all three electricity lines
    // read 202601 and both water lines "202602,202603".
    EXPECT_EQ(SummaryText(),
              "IDPEL 541100000001, PERIODE 202601 BERHASIL\n"
              "IDPEL 541100000001, PERIODE 202601 BERHASIL\n"
              "IDPEL 541100000001, PERIODE 202601 BERHASIL\n"
              "IDPEL 4011000001, PERIODE 202602,202603 BERHASIL\n"
              "IDPEL 4011000001, PERIODE 202602,202603 BERHASIL\n"
              "IDPEL 0227300001, PERIODE 202603 BERHASIL\n"
              "IDPEL 1221000001, PERIODE 202603 BERHASIL\n");
    // No message box came up in the whole run; the first text is printed if one did.
    EXPECT_TRUE(demo.ui.Messages().empty()) << (MessageTexts().empty() ? "" : MessageTexts()[0]);
}

TEST_F(MultiPaymentScreen, ARefusedGroupMidRunIsListedAndNotRetried) {
    Choose("PLN", "PLN POSTPAID");
    Inquire(kSiti);
    Choose("TELKOMUNIKASI", "TELKOM PSTN / SPEEDY");
    Inquire(kLina);
    Choose("TELEVISI", "INDIHOME");
    Inquire(kYudi);
    ASSERT_EQ(List()->rowCount(), 3);
    Pay("800000");

    const auto payments = Payments();
    // All three groups were sent, including the one the host refused.
    ASSERT_EQ(payments.size(), 3u);
    for (const char* customer : {kSiti, kLina, kYudi})
        EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(customer), 1) << customer;
    // Only the two accepted groups, 100.500 and 332.500, are taken from the balance; the refused
    // group is not charged.
    EXPECT_EQ(demo.products.BalanceOf("QAL0001")->balance, 2500000 - 100500 - 332500);
    // Two print jobs, one for each accepted group and none for the refused one.
    EXPECT_EQ(printer->Jobs().size(), 2u);
    // Successes first; the host's text shown as it came, markup and all.
    EXPECT_EQ(SummaryText(),
              "IDPEL 541100000002, PERIODE 202603 BERHASIL\n"
              "IDPEL 1221000001, PERIODE 202603 BERHASIL\n"
              "IDPEL 0227300002, PERIODE 202603 GAGAL [PEMBAYARAN <b>DITOLAK</b>, lihat "
              "<a href=\"http://demo.invalid/info\">INFO</a>]\n");
    // Refused rows leave the list too, so pressing "BAYAR" again cannot resend them.
    EXPECT_EQ(List()->rowCount(), 0);

    // A second press finds nothing to pay.
    Pay("800000");
    // The second press sends nothing: the host still has three payments.
    EXPECT_EQ(Payments().size(), 3u);
}

TEST_F(MultiPaymentScreen, AnUnknownOutcomeIsJournaledToldAndNeverPaidAgain) {
    // The host closes the connection to this customer's payment without replying.
    demo.products.Ledger().AddFault(kSiti, sim::Fault::CloseWithoutReply);
    Choose("PLN", "PLN POSTPAID");
    Inquire(kSiti);
    Choose("TELEVISI", "INDIHOME");
    Inquire(kYudi);
    Pay("500000");

    // The ledger holds the payment that got no reply, so the host did take it.
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kSiti), 1);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kYudi), 1);
    // Only the payment with no reply is journaled.
    ASSERT_EQ(demo.Journal().size(), 1u);
    EXPECT_EQ(demo.Journal()[0].payment.customer, kSiti);
    EXPECT_EQ(demo.ui.Last().code, "U02:W-TR");
    EXPECT_EQ(SummaryText(),
              "IDPEL 1221000001, PERIODE 202603 BERHASIL\n"
              "IDPEL 541100000002, PERIODE 202603 STATUS TIDAK DIKETAHUI [JANGAN DIBAYAR ULANG, "
              "SELESAIKAN DI MENU STATUS PEMBAYARAN TIDAK DIKETAHUI]\n");
    // The list is empty: nothing is left to press "BAYAR" on again.
    EXPECT_EQ(List()->rowCount(), 0);
    // Two payments only: the unknown outcome is not sent again, and the list is empty.
    EXPECT_EQ(Payments().size(), 2u);
}

TEST_F(MultiPaymentScreen, DuplicatesAndRefusedPartsListNothing) {
    Choose("TELKOMUNIKASI", "TELKOM PSTN / SPEEDY");
    Inquire(kHendra);
    // The second inquiry for the same product and number is refused on the screen before anything
    // is sent, and only one request and one row remain.
    Inquire(kHendra);
    EXPECT_EQ(demo.ui.Last().text,
              "Customer ID : 0227300001 untuk produk TELKOM PSTN / SPEEDY "
              "sudah terdapat pada list !!!");
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_EQ(List()->rowCount(), 1);

    // The second part refused: the whole list goes.
    Choose("TELEVISI", "INDIHOME");
    // The first part of this customer's bill is read, but the follow-up part is refused, and the
    // whole list is cleared, including the earlier telecom row.
    Inquire(kMaya);
    EXPECT_EQ(demo.ui.Last().text, "BAGIAN TAGIHAN BERIKUTNYA GAGAL DIAMBIL\rIDPEL : 1221000002");
    EXPECT_EQ(List()->rowCount(), 0);
    EXPECT_EQ(Shown("txtTotal"), "0");

    // A refused inquiry: the host's text, no row.
    Choose("MULTIFINANCE", "ADIRA FINANCE");
    // A refused first inquiry shows the host's text with the number on a second line and adds no
    // row.
    Inquire("6011000002");
    EXPECT_EQ(demo.ui.Last().text, "TAGIHAN TIDAK DAPAT DIBAYAR DI LOKET\rIDPEL : 6011000002");
    EXPECT_EQ(List()->rowCount(), 0);
    EXPECT_TRUE(Payments().empty());
}

TEST_F(MultiPaymentScreen, TheListHoldsAtMostOneHundredRows) {
    auto* grid = qobject_cast<BillGrid*>(List());
    ASSERT_NE(grid, nullptr);
    // AddRow fills 99 rows directly on the grid without any inquiry.
    for (int k = 0; k < 99; ++k)
        grid->AddRow();
    // Two water months would take the list past 100: refused whole.
    Choose("PDAM", "PDAM KOTA BANDUNG");
    // The two water months would make 101 rows, so neither month is added.
    Inquire(kAgus);
    EXPECT_EQ(demo.ui.Last().text, "MAKSIMUM PEMBAYARAN ADALAH 100 NOMOR TAGIHAN");
    EXPECT_EQ(List()->rowCount(), 99);
    Inquire("4011000002");  // one month fits
    // A single month brings the list to exactly 100, the limit.
    EXPECT_EQ(List()->rowCount(), 100);
    const std::size_t asked = Requests().size();
    Choose("TELKOMUNIKASI", "TELKOM PSTN / SPEEDY");
    Inquire(kHendra);
    EXPECT_EQ(demo.ui.Last().text, "MAKSIMUM PEMBAYARAN ADALAH 100 NOMOR TAGIHAN");
    // With 100 rows the screen refuses before inquiring, so the host sees no new request.
    EXPECT_EQ(Requests().size(), asked);  // nothing sent
}

TEST_F(MultiPaymentScreen, TheRowHintShowsHostTextAsText) {
    Choose("TELEVISI", "INDIHOME");
    Inquire(kYudi);
    ASSERT_EQ(List()->rowCount(), 1);
    // The tooltip on the name cell is built from the reply: number, trimmed name, period and the
    // bill as "Rp" with thousands dots, each a bold Courier line.
    EXPECT_EQ(FromQString(List()->item(0, Screen::colNama)->toolTip()),
              "<FONT face=\"Courier New\" size=\"10\"><B>NOMOR : 1221000001</B></FONT><BR>"
              "<FONT face=\"Courier New\" size=\"10\"><B>NAMA : YUDI PRATAMA</B></FONT><BR>"
              "<FONT face=\"Courier New\" size=\"10\"><B>PERIODE : 202603</B></FONT><BR>"
              "<FONT face=\"Courier New\" size=\"10\"><B>TAGIHAN : Rp 330.000</B></FONT><BR>");
}

// The screen fits the console's work area on a 1366 x 768 display, and every field and button
// has a name a screen reader finds, its caption attached.
TEST_F(MultiPaymentScreen, FitsTheWorkAreaAndNamesEveryControl) {
    // The width limit leaves 215 pixels of a 1366-wide display to the rest of the console.
    const QSize size = screen->sizeHint();
    EXPECT_LE(size.width(), 1366 - 215);
    EXPECT_LE(size.height(), 560);
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) == nullptr && qobject_cast<QComboBox*>(w) == nullptr &&
            qobject_cast<QPushButton*>(w) == nullptr)
            continue;
        // A line edit inside a combo box is skipped and counts as part of that combo.
        if (qobject_cast<QComboBox*>(w->parentWidget()) != nullptr) continue;
        // A button's name is its text without the '&' mnemonic; other controls must carry an
        // accessible name.
        const QString name = qobject_cast<QPushButton*>(w) != nullptr
                                 ? qobject_cast<QPushButton*>(w)->text().remove('&')
                                 : w->accessibleName();
        EXPECT_FALSE(name.trimmed().isEmpty()) << w->objectName().toStdString();
    }
    // Every label except the header has a buddy, so its caption is attached to a field.
    for (QLabel* label : screen->findChildren<QLabel*>()) {
        if (label->objectName() == "lblHeader") continue;
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    }
    // The summary dialog with one paid entry fits a 1366 x 700 area and has its own title.
    Tf_infoMultiPayment info({{true, kYudi, "202603", {}}});
    EXPECT_LE(info.sizeHint().width(), 1366);
    EXPECT_LE(info.sizeHint().height(), 700);
    EXPECT_EQ(FromQString(info.windowTitle()), ".:: INFORMASI PEMBAYARAN MULTIPAYMENT ::.");
}

// The summary as an assistive tool reads it: plain text, one line per payment, paid first,
// with no mark-up left in it.
TEST(MultiPaymentSummaryTest, ReadAsPlainTextOneLinePerPayment) {
    // The second entry is unpaid yet listed last, and its host text "<SUDAH>" comes through as
    // literal text.
    Tf_infoMultiPayment info({{true, "530000000001", "202603", {}},
                              {false, "530000000002", "202604", "TAGIHAN <SUDAH> LUNAS"},
                              {true, "530000000003", "202605", {}}});
    // The summary label's accessible interface gives its plain text, not the HTML it shows.
    QAccessibleInterface* summary = QAccessible::queryAccessibleInterface(info.lblInfo);
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->text(QAccessible::Name), "INFORMASI PEMBAYARAN MULTIPAYMENT");
    EXPECT_EQ(summary->text(QAccessible::Description),
              "IDPEL 530000000001, PERIODE 202603 BERHASIL\n"
              "IDPEL 530000000003, PERIODE 202605 BERHASIL\n"
              "IDPEL 530000000002, PERIODE 202604 GAGAL [TAGIHAN <SUDAH> LUNAS]");
}

}  // namespace
}  // namespace tago

namespace tago {
namespace {

// The inquiry carries the number blank-padded to 20: the field takes no more, so the host is
// asked about the very number the list and its duplicate check hold.
TEST_F(MultiPaymentScreen, TheCustomerFieldTakesWhatTheInquiryCarries) {
    Choose("TELEVISI", "INDIHOME");
    QLineEdit* field = Find<QLineEdit>("txtIdpel");
    // Twenty-five digits are typed, and the field keeps only the first twenty.
    QTest::keyClicks(field, "1221000001234567890123456");
    EXPECT_EQ(FromQString(field->text()), "12210000012345678901");
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(Find<QPushButton>("btnProses"), Qt::Key_Return);
    ASSERT_FALSE(demo.Received().empty());
    TIsoAJN inquiry;
    inquiry.Unpack(demo.Received().back());
    // The 20 characters taken from element 48 at position 8 of the inquiry match the field's
    // content, blanks and all.
    EXPECT_EQ(Copy(inquiry.GetBit(48), 8, 20), "12210000012345678901");
}

}  // namespace
}  // namespace tago
