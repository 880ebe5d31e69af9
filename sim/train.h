// The demo host's trains ("307311"): a timetable of a few routes every day, fares, bookings
// that place the adults on seats, a seat map of three wagons, seat changes, cancellations, the
// payment inquiry and payment of a booking with its ticket sheets, and the travel insurance
// bought after it ("900011", on the insurance endpoint). Payments are counted per booking code
// (insurance per insured line) in the products' ledger; cancellations per booking code here.
// Data: train_timetable.txt, train_wagons.txt, train_bookers.txt (see sim/data/README.md).
#pragma once

#include <map>
#include <string>
#include <vector>

#include <QDate>

#include "core/clock.h"
#include "core/text.h"
#include "sim/dispatcher.h"
#include "sim/products.h"

namespace tago::sim {

inline constexpr const char* kTrainCode = "307311";
inline constexpr const char* kTrainInsuranceCode = "900011";
inline constexpr Money kTrainAdminFee = 7500;
inline constexpr int kTrainInsuranceEntry = 37;

// One class of one train on one route, running every day.
struct TrainService {
    std::string origin;       // station code
    std::string destination;  // station code
    std::string name;
    std::string number;  // four digits
    std::string classLetter;  // "E", "B", "K"
    std::string subclass;
    int seats = 0;  // 0: full
    Money adultFare = 0;
    Money infantFare = 0;
    std::string departure;  // HHMM
    std::string arrival;    // HHMM
    int daysLater = 0;      // the arrival is this many days after the departure
};

// A wagon of the seat map every train shows: seats in rows along it, letters across it.
struct TrainWagon {
    std::string code;
    int rows = 0;
    std::vector<std::pair<std::string, int>> letters;  // letter, position across (1 to 5)
    std::vector<std::string> taken;                    // seats taken for good: "1A"
};

// What a booker's phone number makes the host do with the booking.
enum class TrainBehaviour {
    Ordinary,
    BookingRefused,         // 05 with a text
    BookingRefusedClosing,  // 05 with a text holding ".."
    SeatChangeRefused,
    PaymentRefused,
    PaymentSilence,  // paid, then no reply
    PaymentClose,    // paid, then the connection closed
    PaymentWrongProcessingCode,
    InsuranceRefused,
};

struct TrainSeat {
    int wagon = 0;  // 1 first
    int row = 0;
    std::string letter;
};

struct TrainPassengerRecord {
    std::string title;
    std::string name;
    std::string birth;  // yyyyMMdd
    std::string identity;
    std::string phone;
};

struct TrainBookingRecord {
    enum Status { Open, Paid, Cancelled };
    std::string code;
    Status status = Open;
    TrainBehaviour behaviour = TrainBehaviour::Ordinary;
    bool returnJourney = false;
    std::string bookerName;
    std::string bookerPhone;
    std::vector<TrainPassengerRecord> adults;
    std::vector<TrainPassengerRecord> infants;
    struct Leg {
        std::size_t service = 0;
        QDate date;
        std::string code;    // 6
        std::string number;  // 15
        std::vector<TrainSeat> seats;  // one per adult
    };
    std::vector<Leg> legs;
    Money fares = 0;
    Money premium = 0;  // of the last payment inquiry
    bool inquired = false;
    std::string paidReference;
};

// One request that reached the train handlers.
struct TrainSeen {
    int entry = 0;
    std::string processingCode;
    std::string product;  // characters 1 to 6 of element 48
    std::string key;      // characters 8 to 27, trimmed
    std::string operation;  // characters 28 and 29 (inquiries)
    std::string e120;
    std::string e48;
    std::string reference;
    Money amount = 0;
};

class DemoTrain {
  public:
    DemoTrain(const Clock& clock, DemoProducts& products) : clock_(clock), products_(products) {}

    bool Load(const std::string& folder, std::string* error);
    void AddService(TrainService service) { services_.push_back(std::move(service)); }
    void SetBehaviour(const std::string& bookerPhone, TrainBehaviour behaviour) {
        behaviours_[bookerPhone] = behaviour;
    }

    // Takes over inquiries, payments and follow-ups of trains; the rest goes on.
    void Register(Dispatcher& dispatcher);

    int CancellationsOf(const std::string& bookingCode) const;
    int Cancellations() const;
    const TrainBookingRecord* Booking(const std::string& code) const;
    const std::vector<TrainBookingRecord>& Bookings() const { return bookings_; }
    const std::vector<TrainSeen>& Seen() const { return seen_; }
    const std::vector<TrainService>& Services() const { return services_; }
    const std::vector<TrainWagon>& Wagons() const { return wagons_; }

    // The train ID of a service on a day: "yyyyMMdd-ORG-DST-NNNN-C-S".
    static std::string TrainId(const TrainService& service, const QDate& date);
    // Ticket receipt of a booking's leg.
    std::string TicketReceipt(const TrainBookingRecord& booking, std::size_t leg,
                              const std::string& reference) const;

  private:
    void Note(const DemoRequest& in);
    void OnInquiry(const DemoRequest& in, DemoReply& out);
    void OnPayment(const DemoRequest& in, DemoReply& out);
    void OnFollowUp(const DemoRequest& in, DemoReply& out);
    void Search(const DemoRequest& in, DemoReply& out);
    void Fare(const DemoRequest& in, DemoReply& out);
    void Book(const DemoRequest& in, DemoReply& out);
    void SeatMapOf(const DemoRequest& in, DemoReply& out);
    void ChangeSeats(const DemoRequest& in, DemoReply& out);
    void Cancel(const DemoRequest& in, DemoReply& out);
    void PaymentInquiry(const DemoRequest& in, DemoReply& out);
    void PayTicket(const DemoRequest& in, DemoReply& out);
    void BuyInsurance(const DemoRequest& in, DemoReply& out);

    // The service a train ID names, and its day.
    const TrainService* ServiceOf(const std::string& trainId, QDate* date,
                                  std::size_t* index = nullptr) const;
    int SeatsLeft(std::size_t service, const QDate& date) const;
    bool SeatFree(std::size_t service, const QDate& date, const TrainSeat& seat,
                  const std::string& exceptBooking) const;
    TrainBookingRecord* FindBooking(const std::string& code);

    const Clock& clock_;
    DemoProducts& products_;
    std::vector<TrainService> services_;
    std::vector<TrainWagon> wagons_;
    std::map<std::string, TrainBehaviour> behaviours_;
    std::vector<TrainBookingRecord> bookings_;
    std::map<std::string, int> cancellations_;
    std::map<std::string, std::string> paidReferences_;  // element 37 -> booking code
    std::vector<TrainSeen> seen_;
    ProductRoutes before_;
    int stan_ = 0;
    int records_ = 0;
};

}  // namespace tago::sim
