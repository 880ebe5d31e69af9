// The train screens on their real widgets against the demo host: a timetable searched and a
// train chosen, the booking made, seats moved, the insurance accepted and the booking paid;
// then what the host received, what the printer got, what the operator saw, and the demo
// host's count of payments and cancellations per booking code.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "console/menu_utama.h"
#include "core/payment_journal.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/payment_outcome.h"
#include "print/printer_sink_sim.h"
#include "console/unknown_payments.h"
#include "paykit/settle_payment.h"
#include "travel/travel_insurance.h"
#include "sim/web/catalogue_server.h"
#include "support/demo_context.h"
#include "travel/real_windows.h"
#include "travel/flight_payment.h"
#include "support/screen_probe.h"
#include "travel/insurance_confirm.h"
#include "travel/train_booking_screen.h"
#include "travel/train_payment.h"
#include "travel/train_seat_map.h"
#include "travel/train_steps.h"
#include "travel/train_timetable.h"
#include "travel/travel_screens.h"

namespace tago {
namespace {

using test::PrinterSinkSimulator;

// Builds a run of n spaces; the expected host fields below are padded with it, so Blanks(6) after
// a 24-character train id fills a 30-character field.
std::string Blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// The first payment key the demo host gives out; the leave-unpaid test builds the same value as
// "7311" followed by the number 1 padded to eight digits.
constexpr const char* kFirstBooking = "731100000001";

// Looks a widget up by object name below parent. A miss is recorded as a test failure carrying the
// name, and the null pointer still goes back to the caller.
template <typename T>
T* Child(QWidget* parent, const char* name) {
    T* widget = parent->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Fixture that runs one timetable screen against the demo host. Modal dialogs do not block here:
// each one is handed to the next queued script, and the host's requests, the printer's jobs and
// the operator's messages are read back afterwards.
class TrainScreens : public ::testing::Test {
  protected:
    // Everything here must be set before RegisterTravelScreens and before any screen is opened,
    // because the screens read this context while they are built and while they run.
    void SetUp() override {
        ASSERT_TRUE(demo.started) << demo.startError;
        AppContext& c = demo.ctx();
        // The station list comes from the catalogue web service.
        ASSERT_TRUE(web.Listen(0));
        // The port is read back only after Listen succeeds, so the endpoint names whichever port
        // the catalogue server actually got.
        c.channelState.ServiceEndpoint[67] = "127.0.0.1:" + std::to_string(web.Port()) + ":5";
        c.session.DownloadToken = "DL-DEMO-0001";
        c.config.ConfigPaper = "0";
        c.config.ConfigTypePrinter = "LX-300+";
        c.startup.DotMatrixMode = true;
        // Only the last character differs from the value NoInsurance writes, so tests that call
        // NoInsurance switch the insurance offer off and change nothing else.
        c.console.InfoParamPieces[5] = "0111";  // travel insurance offered with trains
        c.session.InsuranceValue = 15000;
        c.session.InsuranceDefault = true;
        // The context takes ownership of the sink; printer is a non-owning pointer that the tests
        // use to read the jobs back.
        auto sink = std::make_unique<PrinterSinkSimulator>();
        printer = sink.get();
        c.UseRawSink(std::move(sink));
        RegisterTravelScreens(c.screens);
    }
    // screen is a QPointer, so it is already null if the widget was destroyed, and deleting null
    // does nothing. Posted deferred deletes are then flushed so that widgets scheduled with
    // deleteLater are gone before the fixture's members are destroyed.
    void TearDown() override {
        delete screen.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // As the console opens it: product code, endpoint 13, a fresh instance shown.
    void Open() {
        // Same steps as the console: product code first, then the channel switched to endpoint 13,
        // then the screen built from its registered factory as a top-level widget with no parent.
        AppContext& c = demo.ctx();
        c.console.ProductCode = "KERETA";
        c.channel.SelectEndpoint(c.channelState.ServiceEndpoint[13]);
        const ScreenFactory* factory = c.screens.Find("Tf_kaiBaru");
        ASSERT_NE(factory, nullptr);
        screen = qobject_cast<Tf_kaiBaru*>((*factory)(c, nullptr));
        ASSERT_NE(screen, nullptr);
        // The dialog hook is installed before show, so that every modal window the screen opens
        // from then on goes through the script queue.
        DriveDialogs();
        screen->show();
    }
    // Modal windows are driven by the scripts queued for them, in order.
    void DriveDialogs() {
        // Replaces the screen's modal run. The dialog is shown, the front script is popped and run
        // on it, and the dialog is hidden again. The result returned is whatever the script left.
        // An empty queue fails the test and names the dialog, so a dialog that a test did not
        // expect is always reported.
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
    }

    // Stations are typed key by key into the editable combo boxes, so completion and case handling
    // act as they would for an operator. For example, typing "gmr-gambir" leaves "GMR-GAMBIR" as
    // the current text.
    void Search(const char* from, const char* to, const QDate& date, int adults, int infants,
                bool back = false, const QDate& returnDate = {}) {
        QTest::keyClicks(Child<QComboBox>(screen, "cbxDari")->lineEdit(), from);
        QTest::keyClicks(Child<QComboBox>(screen, "cbxKe")->lineEdit(), to);
        Child<QDateEdit>(screen, "dtPergi")->setDate(date);
        // The return date is set only after the round-trip button is clicked, because the return
        // date field is disabled on a one-way search.
        if (back) {
            Child<QRadioButton>(screen, "rbPulangPergi")->click();
            Child<QDateEdit>(screen, "dtPulang")->setDate(returnDate);
        }
        Child<QSpinBox>(screen, "spDewasa")->setValue(adults);
        Child<QSpinBox>(screen, "spBayi")->setValue(infants);
        Child<QPushButton>(screen, "btnCekJadwal")->click();
    }
    QTableWidget* Grid(const char* name) { return Child<QTableWidget>(screen, name); }
    // Returns the empty string for an empty cell, so a missing cell is reported as a failed
    // comparison and not as a crash.
    std::string At(const char* grid, int row, int column) {
        const QTableWidgetItem* item = Grid(grid)->item(row, column);
        return item == nullptr ? std::string() : FromQString(item->text());
    }
    // The book button is a cell widget in the colPesan column; the cast gives null if that cell
    // holds some other kind of widget.
    QPushButton* Pesan(const char* grid, int row) {
        return qobject_cast<QPushButton*>(Grid(grid)->cellWidget(row, Tf_kaiBaru::colPesan));
    }

    // The field is cleared first so that the new text replaces the old, and the text is typed key
    // by key so the field's validator filters it. Typing "SITI 123 AMINAH" into a name field
    // leaves "SITI  AMINAH".
    static void Type(QWidget* dialog, const char* name, const char* text) {
        QLineEdit* edit = Child<QLineEdit>(dialog, name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Booker Budi, who is the first adult too; Siti; and the infant Ani.
    static void FillPassengers(QWidget* d, int adults, int infants, const char* phone) {
        Type(d, "txtNamaPemesan", "BUDI SANTOSO");
        Type(d, "txtTelpPemesan", phone);
        // With this box ticked, the first adult's name follows the booker's name and is read-only,
        // so only the first adult's identity is typed here.
        Child<QCheckBox>(d, "chkSamaPemesan")->setChecked(true);
        Type(d, "txtIdentitasDEWASA1", "3273010101990001");
        if (adults > 1) {
            Child<QComboBox>(d, "cbxTitleDEWASA2")->setCurrentText("MRS");
            Type(d, "txtNamaDEWASA2", "SITI AMINAH");
            Type(d, "txtIdentitasDEWASA2", "3273010101980002");
            Type(d, "txtHpDEWASA2", "081298765432");
        }
        if (infants > 0) Type(d, "txtNamaBAYI1", "ANI");
    }
    // The booking screen: passengers filled, booked, then the step given.
    std::function<void(QDialog&)> Book(int adults, int infants, const char* phone,
                                       const char* then) {
        // Captures this and the arguments by value, so the script can run after the calling
        // function has returned. If the host refuses the booking and the dialog closes, the script
        // stops before reading the summary or pressing the next step's button.
        return [=, this](QDialog& d) {
            FillPassengers(&d, adults, infants, phone);
            Child<QPushButton>(&d, "btnBooking")->click();
            if (d.isHidden()) return;  // refused and closed
            bookedSummary = FromQString(Child<QPlainTextEdit>(&d, "txtRingkasan")->toPlainText());
            Child<QPushButton>(&d, then)->click();
        };
    }
    std::function<void(QDialog&)> AcceptInsurance() {
        // The offer text is saved before the insurance is accepted, so a test can check the
        // premium that was shown to the operator.
        return [this](QDialog& d) {
            insuranceShown = FromQString(Child<QLabel>(&d, "lblInfo")->text());
            Child<QPushButton>(&d, "btnKePembayaran")->click();
        };
    }

    // No travel insurance is offered with trains.
    void NoInsurance() { demo.ctx().console.InfoParamPieces[5] = "0110"; }
    // Returns null when no payment screen is open, so tests use it both to reach the payment
    // screen and to check that it has gone.
    Tf_KeretaAPI_inquiry* Payment() { return screen->PaymentScreen(); }
    // The amount is typed key by key into the rupiah field and then "&BAYAR" is pressed. An empty
    // string presses pay with nothing typed, which the lost-reply test uses to ask the host again.
    void Pay(const char* cash) {
        Tf_KeretaAPI_inquiry* payment = Payment();
        ASSERT_NE(payment, nullptr);
        QTest::keyClicks(Child<TmmRupiahEdit>(payment, "txtBayar"), cash);
        Child<QPushButton>(payment, "buBayarSmart")->click();
    }

    // The train requests the host received with this operation (inquiries) in order.
    std::vector<sim::TrainSeen> Seen(const std::string& operation) const {
        std::vector<sim::TrainSeen> seen;
        for (const sim::TrainSeen& s : demo.train.Seen())
            if (s.processingCode == "380000" && s.operation == operation) seen.push_back(s);
        return seen;
    }
    // Payment requests carry processing code "180000" and are told apart by product. Here "307311"
    // is the ticket and "900011" the travel insurance.
    std::vector<sim::TrainSeen> Paid(const char* product) const {
        std::vector<sim::TrainSeen> seen;
        for (const sim::TrainSeen& s : demo.train.Seen())
            if (s.processingCode == "180000" && s.product == product) seen.push_back(s);
        return seen;
    }
    // Joins code, number and text the way the operator's window heads them. For example, code
    // "U02:C-TR", number 100 and the question text become "U02:C-TR:100 Yakin Akan melakukan
    // pembayaran ?".
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const OperatorMessage& m : demo.ui.Messages())
            texts.push_back(m.code + ":" + std::to_string(m.number) + " " + m.text);
        return texts;
    }
    // Matches the whole message text exactly, so a message that merely contains the given text
    // does not count.
    bool Shown(const std::string& text) const {
        for (const OperatorMessage& m : demo.ui.Messages())
            if (m.text == text) return true;
        return false;
    }

    // One way Gambir - Bandung on 20 May 2024 in the first row, booked for the given booker
    // phone, and the step that follows the booking.
    void BookOneWay(int adults, int infants, const char* phone, const char* then) {
        Open();
        Search("gmr-gambir", "BD-BANDUNG", QDate(2024, 5, 20), adults, infants);
        ASSERT_GE(Grid("gridPergi")->rowCount(), 1);
        // Pushed to the front so that the booking script runs before any seat map, insurance or
        // cancel script the caller queued before calling this.
        scripts.push_front(Book(adults, infants, phone, then));
        Pesan("gridPergi", 0)->click();
    }

    test::DemoHostContext demo;
    // Built with a catalogue path, and the fixture's members are initialised in declaration order.
    // It starts listening only in SetUp, so the endpoint it gives is written into the context
    // there.
    sim::CatalogueServer web{test::SourcePath("sim/data/catalogue")};
    PrinterSinkSimulator* printer = nullptr;
    // A guarded pointer, because the screen may delete itself or be deleted by an earlier step;
    // every use after that then sees null.
    QPointer<Tf_kaiBaru> screen;
    // Scripts for modal dialogs, run in the order the dialogs open, one script per dialog.
    std::deque<std::function<void(QDialog&)>> scripts;
    std::string bookedSummary;
    std::string insuranceShown;
};

TEST_F(TrainScreens, OneWayTwoAdultsOneInfantBookedSeatedInsuredAndPaidOnce) {
    Open();
    Search("gmr-gambir", "BD-BANDUNG", QDate(2024, 5, 20), 2, 1);
    // The station was typed in lower case; the combo box holds the upper-case name from the list.
    EXPECT_EQ(FromQString(Child<QComboBox>(screen, "cbxDari")->currentText()), "GMR-GAMBIR");

    // The search as the host received it.
    ASSERT_EQ(Seen("00").size(), 1u);
    EXPECT_EQ(Seen("00")[0].key, "QAL0001");
    EXPECT_EQ(Seen("00")[0].e120, "2024052020240520GMR BD  1210");

    // Three offers: a free class, a full one, a night train.
    ASSERT_EQ(Grid("gridPergi")->rowCount(), 3);
    // Each train cell holds three lines: the train and its number, the class, and the seats left
    // or "PENUH".
    EXPECT_EQ(At("gridPergi", 0, Tf_kaiBaru::colKereta),
              "ARGO PARAHYANGAN (020)\nEKSEKUTIF\nSISA 45 KURSI");
    EXPECT_EQ(At("gridPergi", 0, Tf_kaiBaru::colBerangkat), "08:50 WIB\nGMR-GAMBIR");
    EXPECT_EQ(At("gridPergi", 0, Tf_kaiBaru::colTiba), "10:10 WIB\nBD-BANDUNG");
    EXPECT_EQ(At("gridPergi", 0, Tf_kaiBaru::colDurasi), "1 J 20 M");
    EXPECT_EQ(At("gridPergi", 0, Tf_kaiBaru::colHrgDewasa), "150.000");
    // The train id is stored in the row but its column is hidden; the fare request sends this same
    // id back to the host.
    EXPECT_EQ(At("gridPergi", 0, Tf_kaiBaru::colTrainId), "20240520-GMR-BD-0020-E-A");
    EXPECT_TRUE(Grid("gridPergi")->isColumnHidden(Tf_kaiBaru::colTrainId));
    EXPECT_EQ(At("gridPergi", 1, Tf_kaiBaru::colKereta),
              "ARGO PARAHYANGAN (020)\nEKONOMI\nPENUH");
    // The full class keeps its row, but its book button is disabled while the free class's button
    // is enabled.
    EXPECT_FALSE(Pesan("gridPergi", 1)->isEnabled());
    EXPECT_TRUE(Pesan("gridPergi", 0)->isEnabled());
    EXPECT_EQ(At("gridPergi", 2, Tf_kaiBaru::colDurasi), "2 J 45 M");  // past midnight
    EXPECT_EQ(At("gridPergi", 2, Tf_kaiBaru::colHrgBayi), "10.000");

    // Booked, then seats: Budi moves from 1 C to 2 A.
    std::string seatChangeSaid;
    // The dialogs open in this order: booking, then seat map, then insurance confirmation, and the
    // three scripts are queued in that same order.
    scripts.push_back([&](QDialog& d) {
        FillPassengers(&d, 2, 1, "081234567890");
        // The first adult follows the booker and cannot be edited.
        EXPECT_EQ(FromQString(Child<QLineEdit>(&d, "txtNamaDEWASA1")->text()), "BUDI SANTOSO");
        EXPECT_TRUE(Child<QLineEdit>(&d, "txtNamaDEWASA1")->isReadOnly());
        Child<QPushButton>(&d, "btnBooking")->click();
        bookedSummary = FromQString(Child<QPlainTextEdit>(&d, "txtRingkasan")->toPlainText());
        // Once the booking succeeds, the booking button turns into the payment step; the "&" marks
        // its keyboard mnemonic.
        EXPECT_EQ(Child<QPushButton>(&d, "btnBooking")->text(), "P&EMBAYARAN");
        Child<QPushButton>(&d, "btnPilihKursi")->click();
    });
    scripts.push_back([&](QDialog& d) {
        auto* map = qobject_cast<Tf_KeretaApiSeatMap*>(&d);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(FromQString(Child<QLabel>(&d, "lblCaption")->text()),
                  "PERJALANAN PERGI\nGMR-GAMBIR   KE   BD-BANDUNG");
        // Positions 4 and 5 hold 1 C and 1 D, the seats the host gave the two adults; position 1
        // belongs to another booking.
        EXPECT_EQ(map->StateOf(4), Tf_KeretaApiSeatMap::SeatState::Mine);  // 1 C
        EXPECT_EQ(map->StateOf(5), Tf_KeretaApiSeatMap::SeatState::Mine);  // 1 D
        EXPECT_EQ(map->StateOf(1), Tf_KeretaApiSeatMap::SeatState::Taken);
        EXPECT_EQ(FromQString(Child<QPushButton>(&d, "K004")->text()), "1 C");
        EXPECT_EQ(Child<QPushButton>(&d, "K004")->toolTip(), "C 004, L 001");
        EXPECT_TRUE(Child<QPushButton>(&d, "K003")->isHidden());  // no seat at position 3
        // Clicking one's own seat releases it: one of the two adults now holds a seat, which frees
        // a slot for the click on 2 A.
        Child<QPushButton>(&d, "K004")->click();
        EXPECT_EQ(map->Held(), 1);
        Child<QPushButton>(&d, "K006")->click();  // 2 A
        EXPECT_EQ(map->StateOf(6), Tf_KeretaApiSeatMap::SeatState::Mine);
        Child<QPushButton>(&d, "btnSimpan")->click();
        // The message is read right after saving, before the insurance dialog can add one of its
        // own.
        seatChangeSaid = demo.ui.Last().text;
    });
    scripts.push_back(AcceptInsurance());
    Pesan("gridPergi", 0)->click();

    EXPECT_EQ(bookedSummary,
              "PERGI : ARGO PARAHYANGAN\nNO PEMESANAN : KAI240520000011\nKODE BOOKING : "
              "PG0001\n  BUDI SANTOSO - EKSEKUTIF - GERBONG 1 - KURSI 1 C\n  SITI AMINAH - "
              "EKSEKUTIF - GERBONG 1 - KURSI 1 D\n\n");
    // "\r" separates the lines of the message. Budi is now in 2A and Siti stays in 1D, and the
    // printed ticket also shows 2A.
    EXPECT_EQ(seatChangeSaid, "PERUBAHAN KURSI BERHASIL\rEKS-1 2A\rEKS-1 1D");
    EXPECT_NE(insuranceShown.find("PREMI RP.15.000,-"), std::string::npos);
    // An empty queue means each of the three dialogs opened exactly once and no script was left
    // over.
    EXPECT_TRUE(scripts.empty());

    // The fare, the booking and the seat change as the host received them.
    ASSERT_EQ(Seen("01").size(), 1u);
    // The train id padded to 30 characters, then an empty 30-character slot for a return train,
    // then "121".
    EXPECT_EQ(Seen("01")[0].e120, "20240520-GMR-BD-0020-E-A" + Blanks(6) + Blanks(30) + "121");
    ASSERT_EQ(Seen("02").size(), 1u);
    // Three blocks separated by "#": the booker, the adults and the infants, each passenger ending
    // with "|". The booker's name is repeated as the first adult because the box tying the two is
    // ticked.
    EXPECT_EQ(Seen("02")[0].e120,
              "121" "20240520-GMR-BD-0020-E-A" + Blanks(6) + Blanks(30) + "#" +
                  "MR  " "BUDI SANTOSO" + Blanks(38) + "pemesan@loket.id" + Blanks(14) +
                  "081234567890" + Blanks(3) + "20130517" "#" +
                  "MR  " "BUDI SANTOSO" + Blanks(38) + "19990517" "3273010101990001" + Blanks(4) +
                  "081234567890" + Blanks(3) + "|" +
                  "MRS " "SITI AMINAH" + Blanks(39) + "19980517" "3273010101980002" + Blanks(4) +
                  "081298765432" + Blanks(3) + "|" + "#" +
                  "MR  " "ANI" + Blanks(47) + "20240517" "|");
    ASSERT_EQ(Seen("03").size(), 1u);
    EXPECT_EQ(Seen("03")[0].e120, "20240520GMR BD  0020A");
    ASSERT_EQ(Seen("04").size(), 1u);
    EXPECT_EQ(Seen("04")[0].key, kFirstBooking);
    // The seat change is keyed by the payment key and carries the leg's booking code and booking
    // number, which the summary above showed.
    EXPECT_EQ(Seen("04")[0].e120, "1" "PG0001" "KAI240520000011" "EKS" "1 " "2A " "1D " "   "
                                  "   " "EKS-1" + Blanks(25) + "EKS-1" + Blanks(25) + Blanks(60));

    // The payment screen asked what is due, with the premium of the two insured adults.
    Tf_KeretaAPI_inquiry* payment = Payment();
    ASSERT_NE(payment, nullptr);
    // The timetable hides while its payment screen is open and shows again once payment is done.
    EXPECT_TRUE(screen->isHidden());
    ASSERT_EQ(Seen("06").size(), 1u);
    EXPECT_EQ(Seen("06")[0].key, kFirstBooking);
    // A 30-character name field, then the premium as 12 digits: 2 insured adults × 15000 = 30000.
    // The infant is not insured.
    EXPECT_EQ(Seen("06")[0].e120, "BUDI SANTOSO" + Blanks(18) + "000000030000");
    EXPECT_EQ(FromQString(Child<DigitsEdit>(payment, "txtIdpel")->text()), kFirstBooking);
    // 2 adults × 150.000 + 30.000 premium + 7.500 admin fee = 337.500.
    EXPECT_EQ(FromQString(Child<TmmRupiahEdit>(payment, "txtTotal")->text()), "337.500");
    EXPECT_EQ(FromQString(Child<TmmRupiahEdit>(payment, "txtAdminFee")->text()), "7.500");
    EXPECT_NE(Child<QPlainTextEdit>(payment, "txtInfoDetail")->toPlainText().indexOf(
                  "TOTAL BAYAR    : Rp 337.500"),
              -1);

    demo.ui.Clear();
    // The yes answer is for the confirmation question that "&BAYAR" asks before it pays.
    demo.ui.QueueAnswer(kResultYes);
    Pay("400000");

    // One ticket payment and one insurance purchase per insured adult.
    const std::vector<sim::TrainSeen> tickets = Paid("307311");
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets[0].amount, 337500);
    // The ticket payment carries 330000 and a fee of 7500 in separate 12-digit fields; together
    // they make the 337500 debited.
    EXPECT_EQ(tickets[0].e48, "3073110" "731100000001" + Blanks(8) + "00" "17052024103045" +
                                  "BUDI SANTOSO" + Blanks(18) + "000000330000" "000000007500" +
                                  "ARGO PARAHYANGAN" + Blanks(16) + Blanks(32) + "0000000000");
    EXPECT_EQ(tickets[0].e120, "BUDI SANTOSO" + Blanks(38) + "19990517" "3273010101990001" +
                                   Blanks(4) + "SITI AMINAH" + Blanks(39) + "19980517"
                                   "3273010101980002" + Blanks(4) + "ANI" + Blanks(47) +
                                   "20240517" + Blanks(20) + Blanks(50) + "20240517" +
                                   Blanks(20));
    // One insurance purchase for each insured adult, both sent with a single request body, so both
    // carry the same reference.
    const std::vector<sim::TrainSeen> insurance = Paid("900011");
    ASSERT_EQ(insurance.size(), 2u);
    for (const sim::TrainSeen& s : insurance) {
        EXPECT_EQ(s.entry, 37);
        EXPECT_EQ(s.amount, 15000);
        EXPECT_EQ(s.reference, insurance[0].reference);  // one request body for both
    }
    EXPECT_EQ(insurance[0].e120,
              "BUDI SANTOSO # 3273010101990001 # 17051999 # 20052024 # 081234567890 # "
              "BD-BANDUNG # 0850");
    EXPECT_EQ(insurance[0].e48, "9000110" "731100000001" + Blanks(8) + "00" "17052024103045" +
                                    Blanks(30) + "000000015000" "000000000000" +
                                    std::string(32, '0') + "KERETA API II" + Blanks(19) +
                                    "0000000000");

    const sim::PaymentLedger& ledger = demo.products.Ledger();
    EXPECT_EQ(ledger.PaymentsOfCustomer(kFirstBooking), 1);
    // The ledger keys each insurance purchase by the payment key, "/" and the adult's identity
    // number.
    EXPECT_EQ(ledger.PaymentsOfCustomer("731100000001/3273010101990001"), 1);
    EXPECT_EQ(ledger.PaymentsOfCustomer("731100000001/3273010101980002"), 1);
    EXPECT_EQ(demo.train.CancellationsOf(kFirstBooking), 0);
    EXPECT_EQ(demo.train.Booking(kFirstBooking)->status, sim::TrainBookingRecord::Paid);

    // The ticket and the two policies printed; the deposit down by all three.
    ASSERT_EQ(printer->Jobs().size(), 3u);
    EXPECT_NE(printer->Jobs()[0].bytes.find("BUKTI PEMBAYARAN TIKET KERETA API"),
              std::string::npos);
    EXPECT_NE(printer->Jobs()[0].bytes.find("GERBONG EKS-1 KURSI 2A"), std::string::npos);
    EXPECT_NE(printer->Jobs()[2].bytes.find("SITI AMINAH"), std::string::npos);
    // The whole 337500 comes off the deposit, premiums included, so the deposit ends at 2162500.
    EXPECT_EQ(demo.products.BalanceOf("QAL0001")->balance, 2500000 - 337500);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                  "U02:C-TR:100 Yakin Akan melakukan pembayaran ?",
                                  "U02:I-TR:64 \r\nTRANSAKSI SELESAI\r\n",
                              }));
    // Back at the timetable with nothing booked; the channel on the train endpoint.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Payment(), nullptr);
    EXPECT_FALSE(screen->isHidden());
    EXPECT_FALSE(screen->Booking().Booked());
    // After payment the channel is back on the train service's own port.
    EXPECT_EQ(demo.ctx().channelState.CurrentPort,
              std::to_string(demo.host->ServicePort(13)));
}

