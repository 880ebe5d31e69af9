// Tf_praindosat: prepaid phone credit ("001") and data packages ("002") for any mobile number.
// The operator picks a provider and a denomination from the kind's price list, types the
// number, asks the price ("CEK HARGA") and buys ("&BAYAR"). "WIFI ID" purchases go to their own
// service entry, may stay pending at the host, and can be checked on the second tab
// ("CEK STATUS"); a pending purchase is never sent again.
#pragma once

#include <string>
#include <vector>

#include "paykit/product_reply.h"
#include "paykit/product_widgets.h"
#include "products/prepaid_credit_records.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace tago {

class CashPanel;

class Tf_praindosat : public ProductScreen {
    Q_OBJECT
  public:
    // The kind follows the console's menu item: tag 2 is data packages, anything else phone
    // credit.
    explicit Tf_praindosat(AppContext& ctx, QWidget* parent = nullptr);

    const PrepaidKind& Kind() const { return kind_; }

    void dxButton2Click();  // "CEK HARGA"
    void dxButton3Click();  // "&BAYAR"
    void dxButton6Click();  // "CEK STATUS"
    void buResetClick();    // "&BATAL"
    void dxButton1Click();  // "&TUTUP"

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // The kind's price list: kept for the run once it came complete and well-formed.
    void LoadPriceList();
    void FillProviders();
    void cbx_providerChange();
    void CBDenomChange();
    void TabChange();
    void ResetPurchase();
    void ResetCheck();
    void LockInputs(bool locked);
    std::string EndpointOf(int entry) const;
    std::string Provider() const;
    std::string ProductCode() const;
    void LogReply(const std::string& prefix, const ProductReply& reply, bool withAmount);
    void ShowPurchaseOutcome(const std::string& provider, const ProductReply& reply, bool paid);

    const PrepaidKind& kind_;
    std::vector<PrepaidProvider> providers_;
    std::vector<std::string> details_;  // of the denominations shown, in their order
    std::string pending_;  // the priced inquiry (MTI first) until the purchase or a reset
    bool filling_ = false;

    QLabel* lblHeader_;
    QTabWidget* tabs_;
    DigitsEdit* EMsisdn_;
    QComboBox* cbx_provider_;
    QComboBox* CBDenom_;
    QPushButton* dxButton2_;
    CashPanel* cash_;
    QPushButton* dxButton3_;
    QPlainTextEdit* txtRincian_;
    DigitsEdit* txtmsisdnCekTRX_;
    QComboBox* cbxmsisdnCek_;
    QPushButton* dxButton6_;
    QPushButton* buReset_;
    QPushButton* dxButton1_;
};

}  // namespace tago
