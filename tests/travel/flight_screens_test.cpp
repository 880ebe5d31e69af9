// The flight screens on their real widgets against the demo host: searches polled to their end
// (a lost reply skipped or ending the search, the operator stopping it), an offer booked for
// two adults and an infant, the payment with insurance, a payment whose reply was lost, and the
// cancellation when the payment screen is closed; counted on the demo host per payment code.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>

#include "console/unknown_payments.h"
#include "core/payment_journal.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/settle_payment.h"
#include "print/printer_sink_sim.h"
#include "support/demo_context.h"
#include "support/screen_probe.h"
#include "travel/flight_order.h"
#include "travel/flight_payment.h"
#include "travel/flight_search.h"
#include "travel/real_windows.h"
#include "travel/train_steps.h"
#include "travel/travel_insurance.h"
#include "travel/travel_screens.h"

namespace tago {
namespace {

using test::PrinterSinkSimulator;

// The payment code of the first booking on the demo host. Bookings, ledger entries and
// cancellations are looked up by it.
constexpr const char* kFirstCode = "321000000000001";
// The origin as the list shows it; Enter types it in lower case.
constexpr const char* kCgk = "JAKARTA - CENGKARENG - CGK";
constexpr const char* kDps = "DENPASAR - DPS";
// GA-400 on 20 May 2024 for two adults and an infant, as the demo host prices it:
// 2 x (650.000 - 15.000) + 100.000 fare, 3 x 15.000 admin fee.
constexpr const char* kGa400 =
    "FL|GA|3|CGK-DPS|KGA|0|20052024|GA-400|E|Garuda|2024-05-20 06:00|2024-05-20 08:50|EKONOMI|0|"
    "0|1415000|45000";

// Looks up a child widget by object name and records a failure naming it when it is missing. The
// caller still receives the null pointer.
template <typename T>
T* Child(QWidget* parent, const char* name) {
    T* widget = parent->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

class FlightScreens : public ::testing::Test {
  protected:
    // Sets dot-matrix printing on the printer type the screens read, and insurance of 15.000 per
    // insured passenger offered by default. The printer sink's pointer is kept after ownership
    // moves to the context, so the tests can count the print jobs.
    void SetUp() override {
        ASSERT_TRUE(demo.started) << demo.startError;
        AppContext& c = demo.ctx();
        c.config.ConfigPaper = "0";
        c.config.ConfigTypePrinter = "LX-300+";
        c.startup.DotMatrixMode = true;
        c.console.InfoParamPieces[5] = "0100";  // travel insurance with flights
        c.session.InsuranceValue = 15000;
        c.session.InsuranceDefault = true;
        auto sink = std::make_unique<PrinterSinkSimulator>();
        printer = sink.get();
        c.UseRawSink(std::move(sink));
        RegisterTravelScreens(c.screens);
    }
    // The payment screen is deleted first because it is reached through the search screen. Pending
    // deferred deletes are then flushed so that no widget outlives the fixture.
    void TearDown() override {
        if (screen && screen->PaymentScreen() != nullptr) delete screen->PaymentScreen();
        delete screen.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // As the console opens it: product code, endpoint 26, a fresh instance shown.
    void Open() {
        AppContext& c = demo.ctx();
        c.console.ProductCode = "PESAWAT";
        c.channel.SelectEndpoint(c.channelState.ServiceEndpoint[26]);
        const ScreenFactory* factory = c.screens.Find("Tf_pesawat");
        ASSERT_NE(factory, nullptr);
        screen = qobject_cast<Tf_pesawat*>((*factory)(c, nullptr));
        ASSERT_NE(screen, nullptr);
        // With no interval the polls follow each other at once, so a search ends within the
        // waiting time.
        screen->pollInterval = 0;
        // Dialogs are not run modally: each one shown gets the next queued script and returns
        // whatever result the script left. A dialog with no script waiting is a failure.
        screen->execDialog = [this](QDialog& dialog) {
            dialog.show();
            EXPECT_FALSE(scripts.empty()) << dialog.objectName().toStdString();
            if (!scripts.empty()) {
                auto script = scripts.front();
                scripts.pop_front();
                script(dialog);
            }
            dialog.hide();
            return dialog.result();
        };
        screen->show();
    }

    // Typing into the combo's editor exercises the screen's own matching, with the origin in lower
    // case. The airline must match an item's text exactly, or the test stops here.
    void Enter(const char* airline, int adults, int children, int infants, const char* type) {
        QTest::keyClicks(Child<QComboBox>(screen, "cbbAsal")->lineEdit(),
                         "jakarta - cengkareng - cgk");
        QTest::keyClicks(Child<QComboBox>(screen, "cbbTujuan")->lineEdit(), kDps);
        auto* airlines = Child<QComboBox>(screen, "cbbMaskapai");
        airlines->setCurrentIndex(airlines->findText(airline));
        ASSERT_GE(airlines->currentIndex(), 0) << airline;
        Child<QSpinBox>(screen, "spDewasa")->setValue(adults);
        Child<QSpinBox>(screen, "spAnak")->setValue(children);
        Child<QSpinBox>(screen, "spBayi")->setValue(infants);
        Child<QComboBox>(screen, "cbbJenis")->setCurrentText(type);
    }
    void Search(const char* airline, int adults = 2, int children = 0, int infants = 1,
                const char* type = "SEMUA PENERBANGAN") {
        Enter(airline, adults, children, infants, type);
        Child<QPushButton>(screen, "btnCekJadwal")->click();
        // Searching turns false when the run ends or is stopped; 20 seconds bounds a run that
        // never ends.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->Searching(), 20000);
    }
    QTableWidget* Grid(const char* name) { return Child<QTableWidget>(screen, name); }
    // A missing cell gives an empty string, so a short grid fails the comparison instead of
    // crashing.
    std::string At(const char* grid, int row, int column) {
        const QTableWidgetItem* item = Grid(grid)->item(row, column);
        return item == nullptr ? std::string() : FromQString(item->text());
    }

    // The search polls the host received: their element 120.
    std::vector<std::string> PollStates() const {
        std::vector<std::string> states;
        for (const sim::FlightSeen& s : demo.flight.Seen())
            if (s.processingCode == "370000" && s.e62.find('#') == std::string::npos &&
                s.e120 != "000999999")
                states.push_back(s.e120);
        return states;
    }
    // Messages with this processing code whose element 48 starts with the given seven characters.
    std::vector<sim::FlightSeen> Seen(const char* processingCode, const char* product) const {
        std::vector<sim::FlightSeen> seen;
        for (const sim::FlightSeen& s : demo.flight.Seen())
            if (s.processingCode == processingCode && Copy(s.e48, 1, 7) == product)
                seen.push_back(s);
        return seen;
    }
    std::vector<sim::FlightSeen> Bookings() const {
        std::vector<sim::FlightSeen> seen;
        for (const sim::FlightSeen& s : demo.flight.Seen())
            if (s.processingCode == "370000" && s.e62.find('#') != std::string::npos)
                seen.push_back(s);
        return seen;
    }
    // Whether any operator message so far had exactly this text.
    bool Shown(const std::string& text) const {
        for (const OperatorMessage& m : demo.ui.Messages())
            if (m.text == text) return true;
        return false;
    }

    // Clearing first keeps earlier text from prefixing what is typed.
    static void Type(QWidget* dialog, const char* name, const char* text) {
        QLineEdit* edit = Child<QLineEdit>(dialog, name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Booker Budi, who is the first adult too; Siti; the infant Ani with her parent number.
    std::function<void(QDialog&)> Book(const char* phone) {
        // The phone is captured by value because the script runs after Book returns. Parent 3 is
        // refused first, since only two adults exist, and the dialog must stay open. Parent 2 is
        // then entered and the confirmation answered yes before the second click.
        return [=, this](QDialog& d) {
            Type(&d, "txtNamaPemesan", "BUDI SANTOSO");
            Type(&d, "txtEmailPemesan", "budi@contoh.id");
            Type(&d, "txtTelpPemesan", phone);
            EXPECT_EQ(FromQString(Child<QLineEdit>(&d, "txtNama1")->text()), "BUDI SANTOSO");
            EXPECT_FALSE(Child<QLineEdit>(&d, "txtNama1")->isEnabled());
            Type(&d, "txtIdentitas1", "3273010101990001");
            Child<QComboBox>(&d, "cbxTitel2")->setCurrentText("MRS");
            Type(&d, "txtNama2", "SITI AMINAH");
            Type(&d, "txtIdentitas2", "3273014101920002");
            Type(&d, "txtTelp2", "081298765432");
            Type(&d, "txtNama3", "ANI");
            // The infant's parent must be one of the two adults.
            Type(&d, "txtIdentitas3", "3");
            Child<QPushButton>(&d, "btnBooking")->click();
            EXPECT_TRUE(Shown("SILAHKAN ISI NOMOR URUT ORANG TUA/WALI BAYI (1-2)"));
            EXPECT_FALSE(d.isHidden());
            Type(&d, "txtIdentitas3", "2");
            demo.ui.QueueAnswer(kResultYes);  // "Yakin proses booking data ?"
            Child<QPushButton>(&d, "btnBooking")->click();
        };
    }
    // Proceeds from the insurance dialog to payment with the default insurance choice untouched.
    std::function<void(QDialog&)> AcceptInsurance() {
        return [](QDialog& d) { Child<QPushButton>(&d, "btnKePembayaran")->click(); };
    }
    Tf_pesawat_payment* Payment() { return screen->PaymentScreen(); }
    // GA-400 for two adults and an infant booked; the payment screen asked what is due.
    void BookFirstOffer(const char* phone) {
        Open();
        Search("Garuda  -  GA");
        ASSERT_GE(Grid("grdData")->rowCount(), 1);
        scripts.push_back(Book(phone));
        scripts.push_back(AcceptInsurance());
        screen->grdDataDblClick(0);
        EXPECT_TRUE(scripts.empty());
        ASSERT_NE(Payment(), nullptr);
    }
    // The first Return shows the change and the second reaches the print question, answered by the
    // queued OK or Cancel.
    void PayCash(const char* cash, bool ok = true) {
        Tf_pesawat_payment* payment = Payment();
        auto* bayar = Child<TmmRupiahEdit>(payment, "txtBayar");
        bayar->clear();
        QTest::keyClicks(bayar, cash);
        QTest::keyClick(bayar, Qt::Key_Return);  // the change
        demo.ui.QueueOkCancel(ok);
        QTest::keyClick(bayar, Qt::Key_Return);  // "Cetak Rekening ?"
    }

    // Every visible field, button and grid has a name a screen reader reads; the window fits
    // the console's work area and its grids need no horizontal scrolling.
    static void ExpectNamedAndFitting(QWidget* root, const char* name, int width, int height) {
        // Editors inside combo boxes and spin boxes are skipped, since their owner carries the
        // name. Only visible fields, buttons, grids and browsers are checked.
        for (QWidget* w : root->findChildren<QWidget*>()) {
            // The editor inside a chooser or a date field is named by its owner.
            if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
                qobject_cast<QComboBox*>(w->parentWidget()))
                continue;
            if (!w->isVisible() ||
                !(qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                  qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                  qobject_cast<QTableWidget*>(w) || qobject_cast<QTextBrowser*>(w)))
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(a, nullptr);
            EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
                << name << " " << w->objectName().toStdString();
        }
        // The size hint must fit the given work area. After resizing to it and letting the layouts
        // settle, each visible grid must have a horizontal scroll range of zero.
        const QSize hint = root->sizeHint();
        EXPECT_LE(hint.width(), width) << name;
        EXPECT_LE(hint.height(), height) << name;
        root->resize(hint);
        QCoreApplication::processEvents();
        for (QTableWidget* grid : root->findChildren<QTableWidget*>()) {
            if (!grid->isVisible()) continue;
            EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0)
                << name << " " << grid->objectName().toStdString();
        }
    }

    test::DemoHostContext demo;
    PrinterSinkSimulator* printer = nullptr;
    // A QPointer, so TearDown sees null if the screen has already deleted itself.
    QPointer<Tf_pesawat> screen;
    // Scripts for the dialogs execDialog runs, taken front first.
    std::deque<std::function<void(QDialog&)>> scripts;
};

// Poll 1's reply is lost, but for one airline the state still advances. The other three offers
// list in reply order, and the end number of the fourth state ends the search with PENCARIAN
// SELESAI. The price column groups digits with dots, and hidden columns keep the raw offer and its
// key for booking.
TEST_F(FlightScreens, OneAirlineFourPollsOneLostEveryOfferListedUntilTheFinalState) {
    Open();
    Search("Garuda  -  GA");
    EXPECT_EQ(PollStates(),
              (std::vector<std::string>{"0000GA000", "000001000", "000002000", "000003000"}));
    // Poll 1's flight (GA-404) was lost; the other three are listed in reply order.
    ASSERT_EQ(Grid("grdData")->rowCount(), 3);
    EXPECT_EQ(At("grdData", 0, Tf_pesawat::colNo), "1");
    EXPECT_EQ(At("grdData", 0, Tf_pesawat::colMaskapai), "Garuda");
    EXPECT_EQ(At("grdData", 0, Tf_pesawat::colNoPenerbangan), "GA-400");
    EXPECT_EQ(At("grdData", 0, Tf_pesawat::colBerangkat), "2024-05-20 06:00");
    EXPECT_EQ(At("grdData", 0, Tf_pesawat::colWktTempuh), "  0 hari, 2 jam, 50 mnt");
    EXPECT_EQ(At("grdData", 0, Tf_pesawat::colKelas), "EK");
    EXPECT_EQ(At("grdData", 0, Tf_pesawat::colTransit), "LANGSUNG");
    EXPECT_EQ(At("grdData", 0, Tf_pesawat::colHarga), "1.415.000");
    EXPECT_EQ(At("grdData", 0, Tf_pesawat::colTime1), kGa400);
    EXPECT_EQ(At("grdData", 0, Tf_pesawat::colTime2), "KGA");
    EXPECT_TRUE(Grid("grdData")->isColumnHidden(Tf_pesawat::colMsg));
    EXPECT_EQ(At("grdData", 1, Tf_pesawat::colNoPenerbangan), "GA-402");
    EXPECT_EQ(At("grdData", 1, Tf_pesawat::colTransit), "1 TRANSIT");
    EXPECT_EQ(At("grdData", 2, Tf_pesawat::colNoPenerbangan), "GA-406");
    EXPECT_TRUE(Shown("PENCARIAN SELESAI!"));
    EXPECT_FALSE(Shown("JADWAL TIDAK TERSEDIA!"));
    EXPECT_EQ(Child<QPushButton>(screen, "btnCekJadwal")->text(), "CEK &JADWAL");
    EXPECT_TRUE(Child<QPushButton>(screen, "btnCekJadwal")->isEnabled());
}

// LANGSUNG drops GA-402, the only offer with a transit, leaving GA-400 and GA-406.
TEST_F(FlightScreens, DirectFlightsOnlyHideTheTransitOffer) {
    Open();
    Search("Garuda  -  GA", 1, 0, 0, "LANGSUNG");
    ASSERT_EQ(Grid("grdData")->rowCount(), 2);
    EXPECT_EQ(At("grdData", 0, Tf_pesawat::colNoPenerbangan), "GA-400");
    EXPECT_EQ(At("grdData", 1, Tf_pesawat::colNoPenerbangan), "GA-406");
}

// The all-airlines item is chosen by its exact bytes. Its first state is all zeros, and the lost
// reply to the third poll ends the run with the two offers so far.
TEST_F(FlightScreens, AllAirlinesEndAtTheLostReply) {
    Open();
    Search("\xE2\x80\x94 SEMUA \xE2\x80\x94", 1, 0, 0);
    EXPECT_EQ(PollStates(), (std::vector<std::string>{"000000000", "000001000", "000002000"}));
    EXPECT_EQ(Grid("grdData")->rowCount(), 2);
    EXPECT_TRUE(Shown("PENCARIAN SELESAI!"));
}

// An hour's interval holds the run after its first poll, so the second click must stop it before a
// second poll is sent. The 50 ms wait gives a late poll a chance to appear. While searching, the
// button reads &SUDAHI PENCARIAN and the type chooser is locked.
TEST_F(FlightScreens, StoppingTheSearchSendsNoFurtherPoll) {
    Open();
    screen->pollInterval = 60 * 60 * 1000;  // the next poll would come much later
    Enter("Garuda  -  GA", 1, 0, 0, "SEMUA PENERBANGAN");
    auto* button = Child<QPushButton>(screen, "btnCekJadwal");
    button->click();
    QTRY_COMPARE_WITH_TIMEOUT(PollStates().size(), std::size_t{1}, 20000);
    EXPECT_EQ(button->text(), "&SUDAHI PENCARIAN");
    EXPECT_FALSE(Child<QComboBox>(screen, "cbbJenis")->isEnabled());
    button->click();
    QTRY_VERIFY_WITH_TIMEOUT(!screen->Searching(), 20000);
    QTest::qWait(50);
    EXPECT_EQ(PollStates().size(), 1u);
    EXPECT_EQ(Grid("grdData")->rowCount(), 1);
    EXPECT_EQ(button->text(), "CEK &JADWAL");
}

// With a return, the outbound and return offers fill their own grids with 3 and 2 rows. grdData
// then holds the chosen pair as PERGI and PULANG rows, with the combined price 650.000 + 665.000 =
// 1.315.000 for one adult.
TEST_F(FlightScreens, ReturnJourneyPairsTheLegsAndBooksTheCombinedOffer) {
    Open();
    Child<QCheckBox>(screen, "chkPulang")->setChecked(true);
    Search("Garuda  -  GA", 1, 0, 0);
    ASSERT_EQ(Grid("grdPergi")->rowCount(), 3);
    ASSERT_EQ(Grid("grdPulang")->rowCount(), 2);
    EXPECT_EQ(At("grdPergi", 0, Tf_pesawat::colMaskapai), "Garuda [GA-400]");
    ASSERT_EQ(Grid("grdData")->rowCount(), 2);
    EXPECT_EQ(At("grdData", 0, Tf_pesawat::colNo), "PERGI");
    EXPECT_EQ(At("grdData", 1, Tf_pesawat::colNo), "PULANG");
    EXPECT_EQ(At("grdData", 0, Tf_pesawat::colMaskapai), "Garuda");
    // 650.000 out and 665.000 back.
    EXPECT_EQ(At("grdData", 0, Tf_pesawat::colHarga), "1.315.000");
}

// One booking request goes out: element 62 holds the offer, '#' and the list, and element 120
// holds the kept state ending in 002. Only the adults are insured, so the total is 1.415.000 + 2 ×
// 15.000 = 1.445.000. Paid with 1.500.000, the ticket payment is 1.445.000 with the insurance sum
// 30000 in element 46.
TEST_F(FlightScreens, TwoAdultsAndAnInfantBookedInsuredAndPaidOnce) {
    BookFirstOffer("081234567890");
    const std::vector<sim::FlightSeen> booked = Bookings();
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_EQ(booked[0].e62, std::string(kGa400) +
                                 "#MR|BUDI SANTOSO|budi@contoh.id|081234567890|17051994|3"
                                 "#D|MR|BUDI SANTOSO|3273010101990001|17051994|081234567890"
                                 "#D|MRS|SITI AMINAH|3273014101920002|20051969|081298765432"
                                 "#B|INF|ANI|2|20102023|081298765432");
    EXPECT_EQ(booked[0].e120, "000001002");
    int bookingRequests = 0;
    for (const std::string& body : demo.Received()) {
        TIsoAJN m;
        m.Unpack(body);
        if (m.GetBit(3) != "370000" || m.GetBit(62).find('#') == std::string::npos) continue;
        ++bookingRequests;
        EXPECT_EQ(m.GetBit(0), "0200");
        EXPECT_EQ(m.GetBit(92), "00");
        EXPECT_EQ(m.GetBit(37), "000000000000");
    }
    EXPECT_EQ(bookingRequests, 1);
    EXPECT_TRUE(Shown("PROSES BOOKING BERHASIL"));

    Tf_pesawat_payment* payment = Payment();
    EXPECT_TRUE(screen->isHidden());
    EXPECT_EQ(FromQString(Child<QLineEdit>(payment, "txtKode")->text()), kFirstCode);
    const auto inquiries = Seen("380000", "3073210");
    ASSERT_EQ(inquiries.size(), 1u);
    EXPECT_EQ(inquiries[0].e48,
              "3073210"
              "321000000000001     "
              "00");
    // The two adults are insured; the infant is under a year.
    EXPECT_EQ(payment->InsuranceList(),
              "BUDI SANTOSO # 3273010101990001 # 17051994 # 20052024 # 081234567890 # CGK - DPS "
              "# 202405200600|"
              "SITI AMINAH # 3273014101920002 # 20051969 # 20052024 # 081298765432 # CGK - DPS "
              "# 202405200600|");
    EXPECT_EQ(FromQString(Child<TmmRupiahEdit>(payment, "txtTotal")->text()), "1.445.000");
    EXPECT_EQ(Child<QTableWidget>(payment, "grdPenumpang")->rowCount(), 3);

    // Cleared so the checks below see only the payment's messages.
    demo.ui.Clear();
    PayCash("1500000");
    const auto tickets = Seen("180000", "3073210");
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets[0].amount, 1445000);
    EXPECT_EQ(tickets[0].e46, "30000");
    EXPECT_EQ(tickets[0].reference, "000000000000");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kFirstCode), 1);
    // Both policies share one reference. The 32 characters from position 130 of element 48 hold
    // the journey type, padded with spaces, and each policy is kept in the ledger under
    // code/identity.
    const auto insurance = Seen("180000", "9000110");
    ASSERT_EQ(insurance.size(), 2u);
    EXPECT_EQ(insurance[0].reference, insurance[1].reference);
    EXPECT_EQ(Copy(insurance[0].e48, 130, 32), "PESAWAT TERBANG" + std::string(17, ' '));
    EXPECT_EQ(
        demo.products.Ledger().PaymentsOfCustomer(std::string(kFirstCode) + "/3273010101990001"),
        1);
    EXPECT_EQ(
        demo.products.Ledger().PaymentsOfCustomer(std::string(kFirstCode) + "/3273014101920002"),
        1);
    // The ticket and the two policies printed; the screen closed without cancelling.
    EXPECT_EQ(printer->Jobs().size(), 3u);
    EXPECT_TRUE(Shown("\r\nTRANSAKSI SELESAI\r\n"));
    EXPECT_EQ(demo.flight.CancellationsOf(kFirstCode), 0);
    EXPECT_EQ(demo.flight.Booking(kFirstCode)->status, sim::FlightBookingRecord::Paid);
}

// With this booker phone the host records the payment, but the screen is left Unsettled and stays
// open. The next attempt inquires first, finds the code paid, and sends no second payment.
TEST_F(FlightScreens, ALostPaymentReplyIsAskedAboutAndNeverPaidTwice) {
    BookFirstOffer("081200000003");
    Tf_pesawat_payment* payment = Payment();
    PayCash("1445000");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kFirstCode), 1);
    EXPECT_EQ(payment->CurrentState(), Tf_pesawat_payment::Unsettled);
    EXPECT_TRUE(payment->isVisible());

    // Another payment attempt asks the host first, which has settled it.
    PayCash("1445000");
    EXPECT_EQ(Seen("380000", "3073210").size(), 2u);
    EXPECT_EQ(Seen("180000", "3073210").size(), 1u);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kFirstCode), 1);
    EXPECT_EQ(payment->CurrentState(), Tf_pesawat_payment::Done);
    EXPECT_TRUE(Shown("KODE PEMBAYARAN 321000000000001 SUDAH LUNAS"));

    // A paid booking is never cancelled.
    Child<QPushButton>(payment, "BitBtn2")->click();
    EXPECT_EQ(demo.flight.CancellationsOf(kFirstCode), 0);
}