// Every way of leaving a booking unpaid cancels it once at the host; nothing is paid.
TEST_F(TrainScreens, LeavingUnpaidCancelsTheBookingExactlyOnce) {
    // Each entry opens a fresh timetable, books once and leaves in its own way. The demo host
    // numbers the payment keys in order, so the n-th entry's booking is number n.
    const std::vector<std::pair<std::string, std::function<void()>>> ways = {
        {"booking screen BATAL",
         [&] { BookOneWay(1, 0, "081234567890", "btnBatal"); }},
        {"seat map BATAL",
         [&] {
             // The seat map's "BATAL" asks first; the yes answer lets it go ahead and cancel.
             demo.ui.QueueAnswer(kResultYes);
             // Queued before BookOneWay, which puts the booking script in front of it, so this one
             // runs on the seat map that opens next.
             scripts.push_back([](QDialog& d) { Child<QPushButton>(&d, "btnBatal")->click(); });
             BookOneWay(1, 0, "081234567890", "btnPilihKursi");
         }},
        {"seat map closed",
         [&] {
             scripts.push_back([](QDialog& d) { d.reject(); });
             BookOneWay(1, 0, "081234567890", "btnPilihKursi");
         }},
        {"payment TUTUP",
         [&] {
             scripts.push_back(AcceptInsurance());
             BookOneWay(1, 0, "081234567890", "btnBooking");
             ASSERT_NE(Payment(), nullptr);
             // "BitBtn2" is the payment screen's "&TUTUP" button.
             Child<QPushButton>(Payment(), "BitBtn2")->click();
         }},
        {"payment question declined",
         [&] {
             scripts.push_back(AcceptInsurance());
             BookOneWay(1, 0, "081234567890", "btnBooking");
             // Declining the payment question leaves the booking unpaid, and it is cancelled like
             // the other ways.
             demo.ui.QueueAnswer(kResultNo);
             Pay("200000");
         }},
        {"payment window closed",
         [&] {
             scripts.push_back(AcceptInsurance());
             BookOneWay(1, 0, "081234567890", "btnBooking");
             ASSERT_NE(Payment(), nullptr);
             Payment()->close();
             // The first close cancels the booking; the second must not cancel it again, which the
             // count of exactly one cancellation checks.
             Payment()->close();  // a second close finds the booking gone
         }},
    };
    int booking = 0;
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        // On the first pass the screen is still null, and deleting it does nothing; on later
        // passes the previous way's timetable is removed.
        delete screen.data();
        scripts.clear();
        leave();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // ++booking runs 1 to 6. For example, 1 padded to 8 digits gives "00000001", so the code
        // is "731100000001".
        const std::string code = "7311" + ZeroLeftPad(std::to_string(++booking), 8);
        EXPECT_EQ(demo.train.CancellationsOf(code), 1);
        ASSERT_NE(demo.train.Booking(code), nullptr);
        EXPECT_EQ(demo.train.Booking(code)->status, sim::TrainBookingRecord::Cancelled);
        EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(code), 0);
        EXPECT_EQ(Payment(), nullptr);
        // The timetable shows again after each way of leaving.
        EXPECT_FALSE(screen->isHidden());
        EXPECT_TRUE(scripts.empty());
    }
    // The cancellation names the booking number of its leg.
    const std::vector<sim::TrainSeen> cancels = Seen("05");
    // One "05" request per way; none of the ways cancels twice and none is left uncancelled.
    ASSERT_EQ(cancels.size(), ways.size());
    EXPECT_EQ(cancels[0].key, "731100000001");
    // The leg number followed by the booking number that the booking summary showed.
    EXPECT_EQ(cancels[0].e120, "1KAI240520000011");
    EXPECT_EQ(demo.train.Cancellations(), static_cast<int>(ways.size()));
}

