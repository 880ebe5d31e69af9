/*
 * Two one-bill screens that differ in where their sub-product box gets its entries. The TV screen
 * lists catalogue products and switches the channel's endpoint by the matching line's provider. It
 * fills the box from that line's packages or, after an inquiry, from the packages the host's reply
 * offers. For product "550031" the chosen package is priced from its entry, and its code and name
 * go with the payment as element 120. The donation screen keeps the first catalogue details line
 * and fills the box with each institution's amounts and their codes; both screens pick their first
 * product on first show.
 */
#include "products/tv_donation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/amounts.h"
#include "paykit/product_steps.h"

namespace tago {
namespace {

constexpr const char* kPackageProduct = "550031";
constexpr int kTvBlanks = 500;
constexpr int kDonationBlanks = 250;
// At least 50 blanks stand between a host package's name and its "CODE|PRICE", so the last 50
// characters that cbxKodeVoucerChange reads hold only blanks and that pair, as long as the pair
// itself is under 50 characters.
constexpr int kHostPackageBlanks = 100;
constexpr std::string_view kChoosePackageText = "SILAHKAN PILIH PAKET TERLEBIH DAHULU";

// The packages a reply offers in elements 63 + 120 + 121: pieces cut at "$", each a name, "#"
// and a code; the entries carry the code as their last six characters.
std::vector<std::string> HostPackageEntries(const ProductReply& reply) {
    // The three elements are joined before the split, so a package list that runs on from one
    // element into the next is read as one text; blank elements alone give no entries.
    const std::string packages = Trim(reply.Element(63) + reply.Element(120) + reply.Element(121));
    std::vector<std::string> entries;
    if (packages.empty()) return entries;
    for (const std::string& piece : Explode("$", packages))
        entries.push_back(ReplaceAll(piece, "#", std::string(kHostPackageBlanks, ' ')));
    return entries;
}

// Refills a second box with the host's packages; none is chosen. False when the reply offers
// none.
bool FillHostPackages(QComboBox* box, const ProductReply& reply) {
    const std::vector<std::string> entries = HostPackageEntries(reply);
    if (entries.empty()) return false;
    // Without the blocker the clear and refill would fire currentIndexChanged; index -1 then
    // leaves no package chosen, so Label1 stays empty and ReadyToPay asks the operator to pick
    // one.
    const QSignalBlocker quiet(box);
    box->clear();
    for (const std::string& entry : entries)
        box->addItem(ToQString(entry));
    box->setCurrentIndex(-1);
    return true;
}

OpenBillLooks TvLooks() {
    OpenBillLooks looks;
    looks.objectName = "Tf_Televisi";
    looks.header = "PEMBAYARAN INTERNET & TV BERLANGGANAN";
    looks.subCaption = "KODE VOUCHER";
    return looks;
}

OpenBillLooks DonationLooks() {
    OpenBillLooks looks;
    looks.objectName = "Tf_Donasi";
    looks.header = "PEMBAYARAN ZAKAT / DONASI";
    looks.subCaption = "NOMINAL";
    return looks;
}

}  // namespace

// The catalogue's provider field must match exactly, case included: "NEX" and "MOLA_TV" share
// entry 23, and an unknown provider gets 25, the same as "FM".
int TvProviderEndpoint(std::string_view provider) {
    static const std::pair<std::string_view, int> kEntries[] = {
        {"FM", 25},      {"FINNET", 10},    {"TOPAS", 24}, {"K-VISION", 19},
        {"XLINK", 29},   {"GENFLIX", 31},   {"CHIPS", 28}, {"NEX", 23},
        {"MOLA_TV", 23}, {"ORANGE-TV", 15}, {"TELKOM", 4},
    };
    for (const auto& [name, entry] : kEntries)
        if (provider == name) return entry;
    return 25;
}

Tf_Televisi::Tf_Televisi(AppContext& ctx, QWidget* parent)
    : OpenBillScreen(ctx, TvLooks(), parent) {
    cbxSub->setObjectName("cbxKodeVoucer");
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->hide();
    catalogue_ = ctx_.catalogue.ListTelevisi();
    // Catalogue lines read "name|code|provider|packages"; a line with fewer than two fields is not
    // listed, and SelectTvProduct reads the provider and packages later from catalogue_.
    for (const std::string& line : catalogue_) {
        const TExplodeArray f = Explode("|", line);
        if (f.size() < 2) continue;
        cbxProduct->addItem(ToQString(tago::ProductEntry(f[0], f[1], kTvBlanks)));
    }
    FitProductBox(cbxProduct);
    FitProductBox(cbxSub);
    connect(cbxProduct, &QComboBox::currentIndexChanged, this, &Tf_Televisi::SelectTvProduct);
    connect(cbxSub, &QComboBox::currentIndexChanged, this, &Tf_Televisi::cbxKodeVoucerChange);
    lblSub->hide();
    cbxSub->hide();
}

void Tf_Televisi::showEvent(QShowEvent* event) {
    OpenBillScreen::showEvent(event);
    // Only the first show selects a product, so coming back to the screen does not reset the
    // operator's product or the bill it shows.
    if (shown_) return;
    shown_ = true;
    lblInfoAdmin->hide();
    SelectTvProduct();
}

void Tf_Televisi::Reset() {
    OpenBillScreen::Reset();
    // The package chosen for the bill just shown goes with it.
    Label1->clear();
    // SelectTvProduct renames the box "NAMA PAKET" for a product with packages; a reset puts the
    // voucher caption back before that.
    lblSub->setText("KODE VOUCHER");
    cbxSub->setAccessibleName("KODE VOUCHER");
}

void Tf_Televisi::SelectTvProduct() {
    Reset();
    const std::string code = ProductCodeOfEntry(ProductEntry());
    lblSub->hide();
    cbxSub->hide();
    // Every line with this code is applied in turn, so with duplicates the last one's endpoint and
    // packages stand. Packages are "*"-separated, each "name$code" shown as name, 500 blanks and
    // code; a piece without "$" is shown as it is.
    for (const std::string& line : catalogue_) {
        const TExplodeArray f = Explode("|", line);
        if (f.size() < 3 || f[1] != code) continue;
        ctx_.channel.SelectEndpoint(
            ctx_.channelState.ServiceEndpoint[static_cast<std::size_t>(TvProviderEndpoint(f[2]))]);
        if (f.size() < 4 || f[3].empty()) continue;
        // The blocker lasts to the end of this iteration, so choosing the first package below does
        // not call cbxKodeVoucerChange.
        const QSignalBlocker quiet(cbxSub);
        cbxSub->clear();
        for (const std::string& package : Explode("*", f[3])) {
            const std::size_t dollar = package.find('$');
            cbxSub->addItem(
                ToQString(dollar == std::string::npos
                              ? package
                              : tago::ProductEntry(package.substr(0, dollar),
                                                   package.substr(dollar + 1), kTvBlanks)));
        }
        lblSub->setText("NAMA PAKET");
        cbxSub->setAccessibleName("NAMA PAKET");
        lblSub->show();
        cbxSub->show();
        cbxSub->setCurrentIndex(0);
    }
}

// It compares the product box's code, not the sub box's, so the answer does not change with
// whichever package is shown.
bool Tf_Televisi::PackageProduct() const {
    return ProductCodeOfEntry(ProductEntry()) == kPackageProduct;
}

std::string Tf_Televisi::InquiryProductCode() const {
    // The packages of "550031" end in their price, not in a product code: its bills are asked
    // for under its own code, whatever package the box still shows.
    if (PackageProduct()) return kPackageProduct;
    // isVisibleTo rather than isVisible gives the same answer before the screen is first shown;
    // with the box hidden, the product's own code is asked for.
    const std::string entry =
        cbxSub->isVisibleTo(this) ? FromQString(cbxSub->currentText()) : ProductEntry();
    return ProductCodeOfEntry(entry);
}

bool Tf_Televisi::AcceptNumber(const std::string&) {
    // Every inquiry starts without a package: the last customer's choice is never paid again.
    Label1->clear();
    // The box keeps the host's packages from the last inquiry, but none is chosen, silently, so
    // nothing is priced and Label1 stays empty until the operator picks.
    if (PackageProduct()) {
        const QSignalBlocker quiet(cbxSub);
        cbxSub->setCurrentIndex(-1);
    }
    return true;
}

void Tf_Televisi::AfterInquiry(const ProductReply& reply) {
    // A reply without packages leaves the box and its visibility as SelectTvProduct left them.
    if (!FillHostPackages(cbxSub, reply)) return;
    lblSub->show();
    cbxSub->show();
}

bool Tf_Televisi::ReadyToPay() {
    // Only product "550031", outside an open payment, needs a package; a non-empty Label1 means
    // cbxKodeVoucerChange priced one.
    if (OpenPayment() || !PackageProduct() || !Label1->text().isEmpty()) return true;
    ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, kChoosePackageText);
    cbxSub->setFocus();
    return false;
}

