/*
 * Shows a train seat map dialog in which the operator gives each adult passenger a seat on one leg
 * and then sends the seat change. FetchSeatMap asks the host for a leg's map ("03") and passes its
 * text to the dialog. The dialog parses that text into wagons and draws one wagon at a time on a
 * fixed grid of 24 columns by 5 positions. It keeps each button's state and seat text only for the
 * wagon on screen. Seat clicks write straight into the booking's passengers' LegSeat for the
 * current leg, so the summary and SIMPAN read the booking rather than the grid. SIMPAN sends "04";
 * on a return journey, an accepted outbound change is followed by loading the return map into the
 * same dialog, and the booking is marked for payment only when no further leg remains.
 */
#include "travel/train_seat_map.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "paykit/product_widgets.h"
#include "travel/train_steps.h"

namespace tago {
namespace {

// Message code areas: refusals from host steps and from saving use the first, refusals from seat
// clicks use the second.
constexpr std::string_view kStepArea = "U03";
constexpr std::string_view kClickArea = "U02";

// The empty style for None lets Paint clear a button's colour when it no longer shows a seat.
const char* ColourOf(Tf_KeretaApiSeatMap::SeatState state) {
    switch (state) {
        case Tf_KeretaApiSeatMap::SeatState::Free:
            return "background: #2e9e44; color: white;";
        case Tf_KeretaApiSeatMap::SeatState::Mine:
            return "background: #d93a3a; color: white;";
        case Tf_KeretaApiSeatMap::SeatState::Taken:
            return "background: #2f62c9; color: white;";
        case Tf_KeretaApiSeatMap::SeatState::None:
            break;
    }
    return "";
}

// The colour key's words: what a seat's colour says, for those who do not see it.
QString StateText(Tf_KeretaApiSeatMap::SeatState state) {
    switch (state) {
        case Tf_KeretaApiSeatMap::SeatState::Free:
            return QStringLiteral("KURSI MASIH KOSONG");
        case Tf_KeretaApiSeatMap::SeatState::Mine:
            return QStringLiteral("KURSI ANDA");
        case Tf_KeretaApiSeatMap::SeatState::Taken:
            return QStringLiteral("KURSI SUDAH TERISI");
        case Tf_KeretaApiSeatMap::SeatState::None:
            break;
    }
    return {};
}

// Zero-filled to three digits, e.g. 7 gives "007", for button names and tooltips.
std::string Digits3(int value) {
    return ZeroLeftPad(std::to_string(value), 3);
}

// Turns "\r\n" and lone "\r" into "\n", since captions and messages here mark line breaks with
// "\r".
QString Lines(const std::string& text) {
    return ToQString(ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\r", "\n"));
}

// A colour key label in the same style as the seats of that state, with padding added.
QLabel* Key(const char* text, Tf_KeretaApiSeatMap::SeatState state, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QString(ColourOf(state)) + " padding: 2px 6px;");
    return label;
}

}  // namespace

// Writes the map text to *text only on success, so callers may keep using their old map when this
// returns false.
bool FetchSeatMap(AppContext& ctx, const TrainBooking& booking, int leg, std::string* text) {
    const TrainReply step =
        TrainStep(ctx, ctx.config.IdPP, kOpSeatMap, SeatMapRequest(booking, leg));
    const std::string trouble =
        "PROSES MENAMPILKAN DAFTAR KURSI MENGALAMI GANGGUAN, SILAHKAN COBA KEMBALI.";
    // StepAccepted shows its own message on failure, so a refused or unanswered step returns
    // without a second message.
    if (!StepAccepted(ctx, step, trouble, kStepArea)) return false;
    // A map without a wagon cannot be chosen from either.
    if (Trim(step.Text()).empty() || ParseSeatMap(step.Text()).wagonCount == 0) {
        ShowOperatorMessage(ctx.ui, MessageCode(kStepArea, 'I'), 100,
                            "GAGAL MEMPEROLEH DAFTAR KURSI,SILAHKAN ULANGI KEMBALI");
        return false;
    }
    *text = step.Text();
    return true;
}

// Builds all 120 seat buttons once, hidden; LoadMap and ShowWagon only relabel, colour and show
// them.
Tf_KeretaApiSeatMap::Tf_KeretaApiSeatMap(AppContext& ctx, TrainBooking& booking,
                                         const std::string& caption,
                                         const std::string& seatMapText, QWidget* parent)
    : QDialog(parent), ctx_(ctx), booking_(booking) {
    setObjectName("Tf_KeretaApiSeatMap");
    setWindowTitle("KAI");
    setModal(true);

    lblCaption_ = new QLabel(Lines(caption), this);
    lblCaption_->setObjectName("lblCaption");
    lblCaption_->setTextFormat(Qt::PlainText);
    lblCaption_->setStyleSheet("font-weight: bold; font-size: 12pt;");
    memoKAI_ = new QPlainTextEdit(this);
    memoKAI_->setObjectName("memoKAI");
    memoKAI_->setAccessibleName("DAFTAR KURSI");
    memoKAI_->setReadOnly(true);
    memoKAI_->hide();

    wagonBar_ = new QWidget(this);
    wagonBar_->setObjectName("pnlGerbong");
    wagonLayout_ = new QHBoxLayout(wagonBar_);
    wagonLayout_->setContentsMargins(0, 0, 0, 0);

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int k = 1; k <= kSeatButtons; ++k) {
        // Buttons run along the wagon in groups of five, e.g. k = 7 gives column (6 / 5) + 1 = 2
        // and position (6 % 5) + 1 = 2, so its tooltip reads "C 002, L 002".
        const int column = (k - 1) / kSeatPositions + 1;
        const int position = (k - 1) % kSeatPositions + 1;
        auto* seat = new QPushButton(this);
        seat->setObjectName(ToQString("K" + Digits3(k)));
        seat->setFixedSize(40, 40);
        seat->setToolTip(ToQString("C " + Digits3(position) + ", L " + Digits3(column)));
        seat->setAccessibleName(ToQString("K" + Digits3(k)));
        seat->setAutoDefault(false);
        seat->hide();
        // Positions are drawn from the bottom upwards.
        grid->addWidget(seat, kSeatPositions - position, column - 1);
        // The lambda captures the 1-based button number, which SeatClick uses to index states_,
        // seatTexts_ and seats_ at k - 1.
        connect(seat, &QPushButton::clicked, this, [this, k] { SeatClick(k); });
        seats_[static_cast<std::size_t>(k - 1)] = seat;
    }
    for (int r = 0; r < kSeatPositions; ++r)
        grid->setRowMinimumHeight(r, 40);

