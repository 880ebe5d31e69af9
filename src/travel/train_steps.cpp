/*
 * Wraps the exchanges the train screens make with the host. TrainStep builds the customer data
 * from a key and an operation, logs the inquiry under an id made of key, product and operation,
 * sends it through the engine, and unpacks the raw text. StepAccepted and ShowStepText turn a
 * refused or unanswered step into an operator message. CancelTrainBooking clears the booking code
 * before it sends the cancellation, so a second call finds no booking and sends nothing.
 */
#include "travel/train_steps.h"

#include <QDialog>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "travel/train_records.h"

namespace tago {

bool TrainReply::Accepted() const {
    return Succeeded(reply, kInquiryCode);
}

TrainReply TrainStep(AppContext& ctx, std::string_view key, std::string_view operation,
                     std::string_view e120) {
    // The same id heads both the request and the response log lines, so the two can be paired in
    // the activity log.
    const std::string id = "id." + std::string(key) + " pc." + std::string(kTrainProduct) +
                           " op." + std::string(operation);
    ctx.log.WriteActivityLog("Inquiry " + id);
    TrainReply result;
    result.raw = ctx.engine.Inquiry(TrainCustomerData(key, operation), kTrainProduct, {}, e120);
    result.reply = ReadReply(result.raw);
    // The response is logged only when a reply came; without one, raw may be empty and there are
    // no keys to write.
    if (result.Replied())
        ctx.log.WriteActivityLog("Inquiry " + id + " Resp" + ResponseKeys(result.reply));
    return result;
}

void ShowStepText(AppContext& ctx, const TrainReply& reply, std::string_view fallback,
                 std::string_view area) {
    ShowHostText(ctx.ui, reply.Text(), fallback, {false, LineBreaks::Cr}, area);
}

bool StepAccepted(AppContext& ctx, const TrainReply& step, std::string_view trouble,
                  std::string_view area) {
    if (step.Accepted()) return true;
    if (step.Replied())
        ShowStepText(ctx, step, trouble, area);
    else
        ShowOperatorMessage(ctx.ui, MessageCode(area, 'I'), 100, trouble);
    return false;
}

void CancelTrainBooking(AppContext& ctx, TrainBooking& booking) {
    if (!booking.Booked()) return;
    // The code and the cancellation request are taken while the booking still holds its code; the
    // clearing below would otherwise change what they read.
    const std::string code = booking.bookingCode;
    const std::string e120 = CancellationRequest(booking);
    booking.bookingCode.clear();
    booking.paymentChosen = false;
    ctx.log.WriteActivityLog("Cancel id." + code + " pc." + std::string(kTrainProduct));
    ctx.engine.Inquiry(TrainCustomerData(code, kOpCancel), kTrainProduct, {}, e120);
}

DialogRunner ExecDialog() {
    return [](QDialog& dialog) { return dialog.exec(); };
}

}  // namespace tago
