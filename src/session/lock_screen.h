// The lock screen TF_LockUSER, opened only by the logged-in operator's password, and the exit
// confirmation TF_Logout, which tells the host this computer leaves and ends the application.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tago {

class AppContext;

class TF_LockUSER : public QDialog {
    Q_OBJECT
  public:
    explicit TF_LockUSER(AppContext& context, QWidget* parent = nullptr);

    void buOKClick();
    void buKeluarClick();
    bool MayClose() const { return mayClose_; }

    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtPasswordID = nullptr;
    QPushButton* buOK = nullptr;
    QPushButton* buKeluar = nullptr;

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    AppContext& ctx_;
    bool mayClose_ = false;
};

class TF_Logout : public QDialog {
    Q_OBJECT
  public:
    explicit TF_Logout(AppContext& context, QWidget* parent = nullptr);

    void buIstirahatClick();
    void buBatalClick();

    QLabel* lblTitle = nullptr;
    QLabel* lblQuestion = nullptr;
    QLabel* lblClose = nullptr;
    QLabel* lblBack = nullptr;
    QPushButton* buIstirahat = nullptr;
    QPushButton* buBatal = nullptr;

  protected:
    void reject() override;

  private:
    AppContext& ctx_;
};

// The console's lock: the lock screen over parent until the operator's password opens it.
void LockScreen(AppContext& context, QWidget* parent);
// The exit confirmation over parent: true when the operator chose "&TUTUP" (the host has been
// told and the application was asked to end).
bool ConfirmExit(AppContext& context, QWidget* parent);

}  // namespace tago
