// The demo host's electricity customers: postpaid bills of one or more months ("100301"), the
// further receipt sheets of a bill paid month by month ("170000"), the bundled insurance bought
// after a bill ("900041", on the insurance endpoint), and the faults a counter must survive.
// Requests for anything else go on to the handlers registered before (DemoProducts).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/text.h"
#include "sim/dispatcher.h"
#include "sim/products.h"

namespace tago::sim {

inline constexpr const char* kPlnPostpaidCode = "100301";
inline constexpr const char* kPlnInsuranceCode = "900041";
inline constexpr int kInsuranceEntry = 37;

// What a customer's exchanges do besides the ordinary bill.
enum class PlnBehaviour {
    Ordinary,
    InquiryRefused,          // 39 "88" with a text
    InquiryRefusedSilently,  // 39 "05" without a text
    InquiryUnanswered,       // the connection closes without a reply
    InquirySilence,          // no reply until past the time-out
    InquiryWrongMti,
    InquiryWrongProcessingCode,
    PaymentRefused,          // 39 "05" with a text (the receipt field)
    PaymentRefusedSilently,  // 39 "05", no text
    SheetFails,              // the first further sheet is refused
    InsuranceRefused,        // the bundled insurance purchase is refused
};

struct PlnCustomer {
    std::string number;  // 12 digits
    std::string name;
    std::string tariff;               // "R1/900VA"
    std::vector<std::string> months;  // "MAR24", one per bill sheet
    std::vector<Money> bills;         // one per month
    Money feePerMonth = 0;
    PlnBehaviour behaviour = PlnBehaviour::Ordinary;
    std::string mark;  // a fourth piece of reference 2 ("JPA"), empty for none

    Money BillTotal() const;
    Money FeeTotal() const { return feePerMonth * static_cast<Money>(months.size()); }
};

// One request that reached the electricity handlers, whoever answered it.
struct PlnSeen {
    int entry = 0;
    std::string mti;
    std::string processingCode;
    std::string product;   // characters 1 to 6 of element 48
    std::string customer;  // characters 8 to 27 of element 48, trimmed
    std::string sheet;     // element 120
    std::string reference;
    Money amount = 0;
};

class DemoPln {
  public:
    // Balances are those of products: a payment lowers the payment point's deposit there.
    DemoPln(const Clock& clock, DemoProducts& products) : clock_(clock), products_(products) {}

    // Reads pln_customers.txt of a folder; false with the file and line in *error.
    bool Load(const std::string& folder, std::string* error);
    void AddCustomer(PlnCustomer customer) { customers_.push_back(std::move(customer)); }

    // Takes over inquiries, payments and follow-ups; what is not its own goes on to the handler
    // that had the route before.
    void Register(Dispatcher& dispatcher);

    // The receipt sheet k (0 first) of a bill paid with a reference, as element 62 and 63 carry
    // it; k = -1 is the single receipt of all months.
    std::string Receipt(const PlnCustomer& customer, int k, const std::string& reference) const;
    std::string ReceiptStub(const PlnCustomer& customer, int k) const;

    // Payments received with this reference number (element 37), bills and insurance alike,
    // refused ones and duplicates included.
    int PaymentsOf(const std::string& reference) const;
    int DuplicatePayments() const;
    int Payments() const;
    const std::vector<PlnSeen>& Seen() const { return seen_; }
    const std::vector<PlnCustomer>& Customers() const { return customers_; }
    const PlnCustomer* Find(const std::string& number) const;

  private:
    struct Paid {
        const PlnCustomer* customer;
        int sheets;
    };
    void Note(const DemoRequest& in);
    bool Count(const DemoRequest& in, DemoReply& out);
    void OnInquiry(const DemoRequest& in, DemoReply& out);
    void OnPayment(const DemoRequest& in, DemoReply& out);
    void OnSheet(const DemoRequest& in, DemoReply& out);
    void OnInsurance(const DemoRequest& in, DemoReply& out);

    const Clock& clock_;
    DemoProducts& products_;
    std::vector<PlnCustomer> customers_;
    ProductRoutes before_;  // the handlers the routes had before
    std::map<std::string, int> payments_;  // element 37 -> payments received
    std::map<std::string, Paid> paid_;     // element 37 -> the bill it paid
    std::vector<PlnSeen> seen_;
    int recordIds_ = 0;
    int stan_ = 0;
};

}  // namespace tago::sim
