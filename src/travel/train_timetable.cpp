/*
 * Runs the train timetable screen. The constructor builds the search form and two grids.
 * btnCekJadwalClick checks the entry, resets the shared booking from it, runs the search step and
 * parses the raw reply into table_, which fills both grids. PesanClick indexes table_ by row and
 * copies the offer into the booking's outbound or return leg. On a return journey, the outbound
 * pick switches to the return list, and only the return pick moves on. FareStep asks for the fare
 * and runs the booking window through execDialog. GoToPayment follows only when that window left
 * the booking marked for payment and still holding a code.
 */
#include "travel/train_timetable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "paykit/grid_accessible.h"
#include "travel/insurance_confirm.h"
#include "travel/train_booking_screen.h"
#include "travel/train_payment.h"

namespace tago {
namespace {

constexpr std::string_view kArea = "U02";

// Station boxes take what is typed in upper case.
class UpperCaseValidator : public QValidator {
  public:
    using QValidator::QValidator;
    // Every input is accepted once it is upper-cased, so free text gets through here. Station
    // names are checked later, when SearchRefusal compares them with stations_.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

QLabel* Caption(const QString& text, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(field);
    // The accessible name is the caption with any '&' mnemonic marker and edge spaces removed.
    field->setAccessibleName(QString(text).remove('&').trimmed());
    return label;
}

QTableWidget* TimetableGrid(const char* name, const char* accessible, QWidget* parent) {
    // columnCount is the enum's last member, so the grid has one column for each enumerator before
    // it: nine.
    auto* grid = new QTableWidget(0, Tf_kaiBaru::columnCount, parent);
    grid->setObjectName(name);
    grid->setAccessibleName(accessible);
    grid->setHorizontalHeaderLabels({"NO", "KERETA", "BERANGKAT", "TIBA", "DURASI", "HRG DEWASA",
                                     "HRG BAYI", "PESAN", "TRAIN ID"});
    grid->setColumnHidden(Tf_kaiBaru::colTrainId, true);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setWordWrap(true);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* header = grid->horizontalHeader();
    // The eight widths cover the columns before colTrainId. The loop stops at that index, so the
    // hidden id column keeps its default width.
    const int widths[] = {36, 250, 170, 170, 90, 110, 100, 170};
    for (int c = 0; c < Tf_kaiBaru::colTrainId; ++c)
        grid->setColumnWidth(c, widths[c]);
    // Stretch lets KERETA take the spare width, overriding its 250.
    header->setSectionResizeMode(Tf_kaiBaru::colKereta, QHeaderView::Stretch);
    // The train's host id stays out of the tree; a row's "PESAN" is its button there, and
    // Enter or Space on the row presses it.
    UseVisibleColumnsTable(grid);
    return grid;
}

}  // namespace

Tf_kaiBaru::Tf_kaiBaru(AppContext& ctx, QWidget* parent)
    : ProductScreen(ctx, "KERETA", parent), booking_(std::make_shared<TrainBooking>()) {
    setObjectName("Tf_kaiBaru");
    setWindowTitle("Request Schedule - ( Cek Jadwal )");
    // The booking starts reset with the current time, before any search has run.
    booking_->Reset(ctx_.clock.Now());
    const QDate today = ctx_.clock.Now().date();

    lblHeader_ = new QLabel("Request Schedule - ( Cek Jadwal )", this);
    lblHeader_->setObjectName("lblHeader");
    lblHeader_->setStyleSheet("font-weight: bold; font-size: 14pt;");

    cbxDari_ = new QComboBox(this);
    cbxDari_->setObjectName("cbxDari");
    cbxKe_ = new QComboBox(this);
    cbxKe_->setObjectName("cbxKe");
    // The station list is kept so each search can be checked against it.
    stations_ = ctx_.catalogue.ListStations(std::string(kTrainProduct));
    for (QComboBox* box : {cbxDari_, cbxKe_}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        for (const std::string& s : stations_)
            box->addItem(ToQString(s));
        // Index -1 leaves both boxes empty, so the operator has to choose or type a station.
        box->setCurrentIndex(-1);
        box->lineEdit()->setValidator(new UpperCaseValidator(box));
        box->setMinimumWidth(220);
    }
    dtPergi_ = new QDateEdit(today.addDays(1), this);
    dtPergi_->setObjectName("dtPergi");
    dtPulang_ = new QDateEdit(today.addDays(1), this);
    dtPulang_->setObjectName("dtPulang");
    for (QDateEdit* date : {dtPergi_, dtPulang_}) {
        date->setDisplayFormat("dd/MM/yyyy");
        date->setCalendarPopup(true);
        // Both dates range from yesterday to 90 days ahead and start on tomorrow.
        date->setDateRange(today.addDays(-1), today.addDays(90));
    }
    // The return date stays disabled until PULANG PERGI is checked (see the toggled connection
    // below).
    dtPulang_->setEnabled(false);
    rbSekaliJalan_ = new QRadioButton("SEKALI JALAN", this);
    rbSekaliJalan_->setObjectName("rbSekaliJalan");
    rbPulangPergi_ = new QRadioButton("PULANG PERGI", this);
    rbPulangPergi_->setObjectName("rbPulangPergi");
    auto* journey = new QButtonGroup(this);
    journey->addButton(rbSekaliJalan_);
    journey->addButton(rbPulangPergi_);
    rbSekaliJalan_->setChecked(true);
    spDewasa_ = new QSpinBox(this);
    spDewasa_->setObjectName("spDewasa");
    spDewasa_->setRange(1, kMaxAdults);
    spBayi_ = new QSpinBox(this);
    spBayi_->setObjectName("spBayi");
    spBayi_->setRange(0, kMaxInfants);
    cbxKelas_ = new QComboBox(this);
    cbxKelas_->setObjectName("cbxKelas");
    cbxKelas_->addItems({"SEMUA", "EKSEKUTIF", "BISNIS", "EKONOMI"});
    btnCekJadwal_ = MakeButton("btnCekJadwal", "CEK JADWAL", this);
    btnBatal_ = MakeButton("btnBatal", "&BATAL", this);
    BitBtn2_ = MakeButton("BitBtn2", "&TUTUP", this);

    lblDaftar_ = new QLabel("JADWAL PERGI", this);
    lblDaftar_->setObjectName("lblDaftar");
    lblDaftar_->setStyleSheet("font-weight: bold;");
    gridPergi_ = TimetableGrid("gridPergi", "JADWAL PERGI", this);
    gridPulang_ = TimetableGrid("gridPulang", "JADWAL PULANG", this);
    gridPulang_->hide();

    auto* search = new QGridLayout;
    search->addWidget(Caption("DARI", cbxDari_, this), 0, 0);
    search->addWidget(cbxDari_, 0, 1);
    search->addWidget(Caption("KE", cbxKe_, this), 1, 0);
    search->addWidget(cbxKe_, 1, 1);
    search->addWidget(rbSekaliJalan_, 0, 2);
    search->addWidget(rbPulangPergi_, 1, 2);
    search->addWidget(Caption("TANGGAL PERGI", dtPergi_, this), 0, 3);
    search->addWidget(dtPergi_, 0, 4);
    search->addWidget(Caption("TANGGAL PULANG", dtPulang_, this), 1, 3);
    search->addWidget(dtPulang_, 1, 4);
    search->addWidget(Caption("DEWASA", spDewasa_, this), 0, 5);
    search->addWidget(spDewasa_, 0, 6);
    search->addWidget(Caption("BAYI", spBayi_, this), 1, 5);
    search->addWidget(spBayi_, 1, 6);
    search->addWidget(Caption("KELAS", cbxKelas_, this), 0, 7);
    search->addWidget(cbxKelas_, 0, 8);
    search->setColumnStretch(9, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCekJadwal_);
    buttons->addWidget(btnBatal_);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader_);
    layout->addLayout(search);
    layout->addLayout(buttons);
    layout->addWidget(lblDaftar_);
    layout->addWidget(gridPergi_, 1);
    layout->addWidget(gridPulang_, 1);
    resize(1120, 580);

