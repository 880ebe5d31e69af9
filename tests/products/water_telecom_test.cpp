// The water and telecom bill screens on their real widgets against the demo host and its
// catalogue: opened as the console opens them, customers typed in, "BAYAR" pressed twice, the
// questions answered; then what the host received, what the printer got and what the operator
// saw.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "core/payment_journal.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/payment_outcome.h"
#include "tests/products/catalogue_screen_fixture.h"
#include "products/water_telecom.h"

namespace tago {
namespace {

using Screen = WaterTelecomScreen;

// Customer numbers the demo host knows; the note beside each is the case the tests below depend
// on, so swapping one number changes which path a test takes.
constexpr const char* kAsep = "1001000001";    // one month
constexpr const char* kImas = "1001000002";    // three months, fee 2.500
constexpr const char* kUjang = "1001000003";   // six months in three pages
constexpr const char* kCecep = "1001000007";   // second page refused
constexpr const char* kIis = "1001000008";     // payment refused
constexpr const char* kEuis = "1001000010";    // paid, reply lost
constexpr const char* kYayat = "1001000011";   // second sheet refused
constexpr const char* kRudi = "081110002222";  // 520021
constexpr const char* kSinar = "0227201234";   // 520011
constexpr const char* kWulan = "081110003333"; // 520021, paid, reply lost

// Each helper reaches a widget by the name the screen gives it and acts on it with keys and
// clicks, so the screen's own handlers run as they would for an operator.
class BillScreens : public test::CatalogueScreenTest<WaterTelecomScreen> {
  protected:
    void SetUp() override {
        test::CatalogueScreenTest<WaterTelecomScreen>::SetUp();
        // Product 900051 is priced at 5000 here; the insurance test expects exactly this amount on
        // the ticked row and as a separate payment.
        demo.ctx().session.ProductPrices = {{"900051", "5000"}};
    }

    // As the console opens it: the product code and the member's endpoint.
    void Open(const char* name) {
        // Only the exact name "Tf_pdam" counts as water; any other name opens with the telecom
        // product code.
        const bool water = std::string(name) == "Tf_pdam";
        demo.ctx().console.ProductCode = water ? "400011" : "520011";
        // The second argument is the number the tests later compare with demo.host->ServicePort: 5
        // for water, 4 for telecom.
        test::CatalogueScreenTest<WaterTelecomScreen>::Open(name, water ? 5 : 4);
    }
    void OpenWater(const char* utility = "PDAM KOTA BANDUNG") {
        Open("Tf_pdam");
        // findText gives -1 for a name not in the box, and setCurrentIndex(-1) leaves nothing
        // selected.
        Box()->setCurrentIndex(Box()->findText(utility));
    }
    void OpenTelecom() { Open("Tf_Telkomunikasi"); }

    QTableWidget* List() { return Find<QTableWidget>("sgPerorangan"); }
    QComboBox* Box() { return Find<QComboBox>("cbxProduk"); }
    // A cell with no item reads as an empty string, so expected rows can use "" for columns the
    // screen leaves unfilled.
    std::string At(int row, int column) {
        const QTableWidgetItem* item = List()->item(row, column);
        return item == nullptr ? std::string() : FromQString(item->text());
    }
    std::string Shown(const char* field) {
        return FromQString(Find<TmmRupiahEdit>(field)->text());
    }
    // The field is cleared first so an earlier number is not extended; Return in the field moves
    // to "&PROSES" and the second Return on that button starts the inquiry.
    void Inquire(const std::string& number) {
        QLineEdit* field = Find<QLineEdit>("txtIdpel");
        field->clear();
        QTest::keyClicks(field, ToQString(number));
        QTest::keyClick(field, Qt::Key_Return);                    // to "&PROSES"
        QTest::keyClick(Find<QPushButton>("btnProses"), Qt::Key_Return);
    }
    void PressBayar() { QTest::mouseClick(Find<QPushButton>("btnBayar"), Qt::LeftButton); }
    // selectAll makes the typed digits replace the previous cash instead of being appended to it.
    void TypeCash(const std::string& cash) {
        auto* field = Find<TmmRupiahEdit>("txtBayar");
        field->selectAll();
        QTest::keyClicks(field, ToQString(cash));
    }
    // Cash typed, "BAYAR" twice; the water payment confirmed.
    void PayWater(const std::string& cash) {
        TypeCash(cash);
        PressBayar();
        demo.ui.QueueAnswer(kResultYes);
        PressBayar();
    }
    void PayTelecom(const std::string& cash) {
        TypeCash(cash);
        PressBayar();
        demo.ui.QueueOkCancel(true);
        PressBayar();
    }
    void SelectRow(int row) { List()->selectRow(row); }

