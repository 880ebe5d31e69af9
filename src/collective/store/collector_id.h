// The ID of a new collector: the merchant ID followed by a three-digit sequence number.
#pragma once

#include <string>
#include <string_view>

namespace tago {

class OperatorUi;

inline constexpr int kLastCollectorSequence = 999;

// The ID that follows the host's last used sequence number (a text; not a number or negative
// counts as 0). Once the three digits are used up it tells the operator and gives empty text,
// since any wrapped number would name a collector already in use.
std::string CollectorIdAfter(std::string_view merchantId, std::string_view lastSequence,
                             OperatorUi& ui);

}  // namespace tago
