// The settings screen: the payment point ID, the host connection, the printer kind and model,
// the paper, the electricity receipt style and the report mode of apps.cfg; the device key and
// its registration, a test print and the software update.
#pragma once

#include <array>
#include <string>

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tago {

class AppContext;

// A column of exclusive choices with an item index (-1: none), like a radio group.
class RadioGroup : public QWidget {
    Q_OBJECT
  public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);
    int ItemIndex() const;
    // Selects without announcing a change (-1 clears).
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const;
    int Count() const;

  signals:
    // The operator chose an item.
    void Chosen(int index);

  private:
    QGroupBox* box_;
    QButtonGroup* group_;
};

// The model list entry of a visible name and a model code: the name, blanks, the code.
std::string PrinterModelEntry(const std::string& name, const std::string& code);
// The code of an entry: its last 20 characters, trimmed.
std::string PrinterModelCode(const std::string& entry);

class Tf_konfigClient : public QWidget {
    Q_OBJECT
  public:
    explicit Tf_konfigClient(AppContext& ctx, QWidget* parent = nullptr);

    void FormShow();
    void buGetIdClick();
    void buSimpanClick();
    void buTutupClick();
    void dxButton1Click();
    void buCheckUpdatesClick();

    // Whether the printing mode is dot matrix for the chosen printer kind.
    bool DotMatrixChosen();
    void FillPrinterModels();

    QListWidget* lstMenu;
    QTabWidget* pages;
    QLineEdit* PP;
    std::array<QLineEdit*, 4> cpu;
    QPushButton* buGetId;
    QLineEdit* txtCAID;
    QComboBox* cbxKoneksi;
    RadioGroup* rgPrinter;
    std::array<QRadioButton*, 6> rdKertas;
    RadioGroup* rgStruk;
    QComboBox* cbxPrinter;
    RadioGroup* rgModeReport;
    QPushButton* buSimpan;
    QPushButton* buTutup;
    QPushButton* buCheckUpdates;
    QPushButton* dxButton1;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Changed();
    void PaperChosen(int index);
    void PrinterChosen(int index);
    void SelectPaper(int index);
    int ChosenPaper() const;

    AppContext& ctx_;
    QButtonGroup* paperGroup_;
    int paperChoice_ = -1;  // the paper button chosen last and accepted
    bool shown_ = false;
};

}  // namespace tago
