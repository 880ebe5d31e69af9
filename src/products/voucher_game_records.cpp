/*
 * Parses catalogue game lines into GameEntry values and builds the lines of the voucher box, with
 * no widgets involved; a line is taken whole or not at all.
 */
#include "products/voucher_game_records.h"

#include "core/text.h"
#include "paykit/product_steps.h"

namespace tago {
namespace {

constexpr int kVoucherGap = 600;

}  // namespace

std::optional<GameEntry> ParseGameLine(std::string_view line) {
    const TExplodeArray fields = Explode("|", line);
    if (fields.size() < 3 || Trim(fields[0]).empty()) return std::nullopt;
    const TExplodeArray names = Explode("*", fields[1]);
    const TExplodeArray codes = Explode("*", fields[2]);
    // Example: "GAME|10 POIN*20 POIN|GA0010|id" has two names and one code, so the line yields
    // nothing; so does a line with any code that is not six characters long.
    if (codes.size() != names.size()) return std::nullopt;
    GameEntry game;
    game.name = fields[0];
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (codes[i].size() != 6) return std::nullopt;
        game.vouchers.push_back({names[i], codes[i]});
    }
    const std::string caption = fields.size() > 3 ? Trim(fields[3]) : std::string();
    game.caption = caption.empty() ? std::string(kDefaultEntryCaption) : UpperCase(caption);
    return game;
}

std::string VoucherLine(const GameVoucher& voucher) {
    return ProductEntry(voucher.name, voucher.code, kVoucherGap);
}

}  // namespace tago
