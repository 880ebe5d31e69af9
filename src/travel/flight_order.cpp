/*
 * Builds a flight booking dialog from FlightOrderSetup: the itinerary HTML, a booker group and one
 * group per passenger. Passengers are ordered adults, then children, then infants, up to
 * kMaxFlightPassengers. Booking gathers Booker and Passengers, checks them with CheckBooking, and
 * focuses the field that was refused. After a confirmation it sends one request, and on success it
 * keeps the payment code, the reply body and the insurance lines before accepting. When the first
 * passenger is an adult, a checkbox mirrors the booker's title, name, phone and birth date into
 * that block. busy_ guards the buttons while the request runs.
 */
#include "travel/flight_order.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/ui/widgets.h"
#include "paykit/product_reply.h"
#include "paykit/product_steps.h"
#include "paykit/product_widgets.h"

namespace tago {
namespace {

// The area passed to MessageCode for this dialog's messages.
constexpr std::string_view kArea = "U03";

// The keys each field takes.
const char* const kNameKeys = "[A-Za-z.,` ]*";
// The validator must match the whole input, and '*' allows an empty field. Identity allows
// letters, digits, space, dot and comma. Numbers allow digits, dot and hyphen. Email refuses only
// the apostrophe.
const char* const kIdentityKeys = "[A-Za-z0-9 .,]*";
const char* const kNumberKeys = "[0-9.\\-]*";
const char* const kEmailKeys = "[^']*";

// The validator is parented to the edit. A limit of zero or less leaves the default maximum
// length.
QLineEdit* Field(QWidget* parent, const QString& name, const char* keys, int limit) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(keys), edit));
    if (limit > 0) edit->setMaxLength(limit);
    return edit;
}

// The caption goes in column 0 and the field in column 1 of the given row.
void Row(QGridLayout* grid, int row, const QString& caption, QWidget* field, QWidget* parent) {
    grid->addWidget(FieldCaption(caption, field, parent), row, 0);
    grid->addWidget(field, row, 1);
}

QDateEdit* DateField(QWidget* parent, const QString& name, const QDate& date) {
    auto* edit = new QDateEdit(date, parent);
    edit->setObjectName(name);
    edit->setDisplayFormat("dd-MM-yyyy");
    edit->setCalendarPopup(true);
    return edit;
}

}  // namespace

