// The receipt reprint screen against the demo host (and its catalogue and FTP servers for the
// collector lists): rows listed from the kept messages, "COPY" receipts printed, and never a
// payment sent.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>

#include "collective/cekpelunasan.h"
#include "collective/collective_screens.h"
#include "console/menu_utama.h"
#include "console/open_console.h"
#include "host/iso8583.h"
#include "print/printer_sink_sim.h"
#include "support/demo_context.h"
#include "web/demo_servers.h"

namespace tago {
namespace {

using Col = TF_cekpelunasan::Column;

// Fixture shared by the reprint tests: a demo host plus local catalogue web and FTP servers, a
// simulated printer that keeps every job, and the deposit of "QAL0001" recorded before each test
// so that ExpectNoPayment can show it never moved.
class ReprintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every later step needs the demo host and both local servers, so a failed start stops the
        // test here rather than leaving it waiting on dead connections.
        ASSERT_TRUE(demo.started) << demo.startError;
        ASSERT_TRUE(web.Start());
        ASSERT_TRUE(ftp.Start());
        AppContext& c = demo.ctx();
        auto& endpoints = c.channelState.ServiceEndpoint;
        // The catalogue and file-download entries point at the two local servers, so collector
        // lists are fetched from them and nothing leaves the machine.
        endpoints[kCatalogueEntry] = "127.0.0.1:" + std::to_string(web.Port()) + ":30";
        endpoints[kFileDownloadEntry] = "127.0.0.1:" + std::to_string(ftp.Port()) + ":30";
        c.session.DownloadToken = "DLTOKEN-DEMO";
        c.config.ConfigModeReport = "0";
        c.config.ConfigPaper = "0";
        // Mode "0" sends collector lists through the catalogue service; the
        // ACollectorsDayFromAReportFile test switches it to "1" to send them through the host
        // instead.
        c.config.ConfigTypePrinter = "OTHER_PRINTER";
        c.startup.DotMatrixMode = true;
        auto sink = std::make_unique<test::PrinterSinkSimulator>();
        printer = sink.get();
        // The sink is handed over to the context, which owns it from here on; the raw pointer kept
        // in printer is only for reading its jobs afterwards.
        c.UseRawSink(std::move(sink));
        // The balance is read once per test before any screen opens, so ExpectNoPayment compares
        // against the deposit as it stood at the start.
        balanceBefore = demo.products.BalanceOf("QAL0001")->balance;
    }

    // Returns the reprint screen, already shown, and owned by the caller.
    std::unique_ptr<TF_cekpelunasan> Open() {
        auto screen = std::make_unique<TF_cekpelunasan>(demo.ctx());
        // With delete-on-close turned off, a screen that closes itself is not deleted while the
        // unique_ptr still owns it.
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->show();
        return screen;
    }

    // Types an ID on the customer tab (index 0) and presses Return, which is what starts the
    // lookup; an empty id only presses Return on whatever the box still holds.
    void Customer(TF_cekpelunasan& s, const char* id) {
        s.pcMain->setCurrentIndex(0);
        QTest::keyClicks(s.txtKodePembayaran, id);
        QTest::keyClick(s.txtKodePembayaran, Qt::Key_Return);
    }

    // Nothing was paid: no payment request reached the host, the host's count of every listed
    // customer is zero, and the deposit is as before.
    void ExpectNoPayment() {
        // Each body the host received is unpacked as ISO 8583; bit 0 is the message type and bit 3
        // the processing code, and neither may carry the values that mark a payment request.
        for (const std::string& body : demo.Received()) {
            TIsoAJN m;
            m.Unpack(body);
            EXPECT_NE(m.GetBit(3), "180000") << body;
            EXPECT_NE(m.GetBit(0), "0200") << body;
        }
        const sim::PaymentLedger& ledger = demo.products.Ledger();
        // Every customer the demo reprint service keeps messages for, plus the collector's two
        // members, must have no payment in the ledger.
        for (const auto& t : demo.reprint.Transactions())
            EXPECT_EQ(ledger.PaymentsOfCustomer(t.customer), 0) << t.customer;
        for (const char* member : {"531100000004", "531100000005"})  // the collector's members
            EXPECT_EQ(ledger.PaymentsOfCustomer(member), 0) << member;
        EXPECT_EQ(ledger.Payments(), 0);
        EXPECT_EQ(demo.products.Payments(), 0);
        EXPECT_EQ(demo.pln.Payments(), 0);
        EXPECT_EQ(demo.products.BalanceOf("QAL0001")->balance, balanceBefore);
    }

