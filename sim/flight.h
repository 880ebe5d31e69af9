// The demo host's flights ("307321", on its own endpoint): a schedule of a few routes every
// day answered in polls (one offer a reply, the state in element 120, some replies lost on
// purpose), bookings that return a payment code, the payment inquiry and payment of a booking,
// cancellations (counted per payment code), and the travel insurance bought after a payment
// ("900011" with "PESAWAT TERBANG", on the insurance endpoint). Payments are counted per
// payment code in the products' ledger (their element 37 is twelve zeros on this path).
// Data: flight_schedule.txt, flight_lost_polls.txt, flight_bookers.txt (sim/data/README.md).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/text.h"
#include "sim/dispatcher.h"
#include "sim/products.h"

namespace tago::sim {

inline constexpr const char* kFlightCode = "307321";
inline constexpr const char* kFlightInsuranceCode = "900011";
inline constexpr int kFlightInsuranceEntry = 37;

// One flight on a route, every day.
struct FlightService {
    std::string origin;  // IATA
    std::string destination;
    std::string airlineCode;
    std::string airline;
    std::string flightNumber;
    std::string departure;  // HHMM
    std::string arrival;    // HHMM
    int daysLater = 0;
    std::string className;
    std::string transitKind;  // "0" direct, "1" transit, "2" multiple
    std::string transits;
    Money price = 0;  // per person, the admin fee included
    Money adminFee = 0;
};

enum class FlightBehaviour { Ordinary, BookingRefused, PaymentRefused, PaymentLost };

struct FlightBookingRecord {
    enum Status { Open, Paid, Cancelled };
    std::string code;  // the payment code, 15 characters
    Status status = Open;
    FlightBehaviour behaviour = FlightBehaviour::Ordinary;
    std::string offer;  // the booked legs' offer text
    Money total = 0;
    std::vector<std::string> passengers;  // "n|kind|title|name|identity"
};

// One request that reached the flight handlers.
struct FlightSeen {
    std::string processingCode;
    std::string e48;
    std::string e62;
    std::string e120;
    std::string e46;
    std::string reference;
    Money amount = 0;
};

class DemoFlight {
  public:
    DemoFlight(const Clock& clock, DemoProducts& products) : clock_(clock), products_(products) {}

    bool Load(const std::string& folder, std::string* error);
    void Register(Dispatcher& dispatcher);

    int CancellationsOf(const std::string& paymentCode) const;
    const FlightBookingRecord* Booking(const std::string& code) const;
    const std::vector<FlightBookingRecord>& Bookings() const { return bookings_; }
    const std::vector<FlightSeen>& Seen() const { return seen_; }
    // The offer text of a service on a day (17 fields).
    static std::string OfferText(const FlightService& s, const QDate& day, int persons,
                                 bool returnLeg);

  private:
    void Note(const DemoRequest& in);
    void OnRequest(const DemoRequest& in, DemoReply& out);
    void OnInquiry(const DemoRequest& in, DemoReply& out);
    void OnPayment(const DemoRequest& in, DemoReply& out);
    void Search(const DemoRequest& in, DemoReply& out);
    void Book(const DemoRequest& in, DemoReply& out);
    void Cancel(const DemoRequest& in, DemoReply& out);
    void PayTicket(const DemoRequest& in, DemoReply& out);
    void BuyInsurance(const DemoRequest& in, DemoReply& out);
    FlightBookingRecord* Find(const std::string& code);

    const Clock& clock_;
    DemoProducts& products_;
    std::vector<FlightService> services_;
    std::set<std::string> lostPolls_;  // "ORG|DST|AIRLINE|PAGE"
    std::map<std::string, FlightBehaviour> behaviours_;
    std::map<std::string, std::string> searchAirline_;  // terminal + search data -> airline
    std::vector<FlightBookingRecord> bookings_;
    std::map<std::string, int> cancellations_;
    std::vector<FlightSeen> seen_;
    ProductRoutes before_;
    int stan_ = 0;
};

}  // namespace tago::sim
