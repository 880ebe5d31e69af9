// One payment sent once and judged: paid, refused, not sent, or unknown. A payment that left
// and got no valid answer (no reply, an unreadable one, another MTI or processing code) may
// have been carried out by the host: it is unknown, never failed. Every payment is written to
// the payment journal before it leaves and its outcome after; an unknown one keeps its
// customer key from being paid again, on any screen and in any later run, until it is settled.
#pragma once

#include <string>
#include <string_view>

#include "core/payment_journal.h"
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
    std::string customer;     // customer number, booking or payment code, as shown
    // What identifies the bill at the host (CustomerKey()); empty: the product code and the
    // customer. Set it where the customer alone does not name one bill (a period, a group).
    std::string customerKey;
    std::string screen;  // class name of the screen that pays
    std::string Key() const;
};

struct PaymentResult {
    PaymentOutcome outcome = PaymentOutcome::NotSent;
    ProductReply reply;
    // Not sent because an earlier payment of the same key is still unknown, or because its
    // journal entry could not be written; the operator has been told why.
    bool blockedByOpenUnknown = false;
    bool journalNotWritten = false;
    bool Paid() const { return outcome == PaymentOutcome::Paid; }
    bool HeldBack() const { return blockedByOpenUnknown || journalNotWritten; }
};

// What the operator is told (our own words): an unknown outcome; a payment held back because
// an earlier one of the same customer is unknown; a payment held back because the journal
// could not be written in `folder`. (The notice at login is OpenUnknownNotice of the journal.)
std::string UnknownOutcomeText(std::string_view customer);
std::string OpenUnknownBlockText(std::string_view customer);
std::string JournalNotWrittenText(std::string_view folder);
// Whether the key has an unknown payment that is not settled.
bool HasOpenUnknown(const AppContext& ctx, std::string_view customerKey);
// Settles the open unknown payment of the key with the host's word (a Settled* state and what
// the host said); false when none is open or the settlement could not be written.
bool SettleOpenUnknown(AppContext& ctx, std::string_view customerKey, JournalState state,
                       std::string_view reason);

// Sends the payment once and judges it. Before anything leaves: a key with an open unknown
// payment is not paid, and a payment whose journal entry cannot be written is not sent (both
// told here, ":W-TR" 100). After the reply, its outcome is journaled; an unknown outcome is
// told here, the same on every screen; paid and refused outcomes are the caller's to show.
PaymentResult PayOnce(AppContext& ctx, const PaymentAsk& ask, std::string_view area = kProductArea);


// Whether a payment turned unknown, or was held back by an open unknown one, since the watch
// was made: a run or a screen's step in which that happened must not end on a success text.
class UnknownWatch {
  public:
    explicit UnknownWatch(const AppContext& ctx);
    bool Seen() const;

  private:
    const AppContext& ctx_;
    std::size_t start_;
};
// What ends a run or a step in which a payment turned unknown (instead of a success text).
std::string UnknownInRunText();
// "TRANSAKSI SELESAI" (catalogue 64, area ":I-TR") when no payment turned unknown since the
// watch was made; otherwise UnknownInRunText (":W-TR" 100).
void ShowTransactionDone(AppContext& ctx, std::string_view area, const UnknownWatch& watch);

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
