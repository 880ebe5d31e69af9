// The modal message window behind OperatorUi in the running application.
#pragma once

#include <QDialog>

#include "core/operator_messages.h"

class QLabel;
class QPushButton;

namespace tago {

// A window of the operator's answer (a message, a question) never counts as the application's
// last window: closing it leaves every other window as it was.
void KeepApplicationRunning(QWidget& window);

// Display form of a message text: "\r\n" and lone "\r" become line breaks.
QString DisplayText(const std::string& text);

// Where a window of this size stands beside keepClear within the available area: to its right,
// else its left, else below, else above; else the corner of the area farthest from it.
QPoint PlaceBeside(const QSize& window, const QRect& keepClear, const QRect& available);

class MessageWindow : public QDialog {
    Q_OBJECT
  public:
    explicit MessageWindow(const OperatorMessage& message, QWidget* parent = nullptr);

    int Result() const { return result_; }
    QLabel* CodeLabel() const { return codeLabel_; }
    QLabel* TextLabel() const { return textLabel_; }
    QPushButton* YesButton() const { return yesButton_; }
    QPushButton* NoButton() const { return noButton_; }
    QPushButton* OkButton() const { return okButton_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;  // Escape does not close it: only a button does

  private:
    void Finish(int result);

    QLabel* codeLabel_;
    QLabel* textLabel_;
    QPushButton* yesButton_;
    QPushButton* noButton_;
    QPushButton* okButton_;
    int result_ = -1;
    QRect keepClear_;
};

// OperatorUi that shows each message in a MessageWindow and waits for its button.
class WidgetOperatorUi : public OperatorUi {
  public:
    int Present(const OperatorMessage& message) override;
    int AskAbortRetryIgnore(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;
};

}  // namespace tago
