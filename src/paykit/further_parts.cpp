/*
 * Walks the remaining parts of a multi-part bill. Each inquiry sends element 120 of the previous
 * reply, and each reply is parsed by read and handed to take until the last part. A failed
 * inquiry, a reply that does not advance or changes the count, or a refused take ends the loop
 * with its own result.
 */
#include "paykit/further_parts.h"

#include "context/app_context.h"
#include "core/operator_messages.h"

namespace tago {

FurtherParts AskFurtherParts(AppContext& ctx, InquiryAsk ask, const ProductReply& first,
                             const std::function<std::optional<BillPart>(std::string_view)>& read,
                             const std::function<bool(const ProductReply&)>& take) {
    const std::optional<BillPart> firstPart = read(first.Element(120));
    // An unreadable first element, or a single-part bill (part equal to count), needs no further
    // asking.
    if (!firstPart || firstPart->part >= firstPart->count) return FurtherParts::Listed;
    int lastPart = firstPart->part;
    std::string last120 = first.Element(120);
    ask.resultLog = "Next Inquiry Resp " + ask.logId;
    while (lastPart < firstPart->count) {
        ctx.log.WriteActivityLog("Next Inquiry " + ask.logId);
        ask.e120 = last120;
        const InquiryResult next = InquiryStep(ctx, ask);
        if (!next.ok) return FurtherParts::Failed;
        const std::optional<BillPart> got = read(next.reply.Element(120));
        // Example: count 3 and last part 1. Part 2 continues; part 1 or 2 again, or a count of 4,
        // is Stuck.
        if (!got || got->part <= lastPart || got->count != firstPart->count) {
            ShowOperatorMessage(ctx.ui, "U02:I-TR", 100, kInquiryTroubleText);
            return FurtherParts::Stuck;
        }
        if (!take(next.reply)) return FurtherParts::NotTaken;
        lastPart = got->part;
        last120 = next.reply.Element(120);
    }
    return FurtherParts::Listed;
}

}  // namespace tago
