/*
 * Drives the e-money and streaming top-up screens, both of which are OpenBillScreen subclasses
 * built from catalogue lines of the form "PRODUCT*LABEL=CODE|LABEL=CODE". The product box holds
 * the product parts. Choosing a product refills the sub-product box, then picks the service
 * endpoint, the number caption and, for streaming, the account length, before resetting the
 * screen. A product whose name carries "_CODE" pays with its own code and hides the sub box;
 * otherwise the chosen sub entry supplies the code. The overrides further down give the base flow
 * its customer data, its number check and the texts shown after payment or refusal.
 */
#include "products/topup.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "paykit/product_steps.h"

namespace tago {
namespace {

// Streaming always uses this service-list entry; e-money picks its entry from the code prefix in
// EmoneyRouteOf.
constexpr int kStreamingEntry = 48;

OpenBillLooks TopUpLooks(TopUpScreen::Kind kind) {
    // The two kinds differ here only in object name and header.
    OpenBillLooks looks;
    const bool emoney = kind == TopUpScreen::Kind::Emoney;
    looks.objectName = emoney ? "Tf_EMoney" : "Tf_Streaming";
    looks.header = emoney ? "TOP UP UANG ELEKTRONIK" : "TOP UP STREAMING";
    looks.numberCaption = "NO HANDPHONE";
    looks.numberLength = 20;
    looks.digitsOnly = false;
    looks.shortestNumber = 3;
    looks.subCaption = "NOMINAL";
    looks.openAdmin = "MIN BAYAR";
    looks.openTotal = "MAX BAYAR";
    looks.fixedAdmin = "ADMIN BANK";
    looks.fixedTotal = "TOTAL Rp.";
    looks.productInResponseLog = false;
    looks.lenientFee = true;
    return looks;
}

// The catalogue line's product part ("NAME" or "NAME_CODE") and sub-product part
// ("LABEL=CODE|LABEL=CODE").
std::pair<std::string, std::string> Parts(const std::string& line) {
    // Splits at the first "*". A line without one is all product part, with an empty sub-product
    // part.
    const std::size_t star = line.find('*');
    if (star == std::string::npos) return {line, {}};
    return {line.substr(0, star), line.substr(star + 1)};
}

// A catalogue entry with its separator turned into the run of blanks before the code.
std::string Entry(std::string_view text, char separator) {
    // Text without the separator is returned unchanged. Otherwise everything after the first
    // separator becomes the code part, with any further separators turned into 200-blank runs.
    constexpr int kBlanks = 200;
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return std::string(text);
    return ProductEntry(
        text.substr(0, at),
        ReplaceAll(text.substr(at + 1), std::string(1, separator), std::string(kBlanks, ' ')),
        kBlanks);
}

}  // namespace

EmoneyRoute EmoneyRouteOf(std::string_view selectionCode) {
    // Shorter codes are taken whole, and an empty selection falls through to entry 38.
    const std::string_view prefix = selectionCode.substr(0, 3);
    if (prefix == "751") return {39, "NO HANDPHONE"};
    if (prefix == "753") return {41, "NO KARTU"};
    if (prefix == "754") return {40, "NO HANDPHONE"};
    if (prefix == "755") return {42, "NO HANDPHONE"};
    return {38, "NO HANDPHONE"};  // "752", "756", "757" and any other
}

int StreamingAccountLength(std::string_view code) {
    const char last = code.empty() ? ' ' : code.back();
    // A code ending in "2" allows 40 characters and one ending in "3" allows 60; any other code,
    // or an empty one, allows 20.
    return last == '2' ? 40 : last == '3' ? 60 : 20;
}

TopUpScreen::TopUpScreen(AppContext& ctx, Kind kind, QWidget* parent)
    : OpenBillScreen(ctx, TopUpLooks(kind), parent), kind_(kind) {
    cbxSub->setObjectName("cbxSubProduct");
    catalogue_ =
        kind_ == Kind::Emoney ? ctx_.catalogue.ListEmoney() : ctx_.catalogue.ListStreaming();
    // Only the product part is listed, with its "_" turned into the blank run before the code.
    for (const std::string& line : catalogue_)
        cbxProduct->addItem(ToQString(Entry(Parts(line).first, '_')));
    FitProductBox(cbxProduct);
    FitProductBox(cbxSub);
    // The connection is made after filling the box, so the additions made during construction do
    // not run cbxProductChange; the first show runs it instead.
    connect(cbxProduct, &QComboBox::currentIndexChanged, this, &TopUpScreen::cbxProductChange);
}

void TopUpScreen::showEvent(QShowEvent* event) {
    OpenBillScreen::showEvent(event);
    // Only the first show selects the first product and the endpoint, so later shows keep the
    // operator's choice.
    if (shown_) return;
    shown_ = true;
    if (cbxProduct->count() > 0) cbxProduct->setCurrentIndex(0);
    // Called directly because setCurrentIndex(0) on a box already at 0 emits no change signal.
    cbxProductChange();
    txtIdpel->setFocus();
    SendNetworkInfo();
}

bool TopUpScreen::OwnCode() const {
    const int index = cbxProduct->currentIndex();
    return index >= 0 && index < static_cast<int>(catalogue_.size()) &&
           Parts(catalogue_[static_cast<std::size_t>(index)]).first.find('_') != std::string::npos;
}

void TopUpScreen::changeSubMenu(int product) {
    // The sub box is cleared and refilled without emitting its change signals.
    const QSignalBlocker quiet(cbxSub);
    cbxSub->clear();
    // An index of -1, as with an empty product box, leaves the sub box empty.
    if (product < 0 || product >= static_cast<int>(catalogue_.size())) return;
    const std::string subs = Parts(catalogue_[static_cast<std::size_t>(product)]).second;
    for (const std::string& entry : Explode("|", subs))
        if (!Trim(entry).empty()) cbxSub->addItem(ToQString(Entry(entry, '=')));
    cbxSub->setCurrentIndex(0);
}

void TopUpScreen::cbxProductChange() {
    changeSubMenu(cbxProduct->currentIndex());
    const bool own = OwnCode();
    lblSub->setVisible(!own);
    cbxSub->setVisible(!own);
    // The code is read from the sub box even when it is hidden. An empty box gives e-money entry
    // 38 and a streaming length of 20.
    const std::string selection =
        cbxSub->count() > 0 ? Trim(ProductCodeOfEntry(FromQString(cbxSub->currentText()))) : "";
    QString caption;
    int entry = kStreamingEntry;
    if (kind_ == Kind::Emoney) {
        const EmoneyRoute route = EmoneyRouteOf(selection);
        entry = route.entry;
        caption = route.caption;
    } else {
        const int length = StreamingAccountLength(selection);
        caption = length == 20 ? "NO HANDPHONE" : "E-MAIL";
        // Only streaming changes the input length; e-money keeps the 20 from its looks.
        txtIdpel->setMaxLength(length);
    }
    ctx_.channel.SelectEndpoint(ctx_.channelState.ServiceEndpoint[static_cast<std::size_t>(entry)]);
    SetOpenPaymentLabels(false);
    lblIdpel->setText(caption);
    txtIdpel->setAccessibleName(caption);
    Reset();
}

std::string TopUpScreen::InquiryProductCode() const {
    // A product with its own code reads it from the product entry, and every other product reads
    // it from the chosen sub entry.
    const std::string entry = OwnCode() ? ProductEntry() : FromQString(cbxSub->currentText());
    return Trim(ProductCodeOfEntry(entry));
}

std::string TopUpScreen::CustomerData(const std::string& number) const {
    // A streaming code ending in "3", for example, pads the address to 60 characters, and "00"
    // follows for 62 in all.
    const int width = kind_ == Kind::Streaming ? StreamingAccountLength(InquiryProductCode()) : 20;
    return SpaceRightPad(number, width) + "00";
}

// An account is padded to the length its product's code says; a longer one would be cut and
// could pay another customer's account.
bool TopUpScreen::AcceptNumber(const std::string& number) {
    // E-money numbers are always accepted here; only the streaming width depends on the code.
    if (kind_ != Kind::Streaming) return true;
    const int width = StreamingAccountLength(InquiryProductCode());
    if (static_cast<int>(number.size()) <= width) return true;
    // The message uses the current caption, for example "E-MAIL TERLALU PANJANG UNTUK PRODUK INI
    // (MAKSIMAL 40 KARAKTER)."
    ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                        FromQString(lblIdpel->text()) +
                            " TERLALU PANJANG UNTUK PRODUK INI (MAKSIMAL " + std::to_string(width) +
                            " KARAKTER).");
    return false;
}

std::string TopUpScreen::ShortNumberText() const {
    // Uses the current caption, so the text reads "E-MAIL ..." or "NO KARTU ..." to match the
    // input.
    return FromQString(lblIdpel->text()) + " YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.";
}

void TopUpScreen::AfterPaid(const ProductReply& reply) {
    ctx_.engine.RefreshBalance();
    const std::string& lines = reply.Element(120);
    // Only e-money shows element 120, with each "|" turned into a line break; streaming, or an
    // empty element, gets the other message with no text.
    if (kind_ == Kind::Emoney && !lines.empty())
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, ReplaceAll(lines, "|", "\r\n"));
    else
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 64, "");
}

void TopUpScreen::ShowRefusal(const ProductReply& reply) {
    // E-money refusals prefer element 120 when it has text; otherwise element 62 is shown.
    const std::string& text = kind_ == Kind::Emoney && !reply.Element(120).empty()
                                  ? reply.Element(120)
                                  : reply.Element(62);
    ShowHostText(ctx_.ui, text, "", {false, LineBreaks::CrLf});
}

}  // namespace tago
