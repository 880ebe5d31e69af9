/*
 * Settles a train booking at the host. Open puts the booking code in the read-only field and runs
 * Inquire, which fills the fee, the total and the details and keeps the host's reply body for the
 * payment. buBayarSmartClick checks the cash, asks for confirmation, pays once, prints, buys any
 * accepted insurance and returns to the timetable. Leave cancels an unpaid booking and closes. The
 * flags outcomeUnknown_, leaving_ and busy_ decide whether a click, a close or a cancel may run,
 * so they must be set in the order the handlers use them.
 */
#include "travel/train_payment.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/amounts.h"
#include "paykit/cash_panel.h"
#include "paykit/open_amount.h"
#include "paykit/payment_outcome.h"
#include "paykit/payment_run.h"
#include "paykit/product_steps.h"
#include "print/ink_printer.h"
#include "travel/train_records.h"
#include "travel/train_steps.h"
#include "travel/travel_insurance.h"
#include "txn/column_record.h"

namespace tago {
namespace {

// Area code passed with every operator message, confirmation and payment call on this screen.
constexpr std::string_view kArea = "U02";

}  // namespace

// Builds the entry row, the read-only details, the fee and cash panel and the buttons. Because the
// code field is read-only, it only ever holds the code that Open copies from the shared booking.
Tf_KeretaAPI_inquiry::Tf_KeretaAPI_inquiry(AppContext& ctx, std::shared_ptr<TrainBooking> booking,
                                           std::string insuranceList, QWidget* timetable,
                                           QWidget* parent)
    : ProductScreen(ctx, "KERETA", parent),
      booking_(std::move(booking)),
      insuranceList_(std::move(insuranceList)),
      timetable_(timetable) {
    setObjectName("Tf_KeretaAPI_inquiry");
    lblHeader_ = new QLabel("PEMBAYARAN TIKET KERETA API", this);
    lblHeader_->setObjectName("lblHeader");
    lblHeader_->setStyleSheet("font-weight: bold; font-size: 14pt;");

    auto* lblIdpel = new QLabel("NO PEMESANAN", this);
    txtIdpel_ = new DigitsEdit(this);
    txtIdpel_->setObjectName("txtIdpel");
    txtIdpel_->setMaxLength(20);
    txtIdpel_->setReadOnly(true);
    txtIdpel_->setAccessibleName("NO PEMESANAN");
    lblIdpel->setBuddy(txtIdpel_);
    btnInqPostpaid_ = MakeButton("btnInqPostpaid", "PROSES", this);

    auto* lblInfo = new QLabel("INFO PEMBAYARAN", this);
    txtInfoDetail_ = new QPlainTextEdit(this);
    txtInfoDetail_->setObjectName("txtInfoDetail");
    txtInfoDetail_->setAccessibleName("INFO PEMBAYARAN");
    txtInfoDetail_->setReadOnly(true);
    txtInfoDetail_->setFont(MonospaceFont(10));
    txtInfoDetail_->setMinimumHeight(230);
    lblInfo->setBuddy(txtInfoDetail_);

    auto* lblAdmin = new QLabel("CONVENIENCE FEE", this);
    lblAdmin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtAdminFee_ = new TmmRupiahEdit(this);
    txtAdminFee_->setObjectName("txtAdminFee");
    txtAdminFee_->setAccessibleName("CONVENIENCE FEE");
    txtAdminFee_->setReadOnly(true);
    txtAdminFee_->setFocusPolicy(Qt::NoFocus);
    lblAdmin->setBuddy(txtAdminFee_);
    cash_ = new CashPanel(this, CashPanel::Captions{"TOTAL Rp.", "BAYAR Rp.", "KEMBALI Rp."});
    auto* note = new QLabel("(* sudah termasuk adminbank)", this);
    note->setObjectName("lblCatatanTotal");
    // The paid amount is typed, never pasted.
    cash_->txtBayar->setContextMenuPolicy(Qt::NoContextMenu);
    // Routes the paid-amount field's key presses through eventFilter, which swallows the paste
    // shortcut.
    cash_->txtBayar->installEventFilter(this);

    buBayarSmart_ = MakeButton("buBayarSmart", "&BAYAR", this);
    BitBtn2_ = MakeButton("BitBtn2", "&TUTUP", this);
    buClear_ = MakeButton("buClear", "&BATAL", this);
    // Hidden, yet buClearClick still runs when the operator declines the payment confirmation.
    buClear_->hide();

    auto* entry = new QHBoxLayout;
    entry->addWidget(lblIdpel);
    entry->addWidget(txtIdpel_, 1);
    entry->addWidget(btnInqPostpaid_);
    auto* amounts = new QGridLayout;
    amounts->addWidget(lblAdmin, 0, 0);
    amounts->addWidget(txtAdminFee_, 0, 1);
    amounts->addWidget(cash_, 1, 0, 1, 2);
    amounts->addWidget(note, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(buBayarSmart_);
    buttons->addWidget(BitBtn2_);
    buttons->addWidget(buClear_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader_);
    layout->addLayout(entry);
    layout->addWidget(lblInfo);
    layout->addWidget(txtInfoDetail_, 1);
    layout->addLayout(amounts);
    layout->addLayout(buttons);
    resize(760, 600);

    // Enter in the code field runs the same inquiry as PROSES.
    connect(txtIdpel_, &DigitsEdit::enterPressed, this, &Tf_KeretaAPI_inquiry::btnInqPostpaidClick);
    connect(btnInqPostpaid_, &QPushButton::clicked, this,
            &Tf_KeretaAPI_inquiry::btnInqPostpaidClick);
    connect(buBayarSmart_, &QPushButton::clicked, this, &Tf_KeretaAPI_inquiry::buBayarSmartClick);
    // The cash panel's own pay request takes the same path as &BAYAR.
    connect(cash_, &CashPanel::payRequested, this, &Tf_KeretaAPI_inquiry::buBayarSmartClick);
    connect(BitBtn2_, &QPushButton::clicked, this, &Tf_KeretaAPI_inquiry::BitBtn2Click);
    connect(buClear_, &QPushButton::clicked, this, &Tf_KeretaAPI_inquiry::buClearClick);
    // The screen starts with a zero fee and an empty cash panel until an inquiry succeeds.
    ClearAmounts();
}

// Sets this screen's product code on the console and runs the inquiry at once, so the amount due
// shows without pressing PROSES.
void Tf_KeretaAPI_inquiry::Open() {
    ctx_.console.ProductCode = productCode_;
    txtIdpel_->setText(ToQString(booking_->bookingCode));
    show();
    raise();
    txtIdpel_->setFocus();
    btnInqPostpaidClick();
}

// On a paste keystroke in the paid-amount field, it clears the clipboard if that holds text and
// consumes the key, so nothing is inserted. Every other event goes to the base class.
bool Tf_KeretaAPI_inquiry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cash_->txtBayar && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        QClipboard* clipboard = QApplication::clipboard();
        if (clipboard->mimeData() != nullptr && clipboard->mimeData()->hasText()) clipboard->clear();
        return true;
    }
    return ProductScreen::eventFilter(watched, event);
}