    // Collects field 48 of every request the host received whose bit 70 equals code, in arrival
    // order; the tests use it to see exactly what was asked and how the ID was laid out.
    std::vector<std::string> Data(const std::string& code) const {
        std::vector<std::string> data;
        for (const std::string& body : demo.Received()) {
            TIsoAJN m;
            m.Unpack(body);
            if (m.GetBit(70) == code) data.push_back(m.GetBit(48));
        }
        return data;
    }

    // Only the operator message texts, in the order they were shown, so a whole dialogue can be
    // compared in one check.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : demo.ui.Messages())
            texts.push_back(m.text);
        return texts;
    }

    test::DemoHostContext demo;
    test::DemoWebServer web;
    test::DemoFtpServer ftp;
    test::PrinterSinkSimulator* printer = nullptr;
    Money balanceBefore = 0;
};

TEST_F(ReprintTest, ACustomersDayIsListedAndPrintedAsCopiesWithoutAPayment) {
    auto s = Open();
    // The date picker opens on the demo's current day, and the earliest selectable date is the
    // first of that month.
    EXPECT_EQ(s->dtpTanggalTransaksi->date(), QDate(2024, 5, 17));
    EXPECT_EQ(s->dtpTanggalTransaksi->minimumDate(), QDate(2024, 5, 1));
    // These three columns hold data the screen needs for reprinting but are kept out of view.
    for (int c : {Col::colRespMsg, Col::colIds, Col::colBlth})
        EXPECT_TRUE(s->sgMulti->isColumnHidden(c));
    Customer(*s, "531100000001");

    // The ID is right-padded with spaces to 60 characters and followed by the picker's date as
    // ddMMyyyy.
    const std::string id = "531100000001" + std::string(48, ' ');
    // Three requests for this one customer are sent; they differ only in their first nine
    // characters, and together they yield two rows.
    EXPECT_EQ(Data("502"), (std::vector<std::string>{"000000000" + id + "17052024",
                                                     "001002000" + id + "17052024",
                                                     "002002000" + id + "17052024"}));
    ASSERT_EQ(s->sgMulti->rowCount(), 2);
    const std::vector<std::string> first = {"1",     "531100000001", "AGUS SETIAWAN",
                                            "152.500", "2.500",      "155.000",
                                            "17-05-2024"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(s->Cell(0, c), first[static_cast<size_t>(c)]) << c;
    EXPECT_EQ(s->Cell(1, Col::colNo), "2");
    EXPECT_EQ(s->Cell(1, Col::colTotTag), "100.500");
    EXPECT_EQ(s->Cell(0, Col::colBlth), "BLTH");
    // Each row keeps the full response message, starting with its message type, which is what the
    // reprint prints from.
    EXPECT_EQ(s->RowMessage(0).substr(0, 4), "0210");
    // The box is emptied after a successful lookup, ready for the next ID.
    EXPECT_TRUE(s->txtKodePembayaran->text().isEmpty());
    EXPECT_TRUE(demo.ui.Messages().empty());

    // Printing sends one job per row, each stamped as a COPY with the transaction's time, and then
    // empties the list.
    QTest::mouseClick(s->dxCetak, Qt::LeftButton);
    ASSERT_EQ(printer->Jobs().size(), 2u);
    for (const auto& job : printer->Jobs())
        EXPECT_NE(job.bytes.find("*** COPY/20240517103045/"), std::string::npos);
    EXPECT_NE(printer->Jobs()[0].bytes.find("RP TAG PLN : RP 152.500"), std::string::npos);
    // The second is a two-part receipt: its stub prints as well (joined on this paper).
    EXPECT_NE(printer->Jobs()[1].bytes.find("STRUK PLN"), std::string::npos);
    EXPECT_EQ(Texts(), std::vector<std::string>{"PROSES CETAK ULANG SELESAI"});
    EXPECT_EQ(s->sgMulti->rowCount(), 0);
    ExpectNoPayment();
}

// A kept message that is not "00" (a transaction that did not complete) is skipped with a note;
// the paid ones after it are still listed.
TEST_F(ReprintTest, AMessageThatIsNotSuccessfulIsSkippedAndTheRestListed) {
    auto s = Open();
    // This customer has four kept messages; the second one carries response code 05, so only two
    // rows are listed and their numbering stays consecutive.
    Customer(*s, "531100000019");
    EXPECT_EQ(Data("502").size(), 4u);
    ASSERT_EQ(s->sgMulti->rowCount(), 2);
    EXPECT_EQ(s->Cell(0, Col::colTotTag), "66.500");
    EXPECT_EQ(s->Cell(1, Col::colTotTag), "73.500");
    EXPECT_EQ(s->Cell(1, Col::colNo), "2");
    EXPECT_EQ(Texts(), std::vector<std::string>{"TRANSAKSI KE-2 (RC 05) BUKAN TRANSAKSI SUKSES,\r\n"
                                                "TIDAK DIMASUKKAN KE DAFTAR."});
    ExpectNoPayment();
}

TEST_F(ReprintTest, TheIdIsCheckedBeforeAnythingIsAsked) {
    auto s = Open();
    QTest::keyClicks(s->txtKodePembayaran, "ab/c");
    // Letters are upper-cased as they are typed, while the slash is kept.
    EXPECT_EQ(s->txtKodePembayaran->text(), "AB/C");  // letters upper-cased as typed
    s->txtKodePembayaran->clear();
    // Pressing Process with an empty box sends nothing and asks for an ID first.
    s->dxProsesClick();
    Customer(*s, "123/4");
    // The box still holds "123/4", so pressing Return again gives the same incomplete-ID message.
    Customer(*s, "");  // the incomplete ID is still in the box
    s->txtKodePembayaran->clear();
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "\r\r\nSilahkan masukkan \"CustomerID\" terlebih dahulu!",
                           "\r\r\nId pelanggan kurang lengkap, periksa id pelanggan kembali.",
                           "\r\r\nId pelanggan kurang lengkap, periksa id pelanggan kembali."}));
    EXPECT_TRUE(Data("502").empty());

    // With enough parts the ID is sent; its first part is padded to five characters, which offset
    // 9 in field 48 shows.
    Customer(*s, "123/4/56/78");  // sent as 123/4  /56/78; the host knows none
    ASSERT_EQ(Data("502").size(), 1u);
    EXPECT_EQ(Data("502")[0].substr(9, 13), "123/4  /56/78");
    EXPECT_EQ(demo.ui.Last().text,
              "TIDAK ADA TRANSAKSI UNTUK ID PELANGGAN 123/4  /56/78 PADA TANGGAL TERSEBUT");
    EXPECT_EQ(demo.ui.Last().code, "F20:I-TR");
    EXPECT_TRUE(s->txtKodePembayaran->text().isEmpty());

    // Entering the same ID a second time is refused with a message, and the list keeps its single
    // row.
    Customer(*s, "7001234567");
    Customer(*s, "7001234567");
    EXPECT_EQ(demo.ui.Last().text, "Customer ID : 7001234567 sudah terdapat pada list !!!");
    EXPECT_EQ(s->sgMulti->rowCount(), 1);
}