    // The requests of these customers, as "processing code customer [e120]".
    std::vector<std::string> Requests() const {
        // e120 is appended only when it is non-empty and the request is not a 180000 one, so a
        // page request reads "380000 1001000003 001003" while a payment reads "180000 1001000002".
        std::vector<std::string> seen;
        for (const sim::BillSeen& s : demo.waterTelecom.Seen())
            seen.push_back(s.processingCode + " " + s.customer +
                           (s.e120.empty() || s.processingCode == "180000" ? "" : " " + s.e120));
        return seen;
    }
    std::vector<const sim::BillSeen*> Payments() const {
        // Keeps only the 180000 requests in the order the host saw them, so index 0 is the first
        // customer paid.
        std::vector<const sim::BillSeen*> payments;
        for (const sim::BillSeen& s : demo.waterTelecom.Seen())
            if (s.processingCode == "180000") payments.push_back(&s);
        return payments;
    }

};

TEST_F(BillScreens, TwoCustomersOfThreeAndOneMonthsPayOncePerCustomer) {
    OpenWater();
    // Imas is inquired before Asep, so her three months take rows 0 to 2 and her payment goes
    // first.
    Inquire(kImas);
    Inquire(kAsep);
    ASSERT_EQ(List()->rowCount(), 4);
    // The fee 2.500 over three months in whole rupiah; the months of one customer one group.
    const char* rows[][10] = {
        {"1", kImas, "IMAS MASITOH                  ", "202403", "76.000", "5.000", "833", "", "0",
         "81.833"},
        {"2", kImas, "IMAS MASITOH                  ", "202404", "81.500", "5.000", "833", "", "0",
         "87.333"},
        {"3", kImas, "IMAS MASITOH                  ", "202405", "79.000", "0", "834", "", "0",
         "79.834"},
        {"4", kAsep, "ASEP SUNANDAR                 ", "202405", "85.000", "0", "2.500", "", "0",
         "87.500"},
    };
    // Columns are compared by index from colNo to colTotTagihan, so each expected row follows the
    // grid's column order; Imas's fee 2.500 splits 833 + 833 + 834, the last month taking the
    // remainder.
    for (int row = 0; row < 4; ++row)
        for (int column = Screen::colNo; column <= Screen::colTotTagihan; ++column)
            EXPECT_EQ(At(row, column), rows[row][column]) << row << "/" << column;
    // Rows of one customer share a group value and the next customer gets another, matching one
    // payment request per customer.
    EXPECT_EQ(At(0, Screen::colGroup), At(2, Screen::colGroup));
    EXPECT_NE(At(0, Screen::colGroup), At(3, Screen::colGroup));
    // 81.833 + 87.333 + 79.834 + 87.500 = 336.500.
    EXPECT_EQ(Shown("txtTotal"), "336.500");

    // The first press shows the change and sends nothing.
    const std::size_t inquiries = demo.Received().size();
    TypeCash("400000");
    PressBayar();
    // 400.000 - 336.500 = 63.500.
    EXPECT_EQ(Shown("txtKembali"), "63.500");
    EXPECT_EQ(demo.Received().size(), inquiries);
    EXPECT_TRUE(demo.ui.Messages().empty());
    demo.ui.QueueAnswer(kResultYes);
    PressBayar();

    const auto payments = Payments();
    ASSERT_EQ(payments.size(), 2u);
    // Positions 74 to 97: the customer's bills and penalties, then its fees; element 4 both.
    EXPECT_EQ(payments[0]->customer, kImas);
    EXPECT_EQ(payments[0]->entry, 5);
    // Imas: 76.000 + 5.000 + 81.500 + 5.000 + 79.000 = 246.500 in bills and penalties plus 2.500
    // in fees; the amount 249.000 is their sum.
    EXPECT_EQ(Copy(payments[0]->e48, 74, 24), "000000246500000000002500");
    EXPECT_EQ(payments[0]->amount, 249000);
    // e121 names the paid periods, each in quotes after a leading quote and comma; another point
    // sends it empty.
    EXPECT_EQ(payments[0]->e121, "\",\"202403\",\"202404\",\"202405\"");
    EXPECT_EQ(payments[1]->customer, kAsep);
    EXPECT_EQ(Copy(payments[1]->e48, 74, 24), "000000085000000000002500");
    EXPECT_EQ(payments[1]->amount, 87500);
    EXPECT_EQ(payments[1]->e121, "\",\"202405\"");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kImas), 1);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kAsep), 1);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfProduct("400011"), 2);

    // Imas: three sheets, each after the one before with its record; Asep: one.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"380000 1001000002", "380000 1001000001",
                                                    "180000 1001000002", "170000 1001000002 1",
                                                    "170000 1001000002 2",
                                                    "180000 1001000001"}));
    // Four jobs, checked in order by period: Imas's three months, then Asep's one.
    ASSERT_EQ(printer->Jobs().size(), 4u);
    const char* periods[] = {"202403", "202404", "202405", "202405"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NE(printer->Jobs()[i].bytes.find(periods[i]), std::string::npos) << i;
    EXPECT_NE(printer->Jobs()[1].bytes.find("Terima Kasih"), std::string::npos);  // element 121
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                  "U02:C-TR:100 Yakin Akan melakukan pembayaran PDAM:\r\n"
                                  "Pastikan KERTAS STRUK sudah terpasang ?",
                                  "U02:I-TR:64 \r\nTRANSAKSI SELESAI\r\n",
                              }));
    // The demo point starts at 2.500.000 and is debited the whole 336.500.
    EXPECT_EQ(demo.products.BalanceOf("QAL0001")->balance, 2500000 - 336500);
    // A completed run empties the list.
    EXPECT_EQ(List()->rowCount(), 0);
    // After the run the channel is back on the water service port.
    EXPECT_EQ(demo.ctx().channelState.CurrentPort, std::to_string(demo.host->ServicePort(5)));
}

