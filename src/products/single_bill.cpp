/*
 * Builds one bill-payment screen from a SingleBillMember description, adding the region,
 * second-number, year, premium-month and phone fields only when the member asks for them. The flow
 * is inquiry, then payment. btnInqPostpaidClick checks the number and calls InquireBill, which
 * asks the host, shows the details and stores the reply body in storedResponse_. buBayarSmartClick
 * pays that body once and ends with ResetScreen. screenCode_ is the product code of both steps:
 * for the property and vehicle tax kinds it comes from the selected region, otherwise from the
 * member. Both host steps run under ScreenBusy and return when it cannot be taken.
 */
#include "products/single_bill.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/cash_panel.h"
#include "paykit/payment_outcome.h"
#include "paykit/product_steps.h"
#include "print/ink_printer.h"

namespace tago {
namespace {

constexpr int kRegionNameWidth = 250;

// A caption attached to its field, which carries the caption as its accessible name.
QLabel* Captioned(const char* caption, QWidget* field, QWidget* parent) {
    // The buddy link lets the caption's mnemonic move focus to the field; the trimmed caption also
    // becomes the field's accessible name.
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setBuddy(field);
    field->setAccessibleName(QString::fromLatin1(caption).trimmed());
    return label;
}

DigitsEdit* NumberField(const char* name, int maxLength, bool pasteBlocked, QWidget* parent) {
    auto* field = new DigitsEdit(parent);
    field->setObjectName(name);
    field->setMaxLength(maxLength);
    // A blocked field pastes nothing and empties a clipboard holding text (see DigitsEdit).
    field->SetPasteBlocked(pasteBlocked);
    return field;
}

QComboBox* ChoiceBox(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The box is sized for 24 characters rather than its longest entry.
    box->setMinimumContentsLength(24);
    return box;
}

}  // namespace

SingleBillScreen::SingleBillScreen(AppContext& ctx, const SingleBillMember& member,
                                   QWidget* parent)
    : ProductScreen(ctx, "", parent), member_(member), screenCode_(member.productCode) {
    setObjectName(member_.screenName);
    // The number fields refuse pasting only when the configured CaId is "QRN"; the cash panel
    // below refuses it in every case.
    const bool pasteBlocked = ctx_.config.CaId == "QRN";

    auto* header = new QLabel(QString::fromLatin1(member_.header), this);
    header->setObjectName("lblHeader");
    header->setStyleSheet("font-weight: bold; font-size: 14pt;");

    auto* inputs = new QGridLayout;
    int row = 0;
    // Each input takes the next grid row, caption in column 0 and field in column 1, so the order
    // of the calls below is the order on screen.
    const auto addInput = [&](const char* caption, QWidget* field) {
        inputs->addWidget(Captioned(caption, field, this), row, 0);
        inputs->addWidget(field, row, 1);
        ++row;
    };
    if (member_.regionBox) {
        cbxWilayah_ = ChoiceBox("cbxWilayah", this);
        addInput("WILAYAH", cbxWilayah_);
    }
    // The customer number field is always built; the region, second-number, year and premium boxes
    // are created only when the member asks for them.
    txtIdpel_ = NumberField(member_.numberName, member_.numberMaxLength, pasteBlocked, this);
    addInput(member_.numberCaption, txtIdpel_);
    if (member_.secondCaption != nullptr) {
        txtNoKtp_ = NumberField("txtNoKtp", 20, pasteBlocked, this);
        addInput(member_.secondCaption, txtNoKtp_);
    }
    if (member_.yearBox) {
        cbxTahun_ = ChoiceBox("cbxTahun", this);
        addInput("TAHUN", cbxTahun_);
    }
    if (member_.monthBox) {
        cbxPremi_ = ChoiceBox("cbxPremi", this);
        for (const std::string& entry : PremiumMonthEntries())
            cbxPremi_->addItem(ToQString(entry));
        addInput("JUMLAH PREMI", cbxPremi_);
    }
    btnInqPostpaid_ = MakeButton("btnInqPostpaid", "PROSES", this);
    inputs->addWidget(btnInqPostpaid_, row, 1, Qt::AlignLeft);

    txtInfoDetail_ = new QPlainTextEdit(this);
    txtInfoDetail_->setObjectName("txtInfoDetail");
    txtInfoDetail_->setReadOnly(true);
    txtInfoDetail_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtInfoDetail_->setMinimumSize(460, 260);
    auto* lblInfo = Captioned("  INFO PEMBAYARAN   ", txtInfoDetail_, this);
    lblInfo->setObjectName("lblInfoDetail");
    lblInfo->setStyleSheet("font-weight: bold;");

    txtAdminFee_ = new TmmRupiahEdit(this);
    txtAdminFee_->setObjectName("txtAdminFee");
    txtAdminFee_->setReadOnly(true);
    txtAdminFee_->setFocusPolicy(Qt::NoFocus);
    auto* lblAdmin = Captioned("ADMIN BANK", txtAdminFee_, this);
    lblAdmin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* fees = new QGridLayout;
    fees->addWidget(lblAdmin, 0, 0);
    fees->addWidget(txtAdminFee_, 0, 1);
    if (member_.phone) {
        txtNoTelp_ = new QLineEdit(this);
        txtNoTelp_->setObjectName("txtNoTelp");
        lblNoTelp_ = Captioned("NO HANDPHONE", txtNoTelp_, this);
        lblNoTelp_->setObjectName("lblNoTelp");
        lblNoTelp_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fees->addWidget(lblNoTelp_, 1, 0);
        fees->addWidget(txtNoTelp_, 1, 1);
        // The filter turns Enter in the phone field into a move to the cash entry (see
        // eventFilter).
        txtNoTelp_->installEventFilter(this);
    }
    cash_ = new CashPanel(this, {"TOTAL Rp.", "BAYAR Rp.", "KEMBALI Rp."});
    cash_->SetPasteRefused(true);
    buBayarSmart_ = MakeButton("buBayarSmart", "&BAYAR", this);
    buClear_ = MakeButton("buClear", "&BATAL", this);
    BitBtn2_ = MakeButton("BitBtn2", "&TUTUP", this);

    auto* left = new QVBoxLayout;
    left->addLayout(inputs);
    left->addWidget(lblInfo);
    left->addWidget(txtInfoDetail_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(buBayarSmart_);
    buttons->addWidget(buClear_);
    buttons->addWidget(BitBtn2_);
    auto* right = new QVBoxLayout;
    right->addLayout(fees);
    right->addWidget(cash_);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(body, 1);

    // Enter in either number field runs the same inquiry as the PROSES button, and the cash
    // panel's pay request runs the same payment as BAYAR.
    connect(txtIdpel_, &DigitsEdit::enterPressed, this, &SingleBillScreen::btnInqPostpaidClick);
    if (txtNoKtp_ != nullptr)
        connect(txtNoKtp_, &DigitsEdit::enterPressed, this,
                &SingleBillScreen::btnInqPostpaidClick);
    connect(btnInqPostpaid_, &QPushButton::clicked, this, &SingleBillScreen::btnInqPostpaidClick);
    connect(buBayarSmart_, &QPushButton::clicked, this, &SingleBillScreen::buBayarSmartClick);
    connect(cash_, &CashPanel::payRequested, this, &SingleBillScreen::buBayarSmartClick);
    connect(buClear_, &QPushButton::clicked, this, &SingleBillScreen::buClearClick);
    connect(BitBtn2_, &QPushButton::clicked, this, &SingleBillScreen::BitBtn2Click);

    // The region box is filled from the catalogue or with one fixed entry whose data is
    // VehicleTaxRegionEntry(). cbxWilayahChange runs once here so the number's maximum length
    // matches the first region before any change signal arrives.
    if (cbxWilayah_ != nullptr) {
        if (member_.regionFromCatalogue)
            FillRegions();
        else
            cbxWilayah_->addItem(QString::fromLatin1("SAMSAT DIGITAL NASIONAL"),
                                 ToQString(VehicleTaxRegionEntry()));
        connect(cbxWilayah_, &QComboBox::currentIndexChanged, this,
                &SingleBillScreen::cbxWilayahChange);
        cbxWilayahChange();
    }
}

void SingleBillScreen::showEvent(QShowEvent* event) {
    ProductScreen::showEvent(event);
    // The font switch, first reset and network info run on the first show only, so hiding and
    // showing the screen again does not clear a bill in progress.
    if (opened_) return;
    opened_ = true;
    const QFont shown = txtInfoDetail_->font();
    // The monospace font keeps the detail lines' columns aligned, at the size and style the box
    // already had.
    txtInfoDetail_->setFont(MonospaceFont(shown.pointSize(), FontStyleOf(shown)));
    ResetScreen();
    SendNetworkInfo();
}

bool SingleBillScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtNoTelp_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is consumed here so the phone field never handles it; other keys and widgets go on
        // to the base filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cash_->FocusCash();
            return true;
        }
    }
    return ProductScreen::eventFilter(watched, event);
}