// Product "550031": the chosen package's code and price come in the last 50 characters of its
// entry ("CODE|PRICE"), and the package is paid at that price.
void Tf_Televisi::cbxKodeVoucerChange() {
    if (!PackageProduct() || cbxSub->currentIndex() < 0) return;
    Label1->clear();
    // The entries at index 5 and 6 of the details are dropped before two new lines are added, so
    // picking one package after another keeps a single name line and price line; details of five
    // lines or fewer are left as they are.
    QStringList lines = txtInfoDetail->toPlainText().split('\n');
    if (lines.size() > 5) {
        lines.removeAt(5);
        if (lines.size() > 5) lines.removeAt(5);
        txtInfoDetail->setPlainText(lines.join('\n'));
    }
    const std::string entry = FromQString(cbxSub->currentText());
    // Example: host piece "GOLD#A1|150000" became "GOLD", 100 blanks and "A1|150000"; the last 50
    // characters trim to "A1|150000", which gives code "A1" and price 150000, and the name read
    // from the entry's start is "GOLD".
    const std::string tail = Trim(entry.size() > 50 ? entry.substr(entry.size() - 50) : entry);
    const TExplodeArray pieces = Explode("|", tail);
    const std::optional<Money> price =
        pieces.size() > 1 ? ParseCurrencyAmount(pieces[1]) : std::nullopt;
    // An unreadable or negative price leaves Label1 cleared and the total at zero, so ReadyToPay
    // still refuses to pay.
    if (!price || *price < 0) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, kAmountNotNumberText);
        txtTotal->SetNumerik(0);
        return;
    }
    const std::string name = Trim(Copy(entry, 1, 70));
    AddDetailLine("NAMA PAKET   : " + name);
    AddDetailLine("HARGA PAKET  : Rp." + FormatRupiah(*price));
    txtTotal->SetNumerik(*price);
    // In the example above Label1 holds "A1|GOLD", and ShapePayment sends it as element 120.
    Label1->setText(ToQString(Trim(pieces[0]) + "|" + name));
}