void Tf_KeretaAPI_inquiry::ClearAmounts() {
    txtAdminFee_->SetNumerik(0);
    cash_->Clear();
}

// Returns one numbered line of the shown details. It is used only for the log lines around the
// payment.
std::string Tf_KeretaAPI_inquiry::InfoLine(int index) const {
    return DetailsLine(FromQString(txtInfoDetail_->toPlainText()), index);
}

// Returns Yes when an amount is due, No when the host answers without the inquiry success code,
// and NoAnswer when there is no reply or its amounts are unusable. The kept reply and the details
// are cleared first, so any failure leaves nothing that &BAYAR could pay from.
Tf_KeretaAPI_inquiry::Due Tf_KeretaAPI_inquiry::Inquire() {
    keptReply_.clear();
    txtInfoDetail_->clear();
    insuranceReference_ = booking_->bookingCode;
    const std::string code = FromQString(txtIdpel_->text());
    Log("Inquiry " + code + ":" + std::string(kTrainProduct));
    // The insurance premium is the number of insured lines times the session's per-person value.
    // For example, three lines at 5000 give 15000. It is 0 when that value is not positive.
    const Money premium =
        ctx_.session.InsuranceValue > 0
            ? static_cast<Money>(InsuredCount(insuranceList_)) * ctx_.session.InsuranceValue
            : 0;
    const ProductReply reply = ReadReply(
        ctx_.engine.Inquiry(TrainCustomerData(code, kOpPaymentInquiry), kTrainProduct, {},
                            PaymentInquiryRequest(booking_->bookerName, premium)));
    if (!reply.replied) {
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, kInquiryTroubleText);
        ClearAmounts();
        return Due::NoAnswer;
    }
    Log("Inquiry Resp id." + code + " 0." + reply.Mti() + " 3." + reply.Element(3) + " 4." +
        reply.Element(4) + " 39." + reply.Element(39));
    if (!Succeeded(reply, kInquiryCode)) {
        ShowHostText(ctx_.ui, reply.Element(62), kInquiryTroubleText, {false, LineBreaks::Cr},
                     kArea);
        ClearAmounts();
        return Due::No;
    }
    TColAJN record;
    record.ParseColumns(reply.Element(48));
    // A total of 157500 with a fee of 7500 passes the check below. A fee of 160000 against that
    // total, a non-numeric field or a zero total ends as NoAnswer.
    const auto total = ParseWholeAmount(reply.Element(4));
    const auto fee = ParseWholeAmount(record.AdminFee);
    // Amounts that are not amounts are no bill: nothing can be paid from them.
    if (!total || !fee || *total <= 0 || *fee > *total) {
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, kAmountNotNumberText);
        ClearAmounts();
        return Due::NoAnswer;
    }
    txtAdminFee_->SetNumerik(*fee);
    cash_->SetTotal(*total);
    cash_->FocusCash();
    // The payment sends this body as its inquiry. The empty check at the start of the pay path
    // relies on it being cleared on every failed inquiry.
    keptReply_ = reply.body;
    // The host separates detail lines with "|", and they are shown one per line.
    txtInfoDetail_->setPlainText(ToQString(ReplaceAll(reply.Element(62), "|", "\n")));
    return Due::Yes;
}

