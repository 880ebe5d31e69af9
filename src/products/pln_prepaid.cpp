/*
 * Runs three electricity flows on one tabbed screen: token purchase (modes 1 and 3), non-bill
 * payment (mode 2) and manual advice, with the mode taken from the console's selected tag. Each
 * paying flow first sends an inquiry and keeps the successful reply body in txtTmpPayment_. It
 * then fills the details memo and its cash panel, and later pays once from that stored body. The
 * prepaid and non-bill tabs share txtTmpPayment_, so every reset or finished payment clears it.
 * Handlers return at once while a ScreenBusy guard is alive. A token payment that ends unknown, or
 * is refused with an advice text, switches to the advice tab, which asks after a short single-shot
 * delay.
 */
#include "products/pln_prepaid.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/amounts.h"
#include "paykit/cash_panel.h"
#include "paykit/open_amount.h"
#include "paykit/payment_outcome.h"
#include "paykit/product_reply.h"
#include "paykit/product_steps.h"
#include "print/ink_printer.h"
#include "products/pln_prepaid_records.h"
#include "products/pln_widgets.h"
#include "txn/column_record.h"

namespace tago {
namespace {

// Login fields 27 (insurance sold with tokens) and 32 (ticked by default).
constexpr std::size_t kFlagTokenInsurance = 1;
constexpr std::size_t kFlagTokenInsuranceTicked = 6;
// Service entries of the token purchase in modes 1 and 3.
constexpr int kTokenEntry = 2;
constexpr int kOtherTokenEntry = 35;
// The delay lets buBayarSmartClick finish its reset before btnMAdvClick runs from the timer.
constexpr int kAdviceDelayMs = 200;

// Fallback texts for ShowHostText when the reply carries no text of its own.
constexpr const char* kTokenTimeout = "[ext]-Timeout Transaksi \r\nSilahkan Ulangi Lagi";
constexpr const char* kNonBillTimeout = "Timeout Transaksi \r\nSilahkan Ulangi Lagi";
// Also substituted for an empty refusal text; because it contains "ADVICE", that substitution
// leads to an automatic advice.
constexpr const char* kAdviceNeeded = "SILAHKAN LAKUKAN PROSES MANUAL ADVICE";

// Links the label to its field as buddy. The field's accessible name is the label text with '&'
// removed and trimmed.
QLabel* Caption(const char* name, const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    buddy->setAccessibleName(label->text().remove('&').trimmed());
    return label;
}

// Read-only monospace memo without a context menu. The font keeps the current point size, or uses
// 10 when pointSize() is not positive (as for a pixel-sized font).
QPlainTextEdit* DetailsMemo(const char* name, const char* accessibleName, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setContextMenuPolicy(Qt::NoContextMenu);
    memo->setFont(MonospaceFont(memo->font().pointSize() > 0 ? memo->font().pointSize() : 10));
    memo->setAccessibleName(accessibleName);
    memo->setMinimumHeight(150);
    return memo;
}

// Shown amounts cannot take focus, so tabbing skips them.
TmmRupiahEdit* ShownAmount(const char* name, QWidget* parent) {
    auto* field = new TmmRupiahEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

// The cash panel of a tab, its fields named after the tab.
CashPanel* TabCash(const char* suffix, QWidget* parent) {
    // With suffix "Prepaid" the fields become "txtTotalPrepaid", "txtBayarPrepaid" and
    // "txtKembaliPrepaid", which keeps the two tabs' panels apart by name.
    auto* cash = new CashPanel(parent, CashPanel::Captions{"TOTAL Rp", "BAYAR Rp", "KEMBALI Rp"});
    cash->setObjectName(QString("pnlCash") + suffix);
    cash->txtTotal->setObjectName(QString("txtTotal") + suffix);
    cash->txtBayar->setObjectName(QString("txtBayar") + suffix);
    cash->txtKembali->setObjectName(QString("txtKembali") + suffix);
    return cash;
}

// The separator goes only between items: {"a","b"} with "\n" gives "a\nb", and an empty vector
// gives "".
std::string Joined(const std::vector<std::string>& lines, const char* separator) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : separator) + lines[i];
    return text;
}

std::string TokenConfirmText(const std::string& number, Money denomination) {
    return "Yakin Akan melakukan transaksi Pembelian Voucher Prepaid PLN:\r\n\r\n"
           "No.Meter/Idpel : " +
           number + "\r\nNominal                : " + FormatRupiah(denomination) +
           "\r\n\r\nPastikan KERTAS STRUK sudah terpasang ?";
}

std::string TokenInsuranceConfirmText(const std::string& number, Money price) {
    return "Yakin Akan melakukan transaksi Pembelian Asuransi:\r\n\r\nUntuk No.Meter/Idpel : " +
           number + "\r\nNominal              : " + FormatRupiah(price) + "\r\n";
}

}  // namespace