    auto* summary = new QGridLayout;
    for (int i = 0; i < kListedPassengers; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(ToQString("lblPenumpang" + std::to_string(i + 1)));
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(220);
        summary->addWidget(label, 0, i);
        passengerLabels_[static_cast<std::size_t>(i)] = label;
    }
    auto* keys = new QHBoxLayout;
    keys->addWidget(Key("KURSI SUDAH TERISI", SeatState::Taken, this));
    keys->addWidget(Key("KURSI ANDA", SeatState::Mine, this));
    keys->addWidget(Key("KURSI MASIH KOSONG", SeatState::Free, this));
    keys->addStretch(1);

    btnSimpan_ = MakeButton("btnSimpan", "SIMPAN", this);
    btnBatal_ = MakeButton("btnBatal", "BATAL", this);
    auto* buttons = new QHBoxLayout;
    buttons->addLayout(keys, 1);
    buttons->addWidget(btnSimpan_);
    buttons->addWidget(btnBatal_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblCaption_);
    layout->addWidget(wagonBar_);
    layout->addLayout(grid);
    layout->addLayout(summary);
    layout->addLayout(buttons);
    layout->addWidget(memoKAI_);
    connect(btnSimpan_, &QPushButton::clicked, this, &Tf_KeretaApiSeatMap::btnSimpanClick);
    connect(btnBatal_, &QPushButton::clicked, this, &Tf_KeretaApiSeatMap::btnBatalClick);
    // Loading last means the first wagon is drawn only after every widget it touches exists.
    LoadMap(seatMapText);
}

