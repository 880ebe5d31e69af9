// The batch screens of the collectives (Tf_PaymentKolektifPLN electricity, Tf_PaymentKolektifMB
// multi-biller, Tf_PaymentKolektifBPJSKes BPJS health): a collector's payable members listed from
// a fresh inquiry each, members dropped from this batch, and "&BAYAR SEMUA" paying them one after
// the other through the payment kit, which marks every row paid, refused or unknown so that no
// later press pays it again. One class; the kind's table says what differs.
#pragma once

#include <string>
#include <vector>

#include <QWidget>

#include "collective/collective_records.h"
#include "paykit/console_strips.h"
#include "paykit/payment_outcome.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tago {

class AppContext;
class BillGrid;

class CollectiveBatchScreen : public QWidget {
    Q_OBJECT
  public:
    CollectiveBatchScreen(AppContext& ctx, CollectiveKind kind, QWidget* parent = nullptr);
    ~CollectiveBatchScreen() override;

    void cbxTambahAnggotaChange();
    void btnHapusAnggotaClick();
    void btnBayarKolektifClick();
    void btnTutupClick();

    // Columns of the grid.
    int ColId() const { return 1; }
    int ColNama() const { return 2; }
    int ColTagihan() const { return tagihanColumn_; }
    int ColExtra() const { return extraColumn_; }
    Money Total() const;

    QComboBox* cbxTambahAnggota;
    BillGrid* gridPelanggan;
    QLabel* lblTotal;
    QProgressBar* progres1;
    QPlainTextEdit* txtSummary;
    QPushButton* btnHapusAnggota;
    QPushButton* btnBayarKolektif;
    QCheckBox* chkCetakStruk;
    QPushButton* btnTutup;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    struct Tally {
        int paid = 0;
        Money paidSum = 0;
        int failed = 0;
        Money failedSum = 0;
    };
    PaymentOutcome PayRow(int row, Tally& tally);
    void SelectEndpointFor(const std::string& productCode);
    bool Echoes() const { return variant_.kind != CollectiveKind::MultiBiller; }
    void ShowTotal();
    void Log(const std::string& line) const;
    void ShowStrips(bool shown);

    AppContext& ctx_;
    const CollectiveVariant& variant_;
    std::string loaded_;  // chooser entry whose members are listed
    int tagihanColumn_ = 3;
    int extraColumn_ = -1;
    bool busy_ = false;
    ConsoleStrips strips_;
};

}  // namespace tago
