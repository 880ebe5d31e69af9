/*
 * Runs the flight search screen. CEK JADWAL checks the entries, builds a search message and
 * creates a FlightSearchRun. Poll then sends one exchange per timer tick and feeds each reply to
 * the run, and every offer that comes back goes into a grid. A one-way search fills grdData_
 * directly; a return search sorts legs into grdPergi_ and grdPulang_, and choosing a pair fills
 * grdData_ with a two-row combined view. Activating a grdData_ row opens the order dialog, then
 * the insurance confirmation if one applies, then the payment screen, which replaces this one.
 * While run_ exists a search is going, and the same button stops it.
 */
#include "travel/flight_search.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValidator>

#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/ui/widgets.h"
#include "paykit/grid_accessible.h"
#include "paykit/product_steps.h"
#include "travel/flight_order.h"
#include "travel/flight_payment.h"
#include "travel/insurance_confirm.h"

namespace tago {
namespace {

// Every operator message of this screen is shown under MessageCode(kArea, 'I').
constexpr std::string_view kArea = "U02";

// Lets the airport choosers accept any text but upper-cases each edit, so typed entries compare
// with the upper-cased AirportEntry texts.
class UpperCaseValidator : public QValidator {
  public:
    using QValidator::QValidator;
    // Rewrites the input in place and never refuses it, so no entry is ever blocked while typing.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// "HARGA" sorts by the amount, not by its text.
class AmountItem : public QTableWidgetItem {
  public:
    explicit AmountItem(Money amount) : QTableWidgetItem(ToQString(FormatRupiah(amount))) {
        setData(Qt::UserRole, static_cast<qlonglong>(amount));
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Compares the amounts kept in Qt::UserRole; an item without that data, such as the blank
    // price cell of the combined view's second row, reads as 0 and sorts first.
    bool operator<(const QTableWidgetItem& other) const override {
        return data(Qt::UserRole).toLongLong() < other.data(Qt::UserRole).toLongLong();
    }
};

// Builds one of the three offer grids with the same columns: the visible ones for the operator,
// plus hidden msg, time1 and time2 columns that keep the reply body, the offer text and the
// pairing key of each row.
QTableWidget* OfferGrid(const char* name, const char* accessible, QWidget* parent) {
    auto* grid = new QTableWidget(0, Tf_pesawat::columnCount, parent);
    grid->setObjectName(name);
    grid->setAccessibleName(accessible);
    grid->setHorizontalHeaderLabels({"NO", "MASKAPAI", "NO.PENERBANGAN", "BERANGKAT", "TIBA",
                                     "WKT.TEMPUH", "KELAS", "TRANSIT", "HARGA", "msg", "time1",
                                     "time2"});
    for (int c : {Tf_pesawat::colMsg, Tf_pesawat::colTime1, Tf_pesawat::colTime2})
        grid->setColumnHidden(c, true);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // These nine widths match the nine visible headings NO to HARGA; the loop runs up to colHarga,
    // so that column must stay the ninth.
    const int widths[] = {50, 170, 120, 130, 130, 170, 60, 100, 100};
    int all = 0;
    for (int c = 0; c <= Tf_pesawat::colHarga; ++c) {
        grid->setColumnWidth(c, widths[c]);
        all += widths[c];
    }
    // Every column readable without scrolling sideways.
    grid->setMinimumWidth(all + 2 * grid->frameWidth() + 20);
    // Only MASKAPAI takes the extra width when the screen grows.
    grid->horizontalHeader()->setSectionResizeMode(Tf_pesawat::colMaskapai, QHeaderView::Stretch);
    // A click on "HARGA" sorts the offers by their amounts.
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, grid,
                     [grid](int section) {
                         // Only the HARGA heading sorts, ascending by AmountItem's comparison; the
                         // NO cells move with their rows and keep the numbers they were given.
                         if (section == Tf_pesawat::colHarga) grid->sortItems(Tf_pesawat::colHarga);
                     });
    // The host's message and times stay out of the tree; a row opens by Enter, a double
    // click or its cells' "press" action alike.
    UseVisibleColumnsTable(grid);
    OpensRowsOnActivate(grid);
    return grid;
}

// Gives "" for a cell that has no item, so reading hidden columns of short or empty rows needs no
// null checks by callers.
std::string Cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item == nullptr ? std::string() : FromQString(item->text());
}

// Always puts a fresh plain item in the cell; the table owns it and drops the one it replaces.
void SetCell(QTableWidget* grid, int row, int column, const std::string& text) {
    grid->setItem(row, column, new QTableWidgetItem(ToQString(text)));
}

}  // namespace

// Builds the widgets, lays them out and wires them up; today's date comes from the context clock,
// so the date limits follow it rather than the system clock.
Tf_pesawat::Tf_pesawat(AppContext& ctx, QWidget* parent) : ProductScreen(ctx, "PESAWAT", parent) {
    setObjectName("Tf_pesawat");
    setWindowTitle("PEMESANAN TIKET PESAWAT");
    const QDate today = ctx_.clock.Now().date();

    lblHeader_ = new QLabel("PEMESANAN TIKET PESAWAT", this);
    lblHeader_->setObjectName("lblHeader");
    lblHeader_->setStyleSheet("font-weight: bold; font-size: 14pt;");

    cbbAsal_ = new QComboBox(this);
    cbbAsal_->setObjectName("cbbAsal");
    cbbTujuan_ = new QComboBox(this);
    cbbTujuan_->setObjectName("cbbTujuan");
    for (QComboBox* box : {cbbAsal_, cbbTujuan_}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMaxVisibleItems(7);
        for (const Airport& a : Airports())
            box->addItem(ToQString(AirportEntry(a)));
        // Both choosers start blank, so the operator must pick or type a place; a blank entry is
        // left to FlightSearchRefusal.
        box->setCurrentIndex(-1);
        box->lineEdit()->setValidator(new UpperCaseValidator(box));
        box->setMinimumWidth(260);
    }
    cbbMaskapai_ = new QComboBox(this);
    cbbMaskapai_->setObjectName("cbbMaskapai");
    cbbMaskapai_->addItem(ToQString(AllAirlinesEntry()));
    for (const Airline& a : Airlines())
        cbbMaskapai_->addItem(ToQString(AirlineEntry(a)));
    // The first entry is the all-airlines line, whose code AirlineCodeOf gives as "00".
    cbbMaskapai_->setCurrentIndex(0);

    // Both dates start three days ahead, and neither can be set before today.
    dtPergi_ = new QDateEdit(today.addDays(3), this);
    dtPergi_->setObjectName("dtPergi");
    dtPulang_ = new QDateEdit(today.addDays(3), this);
    dtPulang_->setObjectName("dtPulang");
    for (QDateEdit* date : {dtPergi_, dtPulang_}) {
        date->setDisplayFormat("dd/MM/yyyy");
        date->setCalendarPopup(true);
        date->setMinimumDate(today);
    }
    chkPulang_ = new QCheckBox("TANGGAL PULANG", this);
    chkPulang_->setObjectName("chkPulang");
    chkPulang_->setAccessibleName("TANGGAL PULANG");
    dtPulang_->setAccessibleName("TANGGAL PULANG");
    // The return date stays hidden until the checkbox is ticked, and it is read only while the box
    // is ticked.
    dtPulang_->setVisible(false);

    spDewasa_ = new QSpinBox(this);
    spDewasa_->setObjectName("spDewasa");
    spAnak_ = new QSpinBox(this);
    spAnak_->setObjectName("spAnak");
    spBayi_ = new QSpinBox(this);
    spBayi_->setObjectName("spBayi");
    // Each count is limited on its own to 0 to kMaxFlightPassengers; checks that combine the
    // counts are left to FlightSearchRefusal.
    for (QSpinBox* count : {spDewasa_, spAnak_, spBayi_})
        count->setRange(0, kMaxFlightPassengers);
    spDewasa_->setValue(1);
    cbbJenis_ = new QComboBox(this);
    cbbJenis_->setObjectName("cbbJenis");
    // The order of these items is what Type() maps by index.
    cbbJenis_->addItems({"SEMUA PENERBANGAN", "LANGSUNG", "TRANSIT"});

    btnCekJadwal_ = MakeButton("btnCekJadwal", "CEK &JADWAL", this);
    btnCekJadwal_->setAccessibleName("CEK JADWAL");
    BitBtn2_ = MakeButton("BitBtn2", "&TUTUP", this);
    lblCatatan_ = new QLabel("HARGA TIKET TERSEBUT DI ATAS BELUM TERMASUK BIAYA ADMIN BANK.", this);
    lblCatatan_->setObjectName("lblCatatan");

    grdData_ = OfferGrid("grdData", "DAFTAR PENERBANGAN", this);
    grdPergi_ = OfferGrid("grdPergi", "PENERBANGAN PERGI", this);
    grdPulang_ = OfferGrid("grdPulang", "PENERBANGAN PULANG", this);
    grdPergi_->hide();
    grdPulang_->hide();

    auto* entry = new QGridLayout;
    entry->addWidget(FieldCaption("ASAL", cbbAsal_, this), 0, 0);
    entry->addWidget(cbbAsal_, 0, 1);
    entry->addWidget(FieldCaption("TUJUAN", cbbTujuan_, this), 1, 0);
    entry->addWidget(cbbTujuan_, 1, 1);
    entry->addWidget(FieldCaption("MASKAPAI", cbbMaskapai_, this), 2, 0);
    entry->addWidget(cbbMaskapai_, 2, 1);
    entry->addWidget(FieldCaption("TANGGAL PERGI", dtPergi_, this), 0, 2);
    entry->addWidget(dtPergi_, 0, 3);
    entry->addWidget(chkPulang_, 1, 2);
    entry->addWidget(dtPulang_, 1, 3);
    entry->addWidget(FieldCaption("JENIS PENERBANGAN", cbbJenis_, this), 2, 2);
    entry->addWidget(cbbJenis_, 2, 3);
    entry->addWidget(FieldCaption("DEWASA", spDewasa_, this), 0, 4);
    entry->addWidget(spDewasa_, 0, 5);
    entry->addWidget(FieldCaption("ANAK-ANAK", spAnak_, this), 1, 4);
    entry->addWidget(spAnak_, 1, 5);
    entry->addWidget(FieldCaption("BAYI", spBayi_, this), 2, 4);
    entry->addWidget(spBayi_, 2, 5);
    entry->setColumnStretch(6, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCekJadwal_);
    buttons->addWidget(lblCatatan_, 1);
    buttons->addWidget(BitBtn2_);
    auto* legs = new QVBoxLayout;
    legs->addWidget(grdPergi_, 1);
    legs->addWidget(grdPulang_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader_);
    layout->addLayout(entry);
    layout->addLayout(buttons);
    layout->addLayout(legs, 2);
    layout->addWidget(grdData_, 1);
    resize(1180, 600);

    connect(chkPulang_, &QCheckBox::toggled, dtPulang_, &QWidget::setVisible);
    // Keeps the return date from falling before departure: moving the departure to the 10th while
    // the return is the 8th also sets the return to the 10th.
    connect(dtPergi_, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (date > dtPulang_->date()) dtPulang_->setDate(date);
    });
    connect(btnCekJadwal_, &QPushButton::clicked, this, &Tf_pesawat::btnCekJadwalClick);
    connect(BitBtn2_, &QPushButton::clicked, this, &Tf_pesawat::BitBtn2Click);
    // A click and an activation both choose the outbound row, so the keyboard works as well as the
    // mouse.
    connect(grdPergi_, &QTableWidget::cellClicked, this,
            [this](int row, int) { grdPergiClick(row); });
    connect(grdPulang_, &QTableWidget::cellClicked, this,
            [this](int row, int) { grdPulangClick(row); });
    connect(grdPergi_, &QTableWidget::activated, this,
            [this](const QModelIndex& index) { grdPergiClick(index.row()); });
    connect(grdPulang_, &QTableWidget::activated, this,
            [this](const QModelIndex& index) { grdPulangClick(index.row()); });
    // A double click activates too, so this one connection serves both.
    connect(grdData_, &QTableWidget::activated, this,
            [this](const QModelIndex& index) { grdDataDblClick(index.row()); });
}