// Partner "QRN" allows reprints only on the transaction day and only by the operator who made
// them: of four rows, the row from the 16th and the row made by kasir2 are each refused with their
// own message.
TEST_F(ReprintTest, ForTheQrnPartnerOnlyTodaysReceiptsOfThisOperatorPrint) {
    AppContext& c = demo.ctx();
    c.config.CaId = "QRN";
    auto s = Open();
    Customer(*s, "531100000001");  // two today by kasir1
    s->dtpTanggalTransaksi->setDate(QDate(2024, 5, 16));
    Customer(*s, "531100000003");  // one yesterday
    s->dtpTanggalTransaksi->setDate(QDate(2024, 5, 17));
    Customer(*s, "7001234567");  // one today by kasir2
    ASSERT_EQ(s->sgMulti->rowCount(), 4);
    EXPECT_EQ(s->Cell(2, Col::colTglLunas), "16-05-2024");
    ASSERT_TRUE(demo.ui.Messages().empty());

    QTest::mouseClick(s->dxCetak, Qt::LeftButton);
    EXPECT_EQ(printer->Jobs().size(), 2u);
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "PROSES CETAK ULANG HANYA DAPAT DILAKUKAN DIHARI TRANSAKSI",
                           "PROSES CETAK ULANG HANYA DAPAT DILAKUKAN OLEH PETUGAS kasir2",
                           "PROSES CETAK ULANG SELESAI"}));
    ExpectNoPayment();
}

