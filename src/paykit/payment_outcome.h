// One payment sent once and judged: paid, refused, not sent, or unknown. A payment that left
// and got no valid answer (no reply, an unreadable one, another MTI or processing code) may
// have been carried out by the host: it is unknown, never failed. The operator is told so, the
// payment is journaled, and the screen never sends it again on its own.
#pragma once

#include <string>
#include <string_view>

#include "core/text.h"
#include "paykit/product_reply.h"

namespace tago {

class AppContext;
class HostChannel;

enum class PaymentOutcome {
    Paid,     // "00" with MTI "0210" and the expected processing code
    Refused,  // the host answered the payment and said no
    NotSent,  // refused before it left, or no connection: nothing can have been debited
    Unknown,  // it left, and what came back (if anything) does not say how it ended
};

// The outcome of a payment's reply. requestLeft: the request was written to the host.
PaymentOutcome JudgePayment(const ProductReply& reply, bool requestLeft,
                            std::string_view processingCode);

// One payment as the engine sends it (arguments of Payment), with what the journal and the
// operator need to know of it.
struct PaymentAsk {
    std::string inquiryBody;  // the stored inquiry reply (or a custom request), MTI first
    Money amount = 0;
    std::string e121;
    std::string e46;
    std::string e120;
    std::string processingCode = "180000";
    std::string newE48;
    std::string productCode;  // of the journal
    std::string customer;     // customer number, booking or payment code
};

struct PaymentResult {
    PaymentOutcome outcome = PaymentOutcome::NotSent;
    ProductReply reply;
    bool Paid() const { return outcome == PaymentOutcome::Paid; }
};

// What the operator is told of an unknown outcome (our own words).
std::string UnknownOutcomeText(std::string_view customer);

// Sends the payment once and judges it. An unknown outcome is journaled and told here (area
// ":W-TR", 100), the same on every screen; paid and refused outcomes are the caller's to show.
PaymentResult PayOnce(AppContext& ctx, const PaymentAsk& ask, std::string_view area = kProductArea);

// Journals an unknown outcome and tells the operator; for screens whose payment does not go
// through PayOnce (a status check that cannot tell, a custom exchange).
void ReportUnknownOutcome(AppContext& ctx, const PaymentAsk& ask, std::string_view reason,
                          std::string_view area = kProductArea);

// Selects an endpoint for the scope and always puts the channel back on the one given when it
// ends, however the steps in between end.
class ScopedEndpoint {
  public:
    ScopedEndpoint(HostChannel& channel, std::string_view endpoint, std::string returnEndpoint);
    ~ScopedEndpoint();
    ScopedEndpoint(const ScopedEndpoint&) = delete;
    ScopedEndpoint& operator=(const ScopedEndpoint&) = delete;

  private:
    HostChannel& channel_;
    std::string return_;
};

}  // namespace tago