// Tag "2" makes this a non-bill screen for the base class. Any other tag uses the prepaid code.
TF_plnprepaidfm::TF_plnprepaidfm(AppContext& ctx, QWidget* parent)
    : ProductScreen(ctx, ctx.console.SelectedItemTag == "2" ? kNonBillCode : kPrepaidCode,
                    parent) {
    setObjectName("TF_plnprepaidfm");
    const std::string& tag = ctx_.console.SelectedItemTag;
    // Any tag other than "2" or "3", including an empty one, falls back to mode "1".
    mode_ = tag == "2" || tag == "3" ? tag : "1";

    const PlnTitleRow top = MakePlnTitleRow(mode_ == "1"   ? " PEMBELIAN PLN (PREPAID PLN) "
                                            : mode_ == "2" ? " PEMBAYARAN PLN (NONTAGLIS PLN) "
                                                           : " PREPAID PLN ",
                                            this);
    lblHeader_ = top.title;
    pg2_ = new QTabWidget(this);
    pg2_->setObjectName("pg2");

    // "PREPAID - PLN".
    auto* prepaid = new QWidget;
    prepaid->setObjectName("tsPrepaid");
    auto* rgInput = new QGroupBox(prepaid);
    rgInput->setObjectName("rgInput");
    rgInput->setAccessibleName("JENIS NOMOR");
    rbNoMeter_ = new QRadioButton("NO METER", rgInput);
    rbNoMeter_->setObjectName("rbNoMeter");
    rbIdpel_ = new QRadioButton("IDPEL", rgInput);
    rbIdpel_->setObjectName("rbIdpel");
    // NO METER starts checked to match the 11-digit limit set below; rgInputClick raises the limit
    // to 12 for IDPEL.
    rbNoMeter_->setChecked(true);
    auto* rgLayout = new QHBoxLayout(rgInput);
    rgLayout->addWidget(rbNoMeter_);
    rgLayout->addWidget(rbIdpel_);
    txtNoMeterSmart_ = new DigitsEdit(prepaid);
    txtNoMeterSmart_->setObjectName("txtNoMeterSmart");
    txtNoMeterSmart_->setMaxLength(11);
    auto* lblNoMeter = Caption("lblNoMeter", "NO METER/IDPEL", txtNoMeterSmart_, prepaid);
    buProsesSmart_ = MakeButton("buProsesSmart", "&PROSES", prepaid);
    txtResponseSmart_ = DetailsMemo("txtResponseSmart", "INFO PELANGGAN", prepaid);
    cmbNominalVoucher_ = new QComboBox(prepaid);
    cmbNominalVoucher_->setObjectName("cmbNominalVoucher");
    auto* lblNominal = Caption("lblNominal", "NOMINAL", cmbNominalVoucher_, prepaid);
    txtAdminFeeSmart_ = ShownAmount("txtAdminFeeSmart", prepaid);
    auto* lblAdminSmart = Caption("lblAdminFeeSmart", "ADMIN BANK", txtAdminFeeSmart_, prepaid);
    cashPrepaid_ = TabCash("Prepaid", prepaid);
    chkAsbakBeli_ = new QCheckBox("BELI ASURANSI", prepaid);
    chkAsbakBeli_->setObjectName("chkAsbakBeli");
    buBayarSmart_ = MakeButton("buBayarSmart", "&BAYAR", prepaid);

    auto* entry = new QHBoxLayout;
    entry->addWidget(rgInput);
    entry->addWidget(lblNoMeter);
    entry->addWidget(txtNoMeterSmart_);
    entry->addWidget(buProsesSmart_);
    entry->addStretch(1);
    auto* choice = new QGridLayout;
    choice->addWidget(lblNominal, 0, 0);
    choice->addWidget(cmbNominalVoucher_, 0, 1);
    choice->addWidget(lblAdminSmart, 1, 0);
    choice->addWidget(txtAdminFeeSmart_, 1, 1);
    choice->addWidget(chkAsbakBeli_, 2, 1);
    auto* money = new QHBoxLayout;
    money->addLayout(choice);
    money->addStretch(1);
    money->addWidget(cashPrepaid_);
    auto* payPrepaid = new QHBoxLayout;
    payPrepaid->addStretch(1);
    payPrepaid->addWidget(buBayarSmart_);
    auto* prepaidLayout = new QVBoxLayout(prepaid);
    prepaidLayout->addLayout(entry);
    prepaidLayout->addWidget(txtResponseSmart_, 1);
    prepaidLayout->addLayout(money);
    prepaidLayout->addLayout(payPrepaid);

    // "NON TAGIHAN LISTRIK - PLN".
    auto* nonBill = new QWidget;
    nonBill->setObjectName("tsNonTaglis");
    txtNoReg_ = new DigitsEdit(nonBill);
    txtNoReg_->setObjectName("txtNoReg");
    txtNoReg_->setMaxLength(20);
    auto* lblNoReg = Caption("lblNoReg", "NO REGISTRASI", txtNoReg_, nonBill);
    btnInqTaglis_ = MakeButton("btnInqTaglis", "&PROSES", nonBill);
    txtInfoTaglis_ = DetailsMemo("txtInfoTaglis", "INFO TAGIHAN", nonBill);
    txtAdminTaglis_ = ShownAmount("txtAdminTaglis", nonBill);
    auto* lblAdminTaglis = Caption("lblAdminTaglis", "ADMIN BANK", txtAdminTaglis_, nonBill);
    cashTaglis_ = TabCash("Taglis", nonBill);
    btnBayarTaglis_ = MakeButton("btnBayarTaglis", "&BAYAR", nonBill);
    auto* regEntry = new QHBoxLayout;
    regEntry->addWidget(lblNoReg);
    regEntry->addWidget(txtNoReg_);
    regEntry->addWidget(btnInqTaglis_);
    regEntry->addStretch(1);
    auto* regMoney = new QHBoxLayout;
    regMoney->addWidget(lblAdminTaglis);
    regMoney->addWidget(txtAdminTaglis_);
    regMoney->addStretch(1);
    regMoney->addWidget(cashTaglis_);
    auto* payTaglis = new QHBoxLayout;
    payTaglis->addStretch(1);
    payTaglis->addWidget(btnBayarTaglis_);
    auto* nonBillLayout = new QVBoxLayout(nonBill);
    nonBillLayout->addLayout(regEntry);
    nonBillLayout->addWidget(txtInfoTaglis_, 1);
    nonBillLayout->addLayout(regMoney);
    nonBillLayout->addLayout(payTaglis);

    // "MANUAL ADVICE - PLN".
    auto* advice = new QWidget;
    advice->setObjectName("tsManualAdvice");
    txtManualAdvice_ = new DigitsEdit(advice);
    txtManualAdvice_->setObjectName("txtManualAdvice");
    // Twelve digits fit either a meter number or an IDPEL; btnMAdvClick asks for at least 11.
    txtManualAdvice_->setMaxLength(12);
    auto* lblAdvice = Caption("lblManualAdvice", "NO METER/IDPEL", txtManualAdvice_, advice);
    btnMAdv_ = MakeButton("btnMAdv", "PROSES", advice);
    auto* adviceEntry = new QHBoxLayout;
    adviceEntry->addWidget(lblAdvice);
    adviceEntry->addWidget(txtManualAdvice_);
    adviceEntry->addWidget(btnMAdv_);
    adviceEntry->addStretch(1);
    auto* adviceLayout = new QVBoxLayout(advice);
    adviceLayout->addLayout(adviceEntry);
    adviceLayout->addStretch(1);
    // Started only by StartManualAdvice. Its timeout calls btnMAdvClick, which stops it; closing
    // the screen stops it too.
    adviceTimer_ = new QTimer(this);
    adviceTimer_->setSingleShot(true);
    adviceTimer_->setInterval(kAdviceDelayMs);

    pg2_->addTab(prepaid, "PREPAID - PLN");
    pg2_->addTab(nonBill, "NON TAGIHAN LISTRIK - PLN");
    pg2_->addTab(advice, "MANUAL ADVICE - PLN");
    // Mode 2 shows only the non-bill tab and opens on it. Modes 1 and 3 show the prepaid and
    // advice tabs and open on prepaid.
    pg2_->setTabVisible(tabPrepaid, mode_ != "2");
    pg2_->setTabVisible(tabAdvice, mode_ != "2");
    pg2_->setTabVisible(tabNonBill, mode_ == "2");
    pg2_->setCurrentIndex(mode_ == "2" ? tabNonBill : tabPrepaid);

    buReset_ = MakeButton("buReset", "&BATAL", this);
    dxButton1_ = MakeButton("dxButton1", "&TUTUP", this);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(buReset_);
    actions->addWidget(dxButton1_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top.row);
    layout->addWidget(pg2_, 1);
    layout->addLayout(actions);

    // For the regional partner nothing is pasted anywhere on the screen.
    for (DigitsEdit* edit : {txtNoMeterSmart_, txtNoReg_, txtManualAdvice_})
        edit->SetPasteBlocked(Partner("QRN"));
    // The cash fields route key presses through eventFilter, where paste is blocked for partner
    // QRN. The context menu is removed as well, so that partner cannot paste from the menu either.
    for (TmmRupiahEdit* edit : {cashPrepaid_->txtBayar, cashTaglis_->txtBayar}) {
        edit->installEventFilter(this);
        if (Partner("QRN")) edit->setContextMenuPolicy(Qt::NoContextMenu);
    }
    // The memo's copy and paste keys and the combo's Enter key are handled in eventFilter.
    txtResponseSmart_->installEventFilter(this);
    cmbNominalVoucher_->installEventFilter(this);

    connect(rbNoMeter_, &QRadioButton::clicked, this, &TF_plnprepaidfm::rgInputClick);
    connect(rbIdpel_, &QRadioButton::clicked, this, &TF_plnprepaidfm::rgInputClick);
    connect(txtNoMeterSmart_, &DigitsEdit::enterPressed, this,
            &TF_plnprepaidfm::buProsesSmartClick);
    connect(buProsesSmart_, &QPushButton::clicked, this, &TF_plnprepaidfm::buProsesSmartClick);
    connect(buBayarSmart_, &QPushButton::clicked, this, &TF_plnprepaidfm::buBayarSmartClick);
    // The cash panel's pay request and the button reach the same handler. Its Busy() check keeps a
    // second trigger from paying twice.
    connect(cashPrepaid_, &CashPanel::payRequested, this, &TF_plnprepaidfm::buBayarSmartClick);
    connect(cmbNominalVoucher_, &QComboBox::currentIndexChanged, this,
            &TF_plnprepaidfm::cmbNominalVoucherChange);
    connect(chkAsbakBeli_, &QCheckBox::clicked, this, &TF_plnprepaidfm::TogglePrepaidInsurance);
    connect(txtNoReg_, &DigitsEdit::enterPressed, this, &TF_plnprepaidfm::btnInqTaglisClick);
    connect(btnInqTaglis_, &QPushButton::clicked, this, &TF_plnprepaidfm::btnInqTaglisClick);
    connect(btnBayarTaglis_, &QPushButton::clicked, this, &TF_plnprepaidfm::btnBayarTaglisClick);
    connect(cashTaglis_, &CashPanel::payRequested, this, &TF_plnprepaidfm::btnBayarTaglisClick);
    connect(txtManualAdvice_, &DigitsEdit::enterPressed, this, &TF_plnprepaidfm::btnMAdvClick);
    connect(btnMAdv_, &QPushButton::clicked, this, &TF_plnprepaidfm::btnMAdvClick);
    connect(adviceTimer_, &QTimer::timeout, this, &TF_plnprepaidfm::btnMAdvClick);
    connect(buReset_, &QPushButton::clicked, this, &TF_plnprepaidfm::buResetClick);
    connect(dxButton1_, &QPushButton::clicked, this, &TF_plnprepaidfm::dxButton1Click);
    connect(pg2_, &QTabWidget::currentChanged, this, &TF_plnprepaidfm::pg2Change);

    // RebuildDenominations must fill the list before ResetPrepaidTab selects index 0 of it.
    chkAsbakBeli_->setVisible(InsuranceShown());
    RebuildDenominations();
    ResetPrepaidTab();
    resetTaglis();
    resetAdvice();
    SendNetworkInfo();
}