TEST_F(BillScreens, ThreePagesAreAskedWithTheLastPageAndPaidAsOne) {
    OpenWater();
    // Ujang's bills arrive in three pages: the plain inquiry, then two more carrying 001003 and
    // 002003 in e120.
    Inquire(kUjang);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"380000 1001000003",
                                                    "380000 1001000003 001003",
                                                    "380000 1001000003 002003"}));
    ASSERT_EQ(List()->rowCount(), 6);
    const char* months[] = {"202311", "202312", "202401", "202402", "202403", "202404"};
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(At(row, Screen::colPeriode), months[row]);
        // Every month carries 1.500 admin and all six share group "0", so they are paid as one
        // request.
        EXPECT_EQ(At(row, Screen::colAdmin), "1.500");
        EXPECT_EQ(At(row, Screen::colGroup), "0");
    }
    EXPECT_EQ(Shown("txtTotal"), "444.250");  // 153.500 + 149.250 + 141.500

    PayWater("444250");
    const auto payments = Payments();
    ASSERT_EQ(payments.size(), 1u);
    // Six fees of 1.500 make 9.000, and 444.250 - 9.000 = 435.250 in bills.
    EXPECT_EQ(Copy(payments[0]->e48, 74, 24), "000000435250000000009000");
    EXPECT_EQ(payments[0]->amount, 444250);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kUjang), 1);
    // One print job per month, six in all.
    EXPECT_EQ(printer->Jobs().size(), 6u);
}

TEST_F(BillScreens, AFailedPageEmptiesTheList) {
    OpenWater();
    Inquire(kAsep);
    // Asep is already listed when Cecep's second page fails, yet the whole list is emptied and the
    // total reset.
    Inquire(kCecep);
    EXPECT_EQ(List()->rowCount(), 0);
    EXPECT_EQ(Shown("txtTotal"), "0");
    EXPECT_EQ(demo.ui.Last().text, "HALAMAN TAGIHAN BERIKUTNYA GAGAL DIAMBIL|IDPEL : 1001000007");
}