// Without the QRN rule, all three rows (two today, one from the previous day) print.
TEST_F(ReprintTest, OtherPartnersPrintEveryRow) {
    auto s = Open();
    Customer(*s, "531100000001");
    s->dtpTanggalTransaksi->setDate(QDate(2024, 5, 16));
    Customer(*s, "531100000003");
    QTest::mouseClick(s->dxCetak, Qt::LeftButton);
    EXPECT_EQ(printer->Jobs().size(), 3u);
    ExpectNoPayment();
}

TEST_F(ReprintTest, ACollectorsDayFromTheCatalogue) {
    auto s = Open();
    // The collector list holds every catalogue entry except the last one, and nothing is chosen at
    // first, so Process on the collector tab (index 1) asks for a choice.
    ASSERT_EQ(s->cbxKolektor->count(), 2);  // every entry but the last, none chosen
    EXPECT_EQ(s->cbxKolektor->currentIndex(), -1);
    s->pcMain->setCurrentIndex(1);
    s->dxProsesClick();
    EXPECT_EQ(demo.ui.Last().text,
              "SILAHKAN PILIH KOLEKTOR YANG ADA DALAM DAFTAR UNTUK MELAKUKAN PROSES CETAK ULANG.");

    s->cbxKolektor->setCurrentIndex(0);
    QTest::mouseClick(s->dxProses, Qt::LeftButton);
    ASSERT_EQ(s->sgMulti->rowCount(), 2) << demo.ui.Last().text;
    EXPECT_EQ(s->Cell(0, Col::colIdPelanggan), "531100000004");
    EXPECT_EQ(s->Cell(1, Col::colNama), "HADI SUSANTO");
    EXPECT_EQ(s->Cell(1, Col::colTotTag), "44.500");
    // The catalogue request carries the collector code and the picker's date in yyyy-MM-dd form.
    const std::string body = web.Server().LastRequest("/list/kolektif/cetakulang")->body;
    EXPECT_NE(body.find(",\"param\":\"KOL000000001\",\"begin\":\"2024-05-17\"}}"),
              std::string::npos)
        << body;

    // The list must be emptied before another collector's day.
    s->cbxKolektor->setCurrentIndex(1);
    s->dxProsesClick();
    EXPECT_EQ(demo.ui.Last().text,
              "SILAHKAN BERSIHKAN / HAPUS TERLEBIH DAHULU DAFTAR\rNOMOR PELANGGAN YANG ADA DI "
              "TABEL\rUNTUK MELANJUTKAN PROSES CETAK ULANG.");
    EXPECT_EQ(s->sgMulti->rowCount(), 2);
    QTest::mouseClick(s->buClear, Qt::LeftButton);
    EXPECT_EQ(s->cbxKolektor->currentIndex(), -1);
    s->cbxKolektor->setCurrentIndex(1);
    s->dxProsesClick();
    EXPECT_EQ(demo.ui.Last().text, "TIDAK ADA TRANSAKSI KOLEKTOR PADA TANGGAL TERSEBUT");
    EXPECT_EQ(s->sgMulti->rowCount(), 0);
    ExpectNoPayment();
}

// A collector's day list whose request fails (the catalogue service does not answer) is told.
TEST_F(ReprintTest, ACollectorsDayThatCannotBeFetchedIsTold) {
    auto s = Open();
    ASSERT_GE(s->cbxKolektor->count(), 1);
    // A port is bound and then released, so nothing listens on it and the catalogue request to it
    // fails.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const int port = closed.serverPort();
    closed.close();
    demo.ctx().channelState.ServiceEndpoint[kCatalogueEntry] =
        "127.0.0.1:" + std::to_string(port) + ":5";
    s->pcMain->setCurrentIndex(1);
    s->cbxKolektor->setCurrentIndex(0);
    s->dxProsesClick();
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "GAGAL MENGAMBIL DAFTAR CETAK ULANG,\r\nCOBA ULANGI KEMBALI."});
    EXPECT_EQ(s->sgMulti->rowCount(), 0);
    ExpectNoPayment();
}

