/*
 * Runs the multi-finance instalment screen on the open-bill base: the chosen product picks its
 * service endpoint, an inquiry of kKindsProduct can fill a box of payment kinds from element 63,
 * and a motor insurance can be added and bought in its own request once the instalment is paid.
 * insurancePrice_ ties these together: it is added to the total (and, on open payments, to the
 * admin fee) when bought, taken off by ShapePayment and AmountDue, and zeroed by Reset and
 * AcceptNumber.
 */
#include "products/multi_finance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/amounts.h"
#include "paykit/product_steps.h"
#include "products/insurance.h"

namespace tago {
namespace {

// Login field 28: insurance may be bought with an instalment.
constexpr std::size_t kFlagInstalmentInsurance = 2;
// Zero-based index, among txtInfoDetail's lines, of the line that cbxJenisPembayaranChange
// remembers and rewrites for each kind.
constexpr int kDetailsKindLine = 10;

// Contract numbers are up to 20 characters and not digits only; shortestNumber and shortNumberText
// set the lower bound and its message.
OpenBillLooks MultiFinanceLooks() {
    OpenBillLooks looks;
    looks.objectName = "Tf_MultiFinance";
    looks.header = "PEMBAYARAN MULTI FINANCE";
    looks.numberCaption = "NO KONTRAK ";
    looks.numberLength = 20;
    looks.digitsOnly = false;
    looks.shortestNumber = 3;
    looks.shortNumberText = "NO KONTRAK YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.";
    looks.subCaption = "JENIS PEMBAYARAN";
    looks.productInResponseLog = false;
    return looks;
}

}  // namespace

// Linear search whose result indexes ServiceEndpoint: "212121" gives 45, while an unlisted or
// empty code falls through to 9, the same entry as "204111".
int MultiFinanceEndpoint(std::string_view productCode) {
    static const std::pair<std::string_view, int> kEntries[] = {
        {"201111", 49}, {"204111", 9},  {"212121", 45}, {"212111", 8},  {"212131", 62},
        {"212161", 46}, {"212171", 47}, {"212201", 50}, {"212211", 51}, {"212221", 52},
        {"212231", 53}, {"212241", 54}, {"212251", 55}, {"212261", 56}, {"212271", 57},
        {"212281", 58}, {"212291", 59}, {"212181", 60}, {"212191", 61},
    };
    for (const auto& [code, entry] : kEntries)
        if (productCode == code) return entry;
    return 9;
}

// "A|1|2|3#B|x|5|6#" gives two kinds, A readable and B not, with the empty piece after the last
// "#" dropped; every record stays in host order.
std::vector<PaymentKind> ParsePaymentKinds(std::string_view element63) {
    std::vector<PaymentKind> kinds;
    TExplodeArray records = Explode("#", element63);
    if (!records.empty()) records.pop_back();
    for (const std::string& record : records) {
        const TExplodeArray f = Explode("|", record);
        PaymentKind kind;
        kind.name = f[0];
        for (std::size_t k = 1; k <= 3; ++k)
            kind.texts.push_back(k < f.size() ? f[k] : std::string());
        const auto first = ParseWholeAmount(kind.texts[0]);
        const auto second = ParseWholeAmount(kind.texts[1]);
        const auto third = ParseWholeAmount(kind.texts[2]);
        // A kind whose amounts cannot be read cannot bound a payment; it still holds its place,
        // so the kinds after it keep the numbers the host gave them.
        kind.readable = f.size() >= 4 && first && second && third;
        if (kind.readable) {
            kind.first = *first;
            kind.second = *second;
            kind.third = *third;
        }
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

// Cut at "Rp.", this entry gives name, first, second and third as pieces 0 to 3;
// cbxJenisPembayaranChange reads its bounds from pieces 2 and 3, so the order of the joins must
// stay.
std::string PaymentKindEntry(const PaymentKind& kind) {
    const auto amount = [&kind](Money value, std::size_t k) {
        return kind.readable ? FormatRupiah(value) : kind.texts[k];
    };
    return kind.name + " Rp." + amount(kind.first, 0) + std::string(150, ' ') + " Rp." +
           amount(kind.second, 1) + " Rp." + amount(kind.third, 2);
}

// The check box is shown only when the session flag allows it and sits just above the last item of
// the column layout. A code in console.ProductCode preselects its entry once and is then cleared;
// the signals are connected only afterwards, so preselecting runs no handler and the first show
// calls cbxProductChange.
Tf_MultiFinance::Tf_MultiFinance(AppContext& ctx, QWidget* parent)
    : OpenBillScreen(ctx, MultiFinanceLooks(), parent) {
    cbxSub->setObjectName("cbxJenisPembayaran");
    lblSub->setObjectName("Label1");
    chkAsbakBeli = new QCheckBox("BELI ASURANSI", this);
    chkAsbakBeli->setObjectName("chkAsbakBeli");
    chkAsbakBeli->setAccessibleName("BELI ASURANSI");
    chkAsbakBeli->setVisible(ctx_.session.ProductFlags[kFlagInstalmentInsurance]);
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        column->insertWidget(column->count() - 1, chkAsbakBeli);
    for (const std::string& line : ctx_.catalogue.ListMultifinance())
        cbxProduct->addItem(ToQString(ReplaceAll(line, "|", RepeatChar(' ', 150))));
    FitProductBox(cbxProduct);
    int chosen = 0;
    if (!ctx_.console.ProductCode.empty()) {
        for (int k = 0; k < cbxProduct->count(); ++k)
            if (ProductCodeOfEntry(FromQString(cbxProduct->itemText(k))) ==
                ctx_.console.ProductCode) {
                chosen = k;
                break;
            }
        ctx_.console.ProductCode.clear();
    }
    cbxProduct->setCurrentIndex(cbxProduct->count() > 0 ? chosen : -1);
    connect(cbxProduct, &QComboBox::currentIndexChanged, this, &Tf_MultiFinance::cbxProductChange);
    connect(cbxSub, &QComboBox::currentIndexChanged, this,
            &Tf_MultiFinance::cbxJenisPembayaranChange);
    connect(chkAsbakBeli, &QCheckBox::clicked, this, &Tf_MultiFinance::chkAsbakBeliClick);
    Reset();
}

void Tf_MultiFinance::showEvent(QShowEvent* event) {
    OpenBillScreen::showEvent(event);
    if (shown_) return;
    shown_ = true;
    SetOpenPaymentLabels(true);
    SendNetworkInfo();
    cbxProductChange();
}

std::string Tf_MultiFinance::InquiryProductCode() const {
    return ProductCodeOfEntry(ProductEntry());
}

// Every product change selects that product's endpoint and starts over; the open-payment labels
// appear only for kOpenProduct.
void Tf_MultiFinance::cbxProductChange() {
    const std::string code = InquiryProductCode();
    ctx_.channel.SelectEndpoint(
        ctx_.channelState.ServiceEndpoint[static_cast<std::size_t>(MultiFinanceEndpoint(code))]);
    SetOpenPaymentLabels(code == kOpenProduct);
    Reset();
}

bool Tf_MultiFinance::KindsShown() const {
    return cbxSub->isVisibleTo(this);
}

// Box index k maps to kindReadable_[k - 1] because index 0 is kChooseKindEntry; 0, negatives and
// indexes past the list are false.
bool Tf_MultiFinance::KindReadable(int index) const {
    return index >= 1 && index <= static_cast<int>(kindReadable_.size()) &&
           kindReadable_[static_cast<std::size_t>(index - 1)];
}

void Tf_MultiFinance::DropInsurance() {
    insurancePrice_ = 0;
    chkAsbakBeli->setChecked(false);
}

void Tf_MultiFinance::Reset() {
    OpenBillScreen::Reset();
    remembered_.clear();
    // The amounts are 0 again: the insurance's price goes with them, not out of them.
    DropInsurance();
    chkAsbakBeli->setEnabled(false);
    lblSub->hide();
    cbxSub->hide();
}

bool Tf_MultiFinance::AcceptNumber(const std::string& number) {
    remembered_.clear();
    // The new inquiry's amounts carry no insurance.
    DropInsurance();
    chkAsbakBeli->setEnabled(false);
    lblSub->hide();
    cbxSub->hide();
    contractNumber_ = Trim(number);
    return true;
}

// Any reply enables the insurance box; kinds are listed only for kKindsProduct with a non-empty
// element 63. The blocker keeps the refill, including setCurrentIndex(0), from running
// cbxJenisPembayaranChange; unreadable kinds stay listed but disabled, keeping host positions.
void Tf_MultiFinance::AfterInquiry(const ProductReply& reply) {
    chkAsbakBeli->setEnabled(true);
    if (reply.Element(63).empty() || InquiryProductCode() != kKindsProduct) return;
    const QSignalBlocker quiet(cbxSub);
    cbxSub->clear();
    kindReadable_.clear();
    cbxSub->addItem(ToQString(kChooseKindEntry));
    auto* items = qobject_cast<QStandardItemModel*>(cbxSub->model());
    for (const PaymentKind& kind : ParsePaymentKinds(reply.Element(63))) {
        cbxSub->addItem(ToQString(PaymentKindEntry(kind)));
        kindReadable_.push_back(kind.readable);
        if (!kind.readable && items != nullptr) items->item(cbxSub->count() - 1)->setEnabled(false);
    }
    cbxSub->setCurrentIndex(0);
    lblSub->show();
    cbxSub->show();
}

// Pads with blank lines until index k exists: four lines and k = 10 add seven first.
void Tf_MultiFinance::SetDetailLine(int k, const std::string& line) {
    QStringList lines = txtInfoDetail->toPlainText().split('\n');
    while (lines.size() <= k)
        lines.append(QString());
    lines[k] = ToQString(line);
    txtInfoDetail->setPlainText(lines.join('\n'));
}

void Tf_MultiFinance::cbxJenisPembayaranChange() {
    if (InquiryProductCode() != kKindsProduct || !KindsShown()) return;
    SetOpenPaymentLabels(true);
    const QStringList lines = txtInfoDetail->toPlainText().split('\n');
    // Taken only once per inquiry, since Reset and AcceptNumber clear it, so a shortened penalty
    // line never replaces the original.
    if (remembered_.empty() && lines.size() > kDetailsKindLine)
        remembered_ = FromQString(lines[kDetailsKindLine]);
    // The first entry names no kind and carries no amounts: nothing to cut.
    if (cbxSub->currentIndex() <= 0) {
        if (insurancePrice_ > 0) {
            RemoveLastDetailLine();
            DropInsurance();
        }
        txtTotal->SetNumerik(0);
        return;
    }
    // The index change emits again while unblocked, so this slot re-runs and takes the first-entry
    // branch.
    if (!KindReadable(cbxSub->currentIndex())) {
        // Back to "PILIH JENIS PEMBAYARAN", which empties the bounds.
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, kUnreadableKindText);
        cbxSub->setCurrentIndex(0);
        return;
    }
    const std::string entry = FromQString(cbxSub->currentText());
    const TExplodeArray pieces = Explode("Rp.", entry);
    // Example: "ANGSURAN Rp.100.000 ... Rp.50.000 Rp.200.000" with a 30.000 insurance sets the
    // admin fee to 80.000 and the total to 230.000.
    const Money minimum = pieces.size() > 2 ? ParseRupiah(pieces[2]) : 0;
    const Money maximum = pieces.size() > 3 ? ParseRupiah(pieces[3]) : 0;
    // A bought insurance stays in the bounds of every kind.
    txtAdminFee->SetNumerik(minimum + insurancePrice_);
    txtTotal->SetNumerik(maximum + insurancePrice_);
    if (Copy(entry, 1, 5) == "DENDA") {
        const std::size_t colon = remembered_.find(':');
        SetDetailLine(
            kDetailsKindLine,
            (colon == std::string::npos ? remembered_ : remembered_.substr(0, colon)) + ": ");
    } else if (!remembered_.empty()) {
        SetDetailLine(kDetailsKindLine, remembered_);
    }
}

// Ticking asks for an offer starting from the last one; no offer unticks and zeroes the price. An
// accepted price goes onto the totals and its line goes last in the details, so unticking or
// choosing the first kind removes it with RemoveLastDetailLine.
void Tf_MultiFinance::chkAsbakBeliClick() {
    if (Busy()) return;
    if (chkAsbakBeli->isChecked()) {
        const std::optional<InsuredPerson> offer =
            ChooseInstalmentInsurance(ctx_, chosen_, window());
        if (!offer) {
            DropInsurance();
            return;
        }
        chosen_ = offer;
        insurancePrice_ = offer->price;
        txtTotal->SetNumerik(txtTotal->Numerik() + insurancePrice_);
        if (OpenPayment()) txtAdminFee->SetNumerik(txtAdminFee->Numerik() + insurancePrice_);
        AddDetailLine("ASURANSI          : Rp " + FormatRupiah(insurancePrice_));
        chkAsbakBeli->setChecked(true);
        return;
    }
    if (insurancePrice_ > 0) {
        txtTotal->SetNumerik(txtTotal->Numerik() - insurancePrice_);
        if (OpenPayment()) txtAdminFee->SetNumerik(txtAdminFee->Numerik() - insurancePrice_);
        RemoveLastDetailLine();
    }
    insurancePrice_ = 0;
}

bool Tf_MultiFinance::ReadyToPay() {
    // With the kind box shown, only a readable kind may be paid; the first entry counts as not
    // readable.
    if (KindsShown() && !KindReadable(cbxSub->currentIndex())) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                            "SILAHKAN PILIH JENIS PEMBAYARAN TERLEBIH DAHULU");
        cbxSub->setFocus();
        return false;
    }
    return true;
}

