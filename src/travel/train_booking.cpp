/*
 * Cuts a booking's texts to their record widths and resets the booking to empty values. Reset,
 * SetBooker and SetPassenger all go through Cut.
 */
#include "travel/train_booking.h"

#include <algorithm>

namespace tago {

std::string Cut(std::string_view text, int n) {
    // Works on bytes: a text of at most n bytes is returned whole, otherwise its first n bytes.
    return std::string(text.substr(0, std::min(text.size(), static_cast<std::size_t>(n))));
}

void TrainBooking::Reset(const QDateTime& now) {
    *this = TrainBooking{};
    // The dates are set after the whole record was replaced, since that replacement would clear
    // them again.
    departureDate = now.date();
    returnDate = now.date();
    bookerBirthDate = now.date();
    for (TrainPassenger& p : passengers)
        p.birthDate = now.date();
}

void TrainBooking::SetBooker(std::string_view title, std::string_view name, const QDate& birth,
                             std::string_view phone, std::string_view email) {
    bookerTitle = Cut(title, 3);
    bookerName = Cut(name, 50);
    bookerBirthDate = birth;
    bookerPhone = Cut(phone, 15);
    bookerEmail = Cut(email, 50);
}

void TrainBooking::SetPassenger(int index, const TrainPassenger& passenger) {
    // An index outside 0..7 changes nothing, with no report.
    if (index < 0 || index >= kMaxPassengers) return;
    TrainPassenger& p = passengers[static_cast<std::size_t>(index)];
    // The whole passenger is copied first, seats and birth date included; then only the four texts
    // are cut.
    p = passenger;
    p.title = Cut(passenger.title, 4);
    p.name = Cut(passenger.name, 50);
    p.identity = Cut(passenger.identity, 50);
    p.phone = Cut(passenger.phone, 15);
}

}  // namespace tago
