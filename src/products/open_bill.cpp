/*
 * Builds and runs a one-bill screen whose captions, number field and amount labels come from an
 * OpenBillLooks value: the operator enters a customer number, PROSES asks the host, and BAYAR pays
 * the stored reply once. The inquiry fills response_, the detail text and the two amount fields;
 * payment reads response_ back, clears it, and returns the outcome to RunPayments. A bill is
 * either fixed (cash must cover the total, change is shown) or open (cash must stay within a
 * minimum and a maximum), and open_ together with SetOpenPaymentLabels switches the captions, the
 * checks and the amount sent. Several steps have plain defaults here, such as accepting every
 * number and adding nothing to the payment.
 */
#include "products/open_bill.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/payment_run.h"
#include "paykit/product_steps.h"
#include "txn/column_record.h"

namespace tago {
namespace {

QLabel* Caption(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// The buddy link lets the caption's "&" key move focus to the field, and the accessible name is
// the caption without "&" or outer blanks, e.g. "BAYAR Rp.". Read-only fields also take no focus,
// so Tab skips them.
TmmRupiahEdit* Amount(const char* name, QLabel* caption, bool readOnly, QWidget* parent) {
    auto* field = new TmmRupiahEdit(parent);
    field->setObjectName(name);
    caption->setBuddy(field);
    field->setAccessibleName(caption->text().remove('&').trimmed());
    if (readOnly) {
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
    }
    return field;
}

// The pieces of a host text cut at "|", one details line each.
std::vector<std::string> Pieces(const std::string& text) {
    // One detail line per piece, in the order sent; a text with no "|" gives a single line.
    std::vector<std::string> lines;
    for (const std::string& piece : Explode("|", text))
        lines.push_back(piece);
    return lines;
}

}  // namespace

OpenBillScreen::OpenBillScreen(AppContext& ctx, const OpenBillLooks& looks, QWidget* parent)
    : ProductScreen(ctx, "", parent), looks_(looks) {
    setObjectName(looks_.objectName);
    // Plain text, so a header holding "<" is never read as markup.
    lblHeader = Caption("lblHeader", QString::fromLatin1(looks_.header), this);
    lblHeader->setTextFormat(Qt::PlainText);
    lblHeader->setStyleSheet("font-weight: bold; font-size: 14pt;");

    lblProduct = Caption("lblProduct", "PRODUK", this);
    cbxProduct = new QComboBox(this);
    cbxProduct->setObjectName("cbxProduct");
    lblProduct->setBuddy(cbxProduct);
    cbxProduct->setAccessibleName("PRODUK");

    lblIdpel = Caption("lblIdpel", looks_.numberCaption, this);
    // DigitsEdit's enterPressed starts the inquiry, as returnPressed does for the plain QLineEdit
    // branch.
    if (looks_.digitsOnly) {
        auto* digits = new DigitsEdit(this);
        connect(digits, &DigitsEdit::enterPressed, this, &OpenBillScreen::btnInqPostpaidClick);
        txtIdpel = digits;
    } else {
        txtIdpel = new QLineEdit(this);
        connect(txtIdpel, &QLineEdit::returnPressed, this, &OpenBillScreen::btnInqPostpaidClick);
    }
    txtIdpel->setObjectName("txtIdpel");
    txtIdpel->setMaxLength(looks_.numberLength);
    lblIdpel->setBuddy(txtIdpel);
    txtIdpel->setAccessibleName(looks_.numberCaption.trimmed());

    lblSub = Caption("lblSub", looks_.subCaption, this);
    cbxSub = new QComboBox(this);
    cbxSub->setObjectName("cbxSub");
    lblSub->setBuddy(cbxSub);
    // With no sub caption the box falls back to the name "NOMINAL", and both the caption and the
    // box are hidden.
    cbxSub->setAccessibleName(looks_.subCaption.isEmpty() ? QString("NOMINAL")
                                                          : looks_.subCaption.trimmed());
    lblSub->setVisible(!looks_.subCaption.isEmpty());
    cbxSub->setVisible(!looks_.subCaption.isEmpty());
    btnInqPostpaid = MakeButton("btnInqPostpaid", "PROSES", this);

    txtInfoDetail = new QPlainTextEdit(this);
    txtInfoDetail->setObjectName("txtInfoDetail");
    txtInfoDetail->setReadOnly(true);
    txtInfoDetail->setAccessibleName("RINCIAN");
    // A fixed face and no wrapping keep each detail piece on one line with its spacing as sent.
    txtInfoDetail->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtInfoDetail->setLineWrapMode(QPlainTextEdit::NoWrap);

    lblAdmin = Caption("lblAdmin", looks_.fixedAdmin, this);
    txtAdminFee = Amount("txtAdminFee", lblAdmin, true, this);
    lblTotal = Caption("lblTotal", looks_.fixedTotal, this);
    txtTotal = Amount("txtTotal", lblTotal, true, this);
    lblInfoAdmin = Caption("lblInfoAdmin", "(* sudah termasuk adminbank)", this);
    lblBayar = Caption("lblBayar", "BAYAR Rp.", this);
    txtBayar = Amount("txtBayar", lblBayar, false, this);
    // No context menu, so Paste cannot be reached by mouse; together with eventFilter this keeps
    // the cash typed.
    txtBayar->setMaxLength(18);
    txtBayar->setContextMenuPolicy(Qt::NoContextMenu);
    lblKembali = Caption("lblKembali", "KEMBALI Rp.", this);
    txtKembali = Amount("txtKembali", lblKembali, true, this);
    buBayarSmart = MakeButton("buBayarSmart", "&BAYAR", this);
    buClear = MakeButton("buClear", "&BATAL", this);
    BitBtn2 = MakeButton("BitBtn2", "&TUTUP", this);

    // Column 1 stretches, so the product box, the sub box and the number field widen together; the
    // product and sub boxes span the button's column as well.
    auto* entry = new QGridLayout;
    entry->addWidget(lblProduct, 0, 0);
    entry->addWidget(cbxProduct, 0, 1, 1, 2);
    entry->addWidget(lblSub, 1, 0);
    entry->addWidget(cbxSub, 1, 1, 1, 2);
    entry->addWidget(lblIdpel, 2, 0);
    entry->addWidget(txtIdpel, 2, 1);
    entry->addWidget(btnInqPostpaid, 2, 2);
    entry->setColumnStretch(1, 1);
    auto* amounts = new QGridLayout;
    amounts->addWidget(lblAdmin, 0, 0);
    amounts->addWidget(txtAdminFee, 0, 1);
    amounts->addWidget(lblTotal, 1, 0);
    amounts->addWidget(txtTotal, 1, 1);
    amounts->addWidget(lblInfoAdmin, 2, 1);
    amounts->addWidget(lblBayar, 3, 0);
    amounts->addWidget(txtBayar, 3, 1);
    amounts->addWidget(lblKembali, 4, 0);
    amounts->addWidget(txtKembali, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(buBayarSmart);
    buttons->addWidget(buClear);
    buttons->addWidget(BitBtn2);
    auto* body = new QHBoxLayout;
    // The details take three parts of the width and the amounts two.
    body->addWidget(txtInfoDetail, 3);
    body->addLayout(amounts, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    layout->addLayout(entry);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(btnInqPostpaid, &QPushButton::clicked, this, &OpenBillScreen::btnInqPostpaidClick);
    connect(buBayarSmart, &QPushButton::clicked, this, &OpenBillScreen::buBayarSmartClick);
    connect(buClear, &QPushButton::clicked, this, &OpenBillScreen::buClearClick);
    connect(BitBtn2, &QPushButton::clicked, this, &OpenBillScreen::BitBtn2Click);
    // The filter catches Enter and Paste in the cash field. Starting with fixed labels and Reset
    // leaves an empty screen with focus on the number field.
    txtBayar->installEventFilter(this);
    SetOpenPaymentLabels(false);
    Reset();
}

void OpenBillScreen::showEvent(QShowEvent* event) {
    ProductScreen::showEvent(event);
    txtIdpel->setFocus();
}

bool OpenBillScreen::eventFilter(QObject* watched, QEvent* event) {
    // Return or Enter in the cash field pays at once, and the key goes no further.
    if (watched == txtBayar && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            buBayarSmartClick();
            return true;
        }
        // Cash is typed, never pasted.
        if (key->matches(QKeySequence::Paste)) {
            // Paste is swallowed, and a clipboard holding text is emptied as well.
            QClipboard* clipboard = QApplication::clipboard();
            if (clipboard->mimeData() != nullptr && clipboard->mimeData()->hasText())
                clipboard->clear();
            return true;
        }
        // The first printable key over a zero amount clears the field, so typing 5 over 0 gives 5
        // rather than 05; the key is then passed on.
        if (!key->text().isEmpty() && key->text().at(0).isPrint() && txtBayar->Numerik() == 0)
            txtBayar->clear();
    }
    return ProductScreen::eventFilter(watched, event);
}

void OpenBillScreen::SetOpenPaymentLabels(bool open) {
    // open_ is what buBayarSmartClick and PayBill read to choose the cash check and the amount
    // sent, so it is set together with the labels. Open bills hide the change fields and show the
    // admin note instead.
    open_ = open;
    lblAdmin->setText(open ? looks_.openAdmin : looks_.fixedAdmin);
    lblTotal->setText(open ? looks_.openTotal : looks_.fixedTotal);
    txtAdminFee->setAccessibleName(lblAdmin->text().trimmed());
    txtTotal->setAccessibleName(lblTotal->text().trimmed());
    lblInfoAdmin->setVisible(open);
    lblKembali->setVisible(!open);
    txtKembali->setVisible(!open);
}

std::string OpenBillScreen::ProductEntry() const {
    return FromQString(cbxProduct->currentText());
}

std::string OpenBillScreen::Details() const {
    return FromQString(txtInfoDetail->toPlainText());
}

void OpenBillScreen::AddDetailLine(const std::string& line) {
    txtInfoDetail->appendPlainText(ToQString(line));
}

void OpenBillScreen::RemoveLastDetailLine() {
    // An empty detail splits to one empty line, so removing it leaves the detail empty; when the
    // text ends in a newline, the line dropped is that blank one.
    QStringList lines = txtInfoDetail->toPlainText().split('\n');
    if (lines.isEmpty()) return;
    lines.removeLast();
    txtInfoDetail->setPlainText(lines.join('\n'));
}

void OpenBillScreen::SetDetailLines(const std::vector<std::string>& lines) {
    txtInfoDetail->clear();
    for (const std::string& line : lines)
        AddDetailLine(line);
}

std::string OpenBillScreen::CustomerData(const std::string& number) const {
    // The number is padded to 20 and followed by "00", e.g. "12345" gives "12345", fifteen blanks,
    // then "00".
    return SpaceRightPad(number, 20) + "00";
}

std::optional<BillAmounts> OpenBillScreen::ReadAmounts(const ProductReply& reply) {
    TColAJN record;
    // Amounts come from element 48's columns through ReadBillAmounts; nothing back makes
    // InquireOpenBill reset the screen.
    record.ParseColumns(reply.Element(48));
    return ReadBillAmounts(ctx_.ui, reply, record);
}

bool OpenBillScreen::AcceptNumber(const std::string&) {
    return true;
}

void OpenBillScreen::AfterInquiry(const ProductReply&) {}

bool OpenBillScreen::ReadyToPay() {
    return true;
}

void OpenBillScreen::ShapePayment(PaymentAsk&) {}

void OpenBillScreen::AfterPaid(const ProductReply&) {
    // The balance is refreshed here because buBayarSmartClick runs the payment with refreshBalance
    // turned off.
    ctx_.engine.RefreshBalance();
    ShowOperatorMessage(ctx_.ui, "U02:I-TR", 64, "");
}

void OpenBillScreen::ShowRefusal(const ProductReply& reply) {
    ShowHostText(ctx_.ui, reply.Element(62), "", {false, LineBreaks::CrLf});
}

std::string OpenBillScreen::LoggedProductCode() const {
    // The logged code is taken from the product line chosen in the box.
    return ProductCodeOfEntry(ProductEntry());
}

void OpenBillScreen::Reset() {
    txtAdminFee->SetNumerik(0);
    txtTotal->SetNumerik(0);
    txtBayar->SetNumerik(0);
    txtKembali->SetNumerik(0);
    txtInfoDetail->clear();
    txtIdpel->clear();
    txtIdpel->setFocus();
    // Clearing response_ blocks payment, since buBayarSmartClick refuses while it is empty.
    response_.clear();
}

void OpenBillScreen::buClearClick() {
    Reset();
}

void OpenBillScreen::BitBtn2Click() {
    close();
}

void OpenBillScreen::btnInqPostpaidClick() {
    // A number at least shortestNumber long is asked inside a ScreenBusy scope that ends before
    // focus moves; a filled response_ afterwards means the inquiry went through, so focus goes to
    // the cash field.
    if (Busy()) return;
    const std::string number = Trim(FromQString(txtIdpel->text()));
    if (static_cast<int>(number.size()) >= looks_.shortestNumber) {
        if (!AcceptNumber(number)) return;
        {
            const ScreenBusy busy(*this, busy_);
            response_.clear();
            txtInfoDetail->clear();
            InquireOpenBill(number);
        }
        txtIdpel->clear();
        if (!response_.empty()) {
            txtBayar->setFocus();
            txtBayar->end(false);
        } else {
            txtIdpel->setFocus();
        }
        return;
    }
    // A shorter number, such as the cleared field after an inquiry, still moves focus to cash when
    // NumberMovesToCash accepts its length and a bill is shown (details over ten characters);
    // otherwise it warns and resets.
    if (NumberMovesToCash(number.size()) && Trim(Details()).size() > 10) {
        txtBayar->setFocus();
        return;
    }
    ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, ShortNumberText());
    Reset();
}

void OpenBillScreen::InquireOpenBill(const std::string& number) {
    // logId gets the product code only when the looks ask for it, e.g. "id.123 pc." followed by
    // the code.
    const std::string code = InquiryProductCode();
    Log("Inquiry " + number + ":" + code);
    InquiryAsk ask;
    ask.customerData = CustomerData(number);
    ask.productCode = code;
    ask.logId = "id." + number + (looks_.productInResponseLog ? " pc." + code : "");
    ask.style = InquiryStyle::Detail;
    ask.refusalShape = {false, LineBreaks::Cr};
    const InquiryResult inquiry = InquiryStep(ctx_, ask);
    if (!inquiry.ok) {
        // A refusal empties the screen; a missing reply leaves it as it was.
        if (inquiry.reply.replied) Reset();
        return;
    }
    const ProductReply& reply = inquiry.reply;
    const std::optional<BillAmounts> amounts = ReadAmounts(reply);
    // A reply whose amounts cannot be read resets the screen, so response_ stays empty and payment
    // stays blocked.
    if (!amounts) {
        Reset();
        return;
    }
    SetOpenPaymentLabels(amounts->open);
    // An open bill shows its minimum in the admin field and its maximum in the total field;
    // buBayarSmartClick reads them back from there as the cash bounds.
    txtAdminFee->SetNumerik(amounts->open ? amounts->minimum : amounts->fee);
    txtTotal->SetNumerik(amounts->open ? amounts->maximum : amounts->total);
    // response_ is set only after the amounts are read, so a filled response_ always comes with
    // filled amount fields.
    response_ = reply.body;
    SetDetailLines(Pieces(reply.Element(62)));
    AfterInquiry(reply);
}

void OpenBillScreen::buBayarSmartClick() {
    if (Busy()) return;
    // Details of fewer than 11 characters count as no bill, matching the ten-character test in
    // btnInqPostpaidClick.
    if (response_.empty() || Details().size() < 11) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, "Tidak ada data yang akan dicetak!");
        txtIdpel->setFocus();
        return;
    }
    if (!ReadyToPay()) return;
    const Money cash = txtBayar->Numerik();
    if (open_) {
        // The bounds are rebuilt from the admin and total fields, where InquireOpenBill placed the
        // minimum and the maximum.
        const BillAmounts bounds{true, txtAdminFee->Numerik(), txtTotal->Numerik(), 0, 0};
        if (!CashWithinBounds(ctx_.ui, cash, bounds)) {
            txtBayar->setFocus();
            return;
        }
    } else {
        if (!CashCovers(ctx_.ui, cash, txtTotal->Numerik(), FromQString(txtTotal->text()))) {
            txtBayar->setFocus();
            return;
        }
        // The change is shown before confirmation, e.g. cash 200000 against a total of 152500
        // gives 47500.
        txtKembali->SetNumerik(cash - txtTotal->Numerik());
    }
    // Declining the confirmation clears the bill, so the operator must ask again before paying.
    if (!Confirmed(ctx_.ui, kConfirmPaymentText)) {
        Reset();
        return;
    }
    // A run of exactly one row; the run's balance refresh and finished message are off because
    // AfterPaid refreshes and shows its own message.
    RunOptions once;
    once.refreshBalance = false;
    once.finishedMessage = false;
    RunRows bill;
    bill.count = 1;
    bill.pay = [this](int) { return PayBill(); };
    RunPayments(ctx_, *this, busy_, bill, once);
    // The screen is reset after the run, whatever its outcome.
    Reset();
}

