/*
 * Settles a flight booking by its payment code, in a fixed order of steps. The constructor builds
 * the screen and wires its buttons. Open or PROSES runs Inquire, which asks the host what is due,
 * fills the itinerary, the passenger grid and the cash total, and moves state_ to Inquired. BAYAR
 * or Enter in the cash panel reaches Pay only when the panel is armed and the print question is
 * accepted. Pay sends once, then leaves state_ at Done, or at Unsettled when the outcome is not
 * known. BATAL, TUTUP and closing the window all pass through btnBatalClick, which cancels the
 * booking at the host unless it is Done, then clears the screen and closes it.
 */
#include "travel/flight_payment.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/amounts.h"
#include "paykit/cash_panel.h"
#include "paykit/payment_outcome.h"
#include "paykit/payment_run.h"
#include "paykit/product_steps.h"
#include "travel/train_records.h"
#include "travel/travel_insurance.h"

namespace tago {
namespace {

// Prefix of every operator message code and cash-panel prompt raised by this screen.
constexpr std::string_view kArea = "U02";
// Carrier name passed with the insurance list, both when buying insurance and when keeping a
// settle note.
constexpr std::string_view kFlightCarrier = "PESAWAT TERBANG";

}  // namespace

// search is kept in a QPointer, so it reads as null once the search screen is destroyed elsewhere;
// the checks before show() and close() rely on that.
Tf_pesawat_payment::Tf_pesawat_payment(AppContext& ctx, std::string code, std::string keptReply,
                                       std::string insuranceList, std::vector<std::string> places,
                                       QWidget* search, QWidget* parent)
    : ProductScreen(ctx, "PESAWAT", parent),
      keptReply_(std::move(keptReply)),
      insuranceList_(std::move(insuranceList)),
      places_(std::move(places)),
      search_(search) {
    setObjectName("Tf_pesawat_payment");
    setWindowTitle("PEMBAYARAN TIKET PESAWAT");
    lblHeader_ = new QLabel("PEMBAYARAN TIKET PESAWAT", this);
    lblHeader_->setObjectName("lblHeader");
    lblHeader_->setStyleSheet("font-weight: bold; font-size: 14pt;");

    auto* lblKode = new QLabel("KODE PEMBAYARAN", this);
    txtKode_ = new QLineEdit(ToQString(code), this);
    txtKode_->setObjectName("txtKode");
    // 20 characters, the width the code is space-padded to in element 48 by Inquire and
    // PaymentCodeElement48.
    txtKode_->setMaxLength(20);
    txtKode_->setAccessibleName("KODE PEMBAYARAN");
    lblKode->setBuddy(txtKode_);
    btnProses_ = MakeButton("btnProses", "&PROSES", this);

    brItinerary_ = new QTextBrowser(this);
    brItinerary_->setObjectName("brItinerary");
    brItinerary_->setAccessibleName("RINCIAN PENERBANGAN");
    // Links in the itinerary HTML do not navigate the browser away from the rendered text.
    brItinerary_->setOpenLinks(false);
    lblPenumpang_ = new QLabel(".: DAFTAR PENUMPANG :.", this);
    lblPenumpang_->setObjectName("lblPenumpang");
    grdPenumpang_ = new QTableWidget(0, 3, this);
    grdPenumpang_->setObjectName("grdPenumpang");
    grdPenumpang_->setAccessibleName("DAFTAR PENUMPANG");
    grdPenumpang_->setHorizontalHeaderLabels({"NO.", "NAMA", "NO KTP/SIM/PASPOR"});
    grdPenumpang_->verticalHeader()->hide();
    grdPenumpang_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPenumpang_->setColumnWidth(0, 40);
    grdPenumpang_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdPenumpang_->setColumnWidth(2, 200);
    grdPenumpang_->setMinimumWidth(480);
    lblPenumpang_->setBuddy(grdPenumpang_);

    cash_ = new CashPanel(this, CashPanel::Captions{"TOTAL Rp.", "BAYAR Rp.", "KEMBALI Rp."});
    btnBayar_ = MakeButton("btnBayar", "BAYAR", this);
    btnBatal_ = MakeButton("btnBatal", "&BATAL", this);
    BitBtn2_ = MakeButton("BitBtn2", "&TUTUP", this);

    auto* entry = new QHBoxLayout;
    entry->addWidget(lblKode);
    entry->addWidget(txtKode_, 1);
    entry->addWidget(btnProses_);
    auto* details = new QVBoxLayout;
    details->addWidget(lblPenumpang_);
    details->addWidget(grdPenumpang_, 1);
    details->addWidget(cash_);
    auto* middle = new QHBoxLayout;
    middle->addWidget(brItinerary_, 1);
    middle->addLayout(details, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnBayar_);
    buttons->addStretch(1);
    buttons->addWidget(btnBatal_);
    buttons->addWidget(BitBtn2_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader_);
    layout->addLayout(entry);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    resize(1000, 560);

    connect(btnProses_, &QPushButton::clicked, this, &Tf_pesawat_payment::btnProsesClick);
    connect(txtKode_, &QLineEdit::returnPressed, this, &Tf_pesawat_payment::btnProsesClick);
    // Enter in the cash panel's pay field takes the same path as a keyboard payment.
    connect(cash_, &CashPanel::payRequested, this, &Tf_pesawat_payment::txtBayarEnter);
    connect(btnBayar_, &QPushButton::clicked, this, &Tf_pesawat_payment::btnBayarClick);
    connect(btnBatal_, &QPushButton::clicked, this, &Tf_pesawat_payment::btnBatalClick);
    connect(BitBtn2_, &QPushButton::clicked, this, &Tf_pesawat_payment::BitBtn2Click);
    // The cash panel starts empty; a total appears only after a successful inquiry.
    cash_->Clear();
}

// Marks this screen's product on the console before showing it. A code passed to the constructor
// starts the inquiry at once, as if PROSES were pressed.
void Tf_pesawat_payment::Open() {
    ctx_.console.ProductCode = productCode_;
    show();
    raise();
    txtKode_->setFocus();
    if (!Trim(FromQString(txtKode_->text())).empty()) btnProsesClick();
}

void Tf_pesawat_payment::btnProsesClick() {
    if (Busy() || leaving_) return;
    const std::string code = Trim(FromQString(txtKode_->text()));
    // Codes shorter than five characters after trimming are refused without contacting the host;
    // for example "1234" stops here.
    if (code.size() < 5) {
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100,
                            "Kode Pembayaran yang Anda masukan terlalu pendek.");
        return;
    }
    // The old state is read before Inquire, because a Yes answer sets state_ to Inquired. After an
    // unknown payment, No means the host no longer shows a bill, so the screen is Done. Yes
    // records that payment as not carried out. NoAnswer stays Unsettled.
    const bool unsettled = state_ == Unsettled;
    const Due due = Inquire(false);
    if (unsettled && due == Due::No) state_ = Done;
    if (unsettled && due == Due::Yes) SettledNotPaid();
}