// The train windows over the console, with the real message windows (see real_windows.h).
class TravelWindowMessages : public TrainScreens, public test::RealWindows {
  protected:
    // Messages are routed to the real windows only after the base SetUp has built the demo
    // context.
    void SetUp() override {
        TrainScreens::SetUp();
        demo.ui.ShowIn(&windows);
        console.show();
    }
    void TearDown() override {
        // The routing is detached before the base TearDown deletes the screen.
        demo.ui.ShowIn(nullptr);
        TrainScreens::TearDown();
    }

    // The timetable in the console, its windows run as the program runs them.
    void OpenInConsole() {
        AppContext& c = demo.ctx();
        c.console.ProductCode = "KERETA";
        c.channel.SelectEndpoint(c.channelState.ServiceEndpoint[13]);
        // Same steps as Open, but the timetable is placed inside the console's area, and its
        // dialogs run through the real windows' ExecDialog instead of the script queue.
        screen = qobject_cast<Tf_kaiBaru*>((*c.screens.Find("Tf_kaiBaru"))(c, console.area));
        ASSERT_NE(screen, nullptr);
        screen->execDialog = ExecDialog();
        screen->show();
    }
};

// A message answered inside the booking window or the seat map returns to that window: it stays
// open with what was typed, and nothing is cancelled at the host. Only the cashier's own leaving
// ("&BATAL" with its question) cancels, once.
TEST_F(TravelWindowMessages, AMessageReturnsToItsTravelWindow) {
    OpenInConsole();
    Search("GMR-GAMBIR", "BD-BANDUNG", QDate(2024, 5, 20), 1, 0);
    ASSERT_GE(Grid("gridPergi")->rowCount(), 1);
    // Filled in inside the window handlers and checked only after InApplication has returned.
    struct Observed {
        bool bookingOpen = false;
        std::string phone;
        bool mapOpen = false;
        int cancelsAfterMessage = -1;
    } seen;
    InApplication([&] {
        OnNextWindow<Tf_KeretaApi_Booking>([&](Tf_KeretaApi_Booking* d) {
            Type(d, "txtTelpPemesan", "081234567890");
            // The next message gets answered; with only the phone typed, booking stops at the
            // missing booker name.
            AnswerNextMessage();
            QTest::mouseClick(Child<QPushButton>(d, "btnBooking"), Qt::LeftButton);
            // Lets events run so that the answered message closes and the booking window gets a
            // chance to close or stay open.
            QTest::qWait(200);
            seen.bookingOpen = d->isVisible();
            seen.phone = FromQString(Child<QLineEdit>(d, "txtTelpPemesan")->text());
            // If the window closed after the message, nothing more is driven, and the expectations
            // below report why.
            if (!seen.bookingOpen) return;
            FillPassengers(d, 1, 0, "081234567890");
            QTest::mouseClick(Child<QPushButton>(d, "btnBooking"), Qt::LeftButton);
            // The seat map handler is registered before "Pilih Kursi" is clicked, so it is waiting
            // when the map opens.
            OnNextWindow<Tf_KeretaApiSeatMap>([&](Tf_KeretaApiSeatMap* map) {
                ASSERT_EQ(map->StateOf(1), Tf_KeretaApiSeatMap::SeatState::Taken);
                AnswerNextMessage();
                // Position 1 is taken by another booking, so this click only raises the "seat
                // taken" message.
                QTest::mouseClick(Child<QPushButton>(map, "K001"), Qt::LeftButton);
                QTest::qWait(200);
                seen.mapOpen = map->isVisible();
                // Read right after the message, so a cancellation caused by the message itself
                // would show up here as 1.
                seen.cancelsAfterMessage = demo.train.CancellationsOf(kFirstBooking);
                if (!seen.mapOpen) return;
                AnswerNextMessage(true);  // "APAKAH ANDA YAKIN ... PEMBATALAN ...?"
                QTest::mouseClick(Child<QPushButton>(map, "btnBatal"), Qt::LeftButton);
            });
            QTest::mouseClick(Child<QPushButton>(d, "btnPilihKursi"), Qt::LeftButton);
        });
        Pesan("gridPergi", 0)->click();
    });
    EXPECT_TRUE(Shown("NAMA PEMESAN MASIH KOSONG"));
    EXPECT_TRUE(seen.bookingOpen);
    EXPECT_EQ(seen.phone, "081234567890");
    EXPECT_TRUE(Shown("KURSI SUDAH TERISI,SILAHKAN MEMESAN KURSI YANG LAIN."));
    EXPECT_TRUE(seen.mapOpen);
    EXPECT_EQ(seen.cancelsAfterMessage, 0);
    EXPECT_EQ(demo.train.CancellationsOf(kFirstBooking), 1);
    EXPECT_TRUE(console.isVisible());
}