    connect(rbPulangPergi_, &QRadioButton::toggled, dtPulang_, &QWidget::setEnabled);
    // Any change to the departure date overwrites the return date, so a return date must be set
    // after the departure date.
    connect(dtPergi_, &QDateEdit::dateChanged, dtPulang_, &QDateEdit::setDate);
    connect(btnCekJadwal_, &QPushButton::clicked, this, &Tf_kaiBaru::btnCekJadwalClick);
    connect(btnBatal_, &QPushButton::clicked, this, &Tf_kaiBaru::btnBatalClick);
    connect(BitBtn2_, &QPushButton::clicked, this, &Tf_kaiBaru::BitBtn2Click);
}

std::string Tf_kaiBaru::Station(QComboBox* box) const {
    // For example, " gambir " becomes "GAMBIR". Search and refusal checks both use this form.
    return UpperCase(Trim(FromQString(box->currentText())));
}

void Tf_kaiBaru::ShowList(int leg) {
    gridPergi_->setVisible(leg == kOutbound);
    gridPulang_->setVisible(leg == kReturn);
    lblDaftar_->setText(leg == kOutbound ? "JADWAL PERGI" : "JADWAL PULANG");
}

// The grids and table_ are emptied together, because PesanClick looks rows up in table_. The view
// goes back to the outbound list.
void Tf_kaiBaru::EmptyLists() {
    gridPergi_->setRowCount(0);
    gridPulang_->setRowCount(0);
    table_ = Timetable{};
    ShowList(kOutbound);
}

void Tf_kaiBaru::btnBatalClick() {
    EmptyLists();
}

void Tf_kaiBaru::BitBtn2Click() {
    close();
}

void Tf_kaiBaru::btnCekJadwalClick() {
    if (Busy()) return;
    // The lists are cleared before the entry is checked, so a refused search leaves nothing from
    // the previous one.
    EmptyLists();
    SearchEntry entry;
    entry.origin = Station(cbxDari_);
    entry.destination = Station(cbxKe_);
    entry.departure = dtPergi_->date();
    entry.returnDate = dtPulang_->date();
    entry.adults = spDewasa_->value();
    entry.infants = spBayi_->value();
    // A non-empty result is the refusal text shown to the operator, and no host step is made.
    const std::string refusal = SearchRefusal(entry, stations_);
    if (!refusal.empty()) {
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, refusal);
        return;
    }
    TrainBooking& b = *booking_;
    // The booking is reset on every search, so legs chosen earlier do not carry over. The return
    // date is copied even for a one-way journey.
    b.Reset(ctx_.clock.Now());
    b.origin = Cut(entry.origin, 50);
    b.destination = Cut(entry.destination, 50);
    b.returnJourney = rbPulangPergi_->isChecked();
    b.departureDate = entry.departure;
    b.returnDate = entry.returnDate;
    b.adults = entry.adults;
    b.infants = entry.infants;
    TrainReply step;
    {
        // The busy guard is held only around the host exchange, not around the refusal message
        // that may follow.
        const ScreenBusy busy(*this, busy_);
        // The class index follows the combo order: 0 SEMUA, 1 EKSEKUTIF, 2 BISNIS, 3 EKONOMI.
        step = TrainStep(ctx_, ctx_.config.IdPP, kOpSearch,
                         SearchRequest(b, cbxKelas_->currentIndex()));
    }
    if (!StepAccepted(ctx_, step,
                      "PROSES PENCARIAN JADWAL MENGALAMI GANGGUAN, SILAHKAN COBA KEMBALI.", kArea))
        return;
    // The timetable is parsed from the raw reply text, not from the unpacked elements.
    table_ = ParseTimetable(step.raw);
    FillList(gridPergi_, table_.outbound, kOutbound);
    // Both lists are filled now, but the return list stays hidden until an outbound train is
    // picked.
    FillList(gridPulang_, table_.inbound, kReturn);
    ShowList(kOutbound);
}

