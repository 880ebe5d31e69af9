// Tf_VoucherGame: game vouchers ("PEMBELIAN VOUCHER GAME"). The operator picks a game and a
// voucher from the catalogue, types the player's number (its caption comes with the game),
// sends the inquiry that prices the voucher, takes the cash and buys; the voucher comes back on
// the receipt.
#pragma once

#include <string>
#include <vector>

#include "paykit/product_widgets.h"
#include "products/voucher_game_records.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace tago {

class CashPanel;

class Tf_VoucherGame : public ProductScreen {
    Q_OBJECT
  public:
    explicit Tf_VoucherGame(AppContext& ctx, QWidget* parent = nullptr);

    void btnInqPostpaidClick();  // "PROSES"
    void buBayarSmartClick();    // "&BAYAR"
    void buClearClick();         // "&BATAL"
    void BitBtn2Click();         // "&TUTUP"
    // Fills the voucher box and the number's caption for the chosen game.
    void setDenom();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void cbxProductChange();
    void Inquire(const std::string& number);
    std::string Details() const;

    std::vector<GameEntry> games_;
    std::string txtTmpResponse_;  // the priced inquiry (MTI first) until the purchase or a reset
    std::string pricedNumber_;    // the number it priced
    bool filling_ = false;

    QComboBox* cbxProduct_;
    QComboBox* cbxKodeVoucer_;
    QLabel* labelEntri_;
    DigitsEdit* txtIdpel_;
    QPushButton* btnInqPostpaid_;
    QPlainTextEdit* txtInfoDetail_;
    CashPanel* cash_;
    QPushButton* buBayarSmart_;
    QPushButton* buClear_;
    QPushButton* BitBtn2_;
};

}  // namespace tago
