// What the game-voucher screen reads from the catalogue, without widgets: the games with their
// vouchers and the caption of the customer's number, and the voucher lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tago {

inline constexpr std::string_view kDefaultEntryCaption = "NO HP PELANGGAN";

struct GameVoucher {
    std::string name;
    std::string code;  // six characters
};

struct GameEntry {
    std::string name;
    std::vector<GameVoucher> vouchers;
    std::string caption;  // of the customer-number field, upper case
};

// One catalogue line "game|voucher names|voucher codes|caption" (names and codes "*"-separated,
// one code per name). The caption is shown in upper case, "NO HP PELANGGAN" when the line has
// none. Nothing when the line has no name, or its names and codes do not pair up or a code is
// not six characters long.
std::optional<GameEntry> ParseGameLine(std::string_view line);

// The line of the voucher box: name, 600 blanks, code (the line's last six characters).
std::string VoucherLine(const GameVoucher& voucher);

}  // namespace tago
