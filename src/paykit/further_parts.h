// The further parts of a bill the host sends in several inquiry replies.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "paykit/product_reply.h"
#include "paykit/product_steps.h"

namespace tago {

class AppContext;

// The part a reply carries and how many there are.
struct BillPart {
    int part = 0;
    int count = 0;
};

enum class FurtherParts { Listed, Failed, Stuck, NotTaken };

// Asks for the parts of a bill after its first reply: each inquiry carries element 120 of the
// reply before it, until the last part. read turns element 120 into the part; take lists a
// part's reply and says whether it was taken. A part that does not move on, or changes the
// count, would be asked for forever: it is told (kInquiryTroubleText) and ends the asking.
FurtherParts AskFurtherParts(AppContext& ctx, InquiryAsk ask, const ProductReply& first,
                             const std::function<std::optional<BillPart>(std::string_view)>& read,
                             const std::function<bool(const ProductReply&)>& take);

}  // namespace tago
