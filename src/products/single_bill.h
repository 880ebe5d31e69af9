// The one-bill screens: BPJS health contributions (Tf_BPJSKesehatan), BPJS penalties
// (Tf_BPJSKesehatanDenda), gas (Tf_PGN), property tax (Tf_PBB) and vehicle tax (Tf_Samsat).
// One class; each screen is a member of the table in single_bill_records.h. The operator
// types the number (and chooses months, region or year where the screen has them), "PROSES"
// asks the host, the details show its description, the cash is taken and "&BAYAR" pays the
// bill once, prints its receipt and resets the screen.
#pragma once

#include <string>

#include "paykit/product_widgets.h"
#include "products/single_bill_records.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace tago {

class CashPanel;
class TmmRupiahEdit;

class SingleBillScreen : public ProductScreen {
    Q_OBJECT
  public:
    SingleBillScreen(AppContext& ctx, const SingleBillMember& member, QWidget* parent = nullptr);

    const SingleBillMember& Member() const { return member_; }
    // The product code of the last inquiry (or the fixed one).
    const std::string& ScreenProductCode() const { return screenCode_; }

    void btnInqPostpaidClick();
    void buBayarSmartClick();
    void buClearClick() { ResetScreen(); }
    void BitBtn2Click();
    void cbxWilayahChange();

    // Back to the empty screen: inputs open, amounts 0, no bill kept.
    void ResetScreen();
    // One inquiry for what the inputs hold; the bill is shown when the host has one.
    void InquireBill();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool IsKind(SingleBillKind kind) const { return member_.kind == kind; }
    std::string RegionCode() const;
    void FillRegions();
    void FillYears();
    std::string DetailsText() const;
    void ShowDetails(const std::vector<std::string>& lines);

    const SingleBillMember& member_;
    std::string screenCode_;
    // The successful inquiry reply (MTI first) the payment is built from, and whose it is.
    std::string storedResponse_;
    std::string inquiredNumber_;
    bool opened_ = false;

    QComboBox* cbxWilayah_ = nullptr;
    DigitsEdit* txtIdpel_ = nullptr;  // txtKodeBayar on the vehicle tax screen
    DigitsEdit* txtNoKtp_ = nullptr;
    QComboBox* cbxTahun_ = nullptr;
    QComboBox* cbxPremi_ = nullptr;
    QPushButton* btnInqPostpaid_ = nullptr;
    QPlainTextEdit* txtInfoDetail_ = nullptr;
    TmmRupiahEdit* txtAdminFee_ = nullptr;
    QLabel* lblNoTelp_ = nullptr;
    QLineEdit* txtNoTelp_ = nullptr;
    CashPanel* cash_ = nullptr;
    QPushButton* buBayarSmart_ = nullptr;
    QPushButton* buClear_ = nullptr;
    QPushButton* BitBtn2_ = nullptr;
};

}  // namespace tago