Tf_pesawat_order::Tf_pesawat_order(AppContext& ctx, FlightOrderSetup setup, QWidget* parent)
    : QDialog(parent), ctx_(ctx), setup_(std::move(setup)) {
    setObjectName("Tf_pesawat_order");
    setWindowTitle(".:: TIKET PESAWAT - PROSES BOOKING ::.");
    setModal(true);
    const QDate today = ctx_.clock.Now().date();
    // The departure date, not today, is the base for the passengers' default birth dates.
    const QDate departure = setup_.departure.date();

    brItinerary_ = new QTextBrowser(this);
    brItinerary_->setObjectName("brItinerary");
    brItinerary_->setAccessibleName("RINCIAN PENERBANGAN");
    brItinerary_->setOpenLinks(false);
    brItinerary_->setHtml(ToQString(ItineraryHtml(setup_.itinerary)));

    auto* booker = new QGroupBox("DATA PEMESAN", this);
    auto* bookerGrid = new QGridLayout(booker);
    cbxTitelPemesan_ = new QComboBox(booker);
    cbxTitelPemesan_->setObjectName("cbxTitelPemesan");
    cbxTitelPemesan_->addItems({"MR", "MRS", "MS"});
    txtNamaPemesan_ = Field(booker, "txtNamaPemesan", kNameKeys, 30);
    txtEmailPemesan_ = Field(booker, "txtEmailPemesan", kEmailKeys, 50);
    txtTelpPemesan_ = Field(booker, "txtTelpPemesan", kNumberKeys, 15);
    dtLahirPemesan_ = DateField(booker, "dtLahirPemesan", today.addYears(-30));
    Row(bookerGrid, 0, "TITEL PEMESAN", cbxTitelPemesan_, booker);
    Row(bookerGrid, 1, "NAMA PEMESAN", txtNamaPemesan_, booker);
    Row(bookerGrid, 2, "EMAIL PEMESAN", txtEmailPemesan_, booker);
    Row(bookerGrid, 3, "TELEPON PEMESAN", txtTelpPemesan_, booker);
    Row(bookerGrid, 4, "TANGGAL LAHIR PEMESAN", dtLahirPemesan_, booker);

    auto* passengers = new QGridLayout;
    // Counts of 2 adults, 1 child and 1 infant give the kinds [Adult, Adult, Child, Infant],
    // numbered 1 to 4.
    std::vector<PassengerKind> kinds(static_cast<std::size_t>(setup_.adults), PassengerKind::Adult);
    kinds.insert(kinds.end(), static_cast<std::size_t>(setup_.children), PassengerKind::Child);
    kinds.insert(kinds.end(), static_cast<std::size_t>(setup_.infants), PassengerKind::Infant);
    // Passengers beyond kMaxFlightPassengers get no block, so blocks_ can be shorter than the
    // setup's counts.
    for (std::size_t i = 0; i < kinds.size() && i < static_cast<std::size_t>(kMaxFlightPassengers);
         ++i) {
        const QString n = QString::number(static_cast<int>(i) + 1);
        Block b;
        b.kind = kinds[i];
        auto* box = new QGroupBox("        NOMOR URUT [ " + n + " ]", this);
        box->setObjectName("grpPenumpang" + n);
        auto* grid = new QGridLayout(box);
        const char* label = b.kind == PassengerKind::Adult   ? "- DEWASA ( DI ATAS 12 TAHUN )"
                            : b.kind == PassengerKind::Child ? "- ANAK - ANAK ( 2 S/D 12 TAHUN)"
                                                             : "- BAYI ( 3 BLN - 23 BLN )";
        auto* kindLabel = new QLabel(label, box);
        kindLabel->setObjectName("lblKategori" + n);
        grid->addWidget(kindLabel, 0, 0, 1, 2);
        b.title = new QComboBox(box);
        b.title->setObjectName("cbxTitel" + n);
        b.title->addItems(b.kind == PassengerKind::Adult   ? QStringList{"MR", "MRS", "MS"}
                          : b.kind == PassengerKind::Child ? QStringList{"MSTR", "MISS"}
                                                           : QStringList{"INF"});
        b.name = Field(box, "txtNama" + n, kNameKeys, 50);
        // An infant's identity field takes the number keys; other kinds take letters and digits.
        b.identity = b.kind == PassengerKind::Infant
                         ? Field(box, "txtIdentitas" + n, kNumberKeys, 20)
                         : Field(box, "txtIdentitas" + n, kIdentityKeys, 20);
        // Default birth dates: an adult is 55 years before departure, a child 7 years, an infant 7
        // months.
        const int years = b.kind == PassengerKind::Adult ? 55 : 7;
        b.birth = DateField(
            box, "dtLahir" + n,
            b.kind == PassengerKind::Infant ? departure.addMonths(-7) : departure.addYears(-years));
        Row(grid, 1, "TITEL " + n, b.title, box);
        Row(grid, 2, "NAMA LENGKAP " + n, b.name, box);
        const QString identity = b.kind == PassengerKind::Adult   ? "KTP/SIM/PASPOR "
                                 : b.kind == PassengerKind::Child ? "NIS/NISN "
                                                                  : "NO. ORTU/WALI ";
        Row(grid, 3, identity + n, b.identity, box);
        Row(grid, 4, "TANGGAL LAHIR " + n, b.birth, box);
        // Only adults get a phone field. Other blocks keep a null phone, which Passengers turns
        // into an empty string.
        if (b.kind == PassengerKind::Adult) {
            b.phone = Field(box, "txtTelp" + n, kNumberKeys, 14);
            Row(grid, 5, "NO. TELEPON " + n, b.phone, box);
        }
        b.insured = new QCheckBox("ASURANSI PERJALANAN", box);
        b.insured->setObjectName("chkAsuransi" + n);
        b.insured->setAccessibleName("ASURANSI PERJALANAN " + n);
        b.insured->setChecked(setup_.insuranceTicked);
        // The insurance box is hidden, but its state still reaches p.insured. It starts as
        // setup_.insuranceTicked.
        b.insured->hide();
        grid->addWidget(b.insured, 6, 0, 1, 2);
        // The checkbox exists only when the first block is an adult; otherwise chkSamaPemesan_
        // stays null and no mirroring is connected.
        if (i == 0 && b.kind == PassengerKind::Adult) {
            chkSamaPemesan_ = new QCheckBox("SAMA DG. DATA PEMESAN", box);
            chkSamaPemesan_->setObjectName("chkSamaPemesan");
            chkSamaPemesan_->setAccessibleName("SAMA DG. DATA PEMESAN");
            chkSamaPemesan_->setChecked(true);
            grid->addWidget(chkSamaPemesan_, 7, 0, 1, 2);
        }
        // All passenger groups sit side by side in a single row.
        passengers->addWidget(box, 0, static_cast<int>(i));
        blocks_.push_back(b);
    }

    btnBooking_ = MakeButton("btnBooking", "&BOOKING", this);
    btnBatal_ = MakeButton("btnBatal", "&BATAL", this);
    auto* top = new QHBoxLayout;
    top->addWidget(brItinerary_, 3);
    top->addWidget(booker, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnBooking_);
    buttons->addWidget(btnBatal_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(passengers);
    layout->addLayout(buttons);
    resize(1000, 680);

    connect(btnBooking_, &QPushButton::clicked, this, &Tf_pesawat_order::btnBookingClick);
    connect(btnBatal_, &QPushButton::clicked, this, &Tf_pesawat_order::btnBatalClick);
    if (chkSamaPemesan_ != nullptr) {
        connect(chkSamaPemesan_, &QCheckBox::toggled, this, &Tf_pesawat_order::chkSamaPemesanClick);
        for (QLineEdit* edit : {txtNamaPemesan_, txtTelpPemesan_})
            connect(edit, &QLineEdit::textChanged, this, &Tf_pesawat_order::CopyBooker);
        connect(cbxTitelPemesan_, &QComboBox::currentIndexChanged, this,
                &Tf_pesawat_order::CopyBooker);
        connect(dtLahirPemesan_, &QDateEdit::dateChanged, this, &Tf_pesawat_order::CopyBooker);
        // Called once after connecting, because setChecked(true) ran before any connection and
        // emitted nothing to these slots.
        chkSamaPemesanClick();
    }
}

// Copies only while the box is ticked. first.phone is not null here because the box exists only
// for an adult first block.
void Tf_pesawat_order::CopyBooker() {
    if (chkSamaPemesan_ == nullptr || !chkSamaPemesan_->isChecked() || blocks_.empty()) return;
    Block& first = blocks_.front();
    // Copying by index works because both title lists hold MR, MRS, MS in the same order.
    first.title->setCurrentIndex(cbxTitelPemesan_->currentIndex());
    first.name->setText(txtNamaPemesan_->text());
    first.phone->setText(txtTelpPemesan_->text());
    first.birth->setDate(dtLahirPemesan_->date());
}

void Tf_pesawat_order::chkSamaPemesanClick() {
    if (chkSamaPemesan_ == nullptr || blocks_.empty()) return;
    Block& first = blocks_.front();
    const bool same = chkSamaPemesan_->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{first.title, first.name, first.phone, first.birth})
        w->setEnabled(!same);
    // Unticking clears name and phone only. Title and birth date keep the last copied values.
    if (same) {
        CopyBooker();
    } else {
        first.name->clear();
        first.phone->clear();
    }
}