// The chooser's text, trimmed and upper-cased; it may be typed text that matches none of the
// listed entries.
std::string Tf_pesawat::Entry(QComboBox* box) const {
    return UpperCase(Trim(FromQString(box->currentText())));
}

// Any index other than 1 or 2, including -1, gives All.
FlightType Tf_pesawat::Type() const {
    switch (cbbJenis_->currentIndex()) {
        case 1:
            return FlightType::Direct;
        case 2:
            return FlightType::Transit;
        default:
            return FlightType::All;
    }
}

// Fixed when the search starts, so ticking or unticking the return checkbox afterwards does not
// change how the shown grids are read.
bool Tf_pesawat::ReturnJourney() const {
    return returnSearch_;
}

// In a return search the outbound list decides whether anything was found.
QTableWidget* Tf_pesawat::VisibleList() const {
    return returnSearch_ ? grdPergi_ : grdData_;
}

// Resetting pergiRow_ makes grdPulangClick do nothing until an outbound row is chosen again.
void Tf_pesawat::EmptyGrids() {
    for (QTableWidget* grid : {grdData_, grdPergi_, grdPulang_})
        grid->setRowCount(0);
    pergiRow_ = -1;
}

// Stopping first means any Poll tick still queued finishes the search instead of sending another
// exchange.
void Tf_pesawat::BitBtn2Click() {
    if (run_) run_->Stop();
    close();
}