// Exact comparison with the configured CaId; the QRN and QLM branches throughout depend on it.
bool TF_plnprepaidfm::Partner(const char* caId) const {
    return ctx_.config.CaId == caId;
}

bool TF_plnprepaidfm::InsuranceShown() const {
    return ctx_.session.ProductFlags[kFlagTokenInsurance];
}

// Used only for the add-on insurance bought after a token: mode "3" takes entry 35, modes "1" and
// "2" take entry 2.
std::string TF_plnprepaidfm::TokenEndpoint() const {
    return ctx_.channelState.ServiceEndpoint[mode_ == "3" ? kOtherTokenEntry : kTokenEntry];
}

void TF_plnprepaidfm::showEvent(QShowEvent* event) {
    ProductScreen::showEvent(event);
    // Focus follows the tab the screen opened on.
    if (pg2_->currentIndex() == tabNonBill)
        txtNoReg_->setFocus();
    else
        txtNoMeterSmart_->setFocus();
}

// Keys swallowed here return true and never reach the widget. Every other event goes to the base
// filter.
bool TF_plnprepaidfm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The details accept no typing; nothing is copied out of or pasted into them.
        if (watched == txtResponseSmart_ &&
            (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste)))
            return true;
        // Enter on the denomination list jumps to the cash field instead of being handled by the
        // combo.
        if (watched == cmbNominalVoucher_ &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            cashPrepaid_->FocusCash();
            return true;
        }
        const bool cashField = watched == cashPrepaid_->txtBayar || watched == cashTaglis_->txtBayar;
        // For partner QRN, a paste into either cash field is dropped and a non-empty clipboard is
        // emptied.
        if (cashField && Partner("QRN") && key->matches(QKeySequence::Paste)) {
            QClipboard* clipboard = QApplication::clipboard();
            if (!clipboard->text().isEmpty()) clipboard->clear();
            return true;
        }
    }
    return ProductScreen::eventFilter(watched, event);
}

