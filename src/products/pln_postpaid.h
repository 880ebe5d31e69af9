// Tf_pln_postpaidfm: postpaid electricity bills ("PEMBAYARAN REKENING LISTRIK") of several
// customers in one run. Each inquiry adds a row to the bill list; "BAYAR" pays the rows one
// after the other, printing each receipt (and the further sheets of a bill of several months)
// as its payment succeeds, and buys the bundled insurance of the rows that have it ticked.
#pragma once

#include <string>
#include <vector>

#include "core/text.h"
#include "paykit/payment_outcome.h"
#include "paykit/product_widgets.h"

class QLabel;

namespace tago {

class BillGrid;
class CashPanel;

class Tf_pln_postpaidfm : public ProductScreen {
    Q_OBJECT
  public:
    static constexpr const char* kProductCode = "100301";
    static constexpr const char* kInsuranceCode = "900041";

    // Columns of sgPerorangan.
    enum Column {
        colNo,
        colIdPelanggan,
        colNama,
        colBlTh,
        colLembar,
        colTagihan,
        colAdmin,
        colAsuransi,
        colBiayaAsuransi,
        colTotTagihan,
        colResponse,
        columnCount
    };

    explicit Tf_pln_postpaidfm(AppContext& ctx, QWidget* parent = nullptr);

    void btnInqPostpaidClick();
    void btnHapusClick();
    void buClearClick();
    void btnBayarClick();
    void BitBtn2Click();

    // One inquiry for a 12-digit customer number; the bill joins the list when it succeeds.
    void InquireCustomer(const std::string& number);
    // A row built from an inquiry reply (MTI first).
    void AddBillRow(const std::string& response);
    void RemoveBillRow(int row);
    void ToggleRowInsurance(int row, bool ticked);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // What the payment run needs of one row, read before the run starts.
    struct BillRow {
        std::string number;
        std::string name;
        bool insured = false;
        Money insurancePrice = 0;
        std::string response;
        Money amount = 0;
    };

    PaymentOutcome PayRow(const BillRow& row);
    bool InsuranceOffered() const;
    Money InsurancePrice() const;
    bool ListHas(const std::string& number);

    QLabel* imgProduk_;
    DigitsEdit* txtIdpel_;
    QPushButton* btnInqPostpaid_;
    BillGrid* sgPerorangan_;
    QPushButton* btnHapus_;
    QPushButton* buClear_;
    CashPanel* cash_;
    QPushButton* btnBayar_;
    QPushButton* BitBtn2_;
};

}  // namespace tago
