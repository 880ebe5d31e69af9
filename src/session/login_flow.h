// The conversations of the login screen with the host, without the window: the login itself,
// the location steps, the new-device request, the password reset and the agent registration.
// Each step tells the operator what went wrong itself; the window only follows the outcome.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "txn/admin_reply.h"

class QWidget;

namespace tago {

class AppContext;

enum class LoginOutcome {
    Stopped,         // the attempt stopped; the screen stays as it is
    FocusUser,       // the same, with the focus on the operator code
    Ended,           // the application was asked to end or restart
    LocationNeeded,  // location step 1
    OpenConsole,     // logged in: the main console opens
};

// What the operator did with the terms page.
enum class TermsAnswer {
    Agreed,
    Declined,     // the application was asked to end
    Unavailable,  // the page could not be shown: nothing is agreed
};

enum class RegistrationOutcome {
    FocusName,  // refused before sending: the name is too short
    FocusPhone,
    Stopped,  // terms not agreed, no answer or a refusal: nothing stored
    Restarting,
    // The host registered the payment point but its ID cannot be stored here: the operator is
    // sent to the helpdesk and no second registration leaves this run.
    Helpdesk,
};

struct RegistrationInput {
    std::string name;
    std::string phone;
    std::string email;
    std::string partnerId;
};

class LoginConversation {
  public:
    // parent: the window that hooks (updater) open over.
    LoginConversation(AppContext& context, QWidget* parent);

    // The password policy check of the login: answers as CheckSecurityLogin does.
    std::function<int(const std::string& user, const std::string& password)> securityCheck;
    // The computer's address and system name in the login data.
    std::function<std::string()> localAddress;
    std::function<std::string()> systemName;

    // OK in login mode with the two fields as typed.
    LoginOutcome Login(std::string_view userText, std::string_view passwordText);
    // OK in location step 2 with the four chosen region items and the address.
    LoginOutcome SubmitLocation(std::string_view province, std::string_view regency,
                                std::string_view district, std::string_view village,
                                std::string_view address);
    // "GANTI PASSWORD": true when the program restarts.
    bool ResetPassword(std::string_view phone, std::string_view email);
    // "Daftar": checks, the terms page, the registration and the device registration.
    RegistrationOutcome Register(const RegistrationInput& input,
                                 const std::function<TermsAnswer()>& showTerms);

  private:
    void Tell(int number, std::string_view text, std::string_view code = "F01:I-TR");
    void Log(std::string_view text);
    AdminReply Ask(std::string_view data, std::string_view code, ReplyCheck check);
    void LookupPaymentPoint();
    bool VersionAccepted(LoginOutcome* stop);
    void SetClockFromHost(std::string_view e7);
    void TakeIdentity();
    bool SaveConfig();
    void EndApplication();

    AppContext& ctx_;
    QWidget* parent_;
    bool registeredUnusable_ = false;
};

// What the operator hears when the host registered the payment point with an ID this counter
// cannot store.
inline constexpr std::string_view kRegistrationHelpdeskText =
    "REGISTRASI SUDAH DITERIMA HOST, TETAPI ID PAYMENT POINT TIDAK DAPAT DISIMPAN.\r"
    "JANGAN MENDAFTAR ULANG. SILAHKAN HUBUNGI HELPDESK.";

// A payment point ID the host sent: letters, digits, "-", "_" and "." only, 1 to 20 of them.
bool IsUsablePaymentPointId(std::string_view id);

}  // namespace tago