void TF_plnprepaidfm::SetDetails(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    memo->setPlainText(ToQString(Joined(lines, "\n")));
}

// Signals are blocked so that clearing and refilling the list does not call
// cmbNominalVoucherChange. The list holds only the base denominations until ShowTokenInquiry
// appends the unsold items.
void TF_plnprepaidfm::RebuildDenominations() {
    const QSignalBlocker quiet(cmbNominalVoucher_);
    cmbNominalVoucher_->clear();
    for (const std::string& amount : TokenDenominations())
        cmbNominalVoucher_->addItem(ToQString(amount));
    cmbNominalVoucher_->setCurrentIndex(0);
}

void TF_plnprepaidfm::rgInputClick() {
    // Switching the number type clears the field, so a number typed for the other length is not
    // kept.
    txtNoMeterSmart_->setMaxLength(rbIdpel_->isChecked() ? 12 : 11);
    txtNoMeterSmart_->clear();
    txtNoMeterSmart_->setFocus();
}

void TF_plnprepaidfm::pg2Change(int index) {
    // Returning to the prepaid tab discards any shown inquiry; the other tabs keep their state.
    if (index == tabPrepaid) ResetPrepaidTab();
}

// Puts the prepaid tab back to its state before an inquiry: the list, insurance box and pay button
// stay disabled until ShowTokenInquiry enables them. It leaves txtTmpPayment_ alone, so callers
// clear that themselves where needed.
void TF_plnprepaidfm::ResetPrepaidTab() {
    txtNoMeterSmart_->clear();
    txtResponseSmart_->clear();
    prepaidLines_.clear();
    // insuranceLine_ is reset together with prepaidLines_ so that TogglePrepaidInsurance never
    // pops a line that is not the insurance line.
    insuranceLine_ = false;
    txtAdminFeeSmart_->SetNumerik(0);
    cashPrepaid_->Clear();
    {
        // Blocked so that the index reset does not recompute the total from a reply that may still
        // be stored.
        const QSignalBlocker quiet(cmbNominalVoucher_);
        cmbNominalVoucher_->setCurrentIndex(0);
    }
    cmbNominalVoucher_->setEnabled(false);
    chkAsbakBeli_->setChecked(false);
    chkAsbakBeli_->setEnabled(false);
    buBayarSmart_->setEnabled(false);
    prepaidFee_ = 0;
    PrepaidInsurancePrice_ = 0;
    customerName_.clear();
    if (pg2_->currentIndex() == tabPrepaid) txtNoMeterSmart_->setFocus();
}