void Tf_kaiBaru::FillList(QTableWidget* grid, const std::vector<TrainOffer>& offers, int leg) {
    const TrainBooking& b = *booking_;
    const bool back = leg == kReturn;
    // On the return list the stations are swapped and the return date is used. With origin A and
    // destination B, return rows depart from B and arrive at A.
    const std::string from = back ? b.destination : b.origin;
    const std::string to = back ? b.origin : b.destination;
    const QDate day = back ? b.returnDate : b.departureDate;
    grid->setRowCount(0);
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const TrainOffer& o = offers[i];
        const int row = grid->rowCount();
        grid->insertRow(row);
        const auto cell = [&](int column, const std::string& text, bool amount = false) {
            auto* item = new QTableWidgetItem(ToQString(text));
            if (amount) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(row, column, item);
            return item;
        };
        // NO is 1-based: row 0 shows "1".
        cell(colNo, std::to_string(row + 1));
        QTableWidgetItem* train =
            cell(colKereta, o.trainName + " (" + o.trainNumber + ")\n" +
                                ClassNameOf(o.classLetter) + "\n" + SeatsText(o.seats));
        // A sold-out offer is drawn in red, described as "PENUH" for screen readers, and gets a
        // disabled button further down.
        if (o.seats <= 0) {
            train->setForeground(Qt::red);
            train->setData(Qt::AccessibleDescriptionRole, QStringLiteral("PENUH"));
        }
        cell(colBerangkat, ClockText(o.departure) + " WIB\n" + from);
        cell(colTiba, ClockText(o.arrival) + " WIB\n" + to);
        cell(colDurasi, DurationText(day, o.departure, o.arrivalDate, o.arrival));
        cell(colHrgDewasa, FormatRupiah(o.adultFare), true);
        cell(colHrgBayi, FormatRupiah(o.infantFare), true);
        cell(colTrainId, o.trainId);
        const std::string caption = back ? "PESAN TIKET PULANG" : "PESAN TIKET PERGI";
        auto* pesan = new QPushButton(ToQString(caption), grid);
        pesan->setObjectName(ToQString(std::string(back ? "btnPesanPulang" : "btnPesanPergi") +
                                       std::to_string(row + 1)));
        // Named by what it does and for which train, as a screen reader reads it out.
        pesan->setAccessibleName(ToQString(caption + " " + std::to_string(row + 1) + ": " +
                                           o.trainName + " (" + o.trainNumber + ") " +
                                           ClockText(o.departure)));
        pesan->setEnabled(o.seats > 0);
        pesan->setStyleSheet(o.seats > 0 ? "background: #2e9e44; color: white;"
                                         : "background: #b0b0b0; color: #606060;");
        // The lambda keeps leg and row by value. PesanClick checks that row again against table_
        // as it stands when the button is pressed.
        connect(pesan, &QPushButton::clicked, this, [this, leg, row] { PesanClick(leg, row); });
        grid->setCellWidget(row, colPesan, pesan);
        // The height leaves room for the three lines of the KERETA cell.
        grid->setRowHeight(row, 60);
    }
}