TEST_F(BillScreens, PilotPointDeletesOnlyTheNewestMonthAndNamesThePeriods) {
    OpenWater();
    auto* hapus = Find<QPushButton>("btnHapus");
    // With the fixture's default point the delete button is shown.
    EXPECT_TRUE(hapus->isVisible());
    Inquire(kImas);
    // With no row selected the press only asks for one.
    QTest::mouseClick(hapus, Qt::LeftButton);
    EXPECT_EQ(demo.ui.Last().text, "Pilih CustumerID yang akan dihapus dari LIST");
    // Row 1 is not Imas's newest month, so it is refused and the rows stay at three.
    SelectRow(1);
    QTest::mouseClick(hapus, Qt::LeftButton);
    EXPECT_EQ(demo.ui.Last().text, "Pilih BLTH terbaru untuk menghapus");
    EXPECT_EQ(List()->rowCount(), 3);
    SelectRow(2);  // the last row of the grid: nothing after it
    QTest::mouseClick(hapus, Qt::LeftButton);
    // Row 2 holds Imas's newest month, 202405, so it is removed, leaving two rows.
    ASSERT_EQ(List()->rowCount(), 2);
    EXPECT_EQ(Shown("txtTotal"), "169.166");  // 81.833 + 87.333

    PayWater("170000");
    const auto payments = Payments();
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments[0]->e121, "\",\"202403\",\"202404\"");
    // Bills 76.000 + 5.000 + 81.500 + 5.000 = 167.500; fees 833 + 833 = 1.666.
    EXPECT_EQ(Copy(payments[0]->e48, 74, 24), "000000167500000000001666");
    EXPECT_EQ(demo.ui.Last().text, "\r\nTRANSAKSI SELESAI\r\n");
    EXPECT_EQ(printer->Jobs().size(), 2u);
}

TEST_F(BillScreens, OtherPointsNeitherDeleteNorNameThePeriods) {
    AppContext& c = demo.ctx();
    // A different point needs its own login and a re-synced signer before the screen opens, and a
    // balance to pay from.
    c.config.IdPP = "QAL0002";
    c.session.UserId = "loket";
    c.session.Password = "loket123";
    c.engine.SyncSigner();
    demo.products.SetBalance("QAL0002", {1000000, 0, 0});
    OpenWater();
    EXPECT_FALSE(Find<QPushButton>("btnHapus")->isVisible());
    Inquire(kAsep);
    PayWater("87500");
    const auto payments = Payments();
    ASSERT_EQ(payments.size(), 1u);
    // For this point e121 is sent empty.
    EXPECT_EQ(payments[0]->e121, "");
    EXPECT_EQ(demo.products.BalanceOf("QAL0002")->balance, 1000000 - 87500);
}

TEST_F(BillScreens, ALostReplyIsUnknownJournaledAndNeverPaidAgain) {
    OpenWater();
    Inquire(kEuis);
    // Euis's reply is lost, Iis is refused and Asep succeeds; all three payments are still sent.
    Inquire(kIis);
    Inquire(kAsep);
    PayWater("1000000");
    ASSERT_EQ(Payments().size(), 3u);
    const std::vector<std::string> shown = MessageTexts();
    // Four messages: the confirmation, Euis's unknown outcome, Iis's refusal and the closing
    // warning.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1], "U02:W-TR:100 " + UnknownOutcomeText(kEuis));
    EXPECT_EQ(shown[2], "U02:I-TR:100 PEMBAYARAN IDPEL 1001000008 DITOLAK OLEH PDAM");
    // A run with an unknown outcome does not end on a success text.
    EXPECT_EQ(shown[3], "U02:W-TR:100 " + UnknownInRunText());
    // Only Asep's receipt is printed.
    ASSERT_EQ(printer->Jobs().size(), 1u);
    EXPECT_NE(printer->Jobs()[0].bytes.find(kAsep), std::string::npos);
    // The host did debit the lost one.
    EXPECT_EQ(demo.products.BalanceOf("QAL0001")->balance, 2500000 - 145500 - 87500);
    const std::vector<JournalRecord> journal = demo.Journal();
    // Only the unknown outcome is journaled; the refused and the successful payment leave no
    // record.
    ASSERT_EQ(journal.size(), 1u);
    const JournalPayment* entry = &journal[0].payment;
    EXPECT_EQ(entry->customer, kEuis);
    EXPECT_EQ(entry->productCode, "400011");

    // "BAYAR" again with cash: nothing leaves.
    const std::size_t received = demo.Received().size();
    demo.ui.QueueAnswer(kResultYes);
    // A second full payment attempt sends no request and leaves Euis's ledger count at one.
    PayWater("1000000");
    EXPECT_EQ(demo.Received().size(), received);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kEuis), 1);
}

