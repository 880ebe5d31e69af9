// Tf_VoucherGame: game vouchers ("PEMBELIAN VOUCHER GAME") on the one-bill skeleton. The
// operator picks a game and a voucher from the catalogue, types the player's number (its caption
// comes with the game), sends the inquiry that prices the voucher, takes the cash and buys; the
// voucher comes back on the receipt. No administration fee is shown, no amount is open.
#pragma once

#include <vector>

#include "products/open_bill.h"
#include "products/voucher_game_records.h"

namespace tago {

class Tf_VoucherGame : public OpenBillScreen {
    Q_OBJECT
  public:
    explicit Tf_VoucherGame(AppContext& ctx, QWidget* parent = nullptr);

    // Fills the voucher box and the number's caption for the chosen game.
    void setDenom();
    void cbxProductChange();

  protected:
    std::string InquiryProductCode() const override;
    // The price is element 4 alone.
    std::optional<BillAmounts> ReadAmounts(const ProductReply& reply) override;
    // Any number too short to ask for moves to the cash while a voucher is priced.
    bool NumberMovesToCash(std::size_t length) const override;
    void showEvent(QShowEvent* event) override;

  private:
    std::vector<GameEntry> games_;
    bool filling_ = false;
    bool shown_ = false;
};

}  // namespace tago
