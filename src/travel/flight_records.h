// The flight host's records, built and read without widgets. Every exchange of flights is a
// repacked message of product "307321": the search polls and the booking ("370000") travel
// on a message built like a financial request, the host's state of the search in element 120;
// the payment inquiry ("380000"), the payment ("180000") and the cancellation ("370000" with
// the state "000999999") carry the payment code in element 48. Also the airports and airlines,
// the offer texts, the booking list with its checks, and the itinerary as HTML.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QDate>
#include <QDateTime>

#include "core/text.h"

namespace tago {

inline constexpr std::string_view kFlightProduct = "307321";
inline constexpr std::string_view kFlightRequestCode = "370000";
inline constexpr std::string_view kFlightCancelState = "000999999";
inline constexpr int kFlightEndpointEntry = 26;
inline constexpr int kMaxFlightPolls = 61;
inline constexpr int kMaxFlightFailures = 3;
inline constexpr int kMaxFlightPassengers = 4;
inline constexpr int kOfferFields = 17;

// ---- Airports and airlines ----

struct Airport {
    std::string name;
    std::string code;  // IATA, three letters
};
// The 242 airports compiled into the program, in their order.
const std::vector<Airport>& Airports();
// name + " - " + code, upper-cased.
std::string AirportEntry(const Airport& airport);
// The code of a chooser entry: its last three characters.
std::string AirportCodeOf(std::string_view entry);
// The place name of an entry: the text before its code's " - ".
std::string AirportNameOf(std::string_view entry);
bool IsAirportEntry(std::string_view entry);

struct Airline {
    std::string code;
    std::string name;
};
const std::vector<Airline>& Airlines();
// The first line of the airline chooser: " SEMUA " framed by a long dash (byte 151) each side.
std::string AllAirlinesEntry();
inline constexpr std::string_view kAllAirlinesCode = "00";
// name + "  -  " + code.
std::string AirlineEntry(const Airline& airline);
// "00" for the first entry, else the entry's last two characters.
std::string AirlineCodeOf(std::string_view entry);

// ---- Search ----

enum class FlightType { All, Direct, Transit };  // SEMUA PENERBANGAN, LANGSUNG, TRANSIT

struct FlightSearch {
    std::string origin;       // chooser entry as typed
    std::string destination;  // chooser entry as typed
    QDate departure;
    QDate returnDate;  // invalid: one way
    int adults = 1;
    int children = 0;
    int infants = 0;
    bool Return() const { return returnDate.isValid(); }
};
// The first check the search fails, as the operator is told it; "" when it may go.
std::string FlightSearchRefusal(const FlightSearch& search, const QDate& today);
// Origin (3) + destination (3) + the first digit of each count + departure (DDMMYYYY) + return
// date (DDMMYYYY) or "00000000".
std::string FlightSearchData(const FlightSearch& search);

// The values a search message takes from the run.
struct FlightIdentity {
    std::string pan;
    std::string merchantType;
    std::string caId;
    std::string userId;
    std::string terminalId;
    std::string idPP;
    std::string sessionToken;
};
// The search message, MTI "0200" first (no length header): element 48 = "307321" + "0" + data.
// Empty when it cannot be packed.
std::string FlightSearchMessage(const FlightIdentity& id, std::string_view data,
                                const QDateTime& now);
// Element 48 of the payment inquiry and the cancellation: "3073210" + code filled to 20 + "00".
std::string PaymentCodeElement48(std::string_view paymentCode);

// "0000" + airline code + "000".
std::string FirstSearchState(std::string_view airlineCode);
// The state after a poll got no reply: right-filled with "0" to 9, then for one airline
// "000" + (characters 4 to 6 + 1, zero-filled to 3) + its last three characters.
std::string StateAfterLostReply(std::string_view state);
// Characters 7 to 9 as a number (0 when they are not one).
int StateEndNumber(std::string_view state);

// What a poll brought back.
struct PollReply {
    bool replied = false;
    bool readable = true;  // false: it came but could not be read
    std::string code;      // element 39
    std::string body;      // the reply, MTI first
    std::string e48;
    std::string e62;
    std::string e120;
};

// The search loop's rules without the exchange: what the next poll carries and when the
// search ends.
class FlightSearchRun {
  public:
    FlightSearchRun(std::string message, std::string airlineCode);

    bool Ended() const { return ended_; }
    // The poll to send: the message, element 120 and the new element 48 ("" keeps its own).
    const std::string& Message() const { return message_; }
    const std::string& State() const { return state_; }
    const std::string& NewElement48() const { return newE48_; }

    struct Outcome {
        std::string offer;    // the offer text to add, "" for none
        std::string message;  // what the operator is told, "" for nothing
    };
    Outcome Take(const PollReply& reply);
    // The operator stops it; the poll in flight has already ended.
    void Stop() { ended_ = true; }

    int Polls() const { return polls_; }
    const std::string& LastCode() const { return lastCode_; }
    int EndNumber() const { return endNumber_; }