void SingleBillScreen::FillRegions() {
    cbxWilayah_->clear();
    for (const std::string& entry : RegionEntries(ctx_.catalogue.ListPbb()))
        cbxWilayah_->addItem(ToQString(Trim(entry.substr(0, kRegionNameWidth))),
                             ToQString(entry));
}

void SingleBillScreen::FillYears() {
    cbxTahun_->clear();
    for (const std::string& year : TaxYearEntries(ctx_.clock.Now().date().year()))
        cbxTahun_->addItem(ToQString(year));
    // The first year the list offers is selected after each refill.
    cbxTahun_->setCurrentIndex(0);
}

std::string SingleBillScreen::RegionCode() const {
    // A missing box or no selection gives an empty code, which makes InquireBill stop.
    if (cbxWilayah_ == nullptr || cbxWilayah_->currentIndex() < 0) return {};
    return ProductCodeOfEntry(FromQString(cbxWilayah_->currentData().toString()));
}

void SingleBillScreen::cbxWilayahChange() {
    // Only property tax changes the number's maximum length per region; the other kinds keep the
    // member's numberMaxLength.
    if (member_.kind == SingleBillKind::PropertyTax)
        txtIdpel_->setMaxLength(ObjectNumberLength(RegionCode()));
}

std::string SingleBillScreen::DetailsText() const {
    return FromQString(txtInfoDetail_->toPlainText());
}

