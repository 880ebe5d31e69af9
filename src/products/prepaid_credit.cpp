/*
 * Runs a prepaid purchase screen whose kind, phone credit or data package, comes from the
 * console's selected item tag. The purchase tab loads the kind's price list, caching it for the
 * run, and fills the provider and denomination boxes. CEK HARGA sends an inquiry whose priced
 * reply is kept in pending_, and BAYAR spends it in one PayOnce call. The status tab sends a
 * follow-up request on the WIFI ID endpoint. busy_ keeps the two steps from overlapping, and
 * filling_ mutes the box handlers while the code fills the boxes itself.
 */
#include "products/prepaid_credit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/cash_panel.h"
#include "paykit/payment_outcome.h"
#include "paykit/product_steps.h"

namespace tago {
namespace {

constexpr std::string_view kArea = "F02";
constexpr const char* kInfo = "F02:I-TR";
constexpr const char* kEmptyNumberText = "\rNOMOR HANDPHONE MASIH KOSONG";
constexpr const char* kInquiryTrouble =
    "  Proses Inquiry mengalami gangguan.\r\rSilahkan ulangi lagi !  ";
constexpr const char* kPurchaseTrouble =
    "  Terjadi Kegagalan saat proses pembelian pulsa prabayar  ";
// A response code that is checked only for the WIFI ID provider on a refused payment; it leads to
// a receipt and a "being processed" message instead of the trouble text.
constexpr const char* kPendingCode = "16";

// Only the tag "2" selects the data package kind; any other tag, the empty one included, selects
// phone credit.
std::string KindOfTag(const std::string& tag) {
    return std::string(tag == "2" ? kDataPackageKind : kPhoneCreditKind);
}

// The catalogue key under which a kind's list is kept for the run.
std::string KeptKey(std::string_view kind) {
    return std::string(kPriceListPath) + "/" + std::string(kind);
}

QComboBox* ChoiceBox(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    FitProductBox(box);
    return box;
}

// A caption attached to its field: the field's accessible name is the caption.
QLabel* Attach(const char* text, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setBuddy(field);
    field->setAccessibleName(label->text().remove('&').trimmed());
    return label;
}

}  // namespace

Tf_praindosat::Tf_praindosat(AppContext& ctx, QWidget* parent)
    // The shortcut picture sets a product code; the screen gives it up when it closes.
    : ProductScreen(ctx, ctx.console.ProductCode, parent),
      kind_(PrepaidKindOf(KindOfTag(ctx.console.SelectedItemTag))) {
    setObjectName("Tf_praindosat");

    lblHeader_ = new QLabel(QString::fromLatin1(kind_.header), this);
    lblHeader_->setObjectName("lblHeader");
    lblHeader_->setAlignment(Qt::AlignCenter);
    QFont headerFont("Tahoma", 9);
    headerFont.setBold(true);
    lblHeader_->setFont(headerFont);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("PageControl1");
    tabs_->setAccessibleName("TRANSAKSI");

    // The purchase tab.
    auto* purchase = new QWidget(tabs_);
    purchase->setObjectName("tsTransaksi");
    EMsisdn_ = new DigitsEdit(purchase);
    EMsisdn_->setObjectName("EMsisdn");
    EMsisdn_->setMaxLength(20);  // the customer data holds the number in 20 characters
    EMsisdn_->SetPasteBlocked(ctx_.config.CaId == "QRN");
    cbx_provider_ = ChoiceBox("cbx_provider", purchase);
    CBDenom_ = ChoiceBox("CBDenom", purchase);
    dxButton2_ = MakeButton("dxButton2", "CEK HARGA", purchase);
    cash_ = new CashPanel(purchase, CashPanel::Captions{QString::fromLatin1(kind_.priceLabel),
                                                       "Bayar Rp", "Kembali Rp"});
    cash_->lblTotal->setObjectName("lblInfoHarga");
    dxButton3_ = MakeButton("dxButton3", "&BAYAR", purchase);
    txtRincian_ = new QPlainTextEdit(purchase);
    txtRincian_->setObjectName("txtRincian");
    txtRincian_->setReadOnly(true);
    txtRincian_->setMaximumHeight(90);

    auto* entry = new QGridLayout;
    entry->addWidget(Attach("NOMOR HP PELANGGAN", EMsisdn_, purchase), 0, 0);
    entry->addWidget(EMsisdn_, 0, 1);
    entry->addWidget(Attach("PROVIDER", cbx_provider_, purchase), 1, 0);
    entry->addWidget(cbx_provider_, 1, 1);
    entry->addWidget(Attach("PULSA", CBDenom_, purchase), 2, 0);
    entry->addWidget(CBDenom_, 2, 1);
    entry->addWidget(dxButton2_, 2, 2);
    entry->addWidget(Attach("RINCIAN", txtRincian_, purchase), 3, 0, Qt::AlignTop);
    entry->addWidget(txtRincian_, 3, 1, 1, 2);
    entry->setColumnStretch(1, 1);
    auto* pay = new QHBoxLayout;
    pay->addStretch(1);
    pay->addWidget(cash_);
    pay->addWidget(dxButton3_, 0, Qt::AlignBottom);
    auto* purchaseLayout = new QVBoxLayout(purchase);
    purchaseLayout->addLayout(entry);
    purchaseLayout->addLayout(pay);
    purchaseLayout->addStretch(1);
    tabs_->addTab(purchase, QString::fromLatin1(kind_.tabCaption));

    // The status-check tab.
    auto* check = new QWidget(tabs_);
    check->setObjectName("tsCekTransaksi");
    txtmsisdnCekTRX_ = new DigitsEdit(check);
    txtmsisdnCekTRX_->setObjectName("txtmsisdnCekTRX");
    txtmsisdnCekTRX_->setMaxLength(20);
    txtmsisdnCekTRX_->SetPasteBlocked(ctx_.config.CaId == "QRN");
    cbxmsisdnCek_ = ChoiceBox("cbxmsisdnCek", check);
    cbxmsisdnCek_->addItem(ToQString(kWifiIdProvider));
    dxButton6_ = MakeButton("dxButton6", "CEK STATUS", check);
    auto* checkGrid = new QGridLayout;
    checkGrid->addWidget(Attach("NOMOR HP PELANGGAN", txtmsisdnCekTRX_, check), 0, 0);
    checkGrid->addWidget(txtmsisdnCekTRX_, 0, 1);
    checkGrid->addWidget(Attach("PROVIDER", cbxmsisdnCek_, check), 1, 0);
    checkGrid->addWidget(cbxmsisdnCek_, 1, 1);
    checkGrid->addWidget(dxButton6_, 2, 1, Qt::AlignLeft);
    checkGrid->setColumnStretch(1, 1);
    auto* checkLayout = new QVBoxLayout(check);
    checkLayout->addLayout(checkGrid);
    checkLayout->addStretch(1);
    tabs_->addTab(check, "   CEK TRANSAKSI   ");

    buReset_ = MakeButton("buReset", "&BATAL", this);
    dxButton1_ = MakeButton("dxButton1", "&TUTUP", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(buReset_);
    buttons->addWidget(dxButton1_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader_);
    layout->addWidget(tabs_, 1);
    layout->addLayout(buttons);

    // Enter starts a price check only when the number looks like a mobile number; otherwise the
    // key press does nothing.
    connect(EMsisdn_, &DigitsEdit::enterPressed, this, [this] {
        if (LooksLikeMobileNumber(FromQString(EMsisdn_->text()))) dxButton2Click();
    });
    connect(dxButton2_, &QPushButton::clicked, this, &Tf_praindosat::dxButton2Click);
    connect(dxButton3_, &QPushButton::clicked, this, &Tf_praindosat::dxButton3Click);
    // The cash panel's pay request goes through the same guards as the BAYAR button.
    connect(cash_, &CashPanel::payRequested, this, &Tf_praindosat::dxButton3Click);
    connect(txtmsisdnCekTRX_, &DigitsEdit::enterPressed, this, &Tf_praindosat::dxButton6Click);
    connect(dxButton6_, &QPushButton::clicked, this, &Tf_praindosat::dxButton6Click);
    connect(buReset_, &QPushButton::clicked, this, &Tf_praindosat::buResetClick);
    connect(dxButton1_, &QPushButton::clicked, this, &Tf_praindosat::dxButton1Click);
    connect(cbx_provider_, &QComboBox::currentIndexChanged, this, [this] {
        // When the code clears or fills the boxes, currentIndexChanged fires. Without this guard,
        // cbx_providerChange would run again from inside its own refill.
        if (filling_) return;
        cbx_providerChange();
        CBDenom_->setFocus();
    });
    connect(CBDenom_, &QComboBox::currentIndexChanged, this, [this] {
        if (filling_) return;
        CBDenomChange();
        EMsisdn_->setFocus();
    });
    connect(tabs_, &QTabWidget::currentChanged, this, &Tf_praindosat::TabChange);

    // Opening: the first tab, the network check on the console's endpoint, the kind's list.
    tabs_->setCurrentIndex(0);
    // The order matters. LoadPriceList fills providers_, FillProviders copies them into the box,
    // and ResetPurchase selects the first provider and its denominations. With any other order the
    // boxes stay empty.
    SendNetworkInfo();
    LoadPriceList();
    FillProviders();
    ResetPurchase();
}

void Tf_praindosat::showEvent(QShowEvent* event) {
    ProductScreen::showEvent(event);
    (tabs_->currentIndex() == 0 ? EMsisdn_ : txtmsisdnCekTRX_)->setFocus();
}

// A list kept under the kind's key is reused without a fetch. Only a complete reply is kept, so an
// empty, incomplete or malformed reply is fetched again the next time the screen opens. In those
// cases providers_ stays empty, and ResetPurchase then disables CEK HARGA.
void Tf_praindosat::LoadPriceList() {
    providers_.clear();
    const std::string key = KeptKey(kind_.code);
    if (const std::string* kept = ctx_.catalogue.Kept(key)) {
        providers_ = ParsePriceList(*kept).providers;
        return;
    }
    const std::string reply = ctx_.catalogue.Fetch(kPriceListPath, {{"param", kind_.code}});
    if (reply.empty()) {
        ShowOperatorMessage(ctx_.ui, kInfo, 100, kPriceListEmptyText);
        return;
    }
    PriceList list = ParsePriceList(reply);
    if (list.status != PriceListStatus::Complete) {
        ShowOperatorMessage(ctx_.ui, kInfo, 100,
                            list.status == PriceListStatus::Incomplete ? kPriceListIncompleteText
                                                                       : kPriceListMalformedText);
        return;
    }
    ctx_.catalogue.Keep(key, reply);
    providers_ = std::move(list.providers);
}

// The guard stops each addItem from rebuilding denominations; ResetPurchase calls
// cbx_providerChange once afterwards.
void Tf_praindosat::FillProviders() {
    filling_ = true;
    cbx_provider_->clear();
    for (const PrepaidProvider& provider : providers_)
        cbx_provider_->addItem(ToQString(provider.name));
    filling_ = false;
}

// entry must be a valid index into ServiceEndpoint.
std::string Tf_praindosat::EndpointOf(int entry) const {
    return ctx_.channelState.ServiceEndpoint[static_cast<std::size_t>(entry)];
}

std::string Tf_praindosat::Provider() const {
    return FromQString(cbx_provider_->currentText());
}

std::string Tf_praindosat::ProductCode() const {
    return ProductCodeOfEntry(FromQString(CBDenom_->currentText()));
}

// Rebuilds CBDenom_ and details_ side by side, so item i of the box has its details in
// details_[i]. Only the first provider with the chosen name is used. CBDenomChange is called
// directly at the end because filling_ muted the box's own signal.
void Tf_praindosat::cbx_providerChange() {
    filling_ = true;
    CBDenom_->clear();
    details_.clear();
    const std::string name = Provider();
    for (const PrepaidProvider& provider : providers_) {
        if (provider.name != name) continue;
        for (const PrepaidDenomination& d : provider.denominations) {
            CBDenom_->addItem(ToQString(DenominationLine(d)));
            details_.push_back(d.detail);
        }
        break;
    }
    // An empty provider name leaves the channel on its current endpoint.
    if (!name.empty()) ctx_.channel.SelectEndpoint(EndpointOf(PrepaidEndpointEntry(name)));
    CBDenom_->setCurrentIndex(CBDenom_->count() > 0 ? 0 : -1);
    filling_ = false;
    CBDenomChange();
}

void Tf_praindosat::CBDenomChange() {
    // An index of -1 (empty box) or one beyond details_ clears the details memo.
    const int i = CBDenom_->currentIndex();
    txtRincian_->setPlainText(
        i >= 0 && i < static_cast<int>(details_.size()) ? ToQString(details_[i]) : QString());
}

// Unlocking always disables BAYAR. Locking enables it only when a total above zero is shown, so a
// zero-priced inquiry cannot be paid.
void Tf_praindosat::LockInputs(bool locked) {
    EMsisdn_->setEnabled(!locked);
    cbx_provider_->setEnabled(!locked);
    CBDenom_->setEnabled(!locked);
    dxButton2_->setEnabled(!locked);
    dxButton3_->setEnabled(locked && cash_->Total() > 0);
}

// Writes the MTI and elements 3, 4 (only when withAmount is set), 39 and 62, each after its
// element number and a dot.
void Tf_praindosat::LogReply(const std::string& prefix, const ProductReply& reply,
                             bool withAmount) {
    Log(prefix + "0." + reply.Mti() + " 3." + reply.Element(3) +
        (withAmount ? " 4." + reply.Element(4) : std::string()) + " 39." + reply.Element(39) +
        " 62." + reply.Element(62));
}

void Tf_praindosat::dxButton2Click() {
    if (Busy() || !dxButton2_->isEnabled()) return;
    // Any earlier priced inquiry is dropped first, so a failed inquiry leaves nothing that BAYAR
    // could pay.
    pending_.clear();
    const std::string phone = FromQString(EMsisdn_->text());
    if (phone.empty()) {
        ShowOperatorMessage(ctx_.ui, "F02:W-TR", 100, kEmptyNumberText);
        EMsisdn_->setFocus();
        return;
    }
    const std::string code = ProductCode();
    if (code.size() != 6) return;  // no denomination to price: the list did not come
    ProductReply reply;
    {
        // The busy guard is scoped to the braces, so messages below are shown after the request
        // block ends. If the screen is already busy, the click is ignored.
        const ScreenBusy busy(*this, busy_);
        if (!busy) return;
        Log("Inquiry  " + phone + " pcode" + code);
        reply = ReadReply(ctx_.engine.Inquiry(PrepaidCustomerData(phone), code));
    }
    if (reply.replied) LogReply("Inquiry Resp  ", reply, true);
    if (Succeeded(reply, kInquiryCode)) {
        // The whole reply body becomes the priced inquiry. The total comes from element 4 and is
        // set before LockInputs, so BAYAR sees it and is enabled.
        pending_ = reply.body;
        cash_->SetTotal(DigitsAmount(Trim(reply.Element(4))));
        LockInputs(true);
        dxButton3_->setFocus();
        return;
    }
    // Element 62's text is shown if the host sent any, otherwise the inquiry trouble text. The
    // number is cleared so the operator types it again.
    ShowHostText(ctx_.ui, reply.Element(62), kInquiryTrouble, {}, kArea);
    EMsisdn_->clear();
    EMsisdn_->setFocus();
}

void Tf_praindosat::dxButton3Click() {
    // Without a priced inquiry from dxButton2Click, paying does nothing.
    if (Busy() || pending_.empty()) return;
    const Money total = cash_->Total();
    if (total <= 0) {
        ShowOperatorMessage(ctx_.ui, kInfo, 100, "Jumlah tagihan NOL, silahkan ulangi kembali!");
        LockInputs(false);
        EMsisdn_->setFocus();
        return;
    }
    // If the operator declines, pending_ and the locked inputs stay as they are, so BAYAR can be
    // pressed again.
    if (!Confirmed(ctx_.ui, "Yakin Akan melakukan pembelian ?", kArea)) return;
    const std::string phone = FromQString(EMsisdn_->text());
    // The provider is read before ResetPurchase resets the box, because ShowPurchaseOutcome needs
    // the one that was paid.
    const std::string provider = Provider();
    PaymentResult result;
    {
        const ScreenBusy busy(*this, busy_);
        if (!busy) return;
        Log("Payment   " + phone + ":" + cash_->TotalText());
        PaymentAsk ask;
        ask.screen = metaObject()->className();
        ask.inquiryBody = pending_;
        ask.amount = total;
        ask.processingCode = std::string(kPaymentCode);
        ask.productCode = ProductCode();
        ask.customer = phone;
        // The priced inquiry is spent: whatever the outcome, it is never sent again.
        pending_.clear();
        result = PayOnce(ctx_, ask, kArea);
    }
    if (result.reply.replied) LogReply("payment Resp  ", result.reply, false);
    switch (result.outcome) {
        case PaymentOutcome::Paid:
            ShowPurchaseOutcome(provider, result.reply, true);
            break;
        case PaymentOutcome::Refused:
            ShowPurchaseOutcome(provider, result.reply, false);
            break;
        case PaymentOutcome::NotSent:
            ShowOperatorMessage(ctx_.ui, kInfo, 100, kPurchaseTrouble);
            break;
        case PaymentOutcome::Unknown:
            break;  // told and journaled by the kit: the operator checks before selling again
    }
    // Every outcome, Unknown included, returns the tab to a fresh state, so a new purchase must
    // start with a new inquiry.
    ResetPurchase();
}

void Tf_praindosat::ShowPurchaseOutcome(const std::string& provider, const ProductReply& reply,
                                        bool paid) {
    // For WIFI ID, a receipt is printed from element 62, with the first six characters of element
    // 48 as its code. For other providers, element 62 is shown as text. The balance is refreshed
    // after a paid or pending purchase, but not after a refused one.
    const bool wifi = provider == kWifiIdProvider;
    const std::string receiptCode = Copy(reply.Element(48), 1, 6);
    if (paid) {
        if (wifi) {
            PrintReplyReceipt(ctx_, reply, reply.Element(62), receiptCode);
            ShowOperatorMessage(ctx_.ui, kInfo, 100, "TRANSAKSI SUKSES");
        } else {
            ShowHostText(ctx_.ui, reply.Element(62), "TRANSAKSI SUKSES", {false, LineBreaks::CrLf},
                         kArea);
        }
        ctx_.engine.RefreshBalance();
        return;
    }
    if (wifi && reply.Element(39) == kPendingCode) {
        // Debited and still being carried out: the status tab tells how it ended.
        PrintReplyReceipt(ctx_, reply, reply.Element(62), receiptCode);
        ShowOperatorMessage(ctx_.ui, kInfo, 100, "TRANSAKSI SEDANG DI PROSES");
        ctx_.engine.RefreshBalance();
        return;
    }
    ShowHostText(ctx_.ui, reply.Element(62), kPurchaseTrouble, {false, LineBreaks::CrLf}, kArea);
}

// The status check needs no inquiry. Its provider box holds only the WIFI ID entry.
void Tf_praindosat::dxButton6Click() {
    if (Busy()) return;
    const std::string phone = FromQString(txtmsisdnCekTRX_->text());
    if (phone.empty()) {
        ShowOperatorMessage(ctx_.ui, "F02:W-TR", 100, std::string(kEmptyNumberText) + " ");
        txtmsisdnCekTRX_->setFocus();
        return;
    }
    if (!Confirmed(ctx_.ui, "Yakin Akan melakukan cek transaksi ?", kArea)) return;
    const std::string provider = FromQString(cbxmsisdnCek_->currentText());
    ProductReply reply;
    {
        const ScreenBusy busy(*this, busy_);
        if (!busy) return;
        // The check goes to the WIFI ID entry; the purchase tab's provider entry afterwards.
        const std::string wifi = EndpointOf(kWifiIdEndpointEntry);
        // The third argument is where the channel returns afterwards: the purchase tab's provider
        // endpoint, or the WIFI ID endpoint when no provider is chosen. This keeps the next price
        // check on its own provider's endpoint.
        const ScopedEndpoint scoped(
            ctx_.channel, wifi,
            Provider().empty() ? wifi : EndpointOf(PrepaidEndpointEntry(Provider())));
        const std::string request = ctx_.engine.BuildCustomRequest(
            "0200", kFollowUpCode, 0, "", "", StatusCheckRecord(phone));
        Log("cek transaksi   " + phone + ":");
        // If the engine builds no request, nothing is sent and reply keeps its default value.
        if (!request.empty())
            reply = QueryOnce(ctx_, request, kFollowUpCode);
    }
    if (reply.replied) LogReply("payment Resp  ", reply, false);
    if (Succeeded(reply, kFollowUpCode)) {
        if (provider == kWifiIdProvider) {
            PrintReplyReceipt(ctx_, reply, reply.Element(62), Copy(reply.Element(48), 1, 6));
            ShowOperatorMessage(ctx_.ui, kInfo, 100, "TRANSAKSI SUKSES");
        } else {
            ShowHostText(ctx_.ui, reply.Element(62), "TRANSAKSI SUKSES", {}, kArea);
        }
        ctx_.engine.RefreshBalance();
    } else {
        ShowHostText(ctx_.ui, reply.Element(62), kPurchaseTrouble, {}, kArea);
    }
    // The number is cleared whatever the result, so each check starts from an empty field.
    ResetCheck();
}

void Tf_praindosat::ResetPurchase() {
    // Unlocking comes first so the fields can take new input. The first provider is then selected
    // with the guard on, and cbx_providerChange runs directly, because setCurrentIndex(0) on an
    // index that is already 0 emits no signal.
    LockInputs(false);
    EMsisdn_->clear();
    cash_->Clear();
    pending_.clear();
    dxButton3_->setEnabled(false);
    if (cbx_provider_->count() > 0) {
        filling_ = true;
        cbx_provider_->setCurrentIndex(0);
        filling_ = false;
    }
    cbx_providerChange();
    // CEK HARGA stays disabled when the chosen provider has no denominations, for example when the
    // price list did not load.
    dxButton2_->setEnabled(CBDenom_->count() > 0);
    EMsisdn_->setFocus();
}

void Tf_praindosat::ResetCheck() {
    txtmsisdnCekTRX_->clear();
    txtmsisdnCekTRX_->setFocus();
}

// Entering a tab resets it. Switching away and back therefore drops a priced inquiry that was not
// paid. A switch made while busy resets nothing.
void Tf_praindosat::TabChange() {
    if (Busy()) return;
    if (tabs_->currentIndex() == 0)
        ResetPurchase();
    else
        ResetCheck();
}

// BATAL resets only the tab that is showing, in the same way as entering it.
void Tf_praindosat::buResetClick() {
    if (Busy()) return;
    TabChange();
}

// While a request is running the screen refuses to close.
void Tf_praindosat::dxButton1Click() {
    if (Busy()) return;
    close();
}

}  // namespace tago
