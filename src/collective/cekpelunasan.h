// TF_cekpelunasan: receipt reprint (" CEK PELUNASAN "). Lists the transaction messages of one
// customer on one day ("Cetak Struk") or of one collector's members ("Cetak Struk ( Kolektif )"),
// and prints each listed receipt again with the label "COPY". Nothing is paid here.
#pragma once

#include <optional>
#include <string>

#include <QWidget>

#include "paykit/console_strips.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tago {

class AppContext;
struct ReprintRow;

class TF_cekpelunasan : public QWidget {
    Q_OBJECT
  public:
    // Columns of sgMulti.
    enum Column {
        colNo,
        colIdPelanggan,
        colNama,
        colTagihan,
        colAdminBank,
        colTotTag,
        colTglLunas,
        colRespMsg,
        colIds,
        colBlth,
        columnCount
    };

    explicit TF_cekpelunasan(AppContext& ctx, QWidget* parent = nullptr);
    ~TF_cekpelunasan() override { strips_.Restore(); }

    void dxProsesClick();
    void buHapusClick();
    void buClearClick();
    void dxCetakClick();
    void btnTutupClick();

    // The transaction message kept in a row.
    std::string RowMessage(int row) const;
    std::string Cell(int row, int column) const;

    QTabWidget* pcMain;
    QLineEdit* txtKodePembayaran;
    QComboBox* cbxKolektor;
    QDateEdit* dtpTanggalTransaksi;
    QPushButton* dxProses;
    QTableWidget* sgMulti;
    QPushButton* buHapus;
    QPushButton* buClear;
    QPushButton* dxCetak;
    QPushButton* btnTutup;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void ProsesCustomer();
    void ProsesCollector();
    // The collector day list as text (empty: none came); nothing when the host refused it and
    // the operator has been told.
    std::optional<std::string> CollectorDayListText(const std::string& entry);
    void AddRow(const ReprintRow& row);
    void SetCell(int row, int column, const std::string& text, Qt::Alignment alignment);
    void Renumber();
    void ClearInput();
    void Tell(const std::string& text);

    AppContext& ctx_;
    ConsoleStrips strips_;  // the console's bottom strip, given back when this screen goes
};

}  // namespace tago