void TF_plnprepaidfm::resetTaglis() {
    txtNoReg_->clear();
    txtInfoTaglis_->clear();
    txtAdminTaglis_->SetNumerik(0);
    cashTaglis_->Clear();
    txtNoReg_->setFocus();
}

void TF_plnprepaidfm::resetAdvice() {
    txtManualAdvice_->clear();
    txtManualAdvice_->setFocus();
}

// Only the two paying tabs drop the stored reply; the advice tab just clears its number.
void TF_plnprepaidfm::buResetClick() {
    switch (pg2_->currentIndex()) {
        case tabPrepaid:
            ResetPrepaidTab();
            txtTmpPayment_.clear();
            break;
        case tabNonBill:
            resetTaglis();
            txtTmpPayment_.clear();
            break;
        default:
            resetAdvice();
            break;
    }
}

void TF_plnprepaidfm::dxButton1Click() {
    // Stopped first so that an advice still waiting on the timer does not fire after the screen
    // closes.
    adviceTimer_->stop();
    close();
}

// ---- Token purchase -------------------------------------------------------------------------

void TF_plnprepaidfm::buProsesSmartClick() {
    // For partners QRN and QLM, the unsold items appended by the previous inquiry are dropped
    // before anything else, even when the guard below then returns.
    if (Busy()) return;
    // The unsold items belong to one inquiry: the list starts again with every inquiry.
    if (Partner("QRN") || Partner("QLM")) RebuildDenominations();
    if (!InquiriesAllowed(ctx_)) return;
    const std::string number = DigitsOnly(FromQString(txtNoMeterSmart_->text()));
    // A shown inquiry is wiped, along with its stored reply, before the new number is checked.
    if (!txtResponseSmart_->toPlainText().isEmpty()) {
        ResetPrepaidTab();
        txtTmpPayment_.clear();
    }
    txtNoMeterSmart_->setText(ToQString(number));
    const bool idpel = rbIdpel_->isChecked();
    // IDPEL needs 12 digits and a meter number needs 11; for example, 10 digits entered as a meter
    // number are refused. This return skips CountInquiry.
    if (number.size() < (idpel ? 12u : 11u)) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                            idpel ? "\r\nIDPEL YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI."
                                  : "\r\nNOMOR METER YANG ANDA MASUKKAN SALAH, MOHON TELITI "
                                    "KEMBALI.");
        ResetPrepaidTab();
        return;
    }
    {
        // Held until the end of the block; the other handlers start with Busy() and return while
        // it is alive.
        const ScreenBusy busy(*this, busy_);
        PrepaidNumber_ = number;
        txtNoMeterSmart_->clear();
        // For number 12345678901 the log id reads "id.12345678901 nm. pc." followed by the prepaid
        // code.
        const std::string id = "id." + number + " nm." + " pc." + kPrepaidCode;
        Log("Inquiry " + id);
        const InquiryResult inquiry =
            InquiryStep(ctx_, InquiryAsk{TokenInquiryData(number), kPrepaidCode, {}, {}, id},
                        false);
        // Set again only by ShowTokenInquiry, and only when the fee check passes. An empty value
        // afterwards sends the focus back to the number field.
        txtTmpPayment_.clear();
        if (inquiry.ok) {
            ShowTokenInquiry(inquiry.reply);
        } else {
            // Without a reply the operator has been told already.
            if (inquiry.reply.replied)
                ShowHostText(ctx_.ui, inquiry.reply.Element(62), kTokenTimeout,
                             {false, LineBreaks::CrLf});
            ResetPrepaidTab();
        }
    }
    // The screen takes the focus again once the exchange is over.
    if (txtTmpPayment_.empty())
        txtNoMeterSmart_->setFocus();
    else
        cmbNominalVoucher_->setFocus();
    // Counted for each inquiry actually sent, whatever its outcome.
    CountInquiry(ctx_);
}