// The same button starts and stops a search; when stopping, the scheduled Poll sees the run has
// ended and calls FinishSearch.
void Tf_pesawat::btnCekJadwalClick() {
    if (run_) {
        // The poll in flight has ended (the busy window held the screen meanwhile): no
        // further poll goes out.
        run_->Stop();
        QTimer::singleShot(0, this, &Tf_pesawat::Poll);
        return;
    }
    // Nothing starts while another exchange holds the screen.
    if (Busy()) return;
    FlightSearch s;
    s.origin = Entry(cbbAsal_);
    s.destination = Entry(cbbTujuan_);
    s.departure = dtPergi_->date();
    if (chkPulang_->isChecked()) s.returnDate = dtPulang_->date();
    s.adults = spDewasa_->value();
    s.children = spAnak_->value();
    s.infants = spBayi_->value();
    const std::string refusal = FlightSearchRefusal(s, ctx_.clock.Now().date());
    if (!refusal.empty()) {
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, refusal);
        return;
    }
    const FlightIdentity id{ctx_.startup.PanValue,    ctx_.session.MerchantType, ctx_.config.CaId,
                            ctx_.session.UserId,      ctx_.session.TerminalId,   ctx_.config.IdPP,
                            ctx_.session.SessionToken};
    // If the message cannot be packed, the search does not start and no screen state has changed
    // yet.
    const std::string message = FlightSearchMessage(id, FlightSearchData(s), ctx_.clock.Now());
    if (message.empty()) {
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100,
                            "GAGAL MEMPROSES RESPON MESSAGE");
        return;
    }
    // The screen state changes only once the message exists; search_ keeps the counts and airports
    // for the order dialog later.
    search_ = s;
    returnSearch_ = s.Return();
    EmptyGrids();
    grdPergi_->setVisible(returnSearch_);
    grdPulang_->setVisible(returnSearch_);
    // The run starts its host state from the chosen airline's code, which is "00" for all
    // airlines.
    run_ = std::make_unique<FlightSearchRun>(message, AirlineCodeOf(Entry(cbbMaskapai_)));
    Log("Search pc." + std::string(kFlightProduct) + " " + FlightSearchData(s));
    btnCekJadwal_->setText("&SUDAHI PENCARIAN");
    btnCekJadwal_->setAccessibleName("SUDAHI PENCARIAN");
    // AddOffer filters each offer by Type() as it arrives, so the flight type is locked while a
    // search runs.
    cbbJenis_->setEnabled(false);
    // The first poll goes out on the next event-loop turn, after this click handler has returned.
    QTimer::singleShot(0, this, &Tf_pesawat::Poll);
}