void Tf_kaiBaru::PesanClick(int leg, int row) {
    if (Busy()) return;
    const std::vector<TrainOffer>& offers = leg == kReturn ? table_.inbound : table_.outbound;
    // A row outside the current offers, for example after the lists were emptied, is ignored.
    if (row < 0 || row >= static_cast<int>(offers.size())) return;
    const TrainOffer& o = offers[static_cast<std::size_t>(row)];
    // A sold-out offer is refused here as well, not only by its disabled button.
    if (o.seats <= 0) return;
    TrainBooking& b = *booking_;
    TrainLeg chosen;
    chosen.trainId = Cut(o.trainId, 30);
    // The host-id fields are used when they are non-empty; otherwise the displayed class letter
    // and subclass are used. The train number comes only from idTrainNumber.
    const std::string letter = o.idClassLetter.empty() ? o.classLetter : o.idClassLetter;
    chosen.className = ClassNameOf(letter);
    chosen.subclass = Cut(o.idSubclass.empty() ? o.subclass : o.idSubclass, 1);
    chosen.trainNumber = Cut(o.idTrainNumber, 4);
    chosen.trainName = Cut(o.trainName, 30);
    chosen.departure = ClockText(o.departure);
    chosen.arrival = ClockText(o.arrival);
    if (leg == kReturn) {
        // The stored outbound arrival has its colons stripped before conversion; "14:30" becomes
        // 1430. On the same day, a return train leaving at 1430 or earlier is refused, and one at
        // 1431 passes.
        const int outboundArrival = ToIntOrZero(ReplaceAll(b.legs[kOutbound].arrival, ":", ""));
        if (b.returnDate == b.departureDate && ToIntOrZero(o.departure) <= outboundArrival) {
            ShowOperatorMessage(
                ctx_.ui, MessageCode(kArea, 'I'), 100,
                "WAKTU BERANGKAT KERETA PULANG LIBIH AWAL DARI KERETA PERGI TIBA.");
            return;
        }
        b.legs[kReturn] = chosen;
    } else {
        b.legs[kOutbound] = chosen;
        // A new outbound pick drops any return leg chosen before it, so the return must be picked
        // again.
        b.legs[kReturn] = TrainLeg{};
        // On a return journey the fare step waits for the return pick.
        if (b.returnJourney) {
            ShowList(kReturn);
            return;
        }
    }
    FareStep();
}