void TF_plnprepaidfm::ShowTokenInquiry(const ProductReply& reply) {
    TColAJN record;
    record.ParseColumns(reply.Element(48));
    // The fee must parse as a whole amount of at least 0. Otherwise nothing from the reply is
    // kept.
    const std::optional<Money> fee = ParseWholeAmount(record.AdminFee);
    if (!fee || *fee < 0) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, kAmountNotNumberText);
        ResetPrepaidTab();
        return;
    }
    txtTmpPayment_ = reply.body;
    prepaidFee_ = *fee;
    customerName_ = record.CustomerName;
    prepaidLines_ = DetailsLines(reply.Element(62));
    insuranceLine_ = false;
    SetDetails(txtResponseSmart_, prepaidLines_);
    txtAdminFeeSmart_->SetNumerik(prepaidFee_);
    // Partners QRN and QLM get the unsold amounts of element 122 appended after the base list.
    // Index 0 keeps the first base denomination selected.
    if (Partner("QRN") || Partner("QLM")) {
        const QSignalBlocker quiet(cmbNominalVoucher_);
        for (const Money amount : UnsoldAmounts(reply.Element(122)))
            cmbNominalVoucher_->addItem(ToQString(UnsoldItemText(amount)));
        cmbNominalVoucher_->setCurrentIndex(0);
    }
    UpdatePrepaidTotal();
    buBayarSmart_->setEnabled(true);
    cmbNominalVoucher_->setEnabled(true);
    chkAsbakBeli_->setEnabled(true);
    // setChecked does not emit clicked, so the toggle is called directly to add the insurance line
    // and price.
    if (InsuranceShown() && ctx_.session.ProductFlags[kFlagTokenInsuranceTicked]) {
        chkAsbakBeli_->setChecked(true);
        TogglePrepaidInsurance(true);
    }
}

void TF_plnprepaidfm::UpdatePrepaidTotal() {
    // Fee plus the selected denomination plus insurance: for example, 2500 + 20000 + 0 gives
    // 22500.
    cashPrepaid_->SetTotal(prepaidFee_ +
                           DenominationOfItem(FromQString(cmbNominalVoucher_->currentText())) +
                           PrepaidInsurancePrice_);
}

void TF_plnprepaidfm::cmbNominalVoucherChange() {
    // Before an inquiry, choosing an item sets no total.
    if (txtTmpPayment_.empty()) return;
    UpdatePrepaidTotal();
}

// insuranceLine_ records whether the last details line is the insurance line. A repeated tick or
// untick is therefore ignored, and an untick pops exactly that line.
void TF_plnprepaidfm::TogglePrepaidInsurance(bool ticked) {
    if (ticked) {
        if (insuranceLine_) return;
        // Insurance without a price is not sold: a free tick would buy something unseen.
        const Money price = ProductPrice(ctx_.session, kInsuranceCode);
        // With no positive price, or no inquiry to attach it to, the box is unticked again and
        // nothing changes.
        if (price <= 0 || txtTmpPayment_.empty()) {
            chkAsbakBeli_->setChecked(false);
            return;
        }
        PrepaidInsurancePrice_ = price;
        prepaidLines_.push_back("ASURANSI     : Rp " + FormatRupiah(price));
        insuranceLine_ = true;
    } else {
        if (!insuranceLine_) return;
        PrepaidInsurancePrice_ = 0;
        prepaidLines_.pop_back();
        insuranceLine_ = false;
    }
    SetDetails(txtResponseSmart_, prepaidLines_);
    UpdatePrepaidTotal();
}

void TF_plnprepaidfm::buBayarSmartClick() {
    if (Busy()) return;
    if (!InquiriesAllowed(ctx_)) return;
    if (!cashPrepaid_->CashCovers(ctx_.ui)) return;
    const Money total = cashPrepaid_->Total();
    // The change is shown as soon as the cash covers the total, before the data and denomination
    // checks.
    cashPrepaid_->SetChange(cashPrepaid_->Cash() - total);
    if (txtResponseSmart_->toPlainText().isEmpty() || txtTmpPayment_.empty()) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, "Tidak ada data yang akan dicetak!");
        ResetPrepaidTab();
        return;
    }
    const std::string item = FromQString(cmbNominalVoucher_->currentText());
    const Money denomination = DenominationOfItem(item);
    // A selection that gives no positive denomination stops here without a reset, so the operator
    // can choose again.
    if (denomination <= 0) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, "Nominal Voucher belum diisi!");
        return;
    }
    // Partner QRN decides from the item text containing "SOLD". Other partners decide from whether
    // the details lines list this denomination as unsold.
    const bool unsoldOffered = Partner("QRN") ? item.find("SOLD") != std::string::npos
                                              : UnsoldTokenInDetails(prepaidLines_, denomination);
    const std::string number = PrepaidNumber_;
    // Declining the purchase resets the tab. Declining only the insurance returns with the tab
    // intact, so the operator can untick it.
    if (!Confirmed(ctx_.ui, TokenConfirmText(number, denomination))) {
        ResetPrepaidTab();
        return;
    }
    const bool unsoldTaken =
        unsoldOffered && Confirmed(ctx_.ui, "Apakah Ingin membeli UNSOLD TOKEN ?");
    const bool insured = InsuranceShown() && chkAsbakBeli_->isChecked() &&
                         PrepaidInsurancePrice_ > 0;
    if (insured && !Confirmed(ctx_.ui, TokenInsuranceConfirmText(number, PrepaidInsurancePrice_)))
        return;

    TIsoAJN inquiry;
    // The stored inquiry is unpacked only to take its element 48 as the base for the purchase
    // record.
    inquiry.Unpack(txtTmpPayment_);
    PaymentAsk ask;
    ask.screen = metaObject()->className();
    ask.inquiryBody = txtTmpPayment_;
    // Insurance is paid separately after the token: a total of 24500 with insurance of 2000 sends
    // 22500.
    ask.amount = total - PrepaidInsurancePrice_;
    ask.newE48 = TokenPurchaseRecord(
        TokenPurchase{number, denomination, unsoldOffered, unsoldTaken}, inquiry.GetBit(48));
    ask.productCode = kPrepaidCode;
    ask.customer = number;
    // Copied before the exchange because ResetPrepaidTab at the end clears the members they come
    // from.
    const Money insurancePrice = PrepaidInsurancePrice_;
    const std::string name = customerName_;
    ResetInquiryCount(ctx_);

    bool adviceNeeded = false;
    {
        const ScreenBusy busy(*this, busy_);
        const UnknownWatch watch(ctx_);
        const PaymentResult paid = PayOnce(ctx_, ask);
        const ProductReply& reply = paid.reply;
        if (paid.Paid()) {
            // The receipt's product code is the first six characters of the reply's element 48.
            PrintReplyReceipt(ctx_, reply, ReceiptWithStub(reply), Copy(reply.Element(48), 1, 6));
            // Insurance is bought only after the token is paid, never after a refusal.
            if (insured)
                BuyAddOnInsurance(ctx_, AddOnInsurance{kInsuranceCode, "PLN_PREPAID",
                                                       TokenEndpoint(), number, name,
                                                       insurancePrice});
            ctx_.engine.RefreshBalance();
            ShowTransactionDone(ctx_, kProductArea, watch);
        } else if (paid.outcome == PaymentOutcome::Refused) {
            std::string text = ShapeHostText(ReceiptWithStub(reply), {true, LineBreaks::Keep});
            std::string code = reply.Element(39);
            // A blank refusal text becomes kAdviceNeeded with code "16". That text contains
            // "ADVICE", so the test below then starts an advice.
            if (Trim(text).empty()) {
                text = kAdviceNeeded;
                code = "16";
            }
            ShowHostText(ctx_.ui, text, kAdviceNeeded, {false, LineBreaks::CrLf});
            // Both are needed: code "16" and "ADVICE" anywhere in the text, ignoring case.
            adviceNeeded = code == "16" && UpperCase(text).find("ADVICE") != std::string::npos;
        } else if (paid.outcome == PaymentOutcome::Unknown) {
            // Told and journaled; only the host can say how it ended.
            adviceNeeded = true;
        }
    }
    ResetPrepaidTab();
    txtTmpPayment_.clear();
    // Partner QRN never gets the automatic advice; for other partners the number is handed to the
    // advice tab.
    if (adviceNeeded && !Partner("QRN")) StartManualAdvice(number);
}