  private:
    std::string message_;
    std::string state_;
    std::string newE48_;
    bool allAirlines_;
    bool ended_ = false;
    int polls_ = 0;
    int failures_ = 0;
    int endNumber_ = 0;
    std::string lastCode_;
};

// One leg of an offer (17 fields).
struct FlightLeg {
    std::string persons;       // 2
    std::string key;           // 4, pairing key
    std::string direction;     // 5, "1" for a return leg
    std::string flightNumber;  // 7
    std::string airline;       // 9
    std::string departure;     // 10, "yyyy-mm-dd hh:nn"
    std::string arrival;       // 11
    std::string className;     // 12
    std::string transitKind;   // 13
    std::string transits;      // 14
    Money price = 0;           // 15
    Money adminFee = 0;        // 16
    bool IsReturn() const { return direction == "1"; }
};
// The legs of an offer text; nothing when it has fewer than 17 fields or a price that is not
// digits.
std::optional<std::vector<FlightLeg>> ParseOffer(std::string_view offer);
// "  %d hari, %d jam, %d mnt", or "ERROR" when a time cannot be read.
std::string TravelTimeText(std::string_view departure, std::string_view arrival);
// "LANGSUNG", n + " TRANSIT", n + " MULTIPLE", or n alone.
std::string TransitText(std::string_view kind, std::string_view count);
// Whether the flight type lists a leg.
bool ListedFor(FlightType type, const FlightLeg& leg);
// The first departure of an offer as a moment (invalid when unreadable).
QDateTime DepartureOf(const FlightLeg& leg);

// ---- Booking ----

enum class PassengerKind { Adult, Child, Infant };
std::string KindLetter(PassengerKind kind);  // "D", "A", "B"

struct FlightBooker {
    std::string title;
    std::string name;
    std::string email;
    std::string phone;
    QDate birth;
};
struct FlightPassenger {
    PassengerKind kind = PassengerKind::Adult;
    std::string title;
    std::string name;
    std::string identity;  // infants: the number of the accompanying adult
    QDate birth;
    std::string phone;  // adults
    bool insured = false;
};

// Which field a refusal is about.
enum class BookingField { None, BookerName, BookerEmail, BookerPhone, Name, Identity, Birth };
struct BookingRefusal {
    std::string text;  // "" when the booking may go
    BookingField field = BookingField::None;
    int passenger = -1;  // 0 first
};
BookingRefusal CheckBooking(const FlightBooker& booker,
                            const std::vector<FlightPassenger>& passengers, const QDate& departure);
// The booker line, then one line per passenger, joined by "#", every double quote removed.
std::string BookingList(const FlightBooker& booker, const std::vector<FlightPassenger>& passengers);
// Element 120 of the booking: the first 8 characters of the kept one (right-filled with "0" to 9
// first) + "2".
std::string BookingState(std::string_view keptState);
// The booking request, MTI "0200" first: the kept reply of the chosen offer with element 62 =
// its own + "#" + the list, 92 = "00" and 120 = BookingState of its own. Empty when it cannot
// be packed.
std::string FlightBookingMessage(std::string_view keptReply, std::string_view list);
// A message (MTI first) with its element 62 replaced: the return journey's combined offer.
std::string WithElement62(std::string_view message, std::string_view e62);
// The payment code of a booking reply: the last 15 characters of element 48, trimmed.
std::string PaymentCodeOf(std::string_view element48);
// An insurance line of an insured passenger born after departure minus 69 years and before
// departure minus one year; nothing otherwise. departure: the chosen flight's.
std::optional<std::string> FlightInsuranceLine(const FlightPassenger& passenger,
                                               const QDateTime& departure,
                                               std::string_view originCode,
                                               std::string_view destinationCode);

// ---- Payment ----

struct ListedPassenger {
    std::string number;
    std::string kind;  // "1" child, "2" infant, other adult
    std::string title;
    std::string name;
    std::string identity;
};
struct PaymentDetails {
    std::string offer;  // the booked legs' offer text
    std::vector<ListedPassenger> passengers;
};
// Element 62 of the payment inquiry reply: the offer, "#", the passengers.
PaymentDetails ParsePaymentDetails(std::string_view element62);

// The itinerary as HTML; host texts escaped.
struct Itinerary {
    std::string paymentCode;  // "" when not known yet
    std::vector<FlightLeg> legs;
    std::vector<std::string> places;  // "from" and "to" names per leg, in order
    int persons = 0;
    int insured = 0;
    Money insuranceValue = 0;
};
std::string ItineraryHtml(const Itinerary& itinerary);
// Amounts of an itinerary: prices minus admin fees, the admin fees, prices plus insurance.
Money ItineraryFares(const Itinerary& itinerary);
Money ItineraryAdmin(const Itinerary& itinerary);
Money ItineraryTotal(const Itinerary& itinerary);

// Response codes after which a payment may have been carried out or may be tried again.
bool PaymentRetryCode(std::string_view code);

}  // namespace tago
