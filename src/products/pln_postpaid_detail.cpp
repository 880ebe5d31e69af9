/*
 * Shows one postpaid electricity bill at a time as text and pays it. A 12-digit number is
 * inquired, and ReadBillDetail turns a good reply into detail lines, a fee and a total. The reply
 * is kept in txtTmpResponse_ and the customer number in customer_, and the total goes to the cash
 * panel. BAYAR needs both the kept reply and more than ten characters of details. It then checks
 * the cash, asks for confirmation and pays once; a paid bill prints its receipt and further sheets
 * and refreshes the balance. buClearClick empties all of this state, and every payment attempt
 * ends with it.
 */
#include "products/pln_postpaid_detail.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/cash_panel.h"
#include "paykit/open_amount.h"
#include "paykit/payment_outcome.h"
#include "paykit/product_reply.h"
#include "paykit/product_steps.h"
#include "print/ink_printer.h"
#include "products/pln_postpaid_detail_records.h"
#include "products/pln_widgets.h"

namespace tago {
namespace {

constexpr const char* kWrongIdpel = "IDPEL YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.";

// Lines are joined with "\n" between them and none at the end: {"A","B"} gives "A\nB", and an
// empty list gives "".
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : "\n") + lines[i];
    return text;
}

}  // namespace

Tf_pln_postpaidfmDetail::Tf_pln_postpaidfmDetail(AppContext& ctx, QWidget* parent)
    : ProductScreen(ctx, kProductCode, parent) {
    setObjectName("Tf_pln_postpaidfmDetail");

    const PlnTitleRow top = MakePlnTitleRow("PEMBAYARAN REKENING LISTRIK", this);
    imgProduk_ = top.picture;
    const IdpelRow entry = MakeIdpelRow(ctx_, this);
    txtIdpel_ = entry.number;
    btnInqPostpaid_ = entry.proses;

    auto* lblInfo = new QLabel("INFO PEMBAYARAN", this);
    txtInfoDetail_ = new QPlainTextEdit(this);
    txtInfoDetail_->setObjectName("txtInfoDetail");
    txtInfoDetail_->setReadOnly(true);
    txtInfoDetail_->setContextMenuPolicy(Qt::NoContextMenu);
    txtInfoDetail_->setFont(MonospaceFont(10));
    txtInfoDetail_->setAccessibleName("INFO PEMBAYARAN");
    txtInfoDetail_->setMinimumSize(420, 190);
    lblInfo->setBuddy(txtInfoDetail_);

    auto* lblAdmin = new QLabel("ADMIN BANK", this);
    lblAdmin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtAdminFee_ = new TmmRupiahEdit(this);
    txtAdminFee_->setObjectName("txtAdminFee");
    txtAdminFee_->setReadOnly(true);
    txtAdminFee_->setFocusPolicy(Qt::NoFocus);
    txtAdminFee_->setAccessibleName("ADMIN BANK");
    lblAdmin->setBuddy(txtAdminFee_);
    cash_ = new CashPanel(this, CashPanel::Captions{"TOTAL Rp.", "BAYAR Rp.", "KEMBALI Rp."});
    // No amount is pasted into the cash, for every partner.
    cash_->txtBayar->installEventFilter(this);
    cash_->txtBayar->setContextMenuPolicy(Qt::NoContextMenu);

    buBayarSmart_ = MakeButton("buBayarSmart", "&BAYAR", this);
    buClear_ = MakeButton("buClear", "&BATAL", this);
    BitBtn2_ = MakeButton("BitBtn2", "&TUTUP", this);

    auto* amounts = new QVBoxLayout;
    auto* admin = new QHBoxLayout;
    admin->addWidget(lblAdmin);
    admin->addWidget(txtAdminFee_);
    amounts->addLayout(admin);
    amounts->addWidget(cash_);
    amounts->addStretch(1);
    auto* middle = new QHBoxLayout;
    auto* info = new QVBoxLayout;
    info->addWidget(lblInfo);
    info->addWidget(txtInfoDetail_, 1);
    middle->addLayout(info, 1);
    middle->addLayout(amounts);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(buBayarSmart_);
    actions->addWidget(buClear_);
    actions->addWidget(BitBtn2_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top.row);
    layout->addLayout(entry.row);
    layout->addLayout(middle, 1);
    layout->addLayout(actions);

    connect(txtIdpel_, &DigitsEdit::enterPressed, this,
            &Tf_pln_postpaidfmDetail::btnInqPostpaidClick);
    connect(btnInqPostpaid_, &QPushButton::clicked, this,
            &Tf_pln_postpaidfmDetail::btnInqPostpaidClick);
    connect(buBayarSmart_, &QPushButton::clicked, this,
            &Tf_pln_postpaidfmDetail::buBayarSmartClick);
    connect(cash_, &CashPanel::payRequested, this, &Tf_pln_postpaidfmDetail::buBayarSmartClick);
    connect(buClear_, &QPushButton::clicked, this, &Tf_pln_postpaidfmDetail::buClearClick);
    connect(BitBtn2_, &QPushButton::clicked, this, &Tf_pln_postpaidfmDetail::BitBtn2Click);
    SendNetworkInfo();
}