// Sends one poll and schedules the next, so the screen stays responsive between exchanges.
void Tf_pesawat::Poll() {
    if (!run_) return;
    if (run_->Ended()) {
        FinishSearch();
        return;
    }
    // Never a second exchange while one is in flight: try again on the next tick.
    if (ctx_.channel.InFlight() || Busy()) {
        QTimer::singleShot(pollInterval, this, &Tf_pesawat::Poll);
        return;
    }
    ProductReply reply;
    {
        // The screen is marked busy, and the button disabled, only for the duration of the
        // exchange itself.
        const ScreenBusy busy(*this, busy_);
        btnCekJadwal_->setEnabled(false);
        // Sends the run's message with request code "370000", its state as element 120 and its new
        // element 48.
        reply = QueryOnce(ctx_, run_->Message(), kFlightRequestCode, run_->State(),
                          run_->NewElement48());
    }
    btnCekJadwal_->setEnabled(true);
    // If the run was released during the exchange, the reply is dropped.
    if (!run_) return;
    PollReply poll;
    poll.replied = reply.replied;
    // A reply only counts as readable when it has a four-character MTI; anything else counts as
    // unreadable for Take.
    poll.readable = reply.replied && reply.Mti().size() == 4;
    poll.code = reply.Element(39);
    poll.body = reply.body;
    poll.e48 = reply.Element(48);
    poll.e62 = reply.Element(62);
    poll.e120 = reply.Element(120);
    if (reply.replied)
        Log("Search Resp pc." + std::string(kFlightProduct) + ResponseKeys(reply) + " 120." +
            poll.e120);
    // Take decides the offer to add, the text to show and whether the search has ended.
    const FlightSearchRun::Outcome outcome = run_->Take(poll);
    // The whole reply body goes with the offer, because the booking is later built from it.
    if (!outcome.offer.empty()) AddOffer(outcome.offer, reply.body);
    if (!outcome.message.empty())
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, outcome.message);
    if (run_->Ended())
        FinishSearch();
    else
        QTimer::singleShot(pollInterval, this, &Tf_pesawat::Poll);
}