FlightBooker Tf_pesawat_order::Booker() const {
    return {FromQString(cbxTitelPemesan_->currentText()), FromQString(txtNamaPemesan_->text()),
            FromQString(txtEmailPemesan_->text()), FromQString(txtTelpPemesan_->text()),
            dtLahirPemesan_->date()};
}

// Passengers come out in block order, matching the numbering on screen.
std::vector<FlightPassenger> Tf_pesawat_order::Passengers() const {
    std::vector<FlightPassenger> list;
    for (const Block& b : blocks_) {
        FlightPassenger p;
        p.kind = b.kind;
        p.title = FromQString(b.title->currentText());
        p.name = FromQString(b.name->text());
        p.identity = FromQString(b.identity->text());
        p.birth = b.birth->date();
        p.phone = b.phone != nullptr ? FromQString(b.phone->text()) : std::string();
        p.insured = b.insured->isChecked();
        list.push_back(p);
    }
    return list;
}

void Tf_pesawat_order::btnBookingClick() {
    // Returns at once while a request is in flight.
    if (busy_) return;
    const FlightBooker booker = Booker();
    const std::vector<FlightPassenger> passengers = Passengers();
    const BookingRefusal refusal = CheckBooking(booker, passengers, setup_.departure.date());
    if (!refusal.text.empty()) {
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, refusal.text);
        QWidget* focus = nullptr;
        // A passenger index below 0 means the refusal concerns no passenger block.
        const Block* b = refusal.passenger >= 0
                             ? &blocks_[static_cast<std::size_t>(refusal.passenger)]
                             : nullptr;
        switch (refusal.field) {
            case BookingField::BookerName:
                focus = txtNamaPemesan_;
                break;
            case BookingField::BookerEmail:
                focus = txtEmailPemesan_;
                break;
            case BookingField::BookerPhone:
                focus = txtTelpPemesan_;
                break;
            case BookingField::Name:
                focus = b->name;
                break;
            case BookingField::Identity:
                focus = b->identity;
                break;
            case BookingField::Birth:
                focus = b->birth;
                break;
            case BookingField::None:
                break;
        }
        if (focus != nullptr) focus->setFocus();
        return;
    }
    const std::string list = BookingList(booker, passengers);
    std::string insurance;
    // Insurance lines are joined only for passengers whose FlightInsuranceLine returns a value.
    for (const FlightPassenger& p : passengers)
        if (auto line =
                FlightInsuranceLine(p, setup_.departure, setup_.originCode, setup_.destinationCode))
            insurance += *line;
    // Any answer other than kResultYes stops here without sending anything.
    if (ShowOperatorMessage(ctx_.ui, "U03:C-DB", 40, "") != kResultYes) return;

    const std::string request = FlightBookingMessage(setup_.keptReply, list);
    ctx_.log.WriteActivityLog("Booking pc." + std::string(kFlightProduct));
    ProductReply reply;
    {
        // The dialog is disabled for the duration of the query. An empty request sends nothing,
        // and the default reply goes on to the replied check.
        busy_ = true;
        setEnabled(false);
        if (!request.empty()) reply = QueryOnce(ctx_, request, kFlightRequestCode);
        setEnabled(true);
        busy_ = false;
    }
    if (!reply.replied) {
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100,
                            "GAGAL MEMPROSES RESPON MESSAGE");
        return;
    }
    ctx_.log.WriteActivityLog("Booking Resp pc." + std::string(kFlightProduct) +
                              ResponseKeys(reply));
    // Only "00" in element 39 counts as success. Otherwise the trimmed element 62 text is shown,
    // and the dialog closes only when that text is exactly "23".
    if (reply.Element(39) != "00") {
        const std::string text = Trim(reply.Element(62));
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100,
                            text.empty() ? "PROSES BOOKING GAGAL" : text);
        if (text == "23") reject();
        return;
    }
    const std::string code = PaymentCodeOf(reply.Element(48));
    // A successful reply without a payment code in element 48 is still treated as a failure, and
    // the dialog stays open.
    if (code.empty()) {
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, "PROSES BOOKING GAGAL");
        return;
    }
    // The results are stored only on success, just before accept, so a rejected dialog leaves them
    // empty.
    paymentCode_ = code;
    reply_ = reply.body;
    insurance_ = insurance;
    ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, "PROSES BOOKING BERHASIL");
    accept();
}

void Tf_pesawat_order::btnBatalClick() {
    // Cancelling is ignored while busy, and closing requires a confirmed kResultYes.
    if (busy_) return;
    if (ShowOperatorMessage(ctx_.ui, "U03:C-DB", 41, "") == kResultYes) reject();
}

}  // namespace tago
