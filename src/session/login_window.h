// The login screen TF_LoginUSER, the application's main window, in every mode: login, the two
// location steps, forgotten password and agent registration. The conversations with the host
// are LoginConversation's; this window shows, collects and follows their outcome.
#pragma once

#include <string>

#include <QLabel>
#include <QWidget>

#include "session/login_flow.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tago {

class AppContext;

// A label the operator clicks ("Update", "Lupa Password ?").
class ClickLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TF_LoginUSER : public QWidget {
    Q_OBJECT
  public:
    enum class Mode { Login, Location1, Location2, ForgotPassword, Registration };

    explicit TF_LoginUSER(AppContext& context, QWidget* parent = nullptr);
    ~TF_LoginUSER() override;

    Mode CurrentMode() const { return mode_; }
    LoginConversation& Conversation() { return conversation_; }
    // The terms page shown before a registration.
    void SetTermsPageAddress(std::string address) { termsPage_ = std::move(address); }
    const std::string& TermsPageAddress() const { return termsPage_; }

    // Handlers.
    void buOKClick();
    void buKeluarClick();
    void buSetingClick();
    void Label1Click();
    void lblLupaPasswdClick();
    void btndaftarClick();
    void cbxProvinsiChange();
    void cbxkabupatenChange();
    void cbxKecamatanChange();
    // Opens the web page window centred on the screen; how the operator left it.
    TermsAnswer showBrowser(const std::string& address, int width, int height);

    QLabel* lblUserID = nullptr;
    QLineEdit* txtUserID = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* txtPasswordID = nullptr;
    QPushButton* buOK = nullptr;
    QPushButton* buKeluar = nullptr;
    QPushButton* buSeting = nullptr;
    ClickLabel* Label1 = nullptr;
    ClickLabel* lblLupaPasswd = nullptr;
    QPushButton* btndaftar = nullptr;
    QLabel* lblDebug = nullptr;
    QLabel* lblCaption = nullptr;
    QLabel* lblProvinsi = nullptr;
    QLabel* lblKabupaten = nullptr;
    QLabel* lblKecamatan = nullptr;
    QLabel* lblDesa = nullptr;
    QComboBox* cbxProvinsi = nullptr;
    QComboBox* cbxkabupaten = nullptr;
    QComboBox* cbxKecamatan = nullptr;
    QComboBox* cbxDesa = nullptr;
    QPlainTextEdit* txtAlamat = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* txtNama = nullptr;
    QLineEdit* txtNoHp = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtIDMitra = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void ApplyPartnerLooks();
    void EnterLocationStep1();
    void EnterLocationStep2();
    void EnterRegistrationMode();
    void FollowLogin(LoginOutcome outcome);
    void OpenConsole();
    void HideCredentials();
    void EndApplication();

    AppContext& ctx_;
    LoginConversation conversation_;
    Mode mode_ = Mode::Login;
    std::string termsPage_;
};

}  // namespace tago