TEST_F(BillScreens, ARefusedSheetIsToldAndTheNextStillPrints) {
    OpenWater();
    Inquire(kYayat);
    PayWater("180000");
    // Both sheet requests are sent even though the second is refused.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"380000 1001000011", "180000 1001000011",
                                                    "170000 1001000011 1",
                                                    "170000 1001000011 2"}));
    EXPECT_EQ(printer->Jobs().size(), 2u);  // sheets 1 and 3
    // The refusal names the sheet and customer and asks for a reprint.
    EXPECT_EQ(MessageTexts()[1],
              "U02:I-TR:100 LEMBAR KE-2 IDPEL 1001000011 GAGAL DIAMBIL\r\x0e"
              "SILAHKAN CETAK ULANG");
}

TEST_F(BillScreens, InsuranceOnTheCustomersFirstRowBoughtAfterItsBill) {
    demo.ctx().session.ProductFlags[3] = true;  // sold with water bills, not ticked
    OpenWater();
    // Asep is inquired first here, so row 0 is Asep's and row 1 is Imas's first month.
    Inquire(kAsep);
    Inquire(kImas);
    EXPECT_FALSE(List()->isColumnHidden(Screen::colAsuransi));
    // A check on the first row of each customer only.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(List()->item(row, Screen::colAsuransi)->data(Qt::CheckStateRole).isValid(),
                  row <= 1)
            << row;
    // Space on the current cell ticks Imas's insurance, adding the 5.000 price set in SetUp to her
    // row.
    List()->setCurrentCell(1, Screen::colAsuransi);
    QTest::keyClick(List(), Qt::Key_Space);
    EXPECT_EQ(At(1, Screen::colBiayaAsuransi), "5.000");
    // 336.500 + 5.000 = 341.500.
    EXPECT_EQ(Shown("txtTotal"), "341.500");

    TypeCash("400000");
    PressBayar();
    // Two yes answers are queued: one for the payment and one for the insurance purchase question.
    demo.ui.QueueAnswer(kResultYes);
    demo.ui.QueueAnswer(kResultYes);
    PressBayar();
    EXPECT_EQ(MessageTexts()[1],
              "U02:C-TR:100 Yakin Akan melakukan transaksi Pembelian Asuransi:\r\n\r\nUntuk 1 "
              "Pelanggan PDAM\r\nNominal  5.000\r\n");
    const auto payments = Payments();
    ASSERT_EQ(payments.size(), 3u);
    // Imas still pays 249.000 without the insurance; the 5.000 goes as a third request on product
    // 900051, entry 37.
    EXPECT_EQ(payments[1]->customer, kImas);
    EXPECT_EQ(payments[1]->amount, 249000);
    EXPECT_EQ(payments[2]->product, "900051");
    EXPECT_EQ(payments[2]->entry, 37);
    EXPECT_EQ(payments[2]->amount, 5000);
    EXPECT_EQ(demo.products.BalanceOf("QAL0001")->balance, 2500000 - 341500);
    EXPECT_EQ(demo.ctx().channelState.CurrentPort, std::to_string(demo.host->ServicePort(5)));
}