// While a booking waits on its payment screen the console opens nothing over it (another
// product, the same one again, a shortcut, another connection) and does not end: it shows the
// payment screen and says why, and prepares nothing for another product. The cashier's own
// "&TUTUP" cancels the booking once; then the console opens screens again.
TEST_F(TrainScreens, TheConsoleKeepsABookingThatWaitsForPayment) {
    AppContext& c = demo.ctx();
    c.config.ConfigTypePP = "1";
    TF_MenuUtama console(c);
    // Modal dialogs the console opens itself return 0 at once.
    console.execDialog = [](QDialog&) { return 0; };
    console.resize(1366, 768);
    console.show();
    console.RunAction("actKAISeat");
    screen = console.findChild<Tf_kaiBaru*>();
    ASSERT_NE(screen, nullptr);
    DriveDialogs();
    Search("GMR-GAMBIR", "BD-BANDUNG", QDate(2024, 5, 20), 1, 0);
    scripts.push_back(Book(1, 0, "081234567890", "btnBooking"));
    scripts.push_back(AcceptInsurance());
    Pesan("gridPergi", 0)->click();
    QPointer<Tf_KeretaAPI_inquiry> payment = Payment();
    ASSERT_NE(payment, nullptr);
    // Saved so the loop can check that none of the refused actions switched the channel.
    const std::string port = c.channelState.CurrentPort;
    const std::string waits =
        "F02:I-TR:100 PEMESANAN TIKET MASIH MENUNGGU PEMBAYARAN.\r\nSELESAIKAN PEMBAYARAN ATAU "
        "BATALKAN DENGAN TOMBOL TUTUP PADA LAYAR PEMBAYARAN TERLEBIH DAHULU.";
    // Opening the same product again, opening another product, a menu shortcut and another
    // connection are each refused with the same message.
    for (const char* action : {"actKAISeat", "actTiketPesawat", "imgMenu2", "actKoneksi2"}) {
        SCOPED_TRACE(action);
        demo.ui.Clear();
        console.RunAction(action);
        EXPECT_EQ(demo.ui.Texts(), std::vector<std::string>{waits});
        ASSERT_FALSE(payment.isNull());
        EXPECT_TRUE(payment->isVisible());
        EXPECT_EQ(c.channelState.CurrentPort, port);
    }
    demo.ui.Clear();
    // The console's exit is refused in the same way and the console stays open.
    console.buKeluarClick();
    EXPECT_EQ(demo.ui.Texts(), std::vector<std::string>{waits});
    EXPECT_TRUE(console.isVisible());
    EXPECT_EQ(demo.train.CancellationsOf(kFirstBooking), 0);

    Child<QPushButton>(payment, "BitBtn2")->click();
    EXPECT_EQ(demo.train.CancellationsOf(kFirstBooking), 1);
    // The closed payment screen is removed only on a deferred delete; until then the console could
    // still count the booking as waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    demo.ui.Clear();
    console.RunAction("actKAISeat");
    EXPECT_TRUE(demo.ui.Texts().empty());
    EXPECT_NE(console.Screen("Tf_kaiBaru"), nullptr);

    // A flight booking waiting on its payment screen is kept the same way.
    auto* flight =
        new Tf_pesawat_payment(c, "321000000001", "0210", "", {}, nullptr, console.pUtama);
    flight->show();
    console.RunAction("actKAISeat");
    EXPECT_EQ(demo.ui.Texts(), std::vector<std::string>{waits});
    delete flight;
}

