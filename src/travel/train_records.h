// The train host's requests and replies, built and read without widgets: every step is an
// inquiry of product "307311" whose customer data is a key filled to 20 and a two-character
// operation, with the step's parameters in element 120; the host answers in elements 39, 4, 48
// and 62. Also the payment's own records (element 48 of the ticket and insurance payments, the
// passenger block) and the travel insurance list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QDate>
#include <QDateTime>

#include "core/text.h"
#include "travel/train_booking.h"

namespace tago {

inline constexpr std::string_view kTrainProduct = "307311";
inline constexpr std::string_view kTrainInsuranceProduct = "900011";
inline constexpr int kTrainEndpointEntry = 13;

// Operation codes of the steps.
inline constexpr std::string_view kOpSearch = "00";
inline constexpr std::string_view kOpFare = "01";
inline constexpr std::string_view kOpBooking = "02";
inline constexpr std::string_view kOpSeatMap = "03";
inline constexpr std::string_view kOpSeatChange = "04";
inline constexpr std::string_view kOpCancel = "05";
inline constexpr std::string_view kOpPaymentInquiry = "06";

// The key right-filled with blanks (or cut) to 20, then the operation code.
std::string TrainCustomerData(std::string_view key, std::string_view operation);
// The station code of a station list entry: the text before its first "-".
std::string StationCode(std::string_view entry);
// "E" EKSEKUTIF, "B" BISNIS, "K" EKONOMI; "" for another letter.
std::string ClassNameOf(std::string_view letter);
// "2" for a return journey, "1" for one way.
std::string JourneyMark(const TrainBooking& booking);

// ---- Timetable search ("00") ----

struct SearchEntry {
    std::string origin;       // typed, upper-cased
    std::string destination;  // typed, upper-cased
    QDate departure;
    QDate returnDate;
    int adults = 1;
    int infants = 0;
};
// The first check a search fails, as the operator is told it; "" when it may be sent.
std::string SearchRefusal(const SearchEntry& entry, const std::vector<std::string>& stations);

// Class choice: 0 "SEMUA", 1 "EKSEKUTIF", 2 "BISNIS", 3 "EKONOMI".
std::string SearchRequest(const TrainBooking& booking, int classChoice);

// One class offer of one train.
struct TrainOffer {
    std::string trainName;
    std::string trainNumber;  // the last three characters of the train part
    std::string classLetter;
    std::string subclass;
    int seats = 0;  // 0: full
    Money adultFare = 0;
    Money infantFare = 0;
    std::string departure;  // HHMM
    std::string arrival;    // HHMM
    QDate arrivalDate;
    std::string trainId;
    // The parts of the train ID: its fourth, fifth and sixth.
    std::string idTrainNumber;
    std::string idClassLetter;
    std::string idSubclass;
};
struct Timetable {
    std::vector<TrainOffer> outbound;
    std::vector<TrainOffer> inbound;
};
// The lists as the reply text carries them (the text as received: placeholders and message).
// Offers whose fixed positions do not hold what they should are left out.
Timetable ParseTimetable(std::string_view replyText);

// "HH:MM" of an "HHMM" time.
std::string ClockText(std::string_view hhmm);
// Travel time from departure to arrival, 24 hours added when the arrival date is another:
// hours + " J " + minutes + " M", the minutes part left out when zero.
std::string DurationText(const QDate& departureDate, std::string_view departure,
                         const QDate& arrivalDate, std::string_view arrival);
// "SISA " + seats grouped + " KURSI", or "PENUH".
std::string SeatsText(int seats);

// ---- Fare ("01") ----

std::string FareRequest(const TrainBooking& booking);
struct LegFare {
    Money adultFare = 0;
    Money infantFare = 0;
    Money adultSubtotal = 0;
    Money infantSubtotal = 0;
};
struct Fare {
    Money total = 0;
    std::vector<LegFare> legs;
};
// Nothing when the total or a leg's amounts are not digits.
std::optional<Fare> ParseFare(std::string_view element4, std::string_view element62);

// ---- Booking ("02") ----

std::string BookingRequest(const TrainBooking& booking);

struct BookedPassenger {
    std::string identity;
    std::string name;
    std::string classCode;  // "EKS", "BIS", "EKO"
    int wagon = 0;
    std::string row;
    std::string letter;
    std::string wagonCode;
    std::string Seat() const { return row + " " + letter; }
};
struct BookedLeg {
    std::string bookingCode;    // 6
    std::string bookingNumber;  // trimmed
    std::vector<BookedPassenger> passengers;
};
struct BookingReply {
    std::string bookingCode;  // the first 15 characters, trimmed
    std::vector<BookedLeg> legs;  // outbound, then return
};
BookingReply ParseBookingReply(std::string_view element62);
// Stores the booking code, the legs' codes and numbers and, for every passenger whose identity
// number matches a passenger text of a leg, that leg's seat.
void ApplyBookingReply(TrainBooking& booking, const BookingReply& reply);
// "EKSEKUTIF", "BISNIS", "EKONOMI" of a class code.
std::string ClassNameOfCode(std::string_view classCode);

// Booker at least 10 years old today; an adult at least 3 on the departure date; an infant
// younger than 3 then.
bool BookerOldEnough(const QDate& birth, const QDate& today);
bool AdultOldEnough(const QDate& birth, const QDate& departure);
bool InfantYoungEnough(const QDate& birth, const QDate& departure);

// ---- Cancellation ("05") ----

std::string CancellationData(const TrainBooking& booking);  // customer data
std::string CancellationRequest(const TrainBooking& booking);  // element 120

// ---- Seat map ("03") and seat change ("04") ----

std::string SeatMapRequest(const TrainBooking& booking, int leg);
std::string SeatChangeRequest(const TrainBooking& booking, int leg);

struct MapSeat {
    int column = 0;    // along the wagon, 1 to 24
    int position = 0;  // across, 1 to 5
    std::string row;
    std::string letter;
    std::string status;  // "0" free, "1" this booking, "2" taken
    std::string Seat() const { return row + " " + letter; }
};
struct Wagon {
    std::string code;
    bool hasE = false;  // its seat list holds the letter "E"
    std::vector<MapSeat> seats;
};
struct SeatMap {
    int wagonCount = 0;
    int firstWagon = 0;
    std::vector<Wagon> wagons;  // wagon n is wagons[n - 1]
};
// Line breaks removed, split at "<#>". Seats that do not split into exactly five parts are
// left out.
SeatMap ParseSeatMap(std::string_view text);
inline constexpr int kSeatColumns = 24;
inline constexpr int kSeatPositions = 5;
inline constexpr int kSeatButtons = kSeatColumns * kSeatPositions;
// The button (1 to 120) a seat goes on; 0 when it lies outside the grid.
int SeatButton(const MapSeat& seat, bool wagonHasE);

// ---- Payment ----

// Element 120 of the payment inquiry ("06"): booker name filled to 30, premium total
// zero-filled to 12.
std::string PaymentInquiryRequest(std::string_view bookerName, Money premiumTotal);
struct TicketPayment {
    std::string bookingCode;
    std::string bookerName;
    Money total = 0;
    Money adminFee = 0;
    std::string outboundTrain;
    std::string returnTrain;
};
// Element 48 of the ticket payment, 171 characters.
std::string TicketPaymentData(const TicketPayment& payment, const QDateTime& now);
// Element 120 of the ticket payment: passenger records 1 to 4, 312 characters.
std::string PassengerBlock(const TrainBooking& booking);
// Element 48 of a travel insurance purchase, 171 characters: the ticket's booking or payment
// code and the carrier's name ("KERETA API II", "PESAWAT TERBANG").
std::string TravelInsuranceData(std::string_view ticketCode, Money premium,
                                std::string_view carrier, const QDateTime& now);
inline constexpr std::string_view kTrainInsuranceCarrier = "KERETA API II";
// Element 48 of a train's insurance purchase.
std::string TrainInsuranceData(std::string_view bookingCode, Money premium, const QDateTime& now);

// ---- Travel insurance ----

// Offered when character 4 of the status parameters' piece 5 is "1" and the outbound departure
// lies more than a day ahead.
bool InsuranceOffered(std::string_view infoParamsPiece5, const TrainBooking& booking,
                      const QDateTime& now);
// One line per passenger older than one year and younger than 69 on the departure date, each
// ending in "|".
std::vector<std::string> InsuranceLines(const TrainBooking& booking);
// The number of insured persons of a list: its "|".
int InsuredCount(std::string_view list);
// The " # " fields of an insurance line (its final "|" dropped).
std::vector<std::string> InsuranceFields(std::string_view line);

}  // namespace tago
