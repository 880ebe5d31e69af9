// One train booking, filled step by step by the timetable, booking, seat map and payment
// screens: the route and dates, the chosen trains of each leg, the booker, the passengers with
// the seats the host gave them, and the booking codes the host answered with. Widget-free.
#pragma once

#include <array>
#include <string>

#include <QDate>
#include <QDateTime>

namespace tago {

inline constexpr int kOutbound = 0;
inline constexpr int kReturn = 1;

// The booking record carries every admitted passenger (up to four adults and four infants);
// the seat change and the payment's passenger block carry the first four, which hold every
// adult.
inline constexpr int kMaxPassengers = 8;
inline constexpr int kListedPassengers = 4;
inline constexpr int kMaxAdults = 4;
inline constexpr int kMaxInfants = 4;

// A passenger's seat on one leg. Wagon 0: no seat held.
struct LegSeat {
    int wagon = 0;
    std::string seat;  // row, a blank, seat letter
    std::string row;
    std::string letter;
    std::string wagonCode;
    bool Held() const { return wagon != 0; }
};

struct TrainPassenger {
    enum Kind { Adult = 1, Infant = 2 };
    std::string title;     // 4: "MISS" whole
    std::string name;      // 50
    QDate birthDate;
    std::string identity;  // 50
    std::string phone;     // 15
    int kind = Adult;
    std::array<LegSeat, 2> seats;  // outbound, return
};

// One leg's chosen train and what the booking reply gave it.
struct TrainLeg {
    std::string trainId;        // 30, the timetable row's hidden key
    std::string trainName;      // 30
    std::string className;      // 10: "EKSEKUTIF", "BISNIS" or "EKONOMI"
    std::string subclass;       // 1
    std::string departure;      // HH:MM
    std::string arrival;        // HH:MM
    std::string trainNumber;    // 4, from the train ID
    std::string bookingCode;    // 6, from the booking reply
    std::string bookingNumber;  // 15, from the booking reply
};

struct TrainBooking {
    std::string bookingCode;  // 15: the key of the later steps; empty: nothing booked
    bool paymentChosen = false;
    std::string origin;       // 50, a station list entry ("GMR-GAMBIR")
    std::string destination;  // 50
    bool returnJourney = false;
    QDate departureDate;
    QDate returnDate;
    int adults = 0;
    int infants = 0;
    std::array<TrainLeg, 2> legs;
    std::string bookerTitle;  // 3
    std::string bookerName;   // 50
    QDate bookerBirthDate;
    std::string bookerPhone;  // 15
    std::string bookerEmail;  // 50
    std::array<TrainPassenger, kMaxPassengers> passengers;

    // Empty values: dates (birth dates included) to the instant given, counts to zero.
    void Reset(const QDateTime& now);
    int Passengers() const { return adults + infants; }
    bool Booked() const { return !bookingCode.empty(); }
    // Sets the record's texts, cut to their widths.
    void SetBooker(std::string_view title, std::string_view name, const QDate& birth,
                   std::string_view phone, std::string_view email);
    void SetPassenger(int index, const TrainPassenger& passenger);
};

// A text cut to its first n characters.
std::string Cut(std::string_view text, int n);

}  // namespace tago