// Moves the run into a local so run_ is empty at once for Poll, the grids and the button, while
// the run's final values can still be read.
void Tf_pesawat::FinishSearch() {
    if (!run_) return;
    const std::unique_ptr<FlightSearchRun> run = std::move(run_);
    // After response code "28" no closing messages are shown; otherwise an empty list first gives
    // "not available", then "search finished" follows.
    if (run->LastCode() != "28") {
        if (VisibleList()->rowCount() == 0)
            ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, "JADWAL TIDAK TERSEDIA!");
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, "PENCARIAN SELESAI!");
    }
    btnCekJadwal_->setText("CEK &JADWAL");
    btnCekJadwal_->setAccessibleName("CEK JADWAL");
    // The button is re-enabled only when the end number is 0 or 1; otherwise it stays disabled
    // until a booking passes through OpenPayment.
    btnCekJadwal_->setEnabled(run->EndNumber() <= 1);
    cbbJenis_->setEnabled(true);
    // A return search preselects the first outbound row, which filters the return list and fills
    // the combined view.
    if (returnSearch_ && grdPergi_->rowCount() > 0) grdPergiClick(0);
}

// Offers that do not parse, or that the chosen flight type excludes, are dropped without a
// message; in a return search the first leg's direction picks the grid.
void Tf_pesawat::AddOffer(const std::string& offer, const std::string& message) {
    const auto legs = ParseOffer(offer);
    if (!legs) return;
    const FlightLeg& leg = legs->front();
    if (!ListedFor(Type(), leg)) return;
    QTableWidget* grid = !returnSearch_ ? grdData_ : leg.IsReturn() ? grdPulang_ : grdPergi_;
    const int row = grid->rowCount();
    grid->insertRow(row);
    // NO is the row's position when it was added.
    SetCell(grid, row, colNo, std::to_string(row + 1));
    SetCell(grid, row, colMaskapai,
            returnSearch_ ? leg.airline + " [" + leg.flightNumber + "]" : leg.airline);
    SetCell(grid, row, colNoPenerbangan, leg.flightNumber);
    SetCell(grid, row, colBerangkat, leg.departure);
    SetCell(grid, row, colTiba, leg.arrival);
    SetCell(grid, row, colWktTempuh, TravelTimeText(leg.departure, leg.arrival));
    SetCell(grid, row, colKelas, Copy(leg.className, 1, 2));
    SetCell(grid, row, colTransit, TransitText(leg.transitKind, leg.transits));
    grid->setItem(row, colHarga, new AmountItem(leg.price));
    // The hidden columns keep the reply body, the offer text and the pairing key for the combined
    // view and the booking.
    SetCell(grid, row, colMsg, message);
    SetCell(grid, row, colTime1, offer);
    SetCell(grid, row, colTime2, leg.key);
}