// The refusal is shown, and the payment window hides or deletes itself, hence the QPointer. No
// insurance is bought without a ticket, no cancellation is sent, and the search screen is shown
// again.
TEST_F(FlightScreens, ARefusedPaymentClosesWithoutCancelling) {
    BookFirstOffer("081200000002");
    QPointer<Tf_pesawat_payment> payment = Payment();
    PayCash("1445000");
    EXPECT_TRUE(Shown("PEMBAYARAN TIKET DITOLAK|SILAHKAN HUBUNGI CALL CENTER"));
    EXPECT_TRUE(payment.isNull() || payment->isHidden());
    EXPECT_EQ(demo.flight.CancellationsOf(kFirstCode), 0);
    EXPECT_EQ(Seen("180000", "9000110").size(), 0u);  // no insurance without a ticket
    EXPECT_FALSE(screen->isHidden());                 // back to the search
}

// Closing after the inquiry asks first, and the queued yes confirms it. At least one message must
// carry code U02:C-DB with number 42. Closing again must not send a second cancellation, whether
// the window was hidden or deleted.
TEST_F(FlightScreens, ClosingAfterTheInquiryAsksAndCancelsOnce) {
    BookFirstOffer("081234567890");
    QPointer<Tf_pesawat_payment> payment = Payment();
    demo.ui.QueueAnswer(kResultYes);
    Child<QPushButton>(payment, "BitBtn2")->click();
    EXPECT_EQ(demo.ui.Messages().back().text, "BOOKING 321000000000001 DIBATALKAN");
    bool asked = false;
    for (const OperatorMessage& m : demo.ui.Messages())
        asked = asked || (m.code == "U02:C-DB" && m.number == 42);
    EXPECT_TRUE(asked);
    EXPECT_EQ(demo.flight.CancellationsOf(kFirstCode), 1);
    EXPECT_EQ(demo.flight.Booking(kFirstCode)->status, sim::FlightBookingRecord::Cancelled);
    EXPECT_TRUE(payment.isNull() || payment->isHidden());
    if (payment) payment->close();
    EXPECT_EQ(demo.flight.CancellationsOf(kFirstCode), 1);
    EXPECT_EQ(Seen("180000", "3073210").size(), 0u);
}

