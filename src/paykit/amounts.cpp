/*
 * Reads amount texts through one strict reader that splits sign, whole digits and fraction digits.
 * The parsers then round the result or demand a whole amount, and ProductPrice applies them to the
 * session's price table.
 */
#include "paykit/amounts.h"

#include <limits>

#include "txn/session_state.h"

namespace tago {
namespace {

struct Decimal {
    bool negative = false;
    std::string whole;
    std::string fraction;
};

// Refuses "5.", ".5", "1.2.3" and a bare sign. The sign is kept apart, so "-0.6" still reads as
// negative.
std::optional<Decimal> ReadDecimal(std::string_view text) {
    const std::string trimmed = Trim(text);
    std::string_view t(trimmed);
    Decimal d;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        d.negative = t.front() == '-';
        t.remove_prefix(1);
    }
    const std::size_t point = t.find('.');
    d.whole = std::string(t.substr(0, point));
    if (point != std::string_view::npos) d.fraction = std::string(t.substr(point + 1));
    // At least one digit before the point; digits only on both sides; at most 18 whole digits.
    if (d.whole.empty() || d.whole.size() > 18 || !IsAllDigits(d.whole)) return std::nullopt;
    if (point != std::string_view::npos && (d.fraction.empty() || !IsAllDigits(d.fraction)))
        return std::nullopt;
    return d;
}

Money WholeOf(const std::string& digits) {
    Money value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

}  // namespace

std::optional<Money> ParseCurrencyAmount(std::string_view text) {
    const std::optional<Decimal> d = ReadDecimal(text);
    if (!d) return std::nullopt;
    Money value = WholeOf(d->whole);
    // Only the first fraction digit counts: "15.49" gives 15, "15.5" gives 16 and "-15.5" gives
    // -16.
    if (!d->fraction.empty() && d->fraction[0] >= '5') {
        if (value == std::numeric_limits<Money>::max()) return std::nullopt;
        ++value;
    }
    return d->negative ? -value : value;
}

std::optional<Money> ParseWholeAmount(std::string_view text) {
    const std::optional<Decimal> d = ReadDecimal(text);
    if (!d || d->negative) return std::nullopt;
    // "2500.00" passes, while "2500.50" and "-0" do not.
    if (d->fraction.find_first_not_of('0') != std::string::npos) return std::nullopt;
    return WholeOf(d->whole);
}

Money ProductPrice(const SessionState& session, std::string_view productCode) {
    std::optional<Money> price;
    // Every entry is read and the last match wins, even when its amount does not parse and so
    // hides an earlier good one.
    for (const TMap& entry : session.ProductPrices)
        if (Trim(entry.Code) == productCode) price = ParseCurrencyAmount(entry.Amount);
    return price && *price > 0 ? *price : 0;
}

}  // namespace tago
