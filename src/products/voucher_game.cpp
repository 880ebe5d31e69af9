/*
 * Game-voucher screen on the one-bill skeleton. The catalogue lines are parsed once into games_,
 * the game box lists their names, and setDenom fills the voucher box and the number's caption for
 * the chosen game. The filling_ flag keeps the two boxes' handlers quiet while setDenom refills
 * them. The inquiry is asked under the chosen voucher's code, and element 4 of its reply alone is
 * the price.
 */
#include "products/voucher_game.h"

#include <QComboBox>
#include <QLabel>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/amounts.h"
#include "paykit/product_steps.h"

namespace tago {
namespace {

// A catalogue line whose vouchers and codes do not pair up is left out of the game box.
constexpr const char* kGamesMalformedText =
    "DAFTAR HARGA VOUCHER GAME YANG DI TERIMA TIDAK SESUAI,\r\nCOBA ULANGI KEMBALI.";

OpenBillLooks VoucherGameLooks() {
    OpenBillLooks looks;
    looks.objectName = "Tf_VoucherGame";
    looks.header = "PEMBELIAN VOUCHER GAME";
    looks.numberCaption = ToQString(kDefaultEntryCaption);
    looks.subCaption = "KODE VOUCER";
    looks.fixedTotal = "HARGA JUAL Rp.";
    return looks;
}

}  // namespace

Tf_VoucherGame::Tf_VoucherGame(AppContext& ctx, QWidget* parent)
    : OpenBillScreen(ctx, VoucherGameLooks(), parent) {
    cbxSub->setObjectName("cbxKodeVoucer");
    lblIdpel->setObjectName("labelEntri");
    FitProductBox(cbxProduct);
    FitProductBox(cbxSub);
    // No administration fee on this screen.
    lblAdmin->hide();
    txtAdminFee->hide();

    // One message is shown however many lines are bad, and the good lines are still listed.
    bool malformed = false;
    for (const std::string& line : ctx_.catalogue.ListGames()) {
        std::optional<GameEntry> game = ParseGameLine(line);
        if (game)
            games_.push_back(std::move(*game));
        else
            malformed = true;
    }
    if (malformed) ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, kGamesMalformedText);
    filling_ = true;
    for (const GameEntry& game : games_)
        cbxProduct->addItem(ToQString(game.name));
    filling_ = false;
    setDenom();
    // Both handlers are connected after the first fill, and filling_ keeps them quiet during later
    // refills by setDenom.
    connect(cbxProduct, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) cbxProductChange();
    });
    // Another voucher than the one priced: the price on screen is no longer the one to pay.
    connect(cbxSub, &QComboBox::currentIndexChanged, this, [this] {
        // Only a screen holding an inquiry reply is reset, so changing vouchers before asking
        // costs nothing.
        if (!filling_ && !StoredResponse().empty()) Reset();
    });
}

void Tf_VoucherGame::showEvent(QShowEvent* event) {
    OpenBillScreen::showEvent(event);
    if (shown_) return;
    shown_ = true;
    SendNetworkInfo();
}

void Tf_VoucherGame::cbxProductChange() {
    Reset();
    setDenom();
}

void Tf_VoucherGame::setDenom() {
    // When no game matches the box, the caption falls back to "NO HP PELANGGAN"; each matching
    // game clears and refills the voucher box.
    std::string caption(kDefaultEntryCaption);
    const std::string chosen = ProductEntry();
    filling_ = true;
    for (const GameEntry& game : games_) {
        if (game.name != chosen) continue;
        cbxSub->clear();
        for (const GameVoucher& voucher : game.vouchers)
            cbxSub->addItem(ToQString(VoucherLine(voucher)));
        caption = game.caption;
    }
    cbxSub->setCurrentIndex(cbxSub->count() > 0 ? 0 : -1);
    filling_ = false;
    lblIdpel->setText(ToQString(caption));
    txtIdpel->setAccessibleName(ToQString(caption));
}

std::string Tf_VoucherGame::InquiryProductCode() const {
    return ProductCodeOfEntry(FromQString(cbxSub->currentText()));
}

std::optional<BillAmounts> Tf_VoucherGame::ReadAmounts(const ProductReply& reply) {
    // An amount that does not parse as a whole number stops the bill with a message; no fee or
    // other amount is read.
    const std::optional<Money> price = ParseWholeAmount(reply.Element(4));
    if (!price) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, kAmountNotNumberText);
        return std::nullopt;
    }
    BillAmounts amounts;
    amounts.total = *price;
    return amounts;
}

bool Tf_VoucherGame::NumberMovesToCash(std::size_t length) const {
    // Example: with shortestNumber 10, a nine-character number moves to the cash while a voucher
    // is priced, and a ten-character one does not.
    return length < static_cast<std::size_t>(looks_.shortestNumber);
}

}  // namespace tago