// Indices into booking_.passengers, limited to the first kListedPassengers, of adults only;
// infants get no seat here.
std::vector<int> Tf_KeretaApiSeatMap::Adults() const {
    std::vector<int> adults;
    for (int i = 0; i < kListedPassengers && i < booking_.Passengers(); ++i)
        if (booking_.passengers[static_cast<std::size_t>(i)].kind == TrainPassenger::Adult)
            adults.push_back(i);
    return adults;
}

int Tf_KeretaApiSeatMap::Needed() const {
    return static_cast<int>(Adults().size());
}

// Counts adults holding a seat on the current leg only; seats on the other leg are ignored.
int Tf_KeretaApiSeatMap::Held() const {
    int held = 0;
    for (int i : Adults())
        held += booking_.passengers[static_cast<std::size_t>(i)].seats[leg_].Held() ? 1 : 0;
    return held;
}

// Null when wagon_ is out of range of the parsed wagons, which can happen when the header's wagon
// count exceeds the wagons parsed.
const Wagon* Tf_KeretaApiSeatMap::Current() const {
    if (wagon_ < 1 || wagon_ > static_cast<int>(map_.wagons.size())) return nullptr;
    return &map_.wagons[static_cast<std::size_t>(wagon_ - 1)];
}

void Tf_KeretaApiSeatMap::LoadMap(const std::string& text) {
    memoKAI_->setPlainText(ToQString(text));
    // The map is parsed from the memo's text, not the argument, so the hidden memo always holds
    // exactly what was parsed.
    map_ = ParseSeatMap(FromQString(memoKAI_->toPlainText()));
    // Falls back to wagon 1 when the host's first wagon lies outside 1 to wagonCount.
    wagon_ = map_.firstWagon >= 1 && map_.firstWagon <= map_.wagonCount ? map_.firstWagon : 1;
    // The wagon buttons of a previous map are deleted so that loading the return map does not
    // leave the outbound wagons in the bar.
    for (QPushButton* b : wagonButtons_)
        delete b;
    wagonButtons_.clear();
    // One button per announced wagon, numbered from 1 to match wagon_ and WagonClick.
    for (int w = 1; w <= map_.wagonCount; ++w) {
        auto* picture = new QPushButton(ToQString("GERBONG " + std::to_string(w)), wagonBar_);
        picture->setObjectName(ToQString("imgGerbong" + std::to_string(w)));
        picture->setAccessibleName(picture->text());
        picture->setCheckable(true);
        picture->setAutoDefault(false);
        picture->setMinimumSize(110, 36);
        wagonLayout_->addWidget(picture);
        connect(picture, &QPushButton::clicked, this, [this, w] { WagonClick(w); });
        wagonButtons_.push_back(picture);
    }
    ShowWagon();
}

void Tf_KeretaApiSeatMap::WagonClick(int wagon) {
    if (wagon < 1 || wagon > map_.wagonCount) return;
    wagon_ = wagon;
    ShowWagon();
}

// Button is 1-based; a button whose state is None is hidden, whatever text it kept from an earlier
// wagon.
void Tf_KeretaApiSeatMap::Paint(int button) {
    QPushButton* seat = seats_[static_cast<std::size_t>(button - 1)];
    const SeatState state = states_[static_cast<std::size_t>(button - 1)];
    seat->setStyleSheet(ColourOf(state));
    seat->setAccessibleDescription(StateText(state));
    seat->setVisible(state != SeatState::None);
}