// Answering no keeps the window open in the Inquired state and sends no cancellation.
TEST_F(FlightScreens, DecliningTheCloseKeepsTheBooking) {
    BookFirstOffer("081234567890");
    Tf_pesawat_payment* payment = Payment();
    demo.ui.QueueAnswer(kResultNo);
    Child<QPushButton>(payment, "BitBtn2")->click();
    EXPECT_TRUE(payment->isVisible());
    EXPECT_EQ(payment->CurrentState(), Tf_pesawat_payment::Inquired);
    EXPECT_EQ(demo.flight.CancellationsOf(kFirstCode), 0);
}

// Built directly, without a booking. A four-character code is refused on the screen, and the
// unchanged received count shows nothing reached the host.
TEST_F(FlightScreens, APaymentCodeOfFourCharactersSendsNothing) {
    AppContext& c = demo.ctx();
    c.channel.SelectEndpoint(c.channelState.ServiceEndpoint[26]);
    Tf_pesawat_payment payment(c, "", "", "", {}, nullptr);
    payment.Open();
    const std::size_t before = demo.Received().size();
    QTest::keyClicks(Child<QLineEdit>(&payment, "txtKode"), "1234");
    Child<QPushButton>(&payment, "btnProses")->click();
    EXPECT_EQ(demo.ui.Messages().back().text, "Kode Pembayaran yang Anda masukan terlalu pendek.");
    EXPECT_EQ(demo.Received().size(), before);
}