void Tf_KeretaAPI_inquiry::btnInqPostpaidClick() {
    if (Busy() || leaving_) return;
    const ScreenBusy busy(*this, busy_);
    const Due due = Inquire();
    // After an unknown outcome the host's answer settles it: still due, or done.
    if (outcomeUnknown_ && due != Due::NoAnswer) {
        outcomeUnknown_ = false;
        // Still due at the host: the lost payment was not carried out, the booking may be paid.
        if (due == Due::Yes)
            SettleOpenUnknown(ctx_, CustomerKey(kTrainProduct, booking_->bookingCode),
                              JournalState::SettledNotPaid, "inquiry: masih harus dibayar");
        if (due == Due::No) {
            Log("Payment settled id." + insuranceReference_ + ": tidak dibatalkan");
            // The host no longer shows an amount due, so the lost payment is taken as done and the
            // booking is reset rather than cancelled.
            booking_->Reset(ctx_.clock.Now());
        }
    }
}

void Tf_KeretaAPI_inquiry::buBayarSmartClick() {
    if (Busy() || leaving_) return;
    if (outcomeUnknown_) {
        // After an unknown outcome the host is asked first. Paying continues only if the host
        // answered and still shows an amount due.
        btnInqPostpaidClick();
        if (outcomeUnknown_ || keptReply_.empty()) return;
    }
    // Fewer than 11 characters of details means no successful inquiry has filled the screen.
    if (FromQString(txtInfoDetail_->toPlainText()).size() < 11) {
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100,
                            "Tidak ada data yang akan dicetak!");
        txtIdpel_->setFocus();
        return;
    }
    const Money total = cash_->Total();
    // Cash below the total is refused. For example, 150000 against 157500 gives the message, while
    // 160000 goes on with a change of 2500.
    if (total > cash_->Cash()) {
        ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100,
                            "NOMINAL PEMBAYARAN YANG ANDA MASUKAN SALAH.");
        return;
    }
    cash_->SetChange(cash_->Cash() - total);
    if (!Confirmed(ctx_.ui, kConfirmPaymentText, kArea)) {
        // Declining goes through Leave(true), which cancels the booking at the host unless an
        // outcome is unknown.
        buClearClick();
        return;
    }

    const ScreenBusy busy(*this, busy_);
    const EngineRun run(ctx_.engine);
    const TrainBooking& b = *booking_;
    const std::string code = b.bookingCode;
    const QDateTime now = ctx_.clock.Now();
    // The return train's name is sent only for a return journey; otherwise the field is empty.
    TicketPayment ticket{code, b.bookerName, total, txtAdminFee_->Numerik(),
                         b.legs[kOutbound].trainName,
                         b.returnJourney ? b.legs[kReturn].trainName : std::string()};
    PaymentAsk ask;
    ask.screen = metaObject()->className();
    ask.inquiryBody = keptReply_;
    ask.amount = total;
    ask.e120 = PassengerBlock(b);
    ask.newE48 = TicketPaymentData(ticket, now);
    ask.productCode = std::string(kTrainProduct);
    ask.customer = code;
    Log("Payment  " + InfoLine(2) + " produk " + std::string(kTrainProduct) +
        " pay:" + FromQString(cash_->txtBayar->text()));
    // Created before the payment and handed to ShowTransactionDone at the end of a successful run.
    const UnknownWatch watch(ctx_);
    const PaymentResult paid = PayOnce(ctx_, ask, kArea);
    const ProductReply& reply = paid.reply;
    Log("Payment id." + InfoLine(2) + ResponseKeys(reply));
    if (!paid.Paid()) {
        if (paid.outcome == PaymentOutcome::Refused)
            ShowHostText(ctx_.ui, reply.Element(62), "Ada kegagalan proses pelunasan",
                         {false, LineBreaks::CrLf}, kArea);
        // The host may have carried it out: the next step asks it first.
        if (paid.outcome == PaymentOutcome::Unknown) {
            outcomeUnknown_ = true;
            // Keeps a settle note with the insured lines and the booking code, so the unknown
            // outcome can be settled later.
            KeepTravelSettleNote(ctx_, kTrainProduct,
                                 {insuranceList_, code, std::string(kTrainInsuranceCarrier),
                                  std::string(kTrainInsuranceProduct), kTrainEndpointEntry},
                                 "62", true);
        }
        return;
    }

    // The booking is reset as soon as the payment succeeds, before printing. After that,
    // LeaveRefusal no longer holds the console on it.
    booking_->Reset(now);
    PrintReplyReceipt(ctx_, reply, reply.Element(62), Copy(reply.Element(48), 1, 6));
    // When element 120 is 2, the host has a further sheet, which is fetched with the reply body
    // and printed only on the payment success code.
    if (ToIntOrZero(reply.Element(120)) == 2) {
        Log("Payment L id." + reply.Element(48) + " 3." + std::string(kFollowUpCode) + " L.2");
        const ProductReply sheet = FetchSheet(ctx_, reply.body, 0, reply.Element(48));
        if (!sheet.replied)
            ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100,
                                "TERJADI KENDALA SAAT PENGAMBILAN STRUK");
        else if (Succeeded(sheet, kPaymentCode))
            PrintReplyReceipt(ctx_, sheet, sheet.Element(62), Copy(sheet.Element(48), 1, 6));
        else
            ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'I'), 100, sheet.Element(62));
    }
    // Insurance is bought only when the operator accepted at least one insured line.
    if (!insuranceList_.empty()) BuyInsurance(code);
    ctx_.channel.SelectEndpoint(
        ctx_.channelState.ServiceEndpoint[static_cast<std::size_t>(kTrainEndpointEntry)]);
    ctx_.engine.RefreshBalance();
    ShowTransactionDone(ctx_, kArea, watch);
    // Set before close, so closeEvent passes straight to the base handler instead of running
    // Leave, which would cancel.
    leaving_ = true;
    if (timetable_) timetable_->show();
    close();
}

