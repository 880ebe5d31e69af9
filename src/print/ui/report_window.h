// The shared report window (TF_Laporan): a report shown read-only and printed, all pages or a
// range chosen in the page-range dialog (TF_BatasCetakLap), raw to a dot-matrix printer or on
// pages to an ink printer. Screens open it with ShowReportWindow.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QDateTime>
#include <QDialog>
#include <QRect>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tago {

class ActivityLog;
class Clock;
class OperatorUi;
class RawPrintSink;

// What the window prints with and where it stands.
struct ReportWindowSetup {
    RawPrintSink* sink = nullptr;  // dot-matrix jobs
    std::string rawQueue;          // the raw jobs' printer; empty: the default printer
    std::string printerName;       // the selected printer's device name (page length, commands)
    std::string inkFolder;         // ink prints become PDF files here; empty: the printer
    OperatorUi* ui = nullptr;
    const Clock* clock = nullptr;
    const ActivityLog* log = nullptr;
    QWidget* parent = nullptr;
    QRect area;  // the screen area the window fills (global); empty: the parent's window
    // Hides (false) and shows again (true) the console's menu column.
    std::function<void(bool shown)> menuColumn;
    // Runs a modal window (this one, the page-range dialog, the print dialog); tests look at
    // them instead of waiting.
    std::function<int(QDialog&)> exec;
};

// "[TAGO] -PP " + code + ", " + the time as dd/mm/yyyy hh:mm:ss.
std::string ReportWindowTitle(std::string_view code, const QDateTime& now);

// The page-range dialog (" BATAS PERCETAKAN ").
class TF_BatasCetakLap : public QDialog {
    Q_OBJECT
  public:
    TF_BatasCetakLap(int pages, OperatorUi& ui, QWidget* parent = nullptr);

    bool AllPages() const { return allPages_; }
    int FirstPage() const { return first_; }
    int LastPage() const { return last_; }

    void btnCetakClick();
    void btnBatalClick();

    QRadioButton* rbSemua;
    QRadioButton* rbDariHal;
    QLineEdit* txtDariHal;
    QLineEdit* txtSampaiHal;
    QPushButton* btnCetak;
    QPushButton* btnBatal;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    OperatorUi& ui_;
    const int pages_;
    bool allPages_ = true;
    int first_ = 1;
    int last_ = 1;
};

class TF_Laporan : public QDialog {
    Q_OBJECT
  public:
    TF_Laporan(ReportWindowSetup setup, std::string title, std::vector<std::string> lines);

    const std::string& Title() const { return title_; }
    // The lines as shown (line breaks inside a line make several).
    const std::vector<std::string>& Lines() const { return lines_; }

    void btnCetakClick();
    void btnCloseClick();

    QLabel* lblHeader;
    QPlainTextEdit* Memo1;
    QRadioButton* rbDotMatrix;
    QRadioButton* rbTinta;
    QPushButton* btnCetak;
    QPushButton* btnClose;
    QLabel* pnlProses;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void PrintDotMatrix();
    void PrintInk();
    int Exec(QDialog& dialog);
    void Tell(const std::string& code, const std::string& text);

    ReportWindowSetup setup_;
    std::string title_;
    std::vector<std::string> lines_;
    bool menuHidden_ = false;
};

// Shows the lines in the report window, modally, titled with the code and the time; the window
// is gone when this returns.
void ShowReportWindow(const std::vector<std::string>& lines, std::string_view code,
                      const ReportWindowSetup& setup);

}  // namespace tago
