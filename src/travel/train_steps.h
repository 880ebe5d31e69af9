// The steps the train screens share: one exchange with the train host, the host's refusal
// shown, the cancellation of an unpaid booking (once), and the runner of modal windows.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "paykit/product_reply.h"
#include "travel/train_booking.h"

class QDialog;

namespace tago {

class AppContext;

// One step's reply: the text as the exchange returned it ("XX" + body; empty without a reply)
// and the same unpacked.
struct TrainReply {
    std::string raw;
    ProductReply reply;
    bool Replied() const { return reply.replied; }
    // "00", "0210" and the inquiry's processing code.
    bool Accepted() const;
    const std::string& Text() const { return reply.Element(62); }
};

// An inquiry of the train product: customer data = key filled to 20 + operation, element 120.
TrainReply TrainStep(AppContext& ctx, std::string_view key, std::string_view operation,
                     std::string_view e120);

// True when the step was accepted. Otherwise the operator is told (area ":I-TR", 100): the
// step's own text when no reply came, the host's refusal (or the step's text) when one did.
bool StepAccepted(AppContext& ctx, const TrainReply& step, std::string_view trouble,
                  std::string_view area);

// The host's text of a refused step with "|" as CR, or the step's own text when the host gave
// none (area ":I-TR", 100).
void ShowStepText(AppContext& ctx, const TrainReply& reply, std::string_view fallback,
                 std::string_view area);

// Cancels an unpaid booking at the host: only while the record holds a booking code, which is
// forgotten at once, so a booking is cancelled exactly once. The reply is not examined.
void CancelTrainBooking(AppContext& ctx, TrainBooking& booking);

// Runs a modal window and returns its result: exec() in the program; tests drive the window
// themselves.
using DialogRunner = std::function<int(QDialog&)>;
DialogRunner ExecDialog();

}  // namespace tago