TEST_F(BillScreens, TwoPressesAndWhatStopsThem) {
    OpenWater();
    // With no rows the press stops at a zero-total message.
    PressBayar();
    EXPECT_EQ(demo.ui.Last().text, "Jumlah tagihan NOL, tidak dapat dicetak!");
    Inquire(kAsep);
    TypeCash("80000");
    PressBayar();
    // 80.000 does not cover 87.500, so message 13 appears instead of the change.
    EXPECT_EQ(demo.ui.Last().number, 13);
    TypeCash("90000");
    PressBayar();
    // 90.000 - 87.500 = 2.500.
    EXPECT_EQ(Shown("txtKembali"), "2.500");
    // Editing the cash needs two presses again; so does another bill.
    TypeCash("100000");
    PressBayar();
    // 100.000 - 87.500 = 12.500, shown by one press after the edit, with nothing paid.
    EXPECT_EQ(Shown("txtKembali"), "12.500");
    Inquire(kImas);
    // Adding Imas raises the total to 336.500, above the 100.000 typed, so message 13 again.
    PressBayar();
    EXPECT_EQ(demo.ui.Last().number, 13);
    EXPECT_TRUE(Payments().empty());
    // Declining keeps the list, and the next press only shows the change again.
    TypeCash("400000");
    PressBayar();
    PressBayar();  // declined: the queue is empty
    EXPECT_EQ(List()->rowCount(), 4);
    // Clearing the recorded messages lets the test see that the third press shows nothing.
    demo.ui.Clear();
    PressBayar();
    EXPECT_TRUE(demo.ui.Messages().empty());
    EXPECT_TRUE(Payments().empty());
}

TEST_F(BillScreens, InquiriesThatListNothing) {
    Open("Tf_pdam");
    // The box opens unselected, holding four utilities.
    EXPECT_EQ(Box()->currentIndex(), -1);
    EXPECT_EQ(Box()->count(), 4);
    EXPECT_EQ(Box()->itemText(0), "PDAM KOTA BANDUNG");
    EXPECT_EQ(Box()->itemText(3), "PDAM KAB BOGOR");
    Inquire(kAsep);
    EXPECT_EQ(demo.ui.Last().text, "SILAHKAN PILIH PDAM TERLEBIH DAHULU");
    // A typed name that is not in the list is rejected before any inquiry.
    Box()->setEditText("PDAM KOTA ANTAH");
    Inquire(kAsep);
    EXPECT_EQ(demo.ui.Last().text, "PDAM YANG ANDA PILIH TIDAK SESUAI DAFTAR");
    Find<QLineEdit>("txtIdpel")->clear();
    // A click with an empty number complains, unlike Enter below.
    QTest::mouseClick(Find<QPushButton>("btnProses"), Qt::LeftButton);
    EXPECT_EQ(demo.ui.Last().text, "CUSTOMER ID TIDAK BOLEH KOSONG");
    // Enter on "&PROSES" with no number sends the cashier to the cash instead.
    demo.ui.Clear();
    QTest::keyClick(Find<QPushButton>("btnProses"), Qt::Key_Return);
    EXPECT_TRUE(demo.ui.Messages().empty());
    EXPECT_TRUE(Find<TmmRupiahEdit>("txtBayar")->hasFocus());
    EXPECT_TRUE(demo.Received().size() == 1);  // the network check only

    // Each number fails in its own way; after each, exactly one message is shown and the list
    // stays empty.
    Box()->setCurrentIndex(0);
    const struct {
        const char* number;
        const char* shown;
    } cases[] = {
        {"1001000004", "U02:I-TR:100 TAGIHAN TIDAK DAPAT DIBAYAR DI LOKET|IDPEL : 1001000004"},
        {"1001000005",
         "U02:W-TR:99 Ada kegagalan proses sistem\rPenyebab --> Proses Inquiry mengalami "
         "gangguan.\r\rSilahkan ulangi lagi. !"},
        {"1001000006", "U02:I-TR:100 88500|0"},  // a reply with a wrong MTI lists nothing
        {"2002000001", "U02:I-TR:100 NOMOR PELANGGAN TIDAK TERDAFTAR"},  // another utility
    };
    for (const auto& c : cases) {
        demo.ui.Clear();
        Inquire(c.number);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.shown}) << c.number;
        EXPECT_EQ(List()->rowCount(), 0) << c.number;
    }
    Inquire(kAsep);
    TIsoAJN sent;
    // The last request is Asep's inquiry, and its element 48 is compared whole.
    sent.Unpack(demo.Received().back());
    EXPECT_EQ(sent.GetBit(48), "4000110" + std::string(kAsep) + "          00");
    Inquire(kAsep);
    // A customer already listed is refused, and the list keeps one row.
    EXPECT_EQ(demo.ui.Last().text, "Customer ID : 1001000001 sudah terdapat pada list !!!");
    EXPECT_EQ(List()->rowCount(), 1);
    // With a list, "&PROSES" without a number sends the cashier to the cash.
    Find<QLineEdit>("txtIdpel")->clear();
    // Once rows exist, a click with no number moves focus to the cash.
    QTest::mouseClick(Find<QPushButton>("btnProses"), Qt::LeftButton);
    EXPECT_TRUE(Find<TmmRupiahEdit>("txtBayar")->hasFocus());
}