// A 30.000 insurance turns a 230.000 amount into 200.000; the third kind (box index 3) sends e120
// "3".
void Tf_MultiFinance::ShapePayment(PaymentAsk& ask) {
    // The insurance is paid in its own request after the instalment.
    ask.amount -= insurancePrice_;
    // The kind's place in the host's list: the box lists every kind in that order.
    if (OpenPayment() && KindsShown()) ask.e120 = std::to_string(cbxSub->currentIndex());
}

Money Tf_MultiFinance::AmountDue() const {
    return txtTotal->Numerik() - insurancePrice_;
}

void Tf_MultiFinance::AfterPaid(const ProductReply& reply) {
    // Bought before the base class finishes, and only with a ticked box, a chosen offer and a
    // positive price.
    if (chkAsbakBeli->isChecked() && chosen_ && insurancePrice_ > 0)
        BuyInstalmentInsurance(contractNumber_);
    OpenBillScreen::AfterPaid(reply);
}

// Copies the offer with the current price, sends its data request under "627", then buys it for
// this contract and product.
void Tf_MultiFinance::BuyInstalmentInsurance(const std::string& contract) {
    InsuredPerson offer = *chosen_;
    offer.price = insurancePrice_;
    ctx_.engine.AdminRequest(InstalmentDataRequestData(offer), "627");
    AddOnInsurance purchase = InstalmentInsurancePurchase(offer, contract, InquiryProductCode());
    // Back on the product's own endpoint afterwards, so the next inquiry reaches it.
    purchase.returnEndpoint =
        ctx_.channelState
            .ServiceEndpoint[static_cast<std::size_t>(MultiFinanceEndpoint(InquiryProductCode()))];
    BuyAddOnInsurance(ctx_, purchase);
}

}  // namespace tago
