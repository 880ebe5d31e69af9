// Tf_LapMultibillerFTP: the payment report (" LAPORAN PELUNASAN "). The reporting server names a
// file on the report file server; the screen fetches it, builds the day's payments or the
// month's daily totals and opens them in the report window.
#pragma once

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace tago {

class AppContext;

class Tf_LapMultibillerFTP : public QWidget {
    Q_OBJECT
  public:
    explicit Tf_LapMultibillerFTP(AppContext& ctx, QWidget* parent = nullptr);

    // The opening: dates, the choice lists from the reporting server, the report kinds.
    void FormShow();
    void btnTampilkanClick();
    void btnTutupClick();
    void cbxJenisChange();

    QComboBox* cbxJenis;
    QDateEdit* dtpTanggal;
    QDateEdit* dtpTanggal2;  // hidden: the end of the range, always the same day here
    QComboBox* cbxPetugas;
    QComboBox* cbxProduk;
    QComboBox* cbxLoket;
    QPushButton* btnTampilkan;
    QPushButton* btnTutup;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    bool DailyList() const;
    void Tell(const std::string& text);

    AppContext& ctx_;
    QLabel* lblTanggal_;
    QLabel* lblPetugas_;
    QLabel* lblProduk_;
    QLabel* lblLoket_;
    bool shown_ = false;
};

}  // namespace tago