TEST_F(TrainScreens, ClosingTheBookingScreenBeforeBookingLeavesNothingAtTheHost) {
    Open();
    Search("GMR-GAMBIR", "BD-BANDUNG", QDate(2024, 5, 20), 1, 0);
    scripts.push_back([](QDialog& d) { Child<QPushButton>(&d, "btnBatal")->click(); });
    Pesan("gridPergi", 0)->click();
    // Closing before booking sends no booking request and so has no booking to cancel.
    EXPECT_TRUE(Seen("02").empty());
    EXPECT_TRUE(Seen("05").empty());
    EXPECT_EQ(Payment(), nullptr);
}

// Without a pointer: the timetable names each row's booking button by its train, a tool
// presses it through the tree, Enter on a row presses it too, and the full train says so in
// words as well as in red.
TEST_F(TrainScreens, ATrainIsBookedByItsRowThroughTheTreeOrByEnter) {
    Open();
    Search("GMR-GAMBIR", "BD-BANDUNG", QDate(2024, 5, 20), 1, 0);
    QTableWidget* grid = Grid("gridPergi");
    ASSERT_EQ(grid->rowCount(), 3);
    // Each helper returns the controls that break one rule; an empty list means none do.
    EXPECT_EQ(test::UnnamedControls(*screen), std::vector<std::string>{});
    EXPECT_EQ(test::HiddenColumnsReported(*screen), std::vector<std::string>{});
    EXPECT_EQ(test::CellsWithoutAction(*screen), std::vector<std::string>{});
    EXPECT_EQ(test::StatesByColourOnly(*screen), std::vector<std::string>{});
    EXPECT_EQ(test::ChoosersNotByCaption(*screen), std::vector<std::string>{});

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(table, nullptr);
    QAccessibleInterface* book = nullptr;
    QStringList buttons;
    // Walks the table's accessible children and keeps only push buttons. The disabled button of
    // the full train is still listed, so there are three.
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface* cell = table->child(i);
        if (cell == nullptr || cell->role() != QAccessible::PushButton) continue;
        buttons << cell->text(QAccessible::Name);
        if (cell->text(QAccessible::Name).startsWith("PESAN TIKET PERGI 1: ")) book = cell;
    }
    EXPECT_EQ(buttons.size(), 3);
    ASSERT_NE(book, nullptr) << buttons.join(" | ").toStdString();
    // The name is "PESAN TIKET PERGI", then the 1-based row, then the train and its departure
    // time.
    EXPECT_EQ(book->text(QAccessible::Name), "PESAN TIKET PERGI 1: ARGO PARAHYANGAN (020) 08:50");
    // The full train's cell says it is full; its button cannot be pressed.
    QAccessibleInterface* full = table->tableInterface()->cellAt(1, Tf_kaiBaru::colKereta);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->text(QAccessible::Description), "PENUH");
    QAccessibleInterface* fullButton = table->tableInterface()->cellAt(1, Tf_kaiBaru::colPesan);
    ASSERT_NE(fullButton, nullptr);
    EXPECT_TRUE(fullButton->state().disabled);
    // Besides being disabled, the full train's button offers no action at all to assistive tools.
    EXPECT_TRUE(fullButton->actionInterface()->actionNames().isEmpty());

    std::vector<std::string> opened;
    const auto leave = [&](QDialog& d) {
        opened.push_back(FromQString(d.objectName()));
        Child<QPushButton>(&d, "btnBatal")->click();
    };
    scripts.push_back(leave);
    book->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(opened.size(), 1u);

    // Enter on the third row, wherever in the row the keyboard is, books that train; Enter on
    // the full row does nothing.
    grid->setFocus();
    // No script is queued for this Enter; if a dialog did open, the hook would fail the test on
    // the empty queue.
    grid->setCurrentCell(1, Tf_kaiBaru::colKereta);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(opened.size(), 1u);
    scripts.push_back(leave);
    // The current cell is in the train column and not the button column, so Enter acts on the
    // whole row.
    grid->setCurrentCell(2, Tf_kaiBaru::colKereta);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(scripts.empty());
    EXPECT_EQ(Payment(), nullptr);
}

// A payment carried out by the host whose reply was lost: unknown, journaled, and neither paid
// again nor cancelled; the next "&BAYAR" and "&TUTUP" ask the host first.
struct LostReply {
    const char* phone;
    const char* reason;
};

class TrainLostReply : public TrainScreens, public ::testing::WithParamInterface<LostReply> {};

TEST_P(TrainLostReply, IsAskedAgainNeverPaidTwiceNorCancelled) {
    // Insurance is off, so the ticket is the only payment and the journal holds one record.
    NoInsurance();
    scripts.clear();
    BookOneWay(1, 0, GetParam().phone, "btnBooking");
    ASSERT_NE(Payment(), nullptr);
    demo.ui.Clear();
    demo.ui.QueueAnswer(kResultYes);
    Pay("200000");
    EXPECT_TRUE(Payment()->OutcomeUnknown());
    // Two messages: the confirmation question, then the unknown-outcome text for the key.
    ASSERT_EQ(demo.ui.Messages().size(), 2u);
    EXPECT_EQ(demo.ui.Messages()[1].text, UnknownOutcomeText(kFirstBooking));
    const std::vector<JournalRecord> journal = demo.Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].payment.customer, kFirstBooking);
    EXPECT_EQ(journal[0].payment.productCode, "307311");
    EXPECT_EQ(journal[0].reason, GetParam().reason);

    // "&BAYAR" again: the host says it is paid; nothing leaves but the question.
    demo.ui.Clear();
    // Pay again with nothing typed. A second "06" inquiry finds the booking paid, so the ticket is
    // not sent again and the amount due becomes 0.
    Pay("");
    EXPECT_EQ(Seen("06").size(), 2u);
    EXPECT_EQ(Paid("307311").size(), 1u);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                  "U02:I-TR:100 KODE BOOKING 731100000001 SUDAH DIBAYAR"});
    EXPECT_EQ(FromQString(Child<TmmRupiahEdit>(Payment(), "txtTotal")->text()), "0");
    // "&TUTUP" then cancels nothing.
    Child<QPushButton>(Payment(), "BitBtn2")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Payment(), nullptr);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kFirstBooking), 1);
    EXPECT_EQ(demo.train.CancellationsOf(kFirstBooking), 0);
    EXPECT_TRUE(Seen("05").empty());
}

// Both cases end with the same checks: one with no reply at all and one replying with processing
// code 999999, each told apart by its booker phone.
INSTANTIATE_TEST_SUITE_P(AfterTheDebit, TrainLostReply,
                         ::testing::Values(LostReply{"081100000006", "tanpa jawaban"},
                                           LostReply{"081100000007",
                                                     "jawaban kode proses 999999"}));

TEST_F(TrainScreens, TutupAfterALostReplyAsksFirstAndDoesNotCancelAPaidBooking) {
    NoInsurance();
    BookOneWay(1, 0, "081100000006", "btnBooking");
    demo.ui.QueueAnswer(kResultYes);
    Pay("200000");
    ASSERT_TRUE(Payment()->OutcomeUnknown());
    // Here "&TUTUP" comes straight after the lost reply; it asks the host first and finds the
    // booking paid.
    Child<QPushButton>(Payment(), "BitBtn2")->click();
    EXPECT_EQ(Seen("06").size(), 2u);
    EXPECT_TRUE(Seen("05").empty());
    EXPECT_EQ(demo.ui.Last().text, "KODE BOOKING 731100000001 SUDAH DIBAYAR");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kFirstBooking), 1);
}

TEST_F(TrainScreens, ARefusedPaymentKeepsTheScreenAndLeavingThenCancels) {
    NoInsurance();
    BookOneWay(1, 0, "081100000004", "btnBooking");
    demo.ui.Clear();
    demo.ui.QueueAnswer(kResultYes);
    Pay("200000");
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"U02:C-TR:100 Yakin Akan melakukan pembayaran ?",
                                        "U02:I-TR:100 PEMBAYARAN TIKET DITOLAK\r\nSILAHKAN "
                                        "HUBUNGI CALL CENTER"}));
    ASSERT_NE(Payment(), nullptr);
    EXPECT_FALSE(Payment()->OutcomeUnknown());
    // With no insurance the total is the 150.000 fare plus the 7.500 admin fee.
    EXPECT_EQ(FromQString(Child<TmmRupiahEdit>(Payment(), "txtTotal")->text()), "157.500");
    EXPECT_TRUE(printer->Jobs().empty());
    // After a refusal the booking is still unpaid, so closing cancels it.
    Child<QPushButton>(Payment(), "BitBtn2")->click();
    EXPECT_EQ(demo.train.CancellationsOf(kFirstBooking), 1);
}