TEST_F(ReprintTest, ACollectorsDayFromAReportFile) {
    // In report mode the list has three entries, and the day is asked of the host itself: bit 70
    // is 644 and field 48 holds the collector line and the date.
    demo.ctx().config.ConfigModeReport = "1";
    auto s = Open();
    ASSERT_EQ(s->cbxKolektor->count(), 3);
    s->pcMain->setCurrentIndex(1);
    s->cbxKolektor->setCurrentIndex(0);
    s->dxProsesClick();
    EXPECT_EQ(Data("644"), std::vector<std::string>{"KOL000000001|BUDI SANTOSO|QAL0001<#>2024-05-17"});
    ASSERT_EQ(s->sgMulti->rowCount(), 2);
    EXPECT_EQ(s->Cell(0, Col::colNama), "RINA MARLINA");
    QTest::mouseClick(s->dxCetak, Qt::LeftButton);
    EXPECT_EQ(printer->Jobs().size(), 2u);

    // The third collector has no transactions that day, which the screen reports.
    s->cbxKolektor->setCurrentIndex(2);
    s->dxProsesClick();
    EXPECT_EQ(demo.ui.Last().text, "TIDAK ADA TRANSAKSI KOLEKTOR PADA TANGGAL TERSEBUT");
    ExpectNoPayment();
}

TEST_F(ReprintTest, RemovingRows) {
    auto s = Open();
    // Delete and Print on an empty list each only show their message.
    QTest::mouseClick(s->buHapus, Qt::LeftButton);
    QTest::mouseClick(s->dxCetak, Qt::LeftButton);
    Customer(*s, "531100000001");
    Customer(*s, "7001234567");
    ASSERT_EQ(s->sgMulti->rowCount(), 3);
    // With no row selected, Delete asks for a selection instead of removing a row.
    s->sgMulti->clearSelection();
    s->sgMulti->setCurrentCell(-1, -1);
    QTest::mouseClick(s->buHapus, Qt::LeftButton);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"TIDAK ADA DATA YANG DIHAPUS",
                                                 "Tidak ada data yang akan dicetak Ulang",
                                                 "Pilih CustumerID yang akan dihapus dari LIST"}));
    // Removing the first row renumbers the rows that are left: the customer's second bill becomes
    // number 1.
    s->sgMulti->selectRow(0);
    QTest::mouseClick(s->buHapus, Qt::LeftButton);
    ASSERT_EQ(s->sgMulti->rowCount(), 2);
    EXPECT_EQ(s->Cell(0, Col::colNo), "1");
    EXPECT_EQ(s->Cell(0, Col::colTotTag), "100.500");
    EXPECT_EQ(s->Cell(1, Col::colNo), "2");
    EXPECT_EQ(s->Cell(1, Col::colIdPelanggan), "7001234567");
}

// From the console's "CETAK ULANG": the screen opens in the work area of a 1366 x 768 console,
// its fields named by their captions and its visible columns readable without scrolling.
TEST_F(ReprintTest, OpensFromTheConsoleAndFits) {
    AppContext& c = demo.ctx();
    // The collective screens are registered so that the console's "acCekPelunasan" action can find
    // and open this screen.
    RegisterCollectiveScreens(c.screens);
    auto opened = test::OpenConsole(demo);
    TF_MenuUtama& console = *opened;
    // The catalogue entry is pointed at the local web server again once the console is open and
    // before the screen is built.
    c.channelState.ServiceEndpoint[kCatalogueEntry] =
        "127.0.0.1:" + std::to_string(web.Port()) + ":30";
    console.RunAction("acCekPelunasan");
    auto* s = console.findChild<TF_cekpelunasan*>();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->isVisible());
    EXPECT_LE(s->width(), console.pUtama->width());
    EXPECT_LE(s->geometry().bottom(), console.pUtama->height());
    // The widths of the visible columns are added up, and their total must fit the grid's
    // viewport, so nothing needs horizontal scrolling.
    int columns = 0;
    for (int col = 0; col < TF_cekpelunasan::columnCount; ++col)
        if (!s->sgMulti->isColumnHidden(col)) columns += s->sgMulti->columnWidth(col);
    EXPECT_LE(columns, s->sgMulti->viewport()->width());
    // Every line edit, combo box, date edit and push button must carry a non-blank accessible
    // name; Qt's own internal children, whose names start with "qt_", are skipped.
    for (QWidget* w : s->findChildren<QWidget*>()) {
        if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
             qobject_cast<QDateEdit*>(w) || qobject_cast<QPushButton*>(w)) &&
            !w->objectName().startsWith("qt_")) {
            EXPECT_FALSE(w->accessibleName().trimmed().isEmpty()) << w->objectName().toStdString();
        }
    }
    EXPECT_TRUE(demo.ui.Messages().empty());
}

}  // namespace
}  // namespace tago