void Tf_KeretaApiSeatMap::ShowWagon() {
    for (std::size_t i = 0; i < wagonButtons_.size(); ++i) {
        wagonButtons_[i]->setChecked(static_cast<int>(i) + 1 == wagon_);
        wagonButtons_[i]->setStyleSheet(static_cast<int>(i) + 1 == wagon_
                                            ? "font-weight: bold; background: #ffd200;"
                                            : "");
    }
    // States and texts are cleared first so seats of the wagon shown before do not stay visible on
    // this one.
    states_.fill(SeatState::None);
    seatTexts_.fill({});
    if (const Wagon* wagon = Current()) {
        for (const MapSeat& seat : wagon->seats) {
            // Seats that SeatButton places off the grid get no button and cannot be chosen.
            const int k = SeatButton(seat, wagon->hasE);
            if (k == 0) continue;
            // Any status other than "0" or "1" is drawn as taken.
            SeatState state = seat.status == "0"   ? SeatState::Free
                              : seat.status == "1" ? SeatState::Mine
                                                   : SeatState::Taken;
            // A seat an adult holds locally in this wagon shows as Mine even if the host still
            // reports it free, so choices survive switching wagons.
            for (int i : Adults()) {
                const LegSeat& held = booking_.passengers[static_cast<std::size_t>(i)].seats[leg_];
                if (held.wagon == wagon_ && held.seat == seat.Seat()) state = SeatState::Mine;
            }
            states_[static_cast<std::size_t>(k - 1)] = state;
            seatTexts_[static_cast<std::size_t>(k - 1)] = seat.Seat();
            QPushButton* button = seats_[static_cast<std::size_t>(k - 1)];
            button->setText(ToQString(seat.Seat()));
            button->setAccessibleName(ToQString("KURSI " + seat.Seat()));
        }
    }
    // All 120 buttons are repainted, not only the seats of this wagon, so that emptied buttons
    // hide.
    for (int k = 1; k <= kSeatButtons; ++k)
        Paint(k);
    ShowSummary();
}

void Tf_KeretaApiSeatMap::ShowSummary() {
    for (int i = 0; i < kListedPassengers; ++i) {
        std::string text = "Penumpang " + std::to_string(i + 1);
        // Filled slots are limited by the booking's adult count and its passenger count; other
        // slots show only their number.
        if (i < booking_.adults && i < booking_.Passengers()) {
            const TrainPassenger& p = booking_.passengers[static_cast<std::size_t>(i)];
            const LegSeat& seat = p.seats[leg_];
            text += "\n" + p.identity + "\n" + p.name + "\nGerbong : " +
                    (seat.Held() ? std::to_string(seat.wagon) : std::string("-")) +
                    "\nKursi : " + (seat.Held() ? seat.seat : std::string("-"));
        }
        passengerLabels_[static_cast<std::size_t>(i)]->setText(ToQString(text));
    }
}