// ---- Manual advice --------------------------------------------------------------------------

void TF_plnprepaidfm::StartManualAdvice(const std::string& number) {
    // pg2Change resets only the prepaid tab, so the number set next survives the tab switch.
    pg2_->setCurrentIndex(tabAdvice);
    txtManualAdvice_->setText(ToQString(number));
    adviceTimer_->start();
}

void TF_plnprepaidfm::btnMAdvClick() {
    if (Busy()) return;
    // Stopping here means a manual click during the delay does not run the advice a second time.
    adviceTimer_->stop();
    const std::string number = DigitsOnly(FromQString(txtManualAdvice_->text()));
    txtManualAdvice_->setText(ToQString(number));
    // Fewer than 11 digits is refused, whether the number is a meter number or an IDPEL.
    if (number.size() < 11) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                            "\r\nIDPEL/NO METER YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.");
        resetAdvice();
        return;
    }
    {
        const ScreenBusy busy(*this, busy_);
        // The advice asks how the last purchase ended; it carries no amount and pays nothing.
        const std::string record = ManualAdviceRecord(number, ctx_.clock.Now());
        const std::string request =
            ctx_.engine.BuildCustomRequest("0200", kPaymentCode, 0, {}, {}, record);
        SendNetworkInfo();
        const std::string id = " id." + number + " pc." + kPrepaidCode;
        Log("Advice Manual" + id);
        // When no request could be built, nothing is sent. A default reply then goes through the
        // checks below, and the failure branch gets no reply text.
        const ProductReply reply =
            request.empty()
                ? ProductReply{}
                : QueryOnce(ctx_, request, kPaymentCode, {}, record);
        Log("RC :" + reply.Element(39) + " sBit0:" + reply.Mti() + " sBit3:" + reply.Element(3));
        Log("Advice Manual Resp" + id + ResponseKeys(reply));
        if (Succeeded(reply, kPaymentCode)) {
            // The host's word on a purchase left unknown: it was carried out.
            SettleOpenUnknown(ctx_, CustomerKey(kPrepaidCode, number), JournalState::SettledPaid,
                              "advice: token diterima");
            PrintReplyReceipt(ctx_, reply, ReceiptWithStub(reply), kPrepaidCode);
            ctx_.engine.RefreshBalance();
            ShowOperatorMessage(ctx_.ui, "U02:I-TR", 64, "");
        } else {
            ShowHostText(ctx_.ui, reply.replied ? ReceiptWithStub(reply) : std::string(),
                         "[ext]-Timeout Transaksi", {true, LineBreaks::CrLf});
        }
    }
    resetAdvice();
    // The stored reply is cleared even though the advice never set it, so a later payment cannot
    // reuse an older inquiry.
    txtTmpPayment_.clear();
}

// ---- Non-bill payment -----------------------------------------------------------------------