void Tf_kaiBaru::FareStep() {
    TrainReply step;
    {
        const ScreenBusy busy(*this, busy_);
        step = TrainStep(ctx_, ctx_.config.IdPP, kOpFare, FareRequest(*booking_));
    }
    // This text breaks its line with "\r"; the same text is shown when the fare cannot be parsed.
    const std::string trouble = "PROSES PENCARIAN JADWAL MENGALAMI GANGGUAN,\rSILAHKAN COBA KEMBALI.";
    if (!StepAccepted(ctx_, step, trouble, kArea)) return;
    // The fare is read from element 4 together with the host text. An empty result is shown as the
    // same trouble message.
    const std::optional<Fare> fare = ParseFare(step.reply.Element(4), step.Text());
    if (!fare) {
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, trouble);
        return;
    }
    {
        // The booking window lives in its own scope, so it is destroyed before the booking is
        // examined for payment.
        Tf_KeretaApi_Booking booking(ctx_, *booking_, FareSummaryText(*booking_, *fare),
                                     execDialog, this);
        execDialog(booking);
    }
    // Payment needs both: the window chose payment and the booking still holds a code.
    if (booking_->paymentChosen && booking_->Booked()) GoToPayment();
    // Another booking needs a new search.
    QTimer::singleShot(500, this, [this] { EmptyLists(); });
}

void Tf_kaiBaru::GoToPayment() {
    std::string insured;
    const QDateTime now = ctx_.clock.Now();
    // The insurance offer needs a positive premium and a yes from InsuranceOffered. The
    // confirmation window appears only when there are lines to insure; otherwise insured stays
    // empty.
    if (ctx_.session.InsuranceValue > 0 &&
        InsuranceOffered(ctx_.console.InfoParamPieces[5], *booking_, now)) {
        InsuranceOffer offer;
        offer.lines = InsuranceLines(*booking_);
        offer.ticketCode = booking_->bookingCode;
        offer.premium = ctx_.session.InsuranceValue;
        offer.tickedByDefault = ctx_.session.InsuranceDefault;
        if (!offer.lines.empty()) {
            Tf_asuransiConfirm confirm(offer, this);
            execDialog(confirm);
            insured = confirm.AcceptedList();
        }
    }
    // The payment screen shares booking_ and is parented to this screen's parent. It takes this
    // screen's place and palette while this screen hides. payment_ is a QPointer, so it becomes
    // null once that screen is destroyed.
    auto* payment = new Tf_KeretaAPI_inquiry(ctx_, booking_, insured, this, parentWidget());
    payment->setAutoFillBackground(true);
    payment->setPalette(palette());
    payment->move(pos());
    payment_ = payment;
    hide();
    payment->Open();
}

}  // namespace tago
