/*
 * Builds the element-48 data of the two day-list requests and reads the announced message count
 * from the list reply. Both requests end with the customer ID padded to 60 and the day as
 * ddMMyyyy.
 */
#include "txn/day_list.h"

#include "core/text.h"

namespace tago {
namespace {

std::string DayText(const QDate& day) {
    return day.toString("ddMMyyyy").toStdString();
}

}  // namespace

std::string DayListData(std::string_view customerId, const QDate& day) {
    return "000000000" + SpaceRightPad(customerId, 60) + DayText(day);
}

std::string DayListMessageData(int k, std::string_view listElement48, std::string_view customerId,
                               const QDate& day) {
    return ZeroLeftPad(std::to_string(k), 3) + Copy(listElement48, 4, 6) +
           SpaceRightPad(customerId, 60) + DayText(day);
}

int DayListCount(std::string_view listElement48) {
    const std::string count = Copy(listElement48, 4, 3);
    // The count must be exactly three digits: "012" gives 12, and "01" or "0A2" gives 0.
    return count.size() == 3 && IsAllDigits(count) ? std::stoi(count) : 0;
}

}  // namespace tago