void Tf_Televisi::ShapePayment(PaymentAsk& ask) {
    // Outside product "550031", or for an open payment, the amount and element 120 stay as the
    // base class set them.
    if (OpenPayment() || !PackageProduct()) return;
    ask.amount = txtTotal->Numerik();
    ask.e120 = FromQString(Label1->text());
}

Tf_Donasi::Tf_Donasi(AppContext& ctx, QWidget* parent)
    : OpenBillScreen(ctx, DonationLooks(), parent) {
    cbxSub->setObjectName("cbxKodeVoucer");
    // Each catalogue name is listed as it is. Only the first DonationDetails line is kept; an
    // empty list leaves details_ empty, and then no product fills the amounts box.
    for (const std::string& name : ctx_.catalogue.ListDonasi())
        cbxProduct->addItem(ToQString(name));
    const TextLines details = ctx_.catalogue.DonationDetails();
    details_ = details.empty() ? std::string() : details.front();
    FitProductBox(cbxProduct);
    FitProductBox(cbxSub);
    connect(cbxProduct, &QComboBox::currentIndexChanged, this, &Tf_Donasi::SelectDonationProduct);
}

void Tf_Donasi::showEvent(QShowEvent* event) {
    OpenBillScreen::showEvent(event);
    if (shown_) return;
    shown_ = true;
    lblInfoAdmin->hide();
    SelectDonationProduct();
}

void Tf_Donasi::Reset() {
    OpenBillScreen::Reset();
    // Only the caption is put back; the amounts box keeps what SelectDonationProduct or the host's
    // reply put there.
    lblSub->setText("NOMINAL");
}

void Tf_Donasi::SelectDonationProduct() {
    Reset();
    const std::string chosen = Trim(ProductEntry());
    // Records are "#"-separated and matched on the trimmed name. Example:
    // "MASJID|10000*25000*50000|D1*D2|NO ANGGOTA" lists two amounts, 10000 with D1 and 25000 with
    // D2; 50000 has no code and is left out.
    for (const std::string& record : Explode("#", details_)) {
        const TExplodeArray f = Explode("|", record);
        if (f.size() < 4 || Trim(f[0]) != chosen) continue;
        const QString caption = ToQString(f[3]);
        lblIdpel->setText(caption);
        txtIdpel->setAccessibleName(caption.trimmed());
        const TExplodeArray amounts = Explode("*", f[1]);
        const TExplodeArray codes = Explode("*", f[2]);
        cbxSub->clear();
        // An amount without its code cannot be paid: the lists go together or not at all.
        for (std::size_t i = 0; i < amounts.size() && i < codes.size(); ++i)
            cbxSub->addItem(ToQString(tago::ProductEntry(amounts[i], codes[i], kDonationBlanks)));
        // The box's signals are not blocked here; with no entries the index stays -1, and the
        // inquiry reads its code from the box's empty text.
        cbxSub->setCurrentIndex(0);
    }
}

std::string Tf_Donasi::InquiryProductCode() const {
    return ProductCodeOfEntry(FromQString(cbxSub->currentText()));
}

// The host may offer the amounts (or packages) of this customer: they take the box's place
// until the next institution is chosen, and none is chosen for the operator.
void Tf_Donasi::AfterInquiry(const ProductReply& reply) {
    // When the reply offers nothing, the catalogue's amounts stay in the box with the operator's
    // choice.
    FillHostPackages(cbxSub, reply);
}

}  // namespace tago