// Shows only the return rows whose key matches the outbound row's key, or every return row when
// none matches. For example, outbound key A1 with return keys A1 and B2 shows only the first;
// outbound key C3 shows both. The first shown row is combined, or the combined view is cleared
// when the return list is empty.
void Tf_pesawat::grdPergiClick(int row) {
    if (!returnSearch_ || row < 0 || row >= grdPergi_->rowCount()) return;
    pergiRow_ = row;
    const std::string key = Cell(grdPergi_, row, colTime2);
    bool any = false;
    for (int r = 0; r < grdPulang_->rowCount(); ++r)
        any = any || Cell(grdPulang_, r, colTime2) == key;
    int first = -1;
    for (int r = 0; r < grdPulang_->rowCount(); ++r) {
        const bool shown = !any || Cell(grdPulang_, r, colTime2) == key;
        grdPulang_->setRowHidden(r, !shown);
        if (shown && first < 0) first = r;
    }
    FillCombined(row, first);
}

// Does nothing until an outbound row has been chosen.
void Tf_pesawat::grdPulangClick(int row) {
    if (!returnSearch_ || pergiRow_ < 0 || row < 0 || row >= grdPulang_->rowCount()) return;
    FillCombined(pergiRow_, row);
}

// Rebuilds grdData_ as a PERGI row and a PULANG row copied from the two grids. Their prices are
// summed on the first row, so 1,200,000 plus 950,000 shows 2,150,000, while the second row's price
// stays blank; a missing price counts as 0.
void Tf_pesawat::FillCombined(int outboundRow, int returnRow) {
    grdData_->setRowCount(0);
    if (outboundRow < 0 || returnRow < 0) return;
    const std::pair<QTableWidget*, int> rows[] = {{grdPergi_, outboundRow},
                                                  {grdPulang_, returnRow}};
    Money sum = 0;
    for (int i = 0; i < 2; ++i) {
        const auto [grid, r] = rows[i];
        grdData_->insertRow(i);
        SetCell(grdData_, i, colNo, i == 0 ? "PERGI" : "PULANG");
        const auto legs = ParseOffer(Cell(grid, r, colTime1));
        SetCell(grdData_, i, colMaskapai, legs ? legs->front().airline : std::string());
        for (int c = colNoPenerbangan; c < colHarga; ++c)
            SetCell(grdData_, i, c, Cell(grid, r, c));
        for (int c : {colMsg, colTime1, colTime2})
            SetCell(grdData_, i, c, Cell(grid, r, c));
        const QTableWidgetItem* price = grid->item(r, colHarga);
        sum += price == nullptr ? 0 : price->data(Qt::UserRole).toLongLong();
    }
    grdData_->setItem(0, colHarga, new AmountItem(sum));
    grdData_->setItem(1, colHarga, new QTableWidgetItem());
}

