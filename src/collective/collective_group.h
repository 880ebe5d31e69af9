// The group screens of the collectives (Tf_Kolektif electricity, Tf_KolektifPDAM multi-biller,
// Tf_KolektifBPJSKes BPJS health): collectors and their members registered and removed at the
// host and in the local store, the store synchronised, and the members' current bills printed
// as a list for the collector. One class; the kind's table says what differs.
#pragma once

#include <string>
#include <vector>

#include <QWidget>

#include "collective/collective_records.h"
#include "paykit/console_strips.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tago {

class AppContext;
struct ProductReply;

class CollectiveGroupScreen : public QWidget {
    Q_OBJECT
  public:
    enum Column { colNo, colIdpel, colNama, colExtra };

    CollectiveGroupScreen(AppContext& ctx, CollectiveKind kind, QWidget* parent = nullptr);
    ~CollectiveGroupScreen() override;

    void btnTambahKolektorClick();
    void btnHapusClick();
    void cbxTambahAnggotaChange();
    void btnTambahAnggotaClick();
    void btnHapusAnggotaClick();
    void dxButton1Click();
    void btnCetakDaftarClick();
    void btnTutupClick();

    // The work table of the last bill list, and its printed lines.
    const std::vector<BillListRow>& WorkRows() const { return work_; }
    std::string Cell(int row, int column) const;
    int MemberRows() const;

    QLineEdit* txtIdKolektor;
    QLineEdit* txtNamaKolektor;
    QPushButton* btnTambahKolektor;
    QComboBox* cbxHapusKolektor;
    QPushButton* btnHapus;
    QComboBox* cbxTambahAnggota;
    QComboBox* cbxProduk = nullptr;  // multi-biller
    QLineEdit* txtIdpel;
    QLineEdit* txtNoHP = nullptr;  // BPJS
    QPushButton* btnTambahAnggota;
    QTableWidget* gridPelanggan;
    QPushButton* btnHapusAnggota;
    QPushButton* btnCetakDaftar;
    QPushButton* dxButton1;
    QPushButton* btnTutup;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void LoadLists();
    void SelectEndpointFor(const std::string& productCode);
    ProductReply MemberInquiry(const std::string& customer, const std::string& productCode,
                               const std::string& suffix);
    void AddGridRow(const std::string& idpel, const std::string& nama, const std::string& extra);
    void Renumber();
    std::string ChosenProduct() const;
    void Tell(const std::string& text);
    void ShowStrips(bool shown);

    AppContext& ctx_;
    const CollectiveVariant& variant_;
    std::string shownCollector_;  // chooser entry whose members are listed
    std::vector<BillListRow> work_;
    bool busy_ = false;
    ConsoleStrips strips_;
};

}  // namespace tago
