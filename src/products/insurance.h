// Tf_Asuransi: six micro-insurance products, one panel each, the panel chosen by the menu item.
// Every panel follows one path: the insured person's number and "CEK" (the host returns what it
// knows), the form completed, the person's data sent, the premium paid once through the kit's
// insurance purchase, the receipt printed. The motor panel doubles as the multi-finance
// screen's insurance dialog, where it only returns the offer.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "paykit/product_widgets.h"
#include "products/insurance_records.h"

class QComboBox;
class QDateEdit;
class QDialog;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace tago {

class Tf_Asuransi : public ProductScreen {
    Q_OBJECT
  public:
    // The panel of the console's menu item (SelectedItemTag).
    explicit Tf_Asuransi(AppContext& ctx, QWidget* parent = nullptr);
    // The motor panel in multi-finance mode, showing the previous offer when there is one.
    Tf_Asuransi(AppContext& ctx, const std::optional<InsuredPerson>& previous, QWidget* parent);

    const InsurancePanel& Panel() const { return panel_; }
    bool MultiFinanceMode() const { return multiFinance_; }
    // The offer of "SIMPAN ISIAN" in multi-finance mode.
    const std::optional<InsuredPerson>& ChosenInsurance() const { return chosen_; }

    void CekClick();
    void BuyClick();  // every panel's buy button; the fire panel's save button
    void btnAsbakConfirmClick();
    void buClearClick();
    void BitBtn2Click();
    void cbxMdkJenisChange();
    // Open: the fields past the number and the buy button usable.
    void statusForm(bool open);

  signals:
    void offerChosen();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Build();
    QLabel* Row(QWidget* field, const char* labelName, const QString& caption);
    QLineEdit* TextField(const char* name, const QString& caption, bool letters);
    QLineEdit* DigitsField(const char* name, const QString& caption);
    void ResetPanel();
    void FillKnown();
    void Fill(const InsuredPerson& p);
    InsuredPerson FromFields() const;
    bool Filled(QLineEdit* field);  // the caption + " TIDAK BOLEH KOSONG" when it is not
    bool Validate(const InsuredPerson& p);
    void IdentityEdited();
    void FireFieldEdited();
    bool StoreAndBuyFire();
    void Buy(const InsuredPerson& p);
    void Tell(const std::string& text);
    QString Caption(QWidget* field) const;

    const InsurancePanel& panel_;
    const bool multiFinance_;
    std::optional<InsuredPerson> previous_;
    std::optional<InsuredPerson> chosen_;
    bool shown_ = false;

    QGridLayout* grid_ = nullptr;
    std::map<QWidget*, QLabel*> captions_;
    QLabel* lblHeader = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblDescription = nullptr;
    QLineEdit* txtIdentitas = nullptr;  // the identity (or electricity customer) number
    QPushButton* btnCek = nullptr;
    QLineEdit* txtNama = nullptr;
    QDateEdit* dtpLahir = nullptr;
    QLineEdit* txtAlamat = nullptr;
    QLineEdit* txtKtp = nullptr;  // fire: the identity card number
    QComboBox* cbxKelamin = nullptr;
    QLineEdit* txtHp = nullptr;
    QLineEdit* txtRangka = nullptr;
    QLineEdit* txtPlat = nullptr;
    QComboBox* cbxTahun = nullptr;
    QComboBox* cbxPeriode = nullptr;
    QDateEdit* dtpBerangkat = nullptr;
    QLineEdit* txtKotaAsal = nullptr;
    QLineEdit* txtKotaTujuan = nullptr;
    QComboBox* cbxJenis = nullptr;
    QPushButton* btnBeli = nullptr;          // the panel's buy (fire: save) button
    QPushButton* btnAsbakConfirm = nullptr;  // fire only
    QPushButton* buClear = nullptr;
    QPushButton* BitBtn2 = nullptr;
};

// The multi-finance screen's insurance dialog: the motor panel in multi-finance mode, modal.
// The offer, or nothing when the dialog was closed any other way.
std::optional<InsuredPerson> ChooseInstalmentInsurance(AppContext& ctx,
                                                       const std::optional<InsuredPerson>& previous,
                                                       QWidget* parent);

}  // namespace tago
