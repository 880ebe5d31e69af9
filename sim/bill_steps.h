// The bundled insurance the demo host's bill families sell after a bill: the price of a purchase
// and its policy receipt.
#pragma once

#include <string>

#include "core/text.h"
#include "sim/dispatcher.h"

namespace tago::sim {

// The price of a bundled insurance purchase: its record of 171 characters (the price at 74 to
// 85) and element 4 agreeing on an amount above 0; -1 otherwise.
Money InsurancePurchasePrice(const DemoRequest& in);
// The policy receipt of a bundled insurance bought with a bill of the family ("LISTRIK").
std::string InsurancePolicy(const std::string& family, const DemoRequest& in, Money price);

}  // namespace tago::sim