PaymentOutcome OpenBillScreen::PayBill() {
    // The second detail line is used only in the log lines.
    const std::string line2 = DetailsLine(Details(), 2);
    Log("Payment  " + line2 + " produk " + LoggedProductCode() +
        " pay:" + FromQString(txtBayar->text()));
    PaymentAsk ask;
    ask.screen = metaObject()->className();
    ask.inquiryBody = response_;
    // Open bills send the cash typed; fixed bills send the total, whatever cash was given.
    ask.amount = open_ ? txtBayar->Numerik() : txtTotal->Numerik();
    ask.productCode = InquiryProductCode();
    TIsoAJN inquiry;
    inquiry.Unpack(response_);
    TColAJN record;
    record.ParseColumns(inquiry.GetBit(48));
    // The customer is column 2 of the stored reply's element 48, or column 3 when column 2 is
    // blank.
    ask.customer = Trim(record.GetBit(2)).empty() ? Trim(record.GetBit(3)) : Trim(record.GetBit(2));
    ShapePayment(ask);
    // The stored reply is spent: whatever the outcome, this screen cannot send it again.
    response_.clear();
    const PaymentResult paid = PayOnce(ctx_, ask);
    Log("Payment id." + line2 + ResponseKeys(paid.reply));
    if (paid.Paid()) {
        // The receipt text is the reply's element 62, passed with the first six characters of
        // element 48.
        PrintReplyReceipt(ctx_, paid.reply, paid.reply.Element(62),
                          Copy(paid.reply.Element(48), 1, 6));
        AfterPaid(paid.reply);
    } else if (paid.outcome == PaymentOutcome::Refused) {
        ShowRefusal(paid.reply);
    }
    // Not sent: the engine has said why. Unknown: the kit has told it and journaled it.
    return paid.outcome;
}

}  // namespace tago
