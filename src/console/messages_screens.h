// The payment point's helpdesk conversations: the list in the console's work area (Tf_Pesan),
// the window for a new conversation (Tf_PesanBaru) and the conversation itself with its reply
// and rating (Tf_PesanDetail). Every exchange is one messages request (code "624").
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDialog>
#include <QPlainTextEdit>
#include <QWidget>

#include "console/work_area.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTableWidget;
class QTimer;
class QToolButton;

namespace tago {

class AppContext;

// A memo that holds at most `limit` characters, each line break counted as CR LF.
class LimitedMemo : public QPlainTextEdit {
    Q_OBJECT
  public:
    LimitedMemo(int limit, QWidget* parent = nullptr);
    // The text as it travels: lines joined by CR LF.
    std::string Text() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    int Room() const;
    void Clip();
    const int limit_;
};

// The list of the payment point's conversations.
class Tf_Pesan : public QWidget {
    Q_OBJECT
  public:
    Tf_Pesan(AppContext& ctx, QWidget* parent);

    // The one-shot load timer's tick: the list is asked for once the window is on screen.
    void Timer1Timer();
    void LoadConversationList();
    // A row's "LIHAT PESAN" button.
    void RowButtonClick(QPushButton* button);
    void Image1Click();

    // The ticket number of the conversation opened last.
    const std::string& ConversationId() const { return conversationId_; }
    // The modal windows go through this (exec by default), so tests can drive them.
    std::function<int(QDialog&)> execDialog;

    QLabel* cntHeader;
    QTableWidget* gridPesan;
    QToolButton* Image1;
    QPushButton* BitBtn2;
    QTimer* Timer1;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    AppContext& ctx_;
    std::string conversationId_;
    HiddenStrip bottomStrip_;
};

// A new conversation.
class Tf_PesanBaru : public QDialog {
    Q_OBJECT
  public:
    Tf_PesanBaru(AppContext& ctx, QWidget* parent = nullptr);

    void btnKirimClick();
    void buClearClick();

    QLabel* cntHeader;
    QGroupBox* GroupBox1;
    LimitedMemo* Memo1;
    QPushButton* btnKirim;
    QPushButton* buClear;

  private:
    AppContext& ctx_;
};

// One conversation as a column of message boxes, with the reply and the rating below.
class Tf_PesanDetail : public QDialog {
    Q_OBJECT
  public:
    Tf_PesanDetail(AppContext& ctx, std::string conversationId, QWidget* parent = nullptr);

    void LoadConversation(bool reload);
    void RadioGroup1Click(int item);
    void dxButton1Click();

    // The message boxes shown, oldest first, and their labels.
    const std::vector<QGroupBox*>& Boxes() const { return boxes_; }
    const std::vector<QLabel*>& BoxLabels() const { return labels_; }
    // The text of a box's label after wrapping, CR LF breaks included.
    static std::string WrappedText(const QLabel* label);

    QLabel* cntHeader;
    QScrollArea* ScrollBox1;
    QWidget* pnlHistory;
    QGroupBox* grpPercakapan;
    LimitedMemo* Memo1;
    QGroupBox* RadioGroup1;
    std::vector<QRadioButton*> RadioGroupItems;  // "BALAS PESAN", "SUDAH SELESAI"
    QPushButton* dxButton1;
    QWidget* Panel4;
    QLabel* lblPertanyaan;
    std::vector<QRadioButton*> RadioButtons;  // RadioButton1 to RadioButton5
    QPushButton* buClear;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ShowConversation(const std::string& payload);

    AppContext& ctx_;
    const std::string conversationId_;
    std::vector<QGroupBox*> boxes_;
    std::vector<QLabel*> labels_;
    bool loaded_ = false;
};

// Lays the text out in the label's font, no line wider than the label (see WrapToWidth), and
// sets it; returns the wrapped text with its CR LF breaks.
std::string WrapToWidth(QLabel* label, std::string_view text);

}  // namespace tago
