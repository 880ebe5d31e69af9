// Deposit top-up by bank transfer as it travels: the ticket requests of code "637", the ticket
// the host hands out, the amount rule, the countdown to the deadline, and the name of the cached
// deposit information picture (code "621"). Widget-free; the screens in deposit_screens.h use
// them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <QDateTime>

#include "core/text.h"

namespace tago {

inline constexpr std::string_view kDepositTicketCode = "637";
inline constexpr std::string_view kDepositInfoCode = "621";
inline constexpr std::string_view kDepositInfoData = "001";
// "GET-TIKET" answers this when the payment point has no pending ticket.
inline constexpr std::string_view kNoPendingTicket = "19";

// The smallest top-up and the step of every top-up.
inline constexpr Money kTopUpStep = 100000;

// "GET-TIKET": the pending ticket, if any.
std::string GetTicketRequest();
// "SET-TIKET|" + the amount as plain digits.
std::string SetTicketRequest(Money amount);
// "DEL-TIKET|" + the digits of the total shown on the screen.
std::string DeleteTicketRequest(std::string_view shownTotal);

// A ticket as the host describes it (element 62 of a "00", "|"-separated); missing pieces stay
// empty.
struct DepositTicket {
    std::string code;       // the few rupiah that identify the transfer
    std::string amount;     // the top-up amount
    std::string total;      // amount plus code: what the operator transfers
    std::string requested;  // "yyyy-mm-dd hh:nn:ss"
    std::string deadline;   // the same layout
    std::array<std::string, 4> fees;  // admin fee of each destination account, in screen order
};
DepositTicket ParseDepositTicket(std::string_view text);

enum class TopUpAmount { Ok, BelowMinimum, NotAMultiple };
TopUpAmount CheckTopUpAmount(Money amount);

// "17 MEI 2024 (10:30 WIB)" for "2024-05-17 10:30:45"; the text unchanged when it is not a
// possible date and time.
std::string TicketTimeText(std::string_view timestamp);

// Hours, minutes and seconds from now to the deadline, each at least two digits, joined by
// ":"; "00:00:00" once the deadline has passed.
std::string RemainingTime(const QDateTime& now, const QDateTime& deadline);

// The grouped total split before its last five characters: what the operator may round and the
// digits that identify the transfer.
struct TotalParts {
    std::string head;
    std::string tail;
};
TotalParts SplitTotal(std::string_view groupedTotal);
// The grouped total as the transfer panel shows it (rich text): the head in bold 20-point
// Tahoma, the last five characters in red. The host's characters are escaped, never markup.
std::string TotalMarkup(std::string_view groupedTotal);

// The cached picture of a deposit information address: the address's MD5 (upper-case hex) +
// ".jpg".
std::string DepositPictureFileName(std::string_view address);

}  // namespace tago
