// Everything the program tells the operator: coded messages through the OperatorUi seam.
#pragma once

#include <string>

#include <QRect>
#include <string_view>

namespace tago {

enum class MessageKind { Information, Warning, Error, Confirmation };

// Result values of the message window's buttons.
inline constexpr int kResultYes = 0;
inline constexpr int kResultNo = 1;
inline constexpr int kResultOk = 2;
// Results of the Abort/Retry/Ignore question.
inline constexpr int kResultAbort = 3;
inline constexpr int kResultRetry = 4;
inline constexpr int kResultIgnore = 5;

// One message as the window shows it.
struct OperatorMessage {
    std::string code;       // eight characters, after the fallback
    int number = 0;         // the caller's number (or the response-code number)
    std::string codeLabel;  // code + ":" + number as shown in the corner
    std::string text;       // final text, "\r" and "\r\n" breaks kept
    std::string title;      // default title of the kind when the caller gave none
    MessageKind kind = MessageKind::Warning;
    // What a question asks the operator to look at (screen coordinates): the window stands
    // beside it instead of over it. Empty: the window is centred.
    QRect keepClear;
};

// The seam between the program and the operator. The application shows a modal window; tests
// answer from a script.
class OperatorUi {
  public:
    virtual ~OperatorUi() = default;
    // Shows one message and returns the result of the button that closed it.
    virtual int Present(const OperatorMessage& message) = 0;
    // Asks text with the buttons Abort, Retry and Ignore; kResultAbort, kResultRetry or
    // kResultIgnore. Without a window to ask in, the answer is Abort.
    virtual int AskAbortRetryIgnore(const std::string& text) {
        (void)text;
        return kResultAbort;
    }
    // Asks text in a plain question window with the buttons OK and Cancel; true only on OK.
    // Without a window to ask in, the answer is Cancel.
    virtual bool AskOkCancel(const std::string& text) {
        (void)text;
        return false;
    }

    // Who the data catalogue's texts name: the payment point and the logged-in operator.
    void SetSubjects(std::string paymentPointId, std::string userId) {
        paymentPointId_ = std::move(paymentPointId);
        userId_ = std::move(userId);
    }
    const std::string& PaymentPointId() const { return paymentPointId_; }
    const std::string& UserId() const { return userId_; }

  private:
    std::string paymentPointId_;
    std::string userId_;
};

OperatorMessage ComposeOperatorMessage(std::string_view code, int number, std::string_view text,
                                       std::string_view title, std::string_view paymentPointId,
                                       std::string_view userId);
OperatorMessage ComposeResponseMessage(std::string_view code, std::string_view responseCode,
                                       std::string_view text, std::string_view title);

int ShowOperatorMessage(OperatorUi& ui, std::string_view code, int number, std::string_view text,
                        std::string_view title = {});
// A message about data on the screen (e.g. "check what you typed"): shown beside keepClear.
int ShowOperatorMessageBeside(OperatorUi& ui, std::string_view code, int number,
                              std::string_view text, const QRect& keepClear);
int ShowResponseMessage(OperatorUi& ui, std::string_view code, std::string_view responseCode,
                        std::string_view text, std::string_view title = {});

// The n-th "|"-separated field of a host text, counted from 1; empty beyond the last field.
std::string PipeField(std::string_view text, int n);

}  // namespace tago
