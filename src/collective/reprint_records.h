// Receipt reprint: the requests for a day's transaction messages (code "502" per customer, the
// catalogue service or code "644" per collector), the rows listed from those messages and the
// receipt text printed again from each. Widget-free.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QDate>

namespace tago {

class TIsoAJN;

inline constexpr std::string_view kReprintCode = "502";
inline constexpr std::string_view kCollectorDayListCode = "644";
inline constexpr std::string_view kCollectorDayListPath = "/list/kolektif/cetakulang";
inline constexpr std::string_view kCopyLabel = "COPY";
// Between the messages of a collector's day list.
inline constexpr std::string_view kMessageSeparator = ">#*#<";

// "000000000" + customer ID padded to 60 + ddMMyyyy.
std::string ReprintDayListData(std::string_view customerId, const QDate& day);
// k padded with "0" to 3 + the 6 characters of the day list's element 48 from position 4 +
// customer ID padded to 60 + ddMMyyyy.
std::string ReprintTransactionData(int k, std::string_view listElement48,
                                   std::string_view customerId, const QDate& day);
// The number of transactions the day list announces (3 characters from position 4); 0 when
// they are not a number.
int ReprintCount(std::string_view listElement48);

// An ID with "/" needs four parts and becomes part 1 + "/" + part 2 padded to 3 + "/" + part 3
// + "/" + part 4; nothing when it has fewer. Other IDs stay as typed.
std::optional<std::string> NormaliseReprintId(std::string_view customerId);

// The collector's day list: by the catalogue service (the body's extra keys "param", the
// collector ID, and "begin", the day as yyyy-MM-dd) or by code "644" (the entry + "<#>" + day).
std::vector<std::pair<std::string, std::string>> CollectorDayListKeys(std::string_view entry,
                                                                      const QDate& day);
std::string CollectorDayListData(std::string_view entry, const QDate& day);

// A collector day list taken apart: complete is false without its "CHK" end.
struct CollectorDayList {
    bool complete = false;
    std::vector<std::string> messages;
};
CollectorDayList SplitCollectorDayList(std::string_view text);

// One row of the list, as shown.
struct ReprintRow {
    std::string customer;
    std::string name;
    std::string amount;
    std::string adminFee;
    std::string total;
    std::string paidDate;
    std::string blth = "BLTH";
    std::string message;  // the transaction message as the host sent it (MTI first)
};
ReprintRow RowFromMessage(std::string_view message);

// Element 62, or element 62 + "[*-*]" + element 63 when element 40 is "001".
std::string ReprintReceiptText(const TIsoAJN& message);

// The partner "QRN" reprints only on the transaction's day and only by its operator: the
// refusal text, or empty when the row may print.
std::string QrnReprintRefusal(const TIsoAJN& message, const QDate& today,
                              std::string_view userId);

}  // namespace tago