// Still due at the host after an unknown outcome: that payment was not carried out.
void Tf_pesawat_payment::SettledNotPaid() {
    // The open unknown entry is found by product and trimmed payment code.
    SettleOpenUnknown(ctx_, CustomerKey(kFlightProduct, Trim(FromQString(txtKode_->text()))),
                      JournalState::SettledNotPaid, "inquiry: masih harus dibayar");
}

// Without a kept booking reply, a fresh search message carrying the code is used as the base to
// query. The result is NoAnswer for no reply or an unusable amount or offer, No for a code other
// than "00", and Yes after the screen is filled.
Tf_pesawat_payment::Due Tf_pesawat_payment::Inquire(bool) {
    const std::string code = Trim(FromQString(txtKode_->text()));
    Log("Inquiry id." + code + " pc." + std::string(kFlightProduct));
    const std::string trouble =
        "RC-03: GAGAL MEMPROSES RESPON MESSAGE\r\r[NO. PEMBAYARAN: " + code + "]";
    std::string base = keptReply_;
    if (base.empty()) {
        const FlightIdentity id{ctx_.startup.PanValue,    ctx_.session.MerchantType,
                                ctx_.config.CaId,         ctx_.session.UserId,
                                ctx_.session.TerminalId,  ctx_.config.IdPP,
                                ctx_.session.SessionToken};
        base = FlightSearchMessage(id, SpaceRightPad(code, 20) + "00", ctx_.clock.Now());
    }
    ProductReply reply;
    {
        // The busy guard's scope covers only the host exchange, so the handlers that return while
        // Busy() are held off just for that.
        const ScreenBusy busy(*this, busy_);
        reply = QueryOnce(ctx_, base, kInquiryCode, {}, PaymentCodeElement48(code));
    }
    if (!reply.replied) {
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, trouble);
        return Due::NoAnswer;
    }
    Log("Inquiry Resp id." + code + ResponseKeys(reply) + " 4." + reply.Element(4));
    // Any code other than "00" shows the host's element 62 text, or the generic trouble text when
    // that is blank. Returning No is how a bill that is no longer due settles an Unsettled payment
    // as Done.
    if (reply.Element(39) != "00") {
        const std::string text = Trim(reply.Element(62));
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, text.empty() ? trouble : text);
        return Due::No;
    }
    // Element 4 is the amount due. Element 62 holds the offer and, after '#', the host's passenger
    // list.
    const auto due = ParseWholeAmount(reply.Element(4));
    const PaymentDetails details = ParsePaymentDetails(reply.Element(62));
    const auto legs = ParseOffer(details.offer);
    // An amount that is not an amount is no bill: nothing can be paid from it.
    if (!due || *due <= 0 || !legs) {
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, trouble);
        return Due::NoAnswer;
    }
    Itinerary it;
    it.paymentCode = code;
    it.legs = *legs;
    it.places = places_;
    // The person count comes from the host's passenger list, not from the search counts.
    it.persons = static_cast<int>(details.passengers.size());
    it.insured = InsuredCount(insuranceList_);
    it.insuranceValue = ctx_.session.InsuranceValue;
    brItinerary_->setHtml(ToQString(ItineraryHtml(it)));
    grdPenumpang_->setRowCount(0);
    for (const ListedPassenger& p : details.passengers) {
        const int row = grdPenumpang_->rowCount();
        grdPenumpang_->insertRow(row);
        const std::string cells[] = {p.number, p.title + " " + p.name, p.identity};
        for (int c = 0; c < 3; ++c)
            grdPenumpang_->setItem(row, c, new QTableWidgetItem(ToQString(cells[c])));
    }
    // The total is the host amount plus a premium for each insured line. For example, 1,200,000
    // due with 2 insured lines at 25,000 gives 1,250,000.
    Money total = *due;
    if (!insuranceList_.empty())
        total += static_cast<Money>(InsuredCount(insuranceList_)) * ctx_.session.InsuranceValue;
    cash_->SetTotal(total);
    cash_->FocusCash();
    // The inquiry reply becomes the body Pay sends, and btnBatalClick prefers it over keptReply_
    // when cancelling.
    inquiryReply_ = reply.body;
    state_ = Inquired;
    return Due::Yes;
}