TEST_F(TrainScreens, PaymentChecksBeforeAnythingIsPaid) {
    NoInsurance();
    BookOneWay(1, 0, "081234567890", "btnBooking");
    demo.ui.Clear();
    // 100000 is below the 157.500 due, so the amount is refused before anything is sent.
    Pay("100000");
    EXPECT_EQ(demo.ui.Last().text, "NOMINAL PEMBAYARAN YANG ANDA MASUKAN SALAH.");
    // A paste into the paid amount does nothing.
    TmmRupiahEdit* cash = Child<TmmRupiahEdit>(Payment(), "txtBayar");
    cash->clear();
    QApplication::clipboard()->setText("999999");
    // The pasted value must not reach the field, and the test also requires the clipboard to end
    // up empty.
    QTest::keyClick(cash, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cash->Numerik(), 0);
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    EXPECT_EQ(cash->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_TRUE(Paid("307311").empty());
}

TEST_F(TrainScreens, ReturnJourneySeatedLegByLegAndTwoTicketSheets) {
    NoInsurance();
    Open();
    // Round trip on the same day: every return train is listed but stays hidden until an outbound
    // train is chosen.
    Search("GMR-GAMBIR", "BD-BANDUNG", QDate(2024, 5, 20), 1, 0, true, QDate(2024, 5, 20));
    ASSERT_EQ(Grid("gridPulang")->rowCount(), 3);
    EXPECT_TRUE(Grid("gridPulang")->isHidden());
    Pesan("gridPergi", 0)->click();  // arrives 10:10
    EXPECT_FALSE(Grid("gridPulang")->isHidden());
    // The morning train back leaves at 10:00 the same day: refused.
    EXPECT_EQ(At("gridPulang", 2, Tf_kaiBaru::colKereta),
              "HARINA PAGI (141)\nBISNIS\nSISA 20 KURSI");
    // The outbound train arrives at 10:10 and this return train leaves at 10:00, so it is refused
    // before any fare request.
    Pesan("gridPulang", 2)->click();
    EXPECT_EQ(demo.ui.Last().text,
              "WAKTU BERANGKAT KERETA PULANG LIBIH AWAL DARI KERETA PERGI TIBA.");
    EXPECT_TRUE(Seen("01").empty());

    std::vector<std::string> captions;
    scripts.push_back(Book(1, 0, "081234567890", "btnPilihKursi"));
    // A single seat map dialog serves both legs: saving the outbound seats turns the same dialog
    // to the return leg.
    scripts.push_back([&](QDialog& d) {
        auto* map = qobject_cast<Tf_KeretaApiSeatMap*>(&d);
        captions.push_back(FromQString(Child<QLabel>(&d, "lblCaption")->text()));
        Child<QPushButton>(&d, "btnSimpan")->click();  // the outbound seats as they are
        EXPECT_EQ(map->Leg(), kReturn);
        captions.push_back(FromQString(Child<QLabel>(&d, "lblCaption")->text()));
        Child<QPushButton>(&d, "btnSimpan")->click();
    });
    Pesan("gridPulang", 0)->click();  // leaves 17:00
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[1], "PERJALANAN PULANG\nBD-BANDUNG   KE   GMR-GAMBIR");
    // Each leg shows its own booking code, never the payment key.
    EXPECT_NE(bookedSummary.find("PERGI : ARGO PARAHYANGAN\nNO PEMESANAN : "), std::string::npos)
        << bookedSummary;
    EXPECT_NE(bookedSummary.find("\nKODE BOOKING : PG0001\n"), std::string::npos) << bookedSummary;
    EXPECT_NE(bookedSummary.find("\nKODE BOOKING : PL0001\n"), std::string::npos) << bookedSummary;
    EXPECT_EQ(bookedSummary.find(kFirstBooking), std::string::npos) << bookedSummary;
    // The outbound id and the return id, each padded to 30 characters, then "210".
    EXPECT_EQ(Seen("01")[0].e120, "20240520-GMR-BD-0020-E-A" + Blanks(6) +
                                      "20240520-BD-GMR-0021-E-A" + Blanks(6) + "210");
    ASSERT_EQ(Seen("03").size(), 2u);
    EXPECT_EQ(Seen("03")[1].e120, "20240520BD  GMR 0021A");
    ASSERT_EQ(Seen("04").size(), 2u);
    // One seat request per leg, each naming its own leg's booking code.
    EXPECT_EQ(Seen("04")[0].e120.substr(0, 7), "2PG0001");
    EXPECT_EQ(Seen("04")[1].e120.substr(0, 7), "1PL0001");

    ASSERT_NE(Payment(), nullptr);
    demo.ui.QueueAnswer(kResultYes);
    Pay("400000");
    ASSERT_EQ(Paid("307311").size(), 1u);
    // Offset 97 is 7 + 12 + 8 + 2 + 14 + 30 + 12 + 12, the fields in front of the train names in
    // the ticket payment; the next 64 characters are two 32-character names, one per leg.
    EXPECT_EQ(Paid("307311")[0].e48.substr(97, 64),
              "ARGO PARAHYANGAN" + Blanks(16) + "ARGO PARAHYANGAN" + Blanks(16));
    // Element 120 "2": the return ticket fetched as a further sheet.
    ASSERT_EQ(printer->Jobs().size(), 2u);
    // The second sheet is the return ticket, leaving at 17:00 from Bandung.
    EXPECT_NE(printer->Jobs()[1].bytes.find("17:00 BD"), std::string::npos);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kFirstBooking), 1);
    EXPECT_EQ(demo.train.CancellationsOf(kFirstBooking), 0);
}

TEST_F(TrainScreens, SearchChecksAndRefusals) {
    Open();
    // Searching with nothing filled in is refused at the first check, the starting station.
    Child<QPushButton>(screen, "btnCekJadwal")->click();
    EXPECT_EQ(demo.ui.Last().text, "STASIUN AWAL BELUM DIPILIH");
    Search("GMR-GAMBIR", "GMR-GAMBIR", QDate(2024, 5, 20), 1, 0);
    EXPECT_EQ(demo.ui.Last().text, "STASIUN AWAL DAN AKHIR TIDAK BOLEH SAMA");
    // A fresh screen after each refusal, so no earlier input carries over into the next check.
    delete screen.data();
    Open();
    Search("GMR-GAMBIR", "BD-BANDUNG", QDate(2024, 5, 20), 1, 2);
    EXPECT_EQ(demo.ui.Last().text, "JUMLAH PENUMPANG BAYI TIDAK BOLEH MELEBIHI PENUMPANG DEWASA");
    delete screen.data();
    Open();
    Search("GMR-GAMBIR", "XX-ENTAH", QDate(2024, 5, 20), 1, 0);
    EXPECT_EQ(demo.ui.Last().text, "STASIUN AKHIR YANG DIINPUT TIDAK ADA DALAM DAFTAR");
    // None of the refused searches reached the host.
    EXPECT_TRUE(Seen("00").empty());
    delete screen.data();
    Open();
    // This search does reach the host, which finds no trains, so the grid is emptied.
    Search("GMR-GAMBIR", "ML-MALANG", QDate(2024, 5, 20), 1, 0);
    EXPECT_EQ(demo.ui.Last().text,
              "JADWAL KERETA TIDAK DITEMUKAN\rSILAHKAN PILIH TANGGAL ATAU TUJUAN LAIN");
    EXPECT_EQ(Grid("gridPergi")->rowCount(), 0);
    // The dates: tomorrow, from yesterday up to 90 days ahead.
    QDateEdit* date = Child<QDateEdit>(screen, "dtPergi");
    EXPECT_EQ(date->minimumDate(), QDate(2024, 5, 16));
    EXPECT_EQ(date->maximumDate(), QDate(2024, 8, 15));
    // The return date stays disabled while the search is one-way.
    EXPECT_FALSE(Child<QDateEdit>(screen, "dtPulang")->isEnabled());
}

TEST_F(TrainScreens, BookingChecksAndARefusalThatClosesTheScreen) {
    Open();
    Search("GMR-GAMBIR", "BD-BANDUNG", QDate(2024, 5, 20), 2, 1);
    std::vector<std::string> said;
    // Each click is refused at the first field still empty, in this order: booker name, booker
    // phone, first adult's name, first adult's identity, first adult's phone, infant's name. The
    // "same as booker" box is left unticked here, so the first adult's name has to be typed.
    scripts.push_back([&](QDialog& d) {
        QPushButton* book = Child<QPushButton>(&d, "btnBooking");
        book->click();
        said.push_back(demo.ui.Last().text);
        Type(&d, "txtNamaPemesan", "BUDI SANTOSO");
        book->click();
        said.push_back(demo.ui.Last().text);
        Type(&d, "txtTelpPemesan", "081100000002");
        book->click();
        said.push_back(demo.ui.Last().text);
        // After the refusal, focus moves to the field the message named.
        EXPECT_EQ(d.focusWidget(), Child<QLineEdit>(&d, "txtNamaDEWASA1"));
        Type(&d, "txtNamaDEWASA1", "BUDI SANTOSO");
        book->click();
        said.push_back(demo.ui.Last().text);
        Type(&d, "txtIdentitasDEWASA1", "3273010101990001");
        book->click();
        said.push_back(demo.ui.Last().text);
        Type(&d, "txtHpDEWASA1", "0812");
        Type(&d, "txtNamaDEWASA2", "SITI 123 AMINAH");  // digits are not taken
        Type(&d, "txtIdentitasDEWASA2", "3273010101980002");
        // Letters are not taken in a phone field, so "08ab12" leaves "0812".
        Type(&d, "txtHpDEWASA2", "08ab12");
        book->click();
        said.push_back(demo.ui.Last().text);
        Type(&d, "txtNamaBAYI1", "ANI");
        // With every field filled, the booking reaches the host, which refuses it, and the dialog
        // closes.
        book->click();  // refused by the host with a text holding ".."
        said.push_back(demo.ui.Last().text);
        EXPECT_TRUE(d.isHidden());
        EXPECT_EQ(FromQString(Child<QLineEdit>(&d, "txtNamaDEWASA2")->text()), "SITI  AMINAH");
        EXPECT_EQ(FromQString(Child<QLineEdit>(&d, "txtHpDEWASA2")->text()), "0812");
    });
    Pesan("gridPergi", 0)->click();
    EXPECT_EQ(said, (std::vector<std::string>{
                        "NAMA PEMESAN MASIH KOSONG",
                        "NO TELP/HANDPHONE PEMESAN MASIH KOSONG",
                        "NAMA PENUMPANG DEWASA KE 1 MASIH KOSONG",
                        "NO IDENTITAS DEWASA KE 1 MASIH KOSONG",
                        "NOMOR TELP/HANDPHONE WAJIB DIISI",
                        "NAMA PENUMPANG BAYI KE 1 MASIH KOSONG",
                        "WAKTU PEMESANAN HABIS.. SILAHKAN CARI JADWAL KEMBALI",
                    }));
    // The host's refusal comes under a different code from the field checks.
    EXPECT_EQ(demo.ui.Last().code, "U03:I-TR");
    // Only the last click reached the host.
    EXPECT_EQ(Seen("02").size(), 1u);
    EXPECT_TRUE(Seen("05").empty());  // nothing was booked
    EXPECT_EQ(Payment(), nullptr);
}