void Tf_KeretaAPI_inquiry::BuyInsurance(const std::string& bookingCode) {
    BuyTravelInsurance(ctx_,
                       {insuranceList_, bookingCode, std::string(kTrainInsuranceCarrier),
                        std::string(kTrainInsuranceProduct), kTrainEndpointEntry},
                       kArea);
}

// Without an unknown outcome it always cancels. After one it asks the host again. Yes cancels and
// journals the payment as settled but not paid. No resets the booking as paid. NoAnswer keeps
// outcomeUnknown_ and cancels nothing. In every case the screen then closes.
void Tf_KeretaAPI_inquiry::Leave(bool clear) {
    if (Busy() || leaving_) return;
    {
        const ScreenBusy busy(*this, busy_);
        bool cancel = true;
        if (outcomeUnknown_) {
            const Due due = Inquire();
            outcomeUnknown_ = due == Due::NoAnswer;
            // Paid, or no answer to tell: never cancelled blindly.
            cancel = due == Due::Yes;
            if (cancel)
                SettleOpenUnknown(ctx_, CustomerKey(kTrainProduct, booking_->bookingCode),
                                  JournalState::SettledNotPaid, "inquiry: masih harus dibayar");
            if (due == Due::No) booking_->Reset(ctx_.clock.Now());
            if (!cancel)
                Log("Cancel skipped id." + insuranceReference_ + " pc." +
                    std::string(kTrainProduct));
        }
        if (cancel) CancelTrainBooking(ctx_, *booking_);
    }
    // Only the decline and &BATAL path wipes the fields and the kept reply.
    if (clear) {
        ClearAmounts();
        txtInfoDetail_->clear();
        txtIdpel_->clear();
        keptReply_.clear();
    }
    leaving_ = true;
    if (timetable_) timetable_->show();
    close();
}

// Returns empty when the screen is leaving, or when there is neither a booking nor an unknown
// outcome. Otherwise it returns the waiting-booking text.
std::string Tf_KeretaAPI_inquiry::LeaveRefusal() const {
    if (leaving_ || (!booking_->Booked() && !outcomeUnknown_)) return {};
    return std::string(kBookingWaitsText);
}

void Tf_KeretaAPI_inquiry::BitBtn2Click() {
    Leave(false);
}

void Tf_KeretaAPI_inquiry::buClearClick() {
    Leave(true);
}

// A close during a host call is ignored. Otherwise Leave runs the cancellation, sets leaving_ and
// calls close() again, and that second close reaches the base handler.
void Tf_KeretaAPI_inquiry::closeEvent(QCloseEvent* event) {
    if (!leaving_) {
        if (Busy()) {
            event->ignore();
            return;
        }
        Leave(false);
        return;
    }
    ProductScreen::closeEvent(event);
}

}  // namespace tago
