// The host's day list of one customer (administrative code "502"): the transaction messages it
// keeps of that customer's payments at this payment point on one day. Asked for the list first,
// then for each of its messages. The receipt reprint and the settling of unknown payments both
// read it.
#pragma once

#include <string>
#include <string_view>

#include <QDate>

namespace tago {

inline constexpr std::string_view kDayListCode = "502";

// "000000000" + customer ID padded to 60 + ddMMyyyy.
std::string DayListData(std::string_view customerId, const QDate& day);
// k padded with "0" to 3 + the 6 characters of the list reply's element 48 from position 4 +
// customer ID padded to 60 + ddMMyyyy.
std::string DayListMessageData(int k, std::string_view listElement48, std::string_view customerId,
                               const QDate& day);
// The number of messages the list announces (3 characters from position 4); 0 when they are
// not a number.
int DayListCount(std::string_view listElement48);

}  // namespace tago