void SingleBillScreen::ShowDetails(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : "\n") + lines[i];
    txtInfoDetail_->setPlainText(ToQString(text));
}

void SingleBillScreen::ResetScreen() {
    // Members with an empty product code keep the code taken from the region at the last inquiry;
    // the others get their own code back.
    if (*member_.productCode != '\0') screenCode_ = member_.productCode;
    txtInfoDetail_->show();
    txtIdpel_->setEnabled(true);
    btnInqPostpaid_->setEnabled(true);
    if (cbxPremi_ != nullptr) {
        cbxPremi_->setEnabled(true);
        cbxPremi_->setCurrentIndex(0);
    }
    if (txtNoTelp_ != nullptr) {
        txtNoTelp_->clear();
        txtNoTelp_->hide();
        lblNoTelp_->hide();
    }
    if (cbxTahun_ != nullptr) {
        FillYears();
        cbxTahun_->setEnabled(true);
    }
    cash_->Clear();
    txtAdminFee_->SetNumerik(0);
    txtInfoDetail_->clear();
    txtIdpel_->clear();
    if (txtNoKtp_ != nullptr) txtNoKtp_->clear();
    // Clearing storedResponse_ means payment is refused until a new inquiry succeeds.
    storedResponse_.clear();
    inquiredNumber_.clear();
    txtIdpel_->setFocus();
    // Members that ask for it point the channel back at their service entry on every reset.
    if (member_.resetSelectsEndpoint)
        ctx_.channel.SelectEndpoint(
            ctx_.channelState.ServiceEndpoint[static_cast<std::size_t>(member_.endpointEntry)]);
}

