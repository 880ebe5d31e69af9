#include "products/voucher_game.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/cash_panel.h"
#include "paykit/payment_outcome.h"
#include "paykit/product_steps.h"

namespace tago {
namespace {

constexpr const char* kInfo = "U02:I-TR";
constexpr const char* kWrongNumberText =
    "NOMOR PELANGGAN YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.";
constexpr const char* kPurchaseTrouble = "Terjadi Kegagalan saat proses pembelian voucher game";
// A catalogue line whose vouchers and codes do not pair up is left out of the game box.
constexpr const char* kGamesMalformedText =
    "DAFTAR HARGA VOUCHER GAME YANG DI TERIMA TIDAK SESUAI,\r\nCOBA ULANGI KEMBALI.";
// Details of a priced voucher are longer than this.
constexpr std::size_t kDetailsShortest = 11;

QComboBox* ChoiceBox(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    // The code after the long run of blanks stays out of sight, in the box and in its list.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(30);
    box->view()->setTextElideMode(Qt::ElideRight);
    box->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return box;
}

QLabel* Attach(const QString& text, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(field);
    field->setAccessibleName(QString(text).remove('&').trimmed());
    return label;
}

// The details accept no typing; they can still be selected and copied.
class DetailsFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll))
                return false;
            return !key->text().isEmpty() && key->key() != Qt::Key_Tab &&
                   key->key() != Qt::Key_Backtab;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

Tf_VoucherGame::Tf_VoucherGame(AppContext& ctx, QWidget* parent)
    : ProductScreen(ctx, "", parent) {
    setObjectName("Tf_VoucherGame");

    auto* header = new QLabel("PEMBELIAN VOUCHER GAME", this);
    header->setObjectName("cntHeader");
    header->setAlignment(Qt::AlignCenter);
    header->setStyleSheet("font-weight: bold; font-size: 14pt;");

    cbxProduct_ = ChoiceBox("cbxProduct", this);
    cbxKodeVoucer_ = ChoiceBox("cbxKodeVoucer", this);
    txtIdpel_ = new DigitsEdit(this);
    txtIdpel_->setObjectName("txtIdpel");
    txtIdpel_->setMaxLength(20);
    txtIdpel_->SetPasteBlocked(ctx_.config.CaId == "QRN");
    labelEntri_ = Attach(ToQString(kDefaultEntryCaption), txtIdpel_, this);
    labelEntri_->setObjectName("labelEntri");
    btnInqPostpaid_ = MakeButton("btnInqPostpaid", "PROSES", this);
    txtInfoDetail_ = new QPlainTextEdit(this);
    txtInfoDetail_->setObjectName("txtInfoDetail");
    txtInfoDetail_->setReadOnly(true);
    txtInfoDetail_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtInfoDetail_->installEventFilter(new DetailsFilter(txtInfoDetail_));
    cash_ = new CashPanel(this, CashPanel::Captions{"HARGA JUAL Rp.", "BAYAR Rp.", "KEMBALI Rp."});
    buBayarSmart_ = MakeButton("buBayarSmart", "&BAYAR", this);
    buClear_ = MakeButton("buClear", "&BATAL", this);
    BitBtn2_ = MakeButton("BitBtn2", "&TUTUP", this);

    auto* entry = new QGridLayout;
    entry->addWidget(Attach("PRODUK", cbxProduct_, this), 0, 0);
    entry->addWidget(cbxProduct_, 0, 1);
    entry->addWidget(Attach("KODE VOUCER", cbxKodeVoucer_, this), 1, 0);
    entry->addWidget(cbxKodeVoucer_, 1, 1);
    entry->addWidget(labelEntri_, 2, 0);
    entry->addWidget(txtIdpel_, 2, 1);
    entry->addWidget(btnInqPostpaid_, 2, 2);
    entry->setColumnStretch(1, 1);
    auto* lower = new QHBoxLayout;
    auto* detailsColumn = new QVBoxLayout;
    detailsColumn->addWidget(Attach("RINCIAN", txtInfoDetail_, this));
    detailsColumn->addWidget(txtInfoDetail_, 1);
    lower->addLayout(detailsColumn, 1);
    lower->addWidget(cash_, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(buBayarSmart_);
    buttons->addWidget(buClear_);
    buttons->addWidget(BitBtn2_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(entry);
    layout->addLayout(lower, 1);
    layout->addLayout(buttons);

    connect(txtIdpel_, &DigitsEdit::enterPressed, this, &Tf_VoucherGame::btnInqPostpaidClick);
    connect(btnInqPostpaid_, &QPushButton::clicked, this, &Tf_VoucherGame::btnInqPostpaidClick);
    connect(buBayarSmart_, &QPushButton::clicked, this, &Tf_VoucherGame::buBayarSmartClick);
    connect(cash_, &CashPanel::payRequested, this, &Tf_VoucherGame::buBayarSmartClick);
    connect(buClear_, &QPushButton::clicked, this, &Tf_VoucherGame::buClearClick);
    connect(BitBtn2_, &QPushButton::clicked, this, &Tf_VoucherGame::BitBtn2Click);
    connect(cbxProduct_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) cbxProductChange();
    });
    // Another voucher than the one priced: the price on screen is no longer the one to pay.
    connect(cbxKodeVoucer_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_ && !txtTmpResponse_.empty()) buClearClick();
    });

    // Creation: the games of the catalogue, the first one chosen.
    bool malformed = false;
    for (const std::string& line : ctx_.catalogue.ListGames()) {
        std::optional<GameEntry> game = ParseGameLine(line);
        if (!game) {
            malformed = true;
            continue;
        }
        games_.push_back(std::move(*game));
    }
    if (malformed) ShowOperatorMessage(ctx_.ui, kInfo, 100, kGamesMalformedText);
    filling_ = true;
    for (const GameEntry& game : games_)
        cbxProduct_->addItem(ToQString(game.name));
    cbxProduct_->setCurrentIndex(cbxProduct_->count() > 0 ? 0 : -1);
    filling_ = false;
    setDenom();
    buClearClick();
    SendNetworkInfo();
}