// The flight windows over the console, with the real message windows (see real_windows.h).
class FlightWindowMessages : public FlightScreens, public test::RealWindows {
  protected:
    // The console is shown so that the flight windows open over it.
    void SetUp() override {
        FlightScreens::SetUp();
        console.show();
    }
    void TearDown() override {
        // Messages go back to their default display before the screens are torn down.
        demo.ui.ShowIn(nullptr);
        FlightScreens::TearDown();
    }
};

// A message answered inside the flight booking window returns to it: the window stays open with
// what was typed, and nothing is booked; the cashier's own "BATAL" (with its question) leaves.
TEST_F(FlightWindowMessages, AMessageReturnsToTheBookingWindow) {
    AppContext& c = demo.ctx();
    c.console.ProductCode = "PESAWAT";
    c.channel.SelectEndpoint(c.channelState.ServiceEndpoint[26]);
    // The screen is parented to the console's area, and its dialogs run through the real-window
    // helper instead of scripts.
    screen = qobject_cast<Tf_pesawat*>((*c.screens.Find("Tf_pesawat"))(c, console.area));
    ASSERT_NE(screen, nullptr);
    screen->pollInterval = 0;
    screen->execDialog = ExecDialog();
    screen->show();
    Search("Garuda  -  GA");
    ASSERT_GE(Grid("grdData")->rowCount(), 1);
    bool open = false;
    bool left = false;
    std::string email;
    // From here on the messages show in their windows (the search's own notes did not).
    demo.ui.ShowIn(&windows);
    InApplication([&] {
        // Only the e-mail is filled, so booking is refused for the missing name. After that
        // message is answered, the window must still be visible and keep the e-mail. The second
        // answer confirms the cashier's cancel, which must hide the window.
        OnNextWindow<Tf_pesawat_order>([&](Tf_pesawat_order* d) {
            Type(d, "txtEmailPemesan", "budi@contoh.id");
            AnswerNextMessage();
            QTest::mouseClick(Child<QPushButton>(d, "btnBooking"), Qt::LeftButton);
            QTest::qWait(200);
            open = d->isVisible();
            email = FromQString(Child<QLineEdit>(d, "txtEmailPemesan")->text());
            if (!open) return;
            AnswerNextMessage(true);
            QTest::mouseClick(Child<QPushButton>(d, "btnBatal"), Qt::LeftButton);
            left = d->isHidden();
        });
        screen->grdDataDblClick(0);
    });
    EXPECT_TRUE(Shown("MAAF, NAMA BELUM DIISI!"));
    EXPECT_TRUE(open);
    EXPECT_EQ(email, "budi@contoh.id");
    EXPECT_TRUE(left);
    // No booking reached the host, and no payment screen exists.
    EXPECT_TRUE(Bookings().empty());
    EXPECT_EQ(Payment(), nullptr);
}