// Clicks are ignored while a step is running, for buttons outside the grid, and when no wagon is
// shown.
void Tf_KeretaApiSeatMap::SeatClick(int button) {
    if (busy_ || button < 1 || button > kSeatButtons) return;
    const std::size_t k = static_cast<std::size_t>(button - 1);
    const Wagon* wagon = Current();
    if (wagon == nullptr) return;
    const std::string seatText = seatTexts_[k];
    switch (states_[k]) {
        case SeatState::None:
            return;
        case SeatState::Taken:
            ShowOperatorMessage(ctx_.ui, MessageCode(kClickArea, 'I'), 100,
                                "KURSI SUDAH TERISI,SILAHKAN MEMESAN KURSI YANG LAIN.");
            return;
        case SeatState::Free: {
            // A free seat is ignored once every adult already holds one; the operator must release
            // a seat first.
            if (Held() >= Needed()) return;
            // All adults of one leg must sit in one wagon: a free seat is refused if any adult
            // already holds a seat in another wagon.
            for (int i : Adults()) {
                const LegSeat& held = booking_.passengers[static_cast<std::size_t>(i)].seats[leg_];
                if (held.Held() && held.wagon != wagon_) {
                    ShowOperatorMessage(ctx_.ui, MessageCode(kClickArea, 'I'), 100,
                                        "PEMESANAN TIKET LEBIH DARI 1 PENUMPANG\rHARUS DALAM 1 "
                                        "GERBONG");
                    return;
                }
            }
            // The seat goes to the first adult, in passenger order, still without one on this leg.
            for (int i : Adults()) {
                LegSeat& held = booking_.passengers[static_cast<std::size_t>(i)].seats[leg_];
                if (held.Held()) continue;
                // The seat text splits at its first blank into row and letter, e.g. "12 A" gives
                // row "12" and letter "A"; with no blank the letter is empty.
                const std::size_t blank = seatText.find(' ');
                held = LegSeat{wagon_, seatText, seatText.substr(0, blank),
                               blank == std::string::npos ? "" : seatText.substr(blank + 1),
                               wagon->code};
                break;
            }
            states_[k] = SeatState::Mine;
            break;
        }
        // Releases the adult holding this wagon and seat; a seat the host marked as this booking's
        // that no adult holds is only redrawn as free.
        case SeatState::Mine:
            for (int i : Adults()) {
                LegSeat& held = booking_.passengers[static_cast<std::size_t>(i)].seats[leg_];
                if (held.wagon == wagon_ && held.seat == seatText) {
                    held = LegSeat{};
                    break;
                }
            }
            states_[k] = SeatState::Free;
            break;
    }
    Paint(button);
    ShowSummary();
}

// Refuses to send while any adult lacks a seat, telling how many are missing.
void Tf_KeretaApiSeatMap::btnSimpanClick() {
    if (busy_) return;
    const int missing = Needed() - Held();
    if (missing > 0) {
        ShowOperatorMessage(ctx_.ui, MessageCode(kStepArea, 'I'), 100,
                            "MASIH TERDAPAT " + std::to_string(missing) +
                                " PENUMPANG YANG BELUM MEMILIH KURSI,\rSILAHKAN PILIH KURSI "
                                "UNTUK SEMUA PENUMPANG.");
        return;
    }
    // Sets busy_ for the duration of the step, so clicks during the host exchange are ignored.
    const ScreenBusy busy(*this, busy_);
    const std::string trouble = "PROSES PEMESANAN KURSI MENGALAMI GANGGUAN, SILAHKAN COBA KEMBALI.";
    const TrainReply step =
        TrainStep(ctx_, booking_.bookingCode, kOpSeatChange, SeatChangeRequest(booking_, leg_));
    // With no reply at all only the trouble message is shown; with a reply its text is shown with
    // the success or trouble words.
    if (!step.Replied()) {
        ShowOperatorMessage(ctx_.ui, MessageCode(kStepArea, 'I'), 100, trouble);
        return;
    }
    ShowStepText(ctx_, step, step.Accepted() ? "PERUBAHAN KURSI BERHASIL" : trouble, kStepArea);
    if (!step.Accepted()) return;
    // After the outbound leg is saved, a return journey continues with the return leg's map in
    // this dialog; if that map cannot be fetched the dialog stays on the outbound leg.
    if (leg_ == kOutbound && booking_.returnJourney) {
        std::string text;
        if (!FetchSeatMap(ctx_, booking_, kReturn, &text)) return;
        leg_ = kReturn;
        lblCaption_->setText(Lines("PERJALANAN PULANG\r" + booking_.destination + "   KE   " +
                                   booking_.origin));
        LoadMap(text);
        return;
    }
    // Reached only when the leg just saved is the last one, so payment follows only after every
    // leg's seats are accepted.
    booking_.paymentChosen = true;
    accept();
}

// Cancelling needs the operator's confirmation; any answer other than yes leaves the dialog open.
void Tf_KeretaApiSeatMap::btnBatalClick() {
    if (busy_) return;
    if (ShowOperatorMessage(ctx_.ui, "U03:C-TR", 100,
                            "APAKAH ANDA YAKIN AKAN MELAKUKAN PEMBATALAN PEMESANAN TIKET INI ?") ==
        kResultYes)
        reject();
}

}  // namespace tago