void SingleBillScreen::btnInqPostpaidClick() {
    if (Busy()) return;
    const std::size_t length = static_cast<std::size_t>(txtIdpel_->text().size());
    // Cases by length: 3 or more inquires. Exactly 2 moves to the cash when more than 10 trimmed
    // detail characters are shown, otherwise refuses and resets. 0 or 1 shows the member's
    // wrong-number text. Example: "12" typed while a bill is shown only moves focus to the cash.
    if (length >= 3) {
        if (txtNoKtp_ != nullptr &&
            txtNoKtp_->text().size() != static_cast<qsizetype>(member_.secondLength)) {
            ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, member_.wrongSecondText);
            txtNoKtp_->setFocus();
            return;
        }
        storedResponse_.clear();
        txtInfoDetail_->clear();
        InquireBill();
        // Both fields are cleared after every inquiry, whatever the result; on success InquireBill
        // has already saved the number in inquiredNumber_.
        txtIdpel_->clear();
        if (txtNoKtp_ != nullptr) txtNoKtp_->clear();
        return;
    }
    if (length == 2) {
        if (Trim(DetailsText()).size() > 10) {
            cash_->FocusCash();
            return;
        }
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, kWrongNumberText);
        ResetScreen();
        return;
    }
    ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, member_.wrongNumberText);
    if (member_.wrongNumberResets)
        ResetScreen();
    else if (txtNoKtp_ != nullptr)
        txtNoKtp_->setFocus();
}

void SingleBillScreen::InquireBill() {
    if (IsKind(SingleBillKind::PropertyTax) || IsKind(SingleBillKind::VehicleTax)) {
        // A region list that failed to load is asked for again; without one there is no
        // product to ask about.
        if (member_.regionFromCatalogue && cbxWilayah_->count() == 0) FillRegions();
        // For the tax kinds the product code is the selected region's; an empty one ends the
        // inquiry with no message.
        screenCode_ = RegionCode();
        if (screenCode_.empty()) return;
    }
    SingleBillInputs in;
    in.number = FromQString(txtIdpel_->text());
    in.second = txtNoKtp_ != nullptr ? FromQString(txtNoKtp_->text()) : std::string();
    in.monthEntry = cbxPremi_ != nullptr ? FromQString(cbxPremi_->currentText()) : std::string();
    in.year = cbxTahun_ != nullptr ? FromQString(cbxTahun_->currentText()) : std::string();
    in.productCode = screenCode_;
    // The log line is written before the busy guard, so it is written even when the guard then
    // refuses to run.
    Log(SingleBillInquiryLog(member_.kind, in));

    InquiryResult inquiry;
    {
        const ScreenBusy busy(*this, busy_);
        if (!busy) return;
        InquiryAsk ask;
        ask.customerData = SingleBillCustomerData(member_.kind, in);
        ask.productCode = screenCode_;
        ask.logId = "id." + SingleBillLogNumber(member_.kind, in);
        ask.style = InquiryStyle::Detail;
        ask.refusalShape = {false, LineBreaks::Cr};
        inquiry = InquiryStep(ctx_, ask);
    }
    if (!inquiry.ok) {
        // A refusal resets the screen; a missing reply leaves it as it is.
        if (inquiry.reply.replied) ResetScreen();
        return;
    }
    const SingleBillInquiry bill = ReadSingleBillInquiry(inquiry.reply.message);
    // A bill without an amount to pay cannot be paid right.
    if (bill.total <= 0) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, kInquiryTroubleText);
        ResetScreen();
        return;
    }
    txtAdminFee_->SetNumerik(bill.adminFee);
    cash_->SetTotal(bill.total);
    if (txtNoTelp_ != nullptr) {
        txtNoTelp_->setText(ToQString(bill.phone));
        // The phone text is filled in every case but shown only when the bill asks for a phone.
        txtNoTelp_->setVisible(bill.phoneAsked);
        lblNoTelp_->setVisible(bill.phoneAsked);
    }
    // The premium and year boxes are locked so the payment matches the choices inquired about,
    // until a reset unlocks them.
    if (cbxPremi_ != nullptr) cbxPremi_->setEnabled(false);
    if (cbxTahun_ != nullptr) cbxTahun_->setEnabled(false);
    // The payment sends this reply body back to the host; inquiredNumber_ is its customer in the
    // payment request.
    storedResponse_ = inquiry.reply.body;
    inquiredNumber_ = in.number;
    ShowDetails(bill.details);
    if (txtNoTelp_ != nullptr && txtNoTelp_->isVisible())
        txtNoTelp_->setFocus();
    else
        cash_->FocusCash();
}