// Each screen must fit a 1366-wide area: the booking form up to 700 tall, the others up to 680.
// The first booking form is left with BATAL, its question answered yes, and opens no payment. The
// second is booked to reach the payment screen.
TEST_F(FlightScreens, EveryFieldAndButtonHasANameAndTheScreensFit) {
    Open();
    Search("Garuda  -  GA");
    ExpectNamedAndFitting(screen, "search", 1366, 680);
    scripts.push_back([this](QDialog& d) {
        ExpectNamedAndFitting(&d, "booking", 1366, 700);
        Child<QPushButton>(&d, "btnBatal")->click();
    });
    demo.ui.QueueAnswer(kResultYes);
    screen->grdDataDblClick(0);
    EXPECT_EQ(Payment(), nullptr);
    scripts.push_back(Book("081234567890"));
    scripts.push_back(AcceptInsurance());
    screen->grdDataDblClick(0);
    ASSERT_NE(Payment(), nullptr);
    ExpectNamedAndFitting(Payment(), "payment", 1366, 680);
}

// A paid ticket whose reply was lost, settled with the host: the ticket is printed and the
// insurance of both insured passengers bought, each once.
TEST_F(FlightScreens, ALostPaidTicketSettlesWithItsTicketAndInsuranceOnce) {
    // Registered before anything is paid, for the settling done below.
    RegisterTravelCompletion(demo.ctx());
    BookFirstOffer("081200000003");
    PayCash("1445000");
    ASSERT_EQ(Payment()->CurrentState(), Tf_pesawat_payment::Unsettled);
    EXPECT_TRUE(printer->Jobs().empty());
    EXPECT_EQ(Seen("180000", "9000110").size(), 0u);

    // The settle screen lists the one open unknown payment. Checking with the host, which has it
    // paid, prints the ticket and both policies and buys each policy once. Afterwards no open
    // entry is left.
    Tf_StatusPembayaran settle(demo.ctx());
    ASSERT_EQ(settle.Rows(), 1);
    demo.ui.Clear();
    settle.btnCekServer->click();
    EXPECT_TRUE(Shown(SettledPaidText(kFirstCode)));
    ASSERT_EQ(printer->Jobs().size(), 3u);
    EXPECT_NE(printer->Jobs()[0].bytes.find("TIKET PESAWAT"), std::string::npos);
    EXPECT_EQ(Seen("180000", "3073210").size(), 1u);
    EXPECT_EQ(Seen("180000", "9000110").size(), 2u);
    EXPECT_EQ(
        demo.products.Ledger().PaymentsOfCustomer(std::string(kFirstCode) + "/3273010101990001"),
        1);
    EXPECT_EQ(settle.Rows(), 0);
    EXPECT_TRUE(demo.ctx().journal.OpenUnknown().empty());

    // A second settle screen finds nothing, so nothing is printed, paid or cancelled again.
    Tf_StatusPembayaran again(demo.ctx());
    EXPECT_EQ(again.Rows(), 0);
    EXPECT_EQ(printer->Jobs().size(), 3u);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kFirstCode), 1);
    EXPECT_EQ(demo.flight.CancellationsOf(kFirstCode), 0);
}