TEST_F(BillScreens, SetDefaultKeepsTheUtilityForTheNextOpening) {
    OpenWater("PDAM KAB BOGOR");
    // Saving stores the selected utility's code, 400021, both in memory and in the loaded config.
    QTest::mouseClick(Find<QPushButton>("btnSetDefault"), Qt::LeftButton);
    EXPECT_EQ(MessageTexts().back(), "U02:I-TR:98 \"PDAM KAB BOGOR\" DISIMPAN SEBAGAI DEFAULT");
    EXPECT_EQ(demo.ctx().config.ConfigPdam, "400021");
    ClientConfig stored;
    std::string error;
    ASSERT_TRUE(demo.ctx().store.LoadConfig(stored, &error)) << error;
    EXPECT_EQ(stored.ConfigPdam, "400021");

    // A name not in the list fails, its message shows the name trimmed, and the saved code stays
    // 400021.
    Box()->setEditText("  PDAM ANTAH BERANTAH ");
    QTest::mouseClick(Find<QPushButton>("btnSetDefault"), Qt::LeftButton);
    EXPECT_EQ(MessageTexts().back(),
              "U02:I-TR:98 \"PDAM ANTAH BERANTAH\" GAGAL DISIMPAN SEBAGAI DEFAULT");
    EXPECT_EQ(demo.ctx().config.ConfigPdam, "400021");

    // Destroying the screen and opening anew shows that the stored default preselects the box.
    delete screen.data();
    Open("Tf_pdam");
    EXPECT_EQ(Box()->currentText(), "PDAM KAB BOGOR");
}

TEST_F(BillScreens, TelecomRowsPayOnTheirOwnProductsEntries) {
    OpenTelecom();
    ASSERT_EQ(Box()->count(), 8);
    // Item 1 is the name, 150 spaces, then the product code 520021.
    EXPECT_EQ(FromQString(Box()->itemText(1)), "TELKOMSEL HALO" + std::string(150, ' ') + "520021");
    // Opening uses port 4; picking item 1 moves the channel to port 16.
    EXPECT_EQ(demo.ctx().channelState.CurrentPort, std::to_string(demo.host->ServicePort(4)));
    Box()->setCurrentIndex(1);
    EXPECT_EQ(demo.ctx().channelState.CurrentPort, std::to_string(demo.host->ServicePort(16)));
    Inquire(kRudi);
    Box()->setCurrentIndex(0);
    Inquire(kSinar);
    ASSERT_EQ(List()->rowCount(), 2);
    const char* rudi[] = {"1", kRudi, "RUDI HARTONO                  ", "1", "156.000", "", "2.500",
                          "", "", "158.500"};
    // Hidden columns are skipped, so the expected values only matter for columns telecom shows.
    for (int column = Screen::colNo; column <= Screen::colTotTagihan; ++column)
        if (!List()->isColumnHidden(column)) {
            EXPECT_EQ(At(0, column), rudi[column]) << column;
        }
    // Rudi's 158.500 and Sinar's 247.500 make 406.000.
    EXPECT_EQ(Shown("txtTotal"), "406.000");
    // The box moves on before the payment: each row still pays on its own product's entry.
    Box()->setCurrentIndex(2);

    TypeCash("410000");
    PressBayar();
    // 410.000 - 406.000 = 4.000.
    EXPECT_EQ(Shown("txtKembali"), "4.000");
    demo.ui.QueueOkCancel(true);
    PressBayar();
    EXPECT_EQ(demo.ui.Questions(), std::vector<std::string>{"Cetak Rekening ?"});
    const auto payments = Payments();
    ASSERT_EQ(payments.size(), 2u);
    EXPECT_EQ(payments[0]->customer, kRudi);
    // Rudi pays on entry 16 and Sinar on entry 4, the entries chosen at their inquiries, although
    // the box now shows item 2.
    EXPECT_EQ(payments[0]->entry, 16);
    EXPECT_EQ(payments[0]->amount, 158500);
    EXPECT_EQ(payments[1]->customer, kSinar);
    EXPECT_EQ(payments[1]->entry, 4);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kRudi), 1);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kSinar), 1);
    ASSERT_EQ(printer->Jobs().size(), 2u);
    EXPECT_NE(printer->Jobs()[0].bytes.find(kRudi), std::string::npos);
    EXPECT_NE(printer->Jobs()[1].bytes.find(kSinar), std::string::npos);
    EXPECT_EQ(demo.ui.Last().text, "\r\nTRANSAKSI SELESAI\r\n");
    EXPECT_EQ(List()->rowCount(), 0);
    // After the run the channel is on port 30.
    EXPECT_EQ(demo.ctx().channelState.CurrentPort, std::to_string(demo.host->ServicePort(30)));
}