void Tf_VoucherGame::showEvent(QShowEvent* event) {
    ProductScreen::showEvent(event);
    txtIdpel_->setFocus();
}

void Tf_VoucherGame::setDenom() {
    std::string caption(kDefaultEntryCaption);
    const std::string chosen = FromQString(cbxProduct_->currentText());
    filling_ = true;
    for (const GameEntry& game : games_) {
        if (game.name != chosen) continue;
        cbxKodeVoucer_->clear();
        for (const GameVoucher& voucher : game.vouchers)
            cbxKodeVoucer_->addItem(ToQString(VoucherLine(voucher)));
        caption = game.caption;
    }
    cbxKodeVoucer_->setCurrentIndex(cbxKodeVoucer_->count() > 0 ? 0 : -1);
    filling_ = false;
    labelEntri_->setText(ToQString(caption));
    txtIdpel_->setAccessibleName(ToQString(caption));
}

void Tf_VoucherGame::cbxProductChange() {
    buClearClick();
    setDenom();
}

std::string Tf_VoucherGame::Details() const {
    return FromQString(txtInfoDetail_->toPlainText());
}

void Tf_VoucherGame::buClearClick() {
    if (Busy()) return;
    cash_->Clear();
    txtInfoDetail_->clear();
    txtIdpel_->clear();
    txtIdpel_->setFocus();
    txtTmpResponse_.clear();
    pricedNumber_.clear();
}

void Tf_VoucherGame::btnInqPostpaidClick() {
    if (Busy()) return;
    const std::string number = FromQString(txtIdpel_->text());
    if (number.size() >= 6) {
        txtTmpResponse_.clear();
        txtInfoDetail_->clear();
        Inquire(number);
        txtIdpel_->clear();
        return;
    }
    if (Trim(Details()).size() > 10) {
        cash_->FocusCash();
        return;
    }
    ShowOperatorMessage(ctx_.ui, kInfo, 100, kWrongNumberText);
    buClearClick();
}