void Tf_pln_postpaidfmDetail::showEvent(QShowEvent* event) {
    ProductScreen::showEvent(event);
    txtIdpel_->setFocus();
}

bool Tf_pln_postpaidfmDetail::eventFilter(QObject* watched, QEvent* event) {
    // A paste key on the cash field is consumed here and never reaches the edit; the clipboard is
    // emptied as well when it holds text.
    if (watched == cash_->txtBayar && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        QClipboard* clipboard = QApplication::clipboard();
        if (!clipboard->text().isEmpty()) clipboard->clear();
        return true;
    }
    return ProductScreen::eventFilter(watched, event);
}

std::string Tf_pln_postpaidfmDetail::Details() const {
    return FromQString(txtInfoDetail_->toPlainText());
}

void Tf_pln_postpaidfmDetail::btnInqPostpaidClick() {
    if (Busy()) return;
    if (!InquiriesAllowed(ctx_)) return;
    const std::string number = DigitsOnly(FromQString(txtIdpel_->text()));
    txtIdpel_->setText(ToQString(number));
    // The old details and the kept reply are cleared before asking, so a failed inquiry leaves
    // nothing that can be paid.
    if (number.size() == 12) {
        txtInfoDetail_->clear();
        txtTmpResponse_.clear();
        InquireDetail(number);
        txtIdpel_->clear();
    } else if (!number.empty() || Trim(Details()).size() <= 10) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, kWrongIdpel);
        buClearClick();
    } else {
        cash_->FocusCash();
    }
    // The inquiry is counted on every press that passed the first checks, including refused and
    // empty numbers.
    CountInquiry(ctx_);
}

void Tf_pln_postpaidfmDetail::InquireDetail(const std::string& number) {
    {
        const ScreenBusy busy(*this, busy_);
        // When the guard cannot be taken, the method returns without moving the focus.
        if (!busy) return;
        const std::string receipts = ctx_.config.ConfigReceipt == "1" ? "1" : "0";
        const std::string id = "id." + number + " pc." + kProductCode;
        Log("Inquiry " + id);
        const InquiryResult inquiry = InquiryStep(
            ctx_,
            InquiryAsk{SpaceRightPad(number, 20) + receipts + "0", kProductCode, {}, {}, id},
            false);
        if (inquiry.ok) {
            ShowBillDetail(inquiry.reply.body);
        } else if (inquiry.reply.replied) {
            ShowHostText(ctx_.ui, inquiry.reply.Element(62), kInquiryTroubleText,
                         {false, LineBreaks::CrLf});
            buClearClick();
        }
    }
    // The screen takes the focus again once the exchange is over.
    if (txtTmpResponse_.empty())
        txtIdpel_->setFocus();
    else
        cash_->FocusCash();
}