void Tf_pesawat_payment::btnBayarClick() {
    if (Busy() || leaving_) return;
    // In the Inquired state with the panel unarmed, FirstPress decides whether this single press
    // goes on to txtBayarEnter.
    if (state_ == Inquired && !cash_->Armed() && !cash_->FirstPress(ctx_.ui, kArea)) return;
    txtBayarEnter();
}

// A press while Unsettled asks the host again instead of paying. Before an inquiry, or while
// unarmed, it only does the cash panel's first press. Only an armed panel reaches the print
// question and Pay.
void Tf_pesawat_payment::txtBayarEnter() {
    if (Busy() || leaving_) return;
    if (state_ == Unsettled) {
        // The last payment may have gone through: the host says whether it is still due.
        const Due due = Inquire(false);
        if (due == Due::No) state_ = Done;
        if (due == Due::Yes) SettledNotPaid();
        return;
    }
    if (state_ != Inquired) {
        cash_->FirstPress(ctx_.ui, kArea);
        return;
    }
    if (!cash_->Armed()) {
        cash_->FirstPress(ctx_.ui, kArea);
        return;
    }
    // The panel is disarmed before the question, so declining it needs a fresh arming press before
    // any payment.
    cash_->Disarm();
    if (!ctx_.ui.AskOkCancel("Cetak Rekening ?")) return;
    Pay();
}