void SingleBillScreen::buBayarSmartClick() {
    if (Busy()) return;
    const std::string details = DetailsText();
    // Payment needs both shown details of at least 11 raw characters and a stored inquiry.
    if (details.size() < 11 || storedResponse_.empty()) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, "Tidak ada data yang akan dicetak!");
        txtIdpel_->setFocus();
        return;
    }
    // CashCovers shows its own message when the cash is short. The change is set before
    // confirmation, so the operator sees it while deciding.
    if (!cash_->CashCovers(ctx_.ui)) return;
    cash_->SetChange(cash_->Cash() - cash_->Total());
    // Declining resets the whole screen, dropping the inquiry.
    if (!Confirmed(ctx_.ui, kConfirmPaymentText)) {
        ResetScreen();
        return;
    }
    const std::string line2 = DetailsLine(details, 2);
    // Property tax logs the region code; the other kinds log screenCode_.
    const std::string logCode = IsKind(SingleBillKind::PropertyTax) ? RegionCode() : screenCode_;
    Log("Payment  " + line2 + " produk " + logCode + " pay:" +
        FromQString(cash_->txtBayar->text()));
    // The phone check comes after confirmation and logging. A missing phone returns to its field
    // with the inquiry still stored, so the operator can pay again.
    if (txtNoTelp_ != nullptr && txtNoTelp_->isVisible() &&
        Trim(FromQString(txtNoTelp_->text())).empty()) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, "NOMOR TELP WAJIB DIISI.");
        txtNoTelp_->setFocus();
        return;
    }

    PaymentResult paid;
    {
        const ScreenBusy busy(*this, busy_);
        if (!busy) return;
        PaymentAsk ask;
        ask.screen = metaObject()->className();
        ask.inquiryBody = storedResponse_;
        ask.amount = cash_->Total();
        if (txtNoTelp_ != nullptr) ask.e120 = FromQString(txtNoTelp_->text());
        ask.productCode = screenCode_;
        ask.customer = inquiredNumber_;
        // Whatever comes back, this bill is not paid again from this screen: a new inquiry is
        // needed for another attempt.
        storedResponse_.clear();
        paid = PayOnce(ctx_, ask);
        const ProductReply& reply = paid.reply;
        Log("Payment id." + line2 + ResponseKeys(reply));
        // The receipt and balance refresh run inside the busy scope; the closing message is shown
        // after it is released.
        if (paid.Paid()) {
            PrintReplyReceipt(ctx_, reply, SingleBillReceipt(member_.kind, reply.message),
                              Copy(reply.Element(48), 1, 6));
            ctx_.engine.RefreshBalance();
        }
    }
    // A refusal shows the host's receipt text. Other unpaid outcomes show nothing here, and every
    // outcome ends in a reset.
    if (paid.Paid())
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                            SingleBillSuccessText(member_.kind, paid.reply.message));
    else if (paid.outcome == PaymentOutcome::Refused)
        ShowHostText(ctx_.ui, SingleBillReceipt(member_.kind, paid.reply.message),
                     "Ada kegagalan proses pelunasan", {false, LineBreaks::CrLf});
    ResetScreen();
}

void SingleBillScreen::BitBtn2Click() {
    // Closing deletes the screen, since ProductScreen sets WA_DeleteOnClose.
    close();
}

}  // namespace tago