// Ignored while the screen is busy or a search is still running.
void Tf_pesawat::grdDataDblClick(int row) {
    if (Busy() || run_) return;
    const std::string chosen = row < 0 ? std::string() : Cell(grdData_, row, colMsg);
    if (chosen.empty()) {
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, "DAFTAR SCHEDULE KOSONG !!!");
        return;
    }
    std::string offer = Cell(grdData_, row, colTime1);
    std::string kept = chosen;
    // With both rows of a return pair shown, the two offer texts are joined with "|", and the
    // activated row's reply gets that text as element 62, so the booking carries both legs.
    if (returnSearch_ && grdData_->rowCount() == 2) {
        offer = Cell(grdData_, 0, colTime1) + "|" + Cell(grdData_, 1, colTime1);
        kept = WithElement62(chosen, offer);
    }
    const auto legs = ParseOffer(offer);
    // kept is empty when WithElement62 cannot rebuild the reply.
    if (!legs || kept.empty()) {
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, "DAFTAR SCHEDULE KOSONG !!!");
        return;
    }
    FlightOrderSetup setup;
    setup.keptReply = kept;
    setup.adults = search_.adults;
    setup.children = search_.children;
    setup.infants = search_.infants;
    setup.originCode = AirportCodeOf(search_.origin);
    setup.destinationCode = AirportCodeOf(search_.destination);
    setup.departure = DepartureOf(legs->front());
    // If the first leg's departure cannot be read, midnight of the searched date is used instead.
    if (!setup.departure.isValid()) setup.departure = QDateTime(search_.departure, QTime(0, 0));
    const std::string from = AirportNameOf(search_.origin);
    const std::string to = AirportNameOf(search_.destination);
    std::vector<std::string> places = {from, to};
    // A return offer adds the reverse pair, so places holds a from name and a to name for each
    // leg.
    if (legs->size() > 1) places.insert(places.end(), {to, from});
    setup.itinerary.legs = *legs;
    setup.itinerary.places = places;
    setup.itinerary.persons = search_.adults + search_.children + search_.infants;
    // Insurance starts ticked only when Copy(…, 2, 1) of piece 5 of InfoParamPieces is "1" and
    // departure is more than 86400 seconds away.
    setup.insuranceTicked = Copy(ctx_.console.InfoParamPieces[5], 2, 1) == "1" &&
                            ctx_.clock.Now().secsTo(setup.departure) > 24 * 60 * 60;
    std::string code;
    std::string reply;
    std::string insurance;
    {
        // The order dialog lives only in this block; its results are copied out before it closes.
        Tf_pesawat_order order(ctx_, setup, this);
        execDialog(order);
        code = order.PaymentCode();
        reply = order.Reply();
        insurance = order.InsuranceList();
    }
    // An empty payment code means nothing was booked, and the screen stays as it is.
    if (code.empty()) return;
    std::string insured;
    // The confirmation appears only when the order produced insurance lines and the session has a
    // premium; blank lines are dropped and each kept line gets its trailing "|" back.
    if (!insurance.empty() && ctx_.session.InsuranceValue > 0) {
        InsuranceOffer offerToConfirm;
        for (const std::string& line : Explode("|", insurance))
            if (!Trim(line).empty()) offerToConfirm.lines.push_back(line + "|");
        offerToConfirm.ticketCode = code;
        offerToConfirm.premium = ctx_.session.InsuranceValue;
        offerToConfirm.tickedByDefault = ctx_.session.InsuranceDefault;
        Tf_asuransiConfirm confirm(offerToConfirm, this);
        execDialog(confirm);
        insured = confirm.AcceptedList();
    }
    // The grids are emptied after the payment screen opens, so an offer that has been booked
    // cannot be chosen again.
    btnCekJadwal_->setEnabled(false);
    OpenPayment(code, reply, insured, setup.itinerary);
    EmptyGrids();
    btnCekJadwal_->setEnabled(true);
}

// Opens the payment screen as a child of this screen's parent, with this screen's palette and
// position, then hides this screen; payment_ keeps a pointer to it.
void Tf_pesawat::OpenPayment(const std::string& code, const std::string& reply,
                             const std::string& insurance, const Itinerary& itinerary) {
    auto* payment = new Tf_pesawat_payment(ctx_, code, reply, insurance, itinerary.places, this,
                                           parentWidget());
    payment->setAutoFillBackground(true);
    payment->setPalette(palette());
    payment->move(pos());
    payment_ = payment;
    hide();
    payment->Open();
}

}  // namespace tago