// Without a pointer: the offers are in the tree without the host's message, an offer opens by
// its cell's action, and "BAYAR" pays once.
TEST_F(FlightScreens, AnOfferOpensThroughTheTreeAndBayarPaysOnce) {
    // No hidden column may be reported, and every cell must offer an action. Pressing the first
    // row's airline cell opens the booking form and uses the same two scripts as a double-click.
    Open();
    Search("Garuda  -  GA");
    ASSERT_GE(Grid("grdData")->rowCount(), 1);
    EXPECT_EQ(test::HiddenColumnsReported(*screen), std::vector<std::string>{});
    EXPECT_EQ(test::CellsWithoutAction(*screen), std::vector<std::string>{});
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(Grid("grdData"));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->tableInterface(), nullptr);
    QAccessibleInterface* cell = grid->tableInterface()->cellAt(0, Tf_pesawat::colMaskapai);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->actionInterface(), nullptr);
    ASSERT_TRUE(
        cell->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    scripts.push_back(Book("081234567890"));
    scripts.push_back(AcceptInsurance());
    cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(scripts.empty());
    Tf_pesawat_payment* payment = Payment();
    ASSERT_NE(payment, nullptr);

    // btnBayar pays directly, so only the print question needs an answer, unlike PayCash's two
    // Return presses.
    QTest::keyClicks(Child<TmmRupiahEdit>(payment, "txtBayar"), "1500000");
    demo.ui.QueueOkCancel(true);  // "Cetak Rekening ?"
    Child<QPushButton>(payment, "btnBayar")->click();
    EXPECT_EQ(Seen("180000", "3073210").size(), 1u);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kFirstCode), 1);
    EXPECT_TRUE(Shown("\r\nTRANSAKSI SELESAI\r\n"));
}

}  // namespace
}  // namespace tago
