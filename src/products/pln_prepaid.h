// TF_plnprepaidfm: three electricity services of PLN on three tabs. "PREPAID - PLN" buys a token
// for a meter number or IDPEL, "NON TAGIHAN LISTRIK - PLN" pays a non-bill charge by its
// registration number, and "MANUAL ADVICE - PLN" asks the host how a token purchase ended whose
// answer was lost (the host then returns the token, which is printed). The console opens it in a
// mode: 1 token purchase, 2 non-bill payment, 3 token purchase on another endpoint.
#pragma once

#include <string>
#include <vector>

#include "core/text.h"
#include "paykit/product_widgets.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace tago {

class CashPanel;
class TmmRupiahEdit;
struct ProductReply;

class TF_plnprepaidfm : public ProductScreen {
    Q_OBJECT
  public:
    static constexpr const char* kInsuranceCode = "900041";
    enum Tab { tabPrepaid, tabNonBill, tabAdvice };

    explicit TF_plnprepaidfm(AppContext& ctx, QWidget* parent = nullptr);

    // The mode the console opened the screen in ("1", "2" or "3").
    const std::string& Mode() const { return mode_; }

    void buProsesSmartClick();
    void buBayarSmartClick();
    void btnInqTaglisClick();
    void btnBayarTaglisClick();
    void btnMAdvClick();
    void buResetClick();
    void dxButton1Click();

    void ResetPrepaidTab();
    void resetTaglis();
    void resetAdvice();
    void TogglePrepaidInsurance(bool ticked);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void rgInputClick();
    void cmbNominalVoucherChange();
    void pg2Change(int index);
    void ShowTokenInquiry(const ProductReply& reply);
    // The token tab after a purchase whose outcome the host must be asked for.
    void StartManualAdvice(const std::string& number);
    void RebuildDenominations();
    void UpdatePrepaidTotal();
    bool InsuranceShown() const;
    bool Partner(const char* caId) const;
    void SetDetails(QPlainTextEdit* memo, const std::vector<std::string>& lines);
    std::string TokenEndpoint() const;

    std::string mode_;
    QLabel* lblHeader_;
    QTabWidget* pg2_;
    // Token purchase.
    QRadioButton* rbNoMeter_;
    QRadioButton* rbIdpel_;
    DigitsEdit* txtNoMeterSmart_;
    QPushButton* buProsesSmart_;
    QPlainTextEdit* txtResponseSmart_;
    QComboBox* cmbNominalVoucher_;
    TmmRupiahEdit* txtAdminFeeSmart_;
    CashPanel* cashPrepaid_;
    QCheckBox* chkAsbakBeli_;
    QPushButton* buBayarSmart_;
    // Non-bill payment.
    DigitsEdit* txtNoReg_;
    QPushButton* btnInqTaglis_;
    QPlainTextEdit* txtInfoTaglis_;
    TmmRupiahEdit* txtAdminTaglis_;
    CashPanel* cashTaglis_;
    QPushButton* btnBayarTaglis_;
    // Manual advice.
    DigitsEdit* txtManualAdvice_;
    QPushButton* btnMAdv_;
    QTimer* adviceTimer_;
    // Shared.
    QPushButton* buReset_;
    QPushButton* dxButton1_;

    std::string txtTmpPayment_;  // the last successful inquiry reply, MTI first
    std::string PrepaidNumber_;
    std::vector<std::string> prepaidLines_;
    bool insuranceLine_ = false;  // the memo's last line is the insurance price
    Money prepaidFee_ = 0;
    Money PrepaidInsurancePrice_ = 0;
    std::string customerName_;  // of the token inquiry, untrimmed
};

}  // namespace tago
