// The demo host's water (PDAM) and telecom customers. Water: the open months of a customer,
// answered in pages when there are many, paid all together in one payment whose record carries
// the group's sums, one receipt sheet per month ("170000" for the further ones), and the bundled
// insurance "900051" on the insurance endpoint. Telecom: one bill per customer, paid on the
// product's own service entry. Requests for anything else go on to the handlers registered
// before.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/text.h"
#include "sim/dispatcher.h"
#include "sim/products.h"

namespace tago::sim {

inline constexpr int kWaterEntry = 5;
inline constexpr const char* kWaterInsuranceCode = "900051";

// What a customer's exchanges do besides the ordinary bill.
enum class BillBehaviour {
    Ordinary,
    InquiryRefused,          // 39 "88" with a text
    InquiryRefusedSilently,  // 39 "05" without a text
    InquiryUnanswered,       // the connection closes without a reply
    InquiryWrongMti,
    PageRefused,             // the second page's inquiry is refused
    PaymentRefused,          // 39 "05" with a text
    PaymentRefusedSilently,  // 39 "05", no text
    SheetFails,              // the first further sheet is refused
    InsuranceRefused,        // the bundled insurance purchase is refused
};

struct WaterMonth {
    std::string period;
    Money bill = 0;
    Money penalty = 0;
};

struct WaterCustomer {
    std::string utility;  // six-character utility code
    std::string number;   // 1 to 20 characters
    std::string name;
    std::vector<WaterMonth> months;  // oldest first
    Money feePerPage = 0;            // the fee of every reply
    int monthsPerPage = 0;           // 0: all months in one reply
    BillBehaviour behaviour = BillBehaviour::Ordinary;
};

struct TelecomCustomer {
    std::string product;  // six-character product code
    std::string number;   // 6 to 12 characters
    std::string name;
    std::string sheets;   // what the record's first reference carries ("1")
    Money bill = 0;
    Money fee = 0;
    BillBehaviour behaviour = BillBehaviour::Ordinary;
};

// One request that reached these handlers.
struct BillSeen {
    int entry = 0;
    std::string processingCode;
    std::string product;   // characters 1 to 6 of element 48
    std::string customer;  // characters 8 to 27 of element 48, trimmed
    std::string e120;
    std::string e121;
    std::string e48;
    std::string reference;  // element 37
    Money amount = 0;       // element 4
};

class DemoWaterTelecom {
  public:
    DemoWaterTelecom(const Clock& clock, DemoProducts& products)
        : clock_(clock), products_(products) {}

    // Reads pdam_customers.txt and telecom_customers.txt of a folder; false with the file and
    // line in *error.
    bool Load(const std::string& folder, std::string* error);
    void AddWater(WaterCustomer customer) { water_.push_back(std::move(customer)); }
    void AddTelecom(TelecomCustomer customer) { telecom_.push_back(std::move(customer)); }

    void Register(Dispatcher& dispatcher);

    // The service entry a telecom product is paid on; 0 for a product paid on any.
    static int TelecomEntry(const std::string& product);

    // Payment requests are counted in the products' ledger (per reference, per customer
    // number, per product), refused ones and repeats included; a payment debited and then
    // answered badly is one of the ledger's faults (payment_faults.txt).
    const std::vector<BillSeen>& Seen() const { return seen_; }
    const WaterCustomer* FindWater(const std::string& utility, const std::string& number) const;
    const TelecomCustomer* FindTelecom(const std::string& product,
                                       const std::string& number) const;
    // Months of a water customer already paid (the oldest ones).
    int PaidMonths(const WaterCustomer& customer) const;

  private:
    struct Paid {
        const WaterCustomer* customer;
        int first;   // index of the first month paid
        int months;  // months paid (one sheet each)
        // Element 48 of the last reply of the payment: the next sheet must carry it.
        std::string lastRecord;
    };
    void Note(const DemoRequest& in);
    bool Count(const DemoRequest& in, const std::string& product, const std::string& customer,
               DemoReply& out);
    void OnInquiry(const DemoRequest& in, DemoReply& out);
    void OnPayment(const DemoRequest& in, DemoReply& out);
    void OnSheet(const DemoRequest& in, DemoReply& out);
    void WaterInquiry(const WaterCustomer& c, const DemoRequest& in, DemoReply& out);
    void WaterPayment(const WaterCustomer& c, const DemoRequest& in, DemoReply& out);
    void TelecomInquiry(const TelecomCustomer& c, DemoReply& out);
    void TelecomPayment(const TelecomCustomer& c, const DemoRequest& in, DemoReply& out);
    void Insurance(const DemoRequest& in, DemoReply& out);
    std::string WaterReceipt(const WaterCustomer& c, int month, int sheet, int sheets,
                             const std::string& reference) const;

    const Clock& clock_;
    DemoProducts& products_;
    std::vector<WaterCustomer> water_;
    std::vector<TelecomCustomer> telecom_;
    ProductRoutes before_;  // the handlers the routes had before
    std::map<std::string, int> paidMonths_;   // utility|customer -> months paid
    std::map<std::string, bool> paidBills_;   // product|customer of telecom bills paid
    std::map<std::string, Paid> paid_;        // element 37 -> the water months it paid
    std::vector<BillSeen> seen_;
    int recordIds_ = 0;
    int stan_ = 0;
};

}  // namespace tago::sim