// The seat map on its own, against a map text worked out by hand.
TEST_F(TrainScreens, SeatMapPlacesSeatsKeepsOneWagonAndCountsTheMissing) {
    // A booking built by hand: two adults already seated outbound in 1 A and 1 B in wagon EKS-1,
    // with no screen or host behind it.
    TrainBooking b;
    b.Reset(test::DemoInstant());
    b.adults = 2;
    b.bookingCode = "731100000009";
    for (int i = 0; i < 2; ++i) {
        TrainPassenger p;
        p.name = i == 0 ? "BUDI" : "SITI";
        p.identity = i == 0 ? "1" : "2";
        p.seats[kOutbound] = LegSeat{1, i == 0 ? "1 A" : "1 B", "1", i == 0 ? "A" : "B", "EKS-1"};
        b.SetPassenger(i, p);
    }
    const std::string text = "2<#>1<#>" + ("EKS-1" + Blanks(25)) +
                             "1|1|1|A|2*1|2|1|B|2*1|4|1|C|0*1|2|9|X*" + "<#>" +
                             ("EKO-3" + Blanks(25)) + "1|1|1|A|0*1|5|1|E|0*2|3|2|C|2*";
    // The caption's "\r" is a line break; this map's booking is b, so seat changes show up in b's
    // passengers.
    Tf_KeretaApiSeatMap map(demo.ctx(), b, "PERJALANAN PERGI\rA   KE   B", text);
    map.show();
    // Taken seats the booking holds are its own.
    EXPECT_EQ(map.StateOf(1), Tf_KeretaApiSeatMap::SeatState::Mine);
    EXPECT_EQ(map.StateOf(2), Tf_KeretaApiSeatMap::SeatState::Mine);
    EXPECT_EQ(map.StateOf(4), Tf_KeretaApiSeatMap::SeatState::Free);
    EXPECT_EQ(map.StateOf(3), Tf_KeretaApiSeatMap::SeatState::None);
    EXPECT_TRUE(Child<QPushButton>(&map, "K003")->isHidden());
    // Each seat says its state in the colour key's words as well.
    EXPECT_EQ(test::StatesByColourOnly(map), std::vector<std::string>{});
    for (const auto& [name, state] :
         {std::pair{"K001", "KURSI ANDA"}, std::pair{"K004", "KURSI MASIH KOSONG"}})
        EXPECT_EQ(QAccessible::queryAccessibleInterface(Child<QPushButton>(&map, name))
                      ->text(QAccessible::Description),
                  state)
            << name;
    // A free seat while every seat is held does nothing.
    map.SeatClick(4);
    EXPECT_EQ(map.StateOf(4), Tf_KeretaApiSeatMap::SeatState::Free);

    // Wagon 2 has the letter "E": its position 5 stands on position 4.
    map.WagonClick(2);
    EXPECT_EQ(map.StateOf(4), Tf_KeretaApiSeatMap::SeatState::Free);
    EXPECT_EQ(FromQString(Child<QPushButton>(&map, "K004")->text()), "1 E");
    EXPECT_TRUE(Child<QPushButton>(&map, "K005")->isHidden());
    // Position 8 in wagon 2 is 2 C, which the text marks taken, so the click is refused with a
    // message.
    map.SeatClick(8);  // 2 C, taken
    EXPECT_EQ(demo.ui.Last().text, "KURSI SUDAH TERISI,SILAHKAN MEMESAN KURSI YANG LAIN.");
    EXPECT_EQ(demo.ui.Last().code, "U02:I-TR");

    // Siti gives up 1 B; a seat in wagon 2 while Budi sits in wagon 1 is refused.
    map.WagonClick(1);
    // Clicking her own seat releases it, and the passenger's seat is cleared in the booking as
    // well.
    map.SeatClick(2);
    EXPECT_EQ(map.StateOf(2), Tf_KeretaApiSeatMap::SeatState::Free);
    EXPECT_FALSE(b.passengers[1].seats[kOutbound].Held());
    map.WagonClick(2);
    // Budi still sits in wagon 1, so a seat in wagon 2 for Siti would split the booking across two
    // wagons; it is refused.
    map.SeatClick(4);
    EXPECT_EQ(demo.ui.Last().text,
              "PEMESANAN TIKET LEBIH DARI 1 PENUMPANG\rHARUS DALAM 1 GERBONG");
    EXPECT_EQ(map.StateOf(4), Tf_KeretaApiSeatMap::SeatState::Free);

    // Saving with one adult still without a seat sends nothing.
    const std::size_t sent = demo.Received().size();
    Child<QPushButton>(&map, "btnSimpan")->click();
    EXPECT_EQ(demo.ui.Last().text,
              "MASIH TERDAPAT 1 PENUMPANG YANG BELUM MEMILIH KURSI,\rSILAHKAN PILIH KURSI UNTUK "
              "SEMUA PENUMPANG.");
    EXPECT_EQ(demo.Received().size(), sent);
    // Back in wagon 1 she takes 1 C.
    map.WagonClick(1);
    map.SeatClick(4);
    EXPECT_EQ(b.passengers[1].seats[kOutbound].seat, "1 C");
    EXPECT_EQ(b.passengers[1].seats[kOutbound].wagonCode, "EKS-1");
    EXPECT_EQ(map.Held(), 2);
    // "BATAL" asks first.
    demo.ui.QueueAnswer(kResultNo);
    Child<QPushButton>(&map, "btnBatal")->click();
    EXPECT_EQ(demo.ui.Last().code, "U03:C-TR");
    EXPECT_FALSE(map.isHidden());
}

TEST_F(TrainScreens, InsuranceConfirmationShowsFourRowsAndBuysTheTickedOnes) {
    InsuranceOffer offer;
    // Five passengers are offered; each line ends with "|", so lines can be joined without losing
    // the boundaries.
    for (int i = 1; i <= 5; ++i)
        offer.lines.push_back("PENUMPANG DENGAN NAMA PANJANG " + std::to_string(i) + " # " +
                              std::to_string(i) + " # 01011990 # 20052024 # 0812 # BD-BANDUNG "
                              "# 0850|");
    offer.ticketCode = "731100000001";
    offer.premium = 15000;
    offer.tickedByDefault = false;
    Tf_asuransiConfirm confirm(offer);
    auto* grid = Child<QTableWidget>(&confirm, "sgAsuransi");
    // The grid holds at most four rows, so the fifth passenger is not shown.
    ASSERT_EQ(grid->rowCount(), 4);  // no more rows than the screen holds
    // Names are cut to 23 characters, as in "PENUMPANG DENGAN NAMA P".
    EXPECT_EQ(FromQString(grid->item(0, Tf_asuransiConfirm::colNama)->text()),
              "PENUMPANG DENGAN NAMA P");
    EXPECT_EQ(FromQString(grid->item(0, Tf_asuransiConfirm::colTujuan)->text()), "BD-BANDUNG");
    EXPECT_EQ(FromQString(grid->item(3, Tf_asuransiConfirm::colKodeTiket)->text()),
              "731100000001");
    EXPECT_NE(Child<QLabel>(&confirm, "lblInfo")
                  ->text()
                  .indexOf("SILAHKAN CENTANG JIKA INGIN DITAMBAHKAN ASURANSI PERJALANAN"),
              -1);
    // The second tick through the tree, the fourth by Space on its row.
    confirm.show();
    EXPECT_EQ(test::CellsWithoutAction(confirm), std::vector<std::string>{});
    QAccessibleInterface* tick =
        QAccessible::queryAccessibleInterface(grid)->tableInterface()->cellAt(
            1, Tf_asuransiConfirm::colAsuransi);
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->role(), QAccessible::CheckBox);
    EXPECT_EQ(tick->text(QAccessible::Name), "ASURANSI PENUMPANG 2: PENUMPANG DENGAN NAMA P");
    // Toggled through the accessibility interface; the rows start unticked because tickedByDefault
    // is false.
    tick->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(tick->state().checked);
    grid->setFocus();
    grid->setCurrentCell(3, Tf_asuransiConfirm::colNama);
    // Space toggles the tick of the current row, even though the current cell is in the name
    // column.
    QTest::keyClick(grid, Qt::Key_Space);
    confirm.btnKePembayaranClick();
    // The ticked rows' lines joined in row order: the second, then the fourth.
    EXPECT_EQ(confirm.AcceptedList(), offer.lines[1] + offer.lines[3]);
}