void Tf_pln_postpaidfmDetail::ShowBillDetail(const std::string& response) {
    TIsoAJN message;
    message.Unpack(response);
    const PostpaidBillDetail bill =
        ReadBillDetail(message.GetBit(4), message.GetBit(48), message.GetBit(62));
    // A bill whose amounts do not add up is not shown: it could not be paid right.
    if (bill.total <= 0 || bill.fee > bill.total || bill.number.empty()) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, kInquiryTroubleText);
        buClearClick();
        return;
    }
    // The reply and customer are kept only after the checks pass, so only a bill that was shown
    // can be paid.
    txtTmpResponse_ = response;
    customer_ = bill.number;
    txtInfoDetail_->setPlainText(ToQString(Joined(bill.lines)));
    txtAdminFee_->SetNumerik(bill.fee);
    cash_->SetTotal(bill.total);
}

void Tf_pln_postpaidfmDetail::buClearClick() {
    cash_->Clear();
    // The fee is reset along with the cash and the kept reply, so no amount stays on screen
    // without a bill.
    txtAdminFee_->SetNumerik(0);
    txtInfoDetail_->clear();
    txtIdpel_->clear();
    txtTmpResponse_.clear();
    customer_.clear();
    txtIdpel_->setFocus();
}

void Tf_pln_postpaidfmDetail::buBayarSmartClick() {
    if (Busy()) return;
    if (!InquiriesAllowed(ctx_)) return;
    const std::string details = Details();
    // The threshold of 11 characters matches the inquiry press, which treats 10 or fewer as "no
    // bill shown".
    if (Trim(details).size() < 11 || txtTmpResponse_.empty()) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, "Tidak ada data yang akan dicetak!");
        txtIdpel_->setFocus();
        return;
    }
    if (!cash_->CashCovers(ctx_.ui)) return;
    const Money total = cash_->Total();
    // The change is shown before the confirmation is asked.
    cash_->SetChange(cash_->Cash() - total);
    // Declining clears the bill; a new inquiry is then needed.
    if (!Confirmed(ctx_.ui, kConfirmPaymentText)) {
        buClearClick();
        return;
    }
    ResetInquiryCount(ctx_);
    // Line 2 of the details keys the log lines, as it always has (it is empty).
    const std::string line = DetailsLine(details, 2);
    Log("Payment id." + line + " pc." + kProductCode + " 4." + cash_->TotalText());
    PaymentAsk ask;
    ask.screen = metaObject()->className();
    ask.inquiryBody = txtTmpResponse_;
    ask.amount = total;
    ask.productCode = kProductCode;
    ask.customer = customer_;
    {
        // Only the payment runs under the busy guard; the screen is cleared after it is released.
        const ScreenBusy busy(*this, busy_);
        const PaymentResult paid = PayOnce(ctx_, ask);
        const ProductReply& reply = paid.reply;
        Log("Payment id." + line + " Resp pc." + kProductCode + ResponseKeys(reply));
        if (paid.Paid()) {
            // The receipt is element 62 of the payment reply as it stands.
            PrintReplyReceipt(ctx_, reply, reply.Element(62), kProductCode);
            FetchFurtherSheets(ctx_, FurtherSheets{txtTmpResponse_, reply.Element(48),
                                                   SheetCount(reply), kProductCode, line, false});
            ctx_.engine.RefreshBalance();
            ShowOperatorMessage(ctx_.ui, "U02:I-TR", 64, "");
        } else if (paid.outcome == PaymentOutcome::Refused) {
            ShowHostText(ctx_.ui, reply.Element(62), "Ada kegagalan proses pelunasan",
                         {false, LineBreaks::CrLf});
        }
        // An unknown outcome has been told and journaled by the payment step.
    }
    // The screen is cleared after every payment attempt, whatever its outcome.
    buClearClick();
}

void Tf_pln_postpaidfmDetail::BitBtn2Click() {
    close();
}

}  // namespace tago