void Tf_pesawat_payment::Pay() {
    const std::string code = Trim(FromQString(txtKode_->text()));
    // The premium is sent in element 46 and is already part of the panel total. For example, 2
    // insured lines at 25,000 give "50000".
    const int insured = insuranceList_.empty() ? 0 : InsuredCount(insuranceList_);
    const Money premium = static_cast<Money>(insured) * ctx_.session.InsuranceValue;
    PaymentAsk ask;
    ask.screen = metaObject()->className();
    ask.inquiryBody = inquiryReply_;
    ask.amount = cash_->Total();
    ask.e46 = std::to_string(premium);
    ask.processingCode = std::string(kPaymentCode);
    ask.productCode = std::string(kFlightProduct);
    ask.customer = code;
    PaymentResult paid;
    // The watch is created before the payment and handed to ShowTransactionDone once the payment
    // succeeds.
    const UnknownWatch watch(ctx_);
    {
        const ScreenBusy busy(*this, busy_);
        const EngineRun run(ctx_.engine);
        paid = PayOnce(ctx_, ask, kArea);
    }
    const ProductReply& reply = paid.reply;
    Log("Payment Resp id." + ResponseKeys(reply));
    const std::string receipt = reply.Element(62) + reply.Element(121);
    if (paid.Paid()) {
        // Insurance is bought only after the receipt is printed, with the balance refreshed inside
        // the same busy scope.
        PrintReplyReceipt(ctx_, reply, receipt, Copy(reply.Element(48), 1, 6));
        {
            const ScreenBusy busy(*this, busy_);
            BuyTravelInsurance(ctx_,
                               {insuranceList_, code, std::string(kFlightCarrier),
                                std::string(kTrainInsuranceProduct), kFlightEndpointEntry},
                               kArea);
            ctx_.engine.RefreshBalance();
        }
        ShowTransactionDone(ctx_, kArea, watch);
    } else if (paid.outcome == PaymentOutcome::Refused) {
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, receipt);
    } else if (paid.outcome == PaymentOutcome::Unknown) {
        // An unknown outcome keeps a settle note holding the insurance details, so the booking can
        // be settled later.
        KeepTravelSettleNote(ctx_, kFlightProduct,
                             {insuranceList_, code, std::string(kFlightCarrier),
                              std::string(kTrainInsuranceProduct), kFlightEndpointEntry},
                             "62+121", false);
    }
    // Nothing was sent, so the state stays Inquired and the operator can pay again.
    if (paid.outcome == PaymentOutcome::NotSent) return;
    const std::string rc = reply.Element(39);
    // An outcome that is not known is asked about before anything else happens to the booking.
    if (paid.outcome == PaymentOutcome::Unknown || rc.empty() || PaymentRetryCode(rc)) {
        // From here, PROSES, BAYAR and BATAL each ask the host again before acting.
        state_ = Unsettled;
        return;
    }
    // With state_ at Done, btnBatalClick sends no cancellation; it only clears the screen and
    // closes it.
    state_ = Done;
    btnBatalClick();
}

std::string Tf_pesawat_payment::LeaveRefusal() const {
    // The screen refuses to be left while Unsettled, or while it holds a booking or inquiry reply
    // that is not Done. For example, a screen opened with a booking reply but not yet paid
    // refuses. Once leaving_ is set, nothing is refused.
    const bool waiting =
        state_ == Unsettled || (state_ != Done && (!keptReply_.empty() || !inquiryReply_.empty()));
    if (leaving_ || !waiting) return {};
    return std::string(kBookingWaitsText);
}