void TF_plnprepaidfm::btnInqTaglisClick() {
    if (Busy()) return;
    if (!InquiriesAllowed(ctx_)) return;
    const std::string number = DigitsOnly(FromQString(txtNoReg_->text()));
    txtNoReg_->setText(ToQString(number));
    // With no number, a memo holding more than 10 characters (a shown bill) sends Enter on to the
    // cash field; otherwise an error is shown. Both paths count an inquiry.
    if (number.empty()) {
        if (Trim(FromQString(txtInfoTaglis_->toPlainText())).size() > 10) {
            cashTaglis_->FocusCash();
        } else {
            ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                                "NOMOR REGISTRASI YANG ANDA MASUKKAN SALAH, MOHON TELITI "
                                "KEMBALI.");
            resetTaglis();
        }
        CountInquiry(ctx_);
        return;
    }
    {
        const ScreenBusy busy(*this, busy_);
        // The previous bill is wiped before sending, so a failed inquiry leaves nothing payable.
        txtInfoTaglis_->clear();
        txtAdminTaglis_->SetNumerik(0);
        cashTaglis_->Clear();
        const std::string id = "id." + number + " pc." + kNonBillCode;
        Log("Inquiry " + id);
        const InquiryResult inquiry =
            InquiryStep(ctx_, InquiryAsk{NonBillInquiryData(number), kNonBillCode, {}, {}, id},
                        false);
        txtTmpPayment_.clear();
        TColAJN record;
        record.ParseColumns(inquiry.reply.Element(48));
        const std::optional<Money> total = ParseWholeAmount(inquiry.reply.Element(4));
        const std::optional<Money> fee = ParseWholeAmount(record.AdminFee);
        // A successful reply must have a positive total and a fee from 0 up to the total. For
        // example, a total of 50000 with a fee of 60000 is rejected.
        if (inquiry.ok && (!total || *total <= 0 || !fee || *fee < 0 || *fee > *total)) {
            ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, kAmountNotNumberText);
            resetTaglis();
        } else if (inquiry.ok) {
            txtTmpPayment_ = inquiry.reply.body;
            SetDetails(txtInfoTaglis_, DetailsLines(inquiry.reply.Element(62)));
            txtAdminTaglis_->SetNumerik(*fee);
            // The cash total is element 4 itself; the fee is only shown and is not added to it.
            cashTaglis_->SetTotal(*total);
            txtNoReg_->clear();
        } else {
            const std::string& text = inquiry.reply.Element(62);
            if (inquiry.reply.replied)
                ShowHostText(ctx_.ui, text.empty() || text[0] == '=' ? std::string() : text,
                             kNonBillTimeout, {false, LineBreaks::CrLf});
            resetTaglis();
        }
    }
    if (!txtTmpPayment_.empty()) cashTaglis_->FocusCash();
    CountInquiry(ctx_);
}

void TF_plnprepaidfm::btnBayarTaglisClick() {
    if (Busy()) return;
    if (!InquiriesAllowed(ctx_)) return;
    const std::string details = FromQString(txtInfoTaglis_->toPlainText());
    // Details shorter than 11 characters count as no bill.
    if (details.size() < 11 || txtTmpPayment_.empty()) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, "Tidak ada data yang akan dicetak!");
        txtNoReg_->setFocus();
        return;
    }
    if (!cashTaglis_->CashCovers(ctx_.ui)) return;
    const Money total = cashTaglis_->Total();
    cashTaglis_->SetChange(cashTaglis_->Cash() - total);
    // Confirmation comes after the change is shown. Declining keeps the bill and stored reply so
    // the operator can pay again.
    if (!Confirmed(ctx_.ui, kConfirmPaymentText)) return;
    ResetInquiryCount(ctx_);

    TIsoAJN inquiry;
    inquiry.Unpack(txtTmpPayment_);
    TColAJN record;
    record.ParseColumns(inquiry.GetBit(48));
    PaymentAsk ask;
    ask.screen = metaObject()->className();
    ask.inquiryBody = txtTmpPayment_;
    ask.amount = total;
    ask.productCode = kNonBillCode;
    // The customer key is column 2 of the stored inquiry's element 48, trimmed.
    ask.customer = Trim(record.GetBit(2));
    // The third line of the details names the payment in the log; a short reply has none.
    const std::string line = DetailsLine(details, 2);
    {
        const ScreenBusy busy(*this, busy_);
        Log("payment id." + line + " pc." + kNonBillCode + " ");
        const PaymentResult paid = PayOnce(ctx_, ask);
        const ProductReply& reply = paid.reply;
        Log("payment id." + line + " pc." + kNonBillCode + " 0." + reply.Mti() + " 3." +
            reply.Element(3) + " 39" + reply.Element(39));
        if (paid.Paid()) {
            PrintReplyReceipt(ctx_, reply, ReceiptWithStub(reply), kNonBillCode);
            ctx_.engine.RefreshBalance();
            ShowOperatorMessage(ctx_.ui, "U02:I-TR", 64, "");
        } else if (paid.outcome == PaymentOutcome::Refused) {
            ShowHostText(ctx_.ui, ReceiptWithStub(reply), "Timeout Transaksi",
                         {true, LineBreaks::CrLf});
        }
    }
    // Cleared after every outcome, so each payment needs a fresh inquiry.
    txtTmpPayment_.clear();
    resetTaglis();
}

}  // namespace tago
