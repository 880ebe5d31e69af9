/*
 * Runs the train booking dialog: the fare summary on the left, a booker block and one block per
 * adult and infant, then a booking request to the host. On success the same dialog turns into a
 * booked view with a summary, "P&EMBAYARAN" and "&PILIH KURSI". Entries are checked by
 * CheckEntries, written into the shared TrainBooking by StoreEntries, and only then age-checked
 * and sent. busy_ blocks every button and closing while a host step runs. Leaving by any path
 * other than the payment choice goes through reject, which cancels the booking at the host.
 */
#include "travel/train_booking_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "paykit/product_widgets.h"
#include "travel/train_seat_map.h"

namespace tago {
namespace {

constexpr std::string_view kArea = "U03";

QComboBox* Titles(const char* name, const QStringList& titles, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(titles);
    return box;
}

QLineEdit* Edit(const QString& name, int maxLength, const char* pattern, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    if (pattern != nullptr)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    return edit;
}

// A caption attached to its field; the field's name says which block it belongs to.
void Row(QGridLayout* grid, int row, const QString& caption, QWidget* field,
         const QString& block) {
    // The label becomes the field's buddy, so the "&" letter in a caption moves focus to that
    // field.
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    // "&" and "*" are removed from the caption for the accessible name, so "NO KTP/SIM/PASSPORT*"
    // in the first adult block reads "NO KTP/SIM/PASSPORT PENUMPANG DEWASA KE 1".
    field->setAccessibleName((QString(caption).remove('&').remove('*').trimmed() + " " + block)
                                 .trimmed());
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}

QDateEdit* HiddenDate(const QString& name, const QDate& date, const QString& block,
                      QWidget* parent) {
    auto* edit = new QDateEdit(date, parent);
    edit->setObjectName(name);
    edit->setDisplayFormat("dd/MM/yyyy");
    edit->setAccessibleName("TANGGAL LAHIR " + block);
    // The birth dates are never shown; no field on this screen changes them, so the age checks see
    // the defaults given by the callers.
    edit->hide();
    return edit;
}

std::string Text(const QLineEdit* edit) {
    return Trim(FromQString(edit->text()));
}

}  // namespace

std::string TravelDateText(const QDate& date) {
    // An invalid date gives an empty text; otherwise the day is padded to two digits, so day 5
    // reads "05".
    if (!date.isValid()) return {};
    return ZeroLeftPad(std::to_string(date.day()), 2) + " " + MonthNames[date.month()] + " " +
           std::to_string(date.year());
}

std::string FareSummaryText(const TrainBooking& b, const Fare& fare) {
    std::string text = "TOTAL : Rp " + FormatRupiah(fare.total) + "\n";
    // At most two legs are described, even if the fare carries more.
    for (std::size_t l = 0; l < fare.legs.size() && l < 2; ++l) {
        const bool back = l == kReturn;
        const TrainLeg& leg = b.legs[l];
        const LegFare& f = fare.legs[l];
        // On the return leg origin and destination swap places, and its date is the return date.
        text += std::string("\n") + (back ? "PULANG" : "PERGI") + " : " + leg.trainName + "\n" +
                TravelDateText(back ? b.returnDate : b.departureDate) + " - " + leg.className +
                "\nDEWASA : " + std::to_string(b.adults) + " x Rp " +
                FormatRupiah(f.adultFare) + "\nBAYI   : " + std::to_string(b.infants) +
                " x Rp " + FormatRupiah(f.infantFare) + "\n" + leg.departure + " " +
                (back ? b.destination : b.origin) + "  -  " + leg.arrival + " " +
                (back ? b.origin : b.destination) + "\nSUB TOTAL : Rp " +
                FormatRupiah(f.adultSubtotal + f.infantSubtotal) + "\n";
    }
    return text;
}

Tf_KeretaApi_Booking::Tf_KeretaApi_Booking(AppContext& ctx, TrainBooking& booking,
                                           const std::string& fareSummary, DialogRunner runner,
                                           QWidget* parent)
    : QDialog(parent), ctx_(ctx), booking_(booking), runner_(std::move(runner)) {
    setObjectName("Tf_KeretaApi_Booking");
    setWindowTitle(".:: TIKET KERETA API - PROSES BOOKING ::.");
    setModal(true);
    const QDate today = ctx_.clock.Now().date();

    lblTarif_ = new QLabel(ToQString(fareSummary), this);
    lblTarif_->setObjectName("lblTarif");
    lblTarif_->setTextFormat(Qt::PlainText);
    lblTarif_->setStyleSheet("font-family: monospace; background: #fff8d6; padding: 6px;");
    lblTarif_->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto* holder = new QWidget;
    auto* blocks = new QGridLayout(holder);
    auto* booker = new QGroupBox("INFORMASI PEMESAN", holder);
    booker->setObjectName("grpPemesan");
    auto* bookerGrid = new QGridLayout(booker);
    cbxTitlePemesan_ = Titles("cbxTitlePemesan", {"MR", "MRS", "MS"}, booker);
    txtNamaPemesan_ = Edit("txtNamaPemesan", 30, "[A-Za-z ]*", booker);
    txtTelpPemesan_ = Edit("txtTelpPemesan", 15, "[0-9]*", booker);
    // The booker's hidden birth date is set eleven years before today.
    dtLahirPemesan_ = HiddenDate("dtLahirPemesan", today.addYears(-11), "PEMESAN", booker);
    txtEmailPemesan_ = Edit("txtEmailPemesan", 50, nullptr, booker);
    // The e-mail field is hidden and prefilled, so the operator never types it.
    txtEmailPemesan_->setText(kDefaultEmail);
    txtEmailPemesan_->setAccessibleName("E-MAIL PEMESAN");
    txtEmailPemesan_->hide();
    Row(bookerGrid, 0, "TITLE", cbxTitlePemesan_, "PEMESAN");
    Row(bookerGrid, 1, "NAMA LENGKAP", txtNamaPemesan_, "PEMESAN");
    Row(bookerGrid, 2, "NOMOR TELP/HP", txtTelpPemesan_, "PEMESAN");
    blocks->addWidget(booker, 0, 0);

    // Block 0 is the booker; passenger block k goes to column k % 2, row k / 2. With two adults
    // and one infant: blocks 1, 2 and 3 sit at (row 0, col 1), (1, 0) and (1, 1), and the note
    // goes below them, to row 4 / 2 + 1 = 3.
    int block = 1;
    for (int n = 1; n <= booking_.adults && n <= kMaxAdults; ++n, ++block)
        AddPassengerBlock(holder, true, n, block % 2, block / 2);
    for (int n = 1; n <= booking_.infants && n <= kMaxInfants; ++n, ++block)
        AddPassengerBlock(holder, false, n, block % 2, block / 2);
    auto* note = new QLabel(
        "*<17 TAHUN JIKA TIDAK MEMILIKI ID DIISI TANGGAL LAHIR DENGAN FORMAT DDMMYYYY", holder);
    note->setObjectName("lblCatatan");
    note->setTextFormat(Qt::PlainText);
    blocks->addWidget(note, block / 2 + 1, 0, 1, 2);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("sbPenumpang");
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(holder);

    txtRingkasan_ = new QPlainTextEdit(this);
    txtRingkasan_->setObjectName("txtRingkasan");
    txtRingkasan_->setAccessibleName("RINGKASAN BOOKING");
    txtRingkasan_->setReadOnly(true);
    txtRingkasan_->hide();

    btnBooking_ = MakeButton("btnBooking", "B&OOKING", this);
    btnPilihKursi_ = MakeButton("btnPilihKursi", "&PILIH KURSI", this);
    btnPilihKursi_->hide();
    btnBatal_ = MakeButton("btnBatal", "&BATAL", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnPilihKursi_);
    buttons->addWidget(btnBooking_);
    buttons->addWidget(btnBatal_);

    auto* body = new QHBoxLayout;
    body->addWidget(lblTarif_);
    body->addWidget(scroll_, 1);
    body->addWidget(txtRingkasan_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(1100, 640);

    connect(btnBooking_, &QPushButton::clicked, this, &Tf_KeretaApi_Booking::btnBookingClick);
    connect(btnPilihKursi_, &QPushButton::clicked, this,
            &Tf_KeretaApi_Booking::btnPilihKursiClick);
    connect(btnBatal_, &QPushButton::clicked, this, &Tf_KeretaApi_Booking::btnBatalClick);
    // Each change of the booker's title, name or phone refreshes the first adult while "SAMA
    // DENGAN DATA PEMESAN" is ticked.
    connect(cbxTitlePemesan_, &QComboBox::currentTextChanged, this, [this] { FollowBooker(); });
    connect(txtNamaPemesan_, &QLineEdit::textChanged, this, [this] { FollowBooker(); });
    connect(txtTelpPemesan_, &QLineEdit::textChanged, this, [this] { FollowBooker(); });
}

void Tf_KeretaApi_Booking::AddPassengerBlock(QWidget* holder, bool adult, int number,
                                             int column, int row) {
    const std::string kind = adult ? "DEWASA" : "BAYI";
    const QString title = ToQString("PENUMPANG " + kind + " KE " + std::to_string(number));
    const QString suffix = ToQString(kind + std::to_string(number));
    auto* group = new QGroupBox(title, holder);
    group->setObjectName("grp" + suffix);
    auto* grid = new QGridLayout(group);
    PassengerFields f;
    f.adult = adult;
    f.number = number;
    const QDate today = ctx_.clock.Now().date();
    // Adults may choose "MISS" and "MRS"; infants only "MR" or "MISS".
    f.title = Titles("", adult ? QStringList{"MR", "MRS", "MISS"} : QStringList{"MR", "MISS"},
                     group);
    f.title->setObjectName("cbxTitle" + suffix);
    f.name = Edit("txtNama" + suffix, 50, "[A-Za-z ]*", group);
    Row(grid, 0, "TITLE", f.title, title);
    Row(grid, 1, "NAMA LENGKAP", f.name, title);
    if (adult) {
        f.identity = Edit("txtIdentitas" + suffix, 20, nullptr, group);
        f.phone = Edit("txtHp" + suffix, 13, "[0-9]*", group);
        Row(grid, 2, "NO KTP/SIM/PASSPORT*", f.identity, title);
        Row(grid, 3, "NO HP", f.phone, title);
        // Adult n gets a default birth date of 25 + n - 1 years ago, infants today's date.
        f.birth = HiddenDate("dtLahir" + suffix, today.addYears(-(25 + number - 1)), title, group);
        // Only the first adult block carries the tick box, so it exists only when at least one
        // adult was asked for.
        if (number == 1) {
            chkSamaPemesan_ = new QCheckBox("SAMA DENGAN DATA PEMESAN", group);
            chkSamaPemesan_->setObjectName("chkSamaPemesan");
            chkSamaPemesan_->setAccessibleName("SAMA DENGAN DATA PEMESAN");
            grid->addWidget(chkSamaPemesan_, 4, 0, 1, 2);
            connect(chkSamaPemesan_, &QCheckBox::toggled, this, [this] { FollowBooker(); });
        }
    } else {
        f.birth = HiddenDate("dtLahir" + suffix, today, title, group);
    }
    qobject_cast<QGridLayout*>(holder->layout())->addWidget(group, row, column);
    // Adults are added before infants, so passengers_ has adults first; StoreEntries and
    // ShowBooked rely on that order.
    passengers_.push_back(f);
}

void Tf_KeretaApi_Booking::FollowBooker() {
    // Without an adult block there is no tick box and nothing to follow.
    if (chkSamaPemesan_ == nullptr || passengers_.empty()) return;
    PassengerFields& first = passengers_.front();
    const bool follow = chkSamaPemesan_->isChecked();
    first.title->setEnabled(!follow);
    first.name->setReadOnly(follow);
    first.phone->setReadOnly(follow);
    // Unticking only re-enables the fields; the copied values stay.
    if (!follow) return;
    const QString title = cbxTitlePemesan_->currentText();
    // The booker list has "MS" but the passenger list has "MISS", so it is mapped.
    first.title->setCurrentText(title == "MS" ? "MISS" : title);
    first.name->setText(txtNamaPemesan_->text());
    // The booker phone may have 15 digits; the passenger field takes 13, so it is cut.
    first.phone->setText(txtTelpPemesan_->text().left(first.phone->maxLength()));
}

void Tf_KeretaApi_Booking::Tell(const std::string& text) {
    ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, text);
}

bool Tf_KeretaApi_Booking::CheckEntries() {
    // Only the first failing check is reported; its field gets the focus.
    const auto fail = [this](QWidget* field, const std::string& text) {
        Tell(text);
        field->setFocus();
        return false;
    };
    const QDate today = ctx_.clock.Now().date();
    if (Text(txtNamaPemesan_).empty()) return fail(txtNamaPemesan_, "NAMA PEMESAN MASIH KOSONG");
    // The age and e-mail checks focus the name field, since the fields they test are hidden.
    if (!BookerOldEnough(dtLahirPemesan_->date(), today))
        return fail(txtNamaPemesan_, "UMUR PEMESAN MINIMAL 10 TAHUN");
    if (Text(txtEmailPemesan_).empty())
        return fail(txtNamaPemesan_, "E-MAIL PEMESAN MASIH KOSONG");
    if (Text(txtTelpPemesan_).empty())
        return fail(txtTelpPemesan_, "NO TELP/HANDPHONE PEMESAN MASIH KOSONG");
    for (const PassengerFields& f : passengers_) {
        const std::string n = std::to_string(f.number);
        if (f.adult) {
            if (Text(f.name).empty())
                return fail(f.name, "NAMA PENUMPANG DEWASA KE " + n + " MASIH KOSONG");
            if (Text(f.identity).empty())
                return fail(f.identity, "NO IDENTITAS DEWASA KE " + n + " MASIH KOSONG");
            if (Text(f.phone).empty()) return fail(f.phone, "NOMOR TELP/HANDPHONE WAJIB DIISI");
        } else if (Text(f.name).empty()) {
            return fail(f.name, "NAMA PENUMPANG BAYI KE " + n + " MASIH KOSONG");
        }
    }
    return true;
}

void Tf_KeretaApi_Booking::StoreEntries() {
    booking_.SetBooker(FromQString(cbxTitlePemesan_->currentText()), Text(txtNamaPemesan_),
                       dtLahirPemesan_->date(), Text(txtTelpPemesan_), Text(txtEmailPemesan_));
    // Every admitted passenger is kept: adults first, then infants.
    int index = 0;
    // Passenger i of the booking is the i-th block, adults then infants; identity and phone stay
    // empty for infants.
    for (const PassengerFields& f : passengers_) {
        TrainPassenger p;
        p.kind = f.adult ? TrainPassenger::Adult : TrainPassenger::Infant;
        p.title = FromQString(f.title->currentText());
        p.name = Text(f.name);
        p.birthDate = f.birth->date();
        if (f.adult) {
            p.identity = Text(f.identity);
            p.phone = Text(f.phone);
        }
        booking_.SetPassenger(index++, p);
    }
}

void Tf_KeretaApi_Booking::btnBookingClick() {
    if (busy_) return;
    // Once booked, the same button is "P&EMBAYARAN": it marks the payment choice, so the booking
    // is not cancelled when the dialog closes.
    if (booked_) {
        booking_.paymentChosen = true;
        accept();
        return;
    }
    if (!CheckEntries()) return;
    // The entries are stored before the age checks, so a failed age check leaves them in the
    // booking while nothing has been sent.
    StoreEntries();
    for (const PassengerFields& f : passengers_) {
        const QDate birth = f.birth->date();
        // The ages are measured on the departure date, not on today.
        if (f.adult && !AdultOldEnough(birth, booking_.departureDate)) {
            Tell("USIA PENUMPANG DEWASA MINIMAL 3 TAHUN");
            return;
        }
        if (!f.adult && !InfantYoungEnough(birth, booking_.departureDate)) {
            Tell("USIA PENUMPANG BAYI TIDAK BOLEH LEBIH 3 TAHUN");
            return;
        }
    }
    const std::string trouble = "PROSES BOOKING MENGALAMI GANGGUAN, SILAHKAN COBA KEMBALI.";
    TrainReply step;
    {
        // busy_ is set only while the host step runs and is cleared before any message is shown.
        const ScreenBusy busy(*this, busy_);
        step = TrainStep(ctx_, ctx_.config.IdPP, kOpBooking, BookingRequest(booking_));
    }
    if (!StepAccepted(ctx_, step, trouble, kArea)) {
        // A refusal that says ".." ends the booking screen; nothing was booked.
        if (step.Replied() && step.Text().find("..") != std::string::npos) QDialog::reject();
        return;
    }
    const BookingReply reply = ParseBookingReply(step.Text());
    // An accepted reply without a booking code counts as a failure, and the dialog stays open for
    // another try.
    if (reply.bookingCode.empty()) {
        Tell(trouble);
        return;
    }
    ApplyBookingReply(booking_, reply);
    ShowBooked(reply);
}

void Tf_KeretaApi_Booking::ShowBooked(const BookingReply& reply) {
    booked_ = true;
    scroll_->hide();
    btnBooking_->setText("P&EMBAYARAN");
    btnPilihKursi_->show();
    std::string text;
    for (std::size_t l = 0; l < reply.legs.size() && l < 2; ++l) {
        // The return leg is listed only for a return journey.
        if (l == kReturn && !booking_.returnJourney) break;
        const BookedLeg& leg = reply.legs[l];
        // The class comes from the first booked passenger's class code; with no passengers in the
        // reply, from the chosen leg.
        const std::string className =
            leg.passengers.empty() ? booking_.legs[l].className
                                   : ClassNameOfCode(leg.passengers.front().classCode);
        text += std::string(l == kReturn ? "PULANG" : "PERGI") + " : " +
                booking_.legs[l].trainName + "\nNO PEMESANAN : " + leg.bookingNumber +
                "\nKODE BOOKING : " + booking_.legs[l].bookingCode + "\n";
        // Only the adults are listed; they hold the first places of passengers, at most four.
        for (int i = 0; i < booking_.adults && i < kMaxAdults; ++i) {
            const TrainPassenger& p = booking_.passengers[static_cast<std::size_t>(i)];
            const LegSeat& seat = p.seats[l];
            // A passenger without a held seat (wagon 0) shows "-" for wagon and seat.
            text += "  " + p.name + " - " + className + " - GERBONG " +
                    (seat.Held() ? std::to_string(seat.wagon) : std::string("-")) + " - KURSI " +
                    (seat.Held() ? seat.seat : std::string("-")) + "\n";
        }
        text += "\n";
    }
    txtRingkasan_->setPlainText(ToQString(text));
    txtRingkasan_->show();
    btnBooking_->setFocus();
}

void Tf_KeretaApi_Booking::btnPilihKursiClick() {
    if (busy_ || !booked_) return;
    std::string text;
    {
        const ScreenBusy busy(*this, busy_);
        // A failed fetch leaves the dialog open in the booked view.
        if (!FetchSeatMap(ctx_, booking_, kOutbound, &text)) return;
    }
    {
        // The map lives only in this block, so it is gone before this dialog is accepted or
        // rejected.
        Tf_KeretaApiSeatMap map(ctx_, booking_,
                                "PERJALANAN PERGI\r" + booking_.origin + "   KE   " +
                                    booking_.destination,
                                text, this);
        runner_(map);
    }
    // The seat map may set paymentChosen; if it did not, reject cancels the booking at the host.
    if (booking_.paymentChosen) {
        accept();
        return;
    }
    reject();
}

void Tf_KeretaApi_Booking::btnBatalClick() {
    if (busy_) return;
    reject();
}

// Leaving a booking that is not going to payment cancels it at the host.
void Tf_KeretaApi_Booking::reject() {
    // Closing by Escape or the window's close also lands here, so neither works while a host step
    // runs.
    if (busy_) return;
    if (!booking_.paymentChosen) CancelTrainBooking(ctx_, booking_);
    QDialog::reject();
}

}  // namespace tago