TEST_F(BillScreens, TelecomNumbersCancelsAndALostReply) {
    OpenTelecom();
    Box()->setCurrentIndex(1);
    // A five-digit number is refused before anything is sent.
    Inquire("12345");
    EXPECT_EQ(demo.ui.Last().text, "Customer ID yang anda masukan terlalu pendek.");
    Inquire("123456");  // six digits are sent
    EXPECT_EQ(demo.ui.Last().text, "NOMOR PELANGGAN TIDAK TERDAFTAR");
    TIsoAJN sent;
    sent.Unpack(demo.Received().back());
    EXPECT_EQ(sent.GetBit(48), "5200210123456              00");

    // Wulan's payment reply is lost.
    Inquire(kWulan);
    Inquire(kRudi);
    TypeCash("300000");
    PressBayar();
    PressBayar();  // "Cetak Rekening ?" cancelled
    // Cancelling keeps both rows and sends no payment.
    EXPECT_EQ(List()->rowCount(), 2);
    EXPECT_TRUE(Payments().empty());
    demo.ui.Clear();
    PressBayar();  // shows the change only
    EXPECT_TRUE(demo.ui.Messages().empty());
    // Questions() still holds only the cancelled question, so the change-only press asked nothing.
    EXPECT_EQ(demo.ui.Questions().size(), 1u);
    demo.ui.QueueOkCancel(true);
    PressBayar();
    // Both payments go; Wulan's unknown outcome is the first message, and only Rudi's receipt
    // prints.
    ASSERT_EQ(Payments().size(), 2u);
    EXPECT_EQ(MessageTexts().front(), "U02:W-TR:100 " + UnknownOutcomeText(kWulan));
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kWulan), 1);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kRudi), 1);
    EXPECT_EQ(printer->Jobs().size(), 1u);
}

// Every field and button named for a screen reader, and the list readable whole on a
// 1366 x 768 display.
TEST_F(BillScreens, NamedFieldsAndAScreenThatFits) {
    for (const char* name : {"Tf_pdam", "Tf_Telkomunikasi"}) {
        // Each pass deletes the previous screen, which does nothing if the pointer is null, and
        // reopens with insurance enabled so that column counts toward the width.
        delete screen.data();
        demo.ctx().session.ProductFlags[3] = true;
        Open(name);
        if (std::string(name) == "Tf_pdam") {
            Box()->setCurrentIndex(0);
            Inquire(kImas);
        } else {
            Box()->setCurrentIndex(1);
            Inquire(kRudi);
        }
        ASSERT_GT(List()->rowCount(), 0) << name;
        for (QWidget* w : screen->findChildren<QWidget*>()) {
            // Only visible line edits, combo boxes, buttons and tables must carry a non-blank
            // accessible name.
            if (!w->isVisible() || !(qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                                     qobject_cast<QPushButton*>(w) ||
                                     qobject_cast<QTableWidget*>(w)))
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(a, nullptr);
            EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
                << name << " " << w->objectName().toStdString();
        }
        // The hinted size must fit 1366 by 600.
        const QSize hint = screen->sizeHint();
        EXPECT_LE(hint.width(), 1366) << name;
        EXPECT_LE(hint.height(), 600) << name;
        screen->resize(hint);
        // processEvents lets the layout apply the resize before the scroll bar is read; a maximum
        // of 0 means no horizontal scrolling.
        QCoreApplication::processEvents();
        EXPECT_EQ(List()->horizontalScrollBar()->maximum(), 0) << name;
    }
}

}  // namespace
}  // namespace tago