void Tf_VoucherGame::Inquire(const std::string& number) {
    const std::string code = ProductCodeOfEntry(FromQString(cbxKodeVoucer_->currentText()));
    if (code.size() != 6) return;  // no voucher to price: the catalogue did not come
    ProductReply reply;
    {
        const ScreenBusy busy(*this, busy_);
        if (!busy) return;
        Log("Inquiry " + number + ":" + code);
        reply = ReadReply(ctx_.engine.Inquiry(VoucherCustomerData(number), code));
    }
    if (!reply.replied) {
        ShowOperatorMessage(ctx_.ui, kInfo, 100, kInquiryTroubleText);
        return;
    }
    Log("Inquiry Resp id." + number + " pc." + code + " 0." + reply.Mti() + " 3." +
        reply.Element(3) + " 4." + reply.Element(4) + " 39." + reply.Element(39));
    if (!Succeeded(reply, kInquiryCode)) {
        ShowHostText(ctx_.ui, reply.Element(62), kInquiryTroubleText, {false, LineBreaks::Cr});
        buClearClick();
        return;
    }
    cash_->SetTotal(DigitsAmount(Trim(reply.Element(4))));
    txtTmpResponse_ = reply.body;
    pricedNumber_ = number;
    QStringList lines;
    for (const std::string& line : VoucherDetailLines(reply.Element(62)))
        lines << ToQString(line);
    txtInfoDetail_->setPlainText(lines.join('\n'));
    cash_->FocusCash();
}

void Tf_VoucherGame::buBayarSmartClick() {
    if (Busy()) return;
    const std::string details = Details();
    if (details.size() < kDetailsShortest || txtTmpResponse_.empty()) {
        ShowOperatorMessage(ctx_.ui, kInfo, 100, "Tidak ada data yang akan dicetak!");
        txtIdpel_->setFocus();
        return;
    }
    if (!cash_->CashCovers(ctx_.ui)) return;
    cash_->SetChange(cash_->Cash() - cash_->Total());
    if (!Confirmed(ctx_.ui, kConfirmPaymentText)) {
        buClearClick();
        return;
    }
    const std::string customer = DetailsLine(details, 1);
    PaymentResult result;
    {
        const ScreenBusy busy(*this, busy_);
        if (!busy) return;
        Log("Payment  " + customer + " produk " +
            ProductCodeOfEntry(FromQString(cbxProduct_->currentText())) +
            " pay:" + FromQString(cash_->txtBayar->text()));
        PaymentAsk ask;
        ask.inquiryBody = txtTmpResponse_;
        ask.amount = cash_->Total();
        ask.processingCode = std::string(kPaymentCode);
        ask.productCode = ProductCodeOfEntry(FromQString(cbxKodeVoucer_->currentText()));
        ask.customer = pricedNumber_;
        // The priced inquiry is spent: whatever the outcome, it is never sent again.
        txtTmpResponse_.clear();
        result = PayOnce(ctx_, ask);
    }
    if (result.reply.replied) Log("Payment id." + customer + ResponseKeys(result.reply));
    const ProductReply& reply = result.reply;
    switch (result.outcome) {
        case PaymentOutcome::Paid:
            PrintReplyReceipt(ctx_, reply, reply.Element(62), Copy(reply.Element(48), 1, 6));
            ctx_.engine.RefreshBalance();
            ShowOperatorMessage(ctx_.ui, kInfo, 64, "");
            break;
        case PaymentOutcome::Refused:
        case PaymentOutcome::NotSent:
            ShowHostText(ctx_.ui, reply.Element(62), kPurchaseTrouble, {false, LineBreaks::CrLf});
            break;
        case PaymentOutcome::Unknown:
            break;  // told and journaled by the kit
    }
    buClearClick();
}

void Tf_VoucherGame::BitBtn2Click() {
    if (Busy()) return;
    close();
}

}  // namespace tago