// As the operator meets it: "TIKET KERETA API" in the console opens the timetable on the train
// endpoint, inside the work area of a 1366 x 768 display, with the stations listed.
TEST_F(TrainScreens, TheConsoleOpensTheTimetableOnTheTrainEndpointInItsWorkArea) {
    AppContext& c = demo.ctx();
    c.config.ConfigTypePP = "1";
    TF_MenuUtama console(c);
    // Modal dialogs the console opens itself return 0 at once.
    console.execDialog = [](QDialog&) { return 0; };
    console.resize(1366, 768);
    console.show();
    console.RunAction("actKAISeat");
    // Lets the timetable's show and layout settle before its geometry is read.
    QCoreApplication::processEvents();
    auto* timetable = console.findChild<Tf_kaiBaru*>();
    ASSERT_NE(timetable, nullptr);
    EXPECT_TRUE(timetable->isVisible());
    EXPECT_EQ(c.channelState.CurrentPort, std::to_string(demo.host->ServicePort(13)));
    EXPECT_EQ(c.console.ProductCode, "KERETA");
    // The console's work area; the timetable's whole rectangle must lie inside it.
    const QRect area = console.pUtama->rect();
    EXPECT_TRUE(area.contains(timetable->geometry()))
        << area.width() << "x" << area.height() << " holds " << timetable->width() << "x"
        << timetable->height() << " at " << timetable->x() << "," << timetable->y();
    // Five stations, as listed by the catalogue web service.
    EXPECT_EQ(Child<QComboBox>(timetable, "cbxDari")->count(), 5);
}

// Every screen of the family fits the counter's display, and every field and button that
// shows has a name a screen reader can say.
TEST_F(TrainScreens, ScreensFitTheDisplayAndNameTheirFields) {
    // Checks both the current size and the minimum size hint against the limits, then requires a
    // spoken name for each field that shows.
    const auto check = [](QWidget* w, int width, int height) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->show();
        EXPECT_LE(w->width(), width);
        EXPECT_LE(w->height(), height);
        EXPECT_LE(w->minimumSizeHint().width(), width);
        EXPECT_LE(w->minimumSizeHint().height(), height);
        for (QWidget* child : w->findChildren<QWidget*>()) {
            const bool field = qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child) ||
                               qobject_cast<QAbstractButton*>(child) ||
                               qobject_cast<QAbstractSpinBox*>(child) ||
                               qobject_cast<QPlainTextEdit*>(child) ||
                               qobject_cast<QTableWidget*>(child);
            // Skips widgets that are not fields, widgets that are hidden, and the inner parts of
            // compound widgets: editors inside combo boxes and spin boxes, viewports, headers and
            // Qt's own "qt_" children.
            if (!field || !child->isVisibleTo(w) || qobject_cast<QLineEdit*>(child->parent()) ||
                qobject_cast<QAbstractSpinBox*>(child->parent()) ||
                qobject_cast<QComboBox*>(child->parent()) ||
                qobject_cast<QAbstractItemView*>(child->parent()) ||
                child->parent()->objectName() == "qt_scrollarea_viewport" ||
                QString(child->metaObject()->className()).startsWith("QHeader") ||
                child->objectName().startsWith("qt_"))
                continue;
            QString name = child->accessibleName().trimmed();
            // A button with no accessible name is named by its caption, with the "&" mnemonic
            // marks removed.
            if (name.isEmpty())
                if (auto* button = qobject_cast<QAbstractButton*>(child))
                    name = button->text().remove('&').trimmed();
            EXPECT_FALSE(name.isEmpty()) << child->objectName().toStdString() << " "
                                         << child->metaObject()->className();
        }
    };
    // The console's work area: the display less its menu column and its top and bottom bands.
    Open();
    // Four adults and four infants give the largest forms, so the size limits are checked at their
    // hardest.
    Search("GMR-GAMBIR", "BD-BANDUNG", QDate(2024, 5, 20), 4, 4);
    // 1366 - 215 = 1151 wide and 600 high.
    check(screen, 1366 - 215, 600);
    scripts.push_back([&](QDialog& d) {
        check(&d, 1366, 740);
        FillPassengers(&d, 1, 0, "081234567890");
        // The first adult follows the booker, so only adults 2 to 4 are typed here.
        for (int n = 2; n <= 4; ++n) {
            Type(&d, ("txtNamaDEWASA" + std::to_string(n)).c_str(), "ORANG");
            Type(&d, ("txtIdentitasDEWASA" + std::to_string(n)).c_str(),
                 std::to_string(n).c_str());
            Type(&d, ("txtHpDEWASA" + std::to_string(n)).c_str(), "0812");
        }
        for (int n = 1; n <= 4; ++n)
            Type(&d, ("txtNamaBAYI" + std::to_string(n)).c_str(), "BAYI");
        Child<QPushButton>(&d, "btnBooking")->click();
        Child<QPushButton>(&d, "btnPilihKursi")->click();
    });
    scripts.push_back([&](QDialog& d) {
        check(&d, 1366, 740);
        Child<QPushButton>(&d, "btnSimpan")->click();
    });
    scripts.push_back([&](QDialog& d) {
        check(&d, 1366, 740);
        Child<QPushButton>(&d, "btnKePembayaran")->click();
    });
    Pesan("gridPergi", 0)->click();
    ASSERT_NE(Payment(), nullptr);
    check(Payment(), 1366 - 215, 600);
    // Eight passengers booked: every one kept, the first four in the payment's block.
    const TrainBooking& b = screen->Booking();
    EXPECT_EQ(b.Passengers(), 8);
    EXPECT_EQ(b.passengers[7].name, "BAYI");
    // 3 + 60 for the passenger count and train slot, then each "#" and block: the booker is 107 (4
    // title + 50 name + 30 + 15 phone + 8 date), each adult is 98 (4 + 50 + 8 + 20 + 15 + 1) and
    // each infant is 63 (4 + 50 + 8 + 1), which adds up to 817.
    EXPECT_EQ(Seen("02")[0].e120.size(), 3u + 60 + 1 + 107 + 1 + 4 * 98 + 1 + 4 * 63);
    // 4 adults × 15000 = 60000; the infants are not insured.
    EXPECT_EQ(Seen("06")[0].e120.substr(30), "000000060000");  // four adults insured
}

// A paid booking whose reply was lost, settled with the host: the ticket is printed and the
// insurance accepted for it bought, each once, however often it is asked about again.
TEST_F(TrainScreens, ALostPaidBookingSettlesWithItsTicketAndInsuranceOnce) {
    // Registers the completion step that settlement runs for train payments, so that the ticket
    // and the accepted insurance are issued when the payment is settled.
    RegisterTravelCompletion(demo.ctx());
    scripts.push_back(AcceptInsurance());
    BookOneWay(1, 0, "081100000006", "btnBooking");
    demo.ui.QueueAnswer(kResultYes);
    Pay("400000");
    // With the outcome unknown, nothing is printed and no insurance is bought yet.
    ASSERT_TRUE(Payment()->OutcomeUnknown());
    EXPECT_TRUE(printer->Jobs().empty());
    EXPECT_TRUE(Paid("900011").empty());

    // The settlement screen lists the journal's open unknown payments; there is exactly one.
    Tf_StatusPembayaran settle(demo.ctx());
    ASSERT_EQ(settle.Rows(), 1);
    EXPECT_EQ(settle.Cell(0, Tf_StatusPembayaran::colIdPelanggan), kFirstBooking);
    demo.ui.Clear();
    // Asks the host. The booking is paid, so its ticket is printed and its accepted insurance
    // bought, and the row is closed.
    settle.btnCekServer->click();
    EXPECT_TRUE(Shown(SettledPaidText(kFirstBooking)));
    // The ticket, then the policy of the one insured adult.
    ASSERT_EQ(printer->Jobs().size(), 2u);
    EXPECT_NE(printer->Jobs()[0].bytes.find(kFirstBooking), std::string::npos);
    EXPECT_NE(printer->Jobs()[1].bytes.find("POLIS ASURANSI"), std::string::npos);
    EXPECT_EQ(Paid("307311").size(), 1u);
    EXPECT_EQ(Paid("900011").size(), 1u);
    // One policy bought, for the one insured adult, keyed by the payment key, "/" and his
    // identity.
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(std::string(kFirstBooking) +
                                                        "/3273010101990001"),
              1);
    EXPECT_EQ(settle.Rows(), 0);
    EXPECT_TRUE(demo.ctx().journal.OpenUnknown().empty());

    // Nothing is left to settle: a second look prints and buys nothing.
    Tf_StatusPembayaran again(demo.ctx());
    EXPECT_EQ(again.Rows(), 0);
    EXPECT_EQ(printer->Jobs().size(), 2u);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kFirstBooking), 1);
    EXPECT_EQ(demo.train.CancellationsOf(kFirstBooking), 0);
}

}  // namespace
}  // namespace tago
