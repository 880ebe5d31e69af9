// The multi-payment screen (Tf_multipayment, "PEMBAYARAN MULTI PAYMENT"): bills of different
// products collected in one list and paid with one cash amount. Each "&PROSES" asks the host in
// the multi-payment mode; a bill the host sends in parts brings the further parts by follow-up
// inquiries, and all rows of one "&PROSES" form one customer group. "BAYAR" (pressed twice) pays
// one payment per group, built from the group's first stored reply, prints every receipt sheet
// and ends with the summary window (Tf_infoMultiPayment) of what was paid and what failed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDialog>

#include "paykit/payment_outcome.h"
#include "paykit/product_widgets.h"
#include "products/multi_payment_records.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace tago {

class BillGrid;
class CashPanel;
struct ProductReply;

// The summary of a run: the successes, then the failures, as rich text whose host texts are
// escaped.
class Tf_infoMultiPayment : public QDialog {
    Q_OBJECT
  public:
    Tf_infoMultiPayment(const std::vector<SummaryEntry>& entries, QWidget* parent = nullptr);
    QLabel* lblInfo;
    QPushButton* btnOK;
};

class Tf_multipayment : public ProductScreen {
    Q_OBJECT
  public:
    enum Column {
        colNo,
        colCustomerId,
        colProduk,
        colNama,
        colLembar,
        colPeriode,
        colTagihan,
        colAdmin,
        colTotTagihan,
        colPcode,     // hidden
        colId,        // the customer group (hidden)
        colResponse,  // the inquiry reply (hidden)
        columnCount
    };

    explicit Tf_multipayment(AppContext& ctx, QWidget* parent = nullptr);

    void btnProsesClick();
    void btnBayarClick();
    void buClearClick();
    void BitBtn2Click();
    void cbxkategoriChange();
    void cbxProdukChange();

    // Runs the summary window modally; tests replace it to read the window instead.
    std::function<int(QDialog&)> execSummary = [](QDialog& dialog) { return dialog.exec(); };

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Inquire(const std::string& number, const std::string& code, const std::string& caption);
    bool AddRows(const ProductReply& reply, const std::string& code, const std::string& caption,
                 int group);
    bool Listed(const std::string& number, const std::string& period,
                const std::string& code) const;
    void RemoveGroup(int group);
    void SelectProductEndpoint(const std::string& code);
    int GroupOf(int row) const;
    PaymentOutcome PayGroup(const std::vector<int>& rows, std::vector<SummaryEntry>& summary);
    void ClearIdpel();

    int groupCounter_ = 0;

    QComboBox* cbxkategori_;
    QComboBox* cbxProduk_;
    QLineEdit* txtIdpel_;
    QPushButton* btnProses_;
    BillGrid* sgPerorangan_;
    QPushButton* buClear_;
    CashPanel* cash_;
    QPushButton* btnBayar_;
    QPushButton* BitBtn2_;
};

}  // namespace tago
