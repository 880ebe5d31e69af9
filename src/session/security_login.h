// The operator's password policy ("security login"): reading it from the host, the security
// screen Tf_ManajemenUser, and sending a change.
#pragma once

#include <string>
#include <string_view>

#include <QDate>
#include <QDialog>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tago {

class AppContext;

// Answers of CheckSecurityLogin.
inline constexpr int kSecurityRestarting = 0;  // a change succeeded and the program restarts
inline constexpr int kSecurityNothingToDo = 1;
inline constexpr int kSecurityRefused = 2;
inline constexpr int kSecurityFailed = 3;

// The five fields of a policy answer (element 62), counted from 1.
struct SecurityPolicy {
    std::string status;
    std::string lastChange;
    std::string expiry;
    std::string schedule;
    std::string autoLogoff;

    static SecurityPolicy FromText(std::string_view text);
    int Status() const;
};

// What the policy asks of the operator: nothing, a refusal, or the screen.
enum class PolicyAction { NothingToDo, Refused, ShowScreen };
PolicyAction JudgePolicy(int status, bool forceShow);

// Sends "set|user|old|new|schedule|yyyymmdd|minutes|type"; 1 on success, 0 otherwise (the host's
// text shown). A text holding "TERMINATE" ends the application.
int SetSecurityLogin(AppContext& context, std::string_view user, std::string_view oldPassword,
                     std::string_view newPassword, int scheduleIndex, const QDate& userDate,
                     std::string_view autoLogoff);

// Reads the policy and shows the screen when the operator has to act or forceShow.
int CheckSecurityLogin(AppContext& context, std::string_view user, std::string_view password,
                       bool forceShow, QWidget* parent = nullptr);

class Tf_ManajemenUser : public QDialog {
    Q_OBJECT
  public:
    Tf_ManajemenUser(AppContext& context, QWidget* parent = nullptr);

    // Fills the screen from a policy answer for this operator.
    void Fill(std::string_view user, const SecurityPolicy& policy);

    void buUbahClick();
    void buCloseClick();
    int ScheduleIndex() const;
    void SetScheduleIndex(int index);
    bool LastApplySucceeded() const { return applied_; }

    QLineEdit* txtUsername = nullptr;
    QLineEdit* txtOldPassword = nullptr;
    QLineEdit* txtNewPassword = nullptr;
    QLineEdit* txtConfirmPassword = nullptr;
    QLineEdit* txtLastUpdate = nullptr;
    QLineEdit* txtExpired = nullptr;
    QGroupBox* rgNextUpdate = nullptr;
    QRadioButton* rbSchedule[3] = {nullptr, nullptr, nullptr};
    QDateEdit* dtUserDefined = nullptr;
    QLineEdit* txtAutoLogoff = nullptr;
    QLabel* txtInfo = nullptr;
    QPushButton* buUbah = nullptr;
    QPushButton* buClose = nullptr;

    // Shown in red or blue.
    void SetInfo(const std::string& text, bool good);
    bool InfoIsGood() const { return infoGood_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void ScheduleChanged();

    AppContext& ctx_;
    bool applied_ = false;
    bool closing_ = false;
    bool infoGood_ = false;
};

}  // namespace tago
