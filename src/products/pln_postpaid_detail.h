// Tf_pln_postpaidfmDetail: the electricity bill of one customer at a time ("PEMBAYARAN REKENING
// LISTRIK"), shown as text lines ("INFO PEMBAYARAN") and paid at once with its further receipt
// sheets. It shares the electricity screens' inquiry guard.
#pragma once

#include <string>

#include "core/text.h"
#include "paykit/product_widgets.h"

class QLabel;
class QPlainTextEdit;

namespace tago {

class CashPanel;
class TmmRupiahEdit;

class Tf_pln_postpaidfmDetail : public ProductScreen {
    Q_OBJECT
  public:
    static constexpr const char* kProductCode = "100301";

    explicit Tf_pln_postpaidfmDetail(AppContext& ctx, QWidget* parent = nullptr);

    void btnInqPostpaidClick();
    void buBayarSmartClick();
    void buClearClick();
    void BitBtn2Click();

    // The inquiry of a 12-digit customer number; the bill is shown when it succeeds.
    void InquireDetail(const std::string& number);
    // The details lines and amounts of an inquiry reply (MTI first).
    void ShowBillDetail(const std::string& response);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::string Details() const;

    QLabel* imgProduk_;
    DigitsEdit* txtIdpel_;
    QPushButton* btnInqPostpaid_;
    QPlainTextEdit* txtInfoDetail_;
    TmmRupiahEdit* txtAdminFee_;
    CashPanel* cash_;
    QPushButton* buBayarSmart_;
    QPushButton* buClear_;
    QPushButton* BitBtn2_;
    std::string txtTmpResponse_;  // the successful inquiry reply, MTI first
    std::string customer_;        // of the bill shown
};

}  // namespace tago
