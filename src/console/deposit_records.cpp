/*
 * Builds the text of the "637" ticket requests, splits the host's ticket into its pieces, checks
 * top-up amounts, and formats the ticket's times, countdown and total for the screens in
 * deposit_screens.cpp. Everything here is pure text and date work with no widgets.
 */
#include "console/deposit_records.h"

#include "core/digest.h"

namespace tago {
namespace {

// At least two digits: a countdown of more than 99 hours keeps all of its hours.
std::string TwoDigits(qint64 value) {
    const std::string digits = std::to_string(value);
    // 5 becomes "05" and 123 stays "123", so the hour field may be wider than two.
    return digits.size() < 2 ? "0" + digits : digits;
}

}  // namespace

std::string GetTicketRequest() {
    return "GET-TIKET";
}

std::string SetTicketRequest(Money amount) {
    return "SET-TIKET|" + std::to_string(amount);
}

std::string DeleteTicketRequest(std::string_view shownTotal) {
    // The grouped total "1.000.123" is sent as "1000123".
    return "DEL-TIKET|" + DigitsOnly(shownTotal);
}

DepositTicket ParseDepositTicket(std::string_view text) {
    const TExplodeArray pieces = Explode("|", text);
    auto piece = [&pieces](std::size_t n) {
        return n < pieces.size() ? pieces[n] : std::string();
    };
    DepositTicket ticket;
    ticket.code = piece(0);
    ticket.amount = piece(1);
    ticket.total = piece(2);
    // Piece 3 is not read. The four fees come from pieces 6 to 9, and any piece the text lacks
    // becomes empty.
    ticket.requested = piece(4);
    ticket.deadline = piece(5);
    for (std::size_t i = 0; i < ticket.fees.size(); ++i)
        ticket.fees[i] = piece(6 + i);
    return ticket;
}

TopUpAmount CheckTopUpAmount(Money amount) {
    // 50000 is below the minimum, 150000 is not a multiple, and 200000 is accepted.
    if (amount < kTopUpStep) return TopUpAmount::BelowMinimum;
    if (amount % kTopUpStep != 0) return TopUpAmount::NotAMultiple;
    return TopUpAmount::Ok;
}

std::string TicketTimeText(std::string_view timestamp) {
    const QDateTime time = ParseTimestamp(timestamp);
    // A timestamp that cannot be read is shown unchanged, never as an empty label.
    if (!time.isValid()) return std::string(timestamp);
    const QDate date = time.date();
    return TwoDigits(date.day()) + " " + MonthNameUpper(date.month()) + " " +
           std::to_string(date.year()) + " (" + time.toString("HH:mm").toStdString() + " WIB)";
}

std::string RemainingTime(const QDateTime& now, const QDateTime& deadline) {
    // 3725 seconds left gives 62 minutes and 1 hour, which is "01:02:05".
    if (now > deadline) return "00:00:00";
    const qint64 seconds = now.secsTo(deadline);
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    return TwoDigits(hours) + ":" + TwoDigits(minutes - 60 * hours) + ":" +
           TwoDigits(seconds - 60 * minutes);
}

TotalParts SplitTotal(std::string_view groupedTotal) {
    // "1.000.123" has nine characters, so the cut falls at 4: the head is "1.00" and the tail is
    // "0.123". Totals of five characters or fewer go wholly into the tail.
    const std::size_t cut = groupedTotal.size() > 5 ? groupedTotal.size() - 5 : 0;
    return {std::string(groupedTotal.substr(0, cut)), std::string(groupedTotal.substr(cut))};
}

std::string TotalMarkup(std::string_view groupedTotal) {
    auto escaped = [](std::string_view text) {
        // '&' is replaced first so that the entities added afterwards are not escaped a second
        // time.
        return ReplaceAll(ReplaceAll(ReplaceAll(ReplaceAll(text, "&", "&amp;"), "<", "&lt;"), ">",
                                     "&gt;"),
                          "\"", "&quot;");
    };
    const TotalParts parts = SplitTotal(groupedTotal);
    return "<span style=\"font-family:Tahoma; font-size:20pt; font-weight:bold\">" +
           escaped(parts.head) +
           "</span><span style=\"font-family:Tahoma; font-size:20pt; font-weight:bold; "
           "color:#ff0000\">" +
           escaped(parts.tail) + "</span>";
}

std::string DepositPictureFileName(std::string_view address) {
    return Md5HexUpper(address) + ".jpg";
}

}  // namespace tago