// Clearing both replies leaves nothing to cancel with, so a second pass through btnBatalClick
// sends no cancellation.
void Tf_pesawat_payment::ClearAll() {
    cash_->Clear();
    txtKode_->clear();
    brItinerary_->clear();
    grdPenumpang_->setRowCount(0);
    inquiryReply_.clear();
    keptReply_.clear();
}

void Tf_pesawat_payment::btnBatalClick() {
    if (Busy() || leaving_) return;
    const std::string code = Trim(FromQString(txtKode_->text()));
    // Any state other than Done cancels. In the New state this happens without a question.
    bool cancel = state_ != Done;
    if (state_ == Unsettled) {
        if (ShowOperatorMessage(ctx_.ui, "U02:C-DB", 100,
                                "Apakah proses Booking akan dibatalkan?\r\r[Jika Ya, Anda tidak "
                                "dapat melunasinya lagi]") != kResultYes) {
            cancel = false;
        } else {
            // Cancelled only while the host still shows the amount due.
            cancel = Inquire(false) == Due::Yes;
        }
    } else if (state_ == Inquired) {
        if (ShowOperatorMessage(ctx_.ui, "U02:C-DB", 100,
                                "Yakin membatalkan proses pelunasan?\r\r[PELUNASAN AKAN "
                                "DIBATALKAN !!!]") != kResultYes)
            return;
    } else if (state_ == Closing) {
        // Reached from TUTUP after an inquiry. Declining returns to Inquired and keeps the screen
        // open.
        if (ShowOperatorMessage(ctx_.ui, "U02:C-DB", 42, "") != kResultYes) {
            state_ = Inquired;
            return;
        }
    }
    const std::string kept = inquiryReply_.empty() ? keptReply_ : inquiryReply_;
    if (cancel && !code.empty() && !kept.empty()) {
        // Once: the code and the replies are gone before anything else can happen.
        ClearAll();
        Log("Cancel id." + code + " pc." + std::string(kFlightProduct));
        ProductReply reply;
        {
            const ScreenBusy busy(*this, busy_);
            // The cancellation reuses the stored reply as its base, sent with the flight request
            // code, the cancel state and the code in element 48.
            reply = QueryOnce(ctx_, kept, kFlightRequestCode, kFlightCancelState,
                              PaymentCodeElement48(code));
        }
        const std::string failed = "GAGAL MEMPROSES RESPON MESSAGE PEMBATALAN";
        if (!reply.replied)
            ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, failed);
        else if (reply.Element(39) == "00")
            ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, reply.Element(62));
        else
            ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100,
                                Trim(reply.Element(62)).empty() ? failed : reply.Element(62));
    }
    ClearAll();
    // leaving_ is set before close(), so closeEvent accepts instead of routing back through Leave.
    leaving_ = true;
    close();
    // The search screen is shown again only on BATAL; closeSearch_ is set during TUTUP.
    if (search_ && !closeSearch_) search_->show();
}

void Tf_pesawat_payment::BitBtn2Click() {
    if (Busy() || leaving_) return;
    // Moving to Closing makes btnBatalClick ask its close question instead of the pelunasan
    // question.
    if (state_ == Inquired) state_ = Closing;
    closeSearch_ = true;
    btnBatalClick();
    closeSearch_ = false;
    // A declined question leaves the screen open, and the search screen and insurance list stay as
    // they are.
    if (!leaving_) return;
    if (search_) search_->close();
    insuranceList_.clear();
}

void Tf_pesawat_payment::Leave() {
    BitBtn2Click();
}

// A close that does not come from btnBatalClick is ignored. When the screen is idle, that close
// runs the TUTUP path instead, which may close again with leaving_ set. A close while busy is
// simply dropped.
void Tf_pesawat_payment::closeEvent(QCloseEvent* event) {
    if (!leaving_) {
        event->ignore();
        if (!Busy()) Leave();
        return;
    }
    ProductScreen::closeEvent(event);
}

}  // namespace tago
