// Amount texts from the host and the price table, read strictly: a text that is not an amount
// is a refusal the caller reports, never a silent 0 that lets money through.
#pragma once

#include <optional>
#include <string_view>

#include "core/text.h"

namespace tago {

struct SessionState;

// A decimal amount ("2500", "2500.00", "-15.5", blanks around) rounded half away from zero to
// whole rupiah; nothing when the text is not a number.
std::optional<Money> ParseCurrencyAmount(std::string_view text);

// A whole amount of digits only (blanks around allowed); nothing otherwise. A decimal text
// whose fraction is all zeros ("2500.00") is whole too.
std::optional<Money> ParseWholeAmount(std::string_view text);

// The price of a product in the price table received at login: the amount of the LAST entry
// with the code, read as a currency amount and rounded to whole rupiah; 0 when the code is
// absent or its amount is not a positive number.
Money ProductPrice(const SessionState& session, std::string_view productCode);

}  // namespace tago
