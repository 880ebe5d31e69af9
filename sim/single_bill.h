// The demo host's single bills: BPJS health contributions ("900001", paid for 1 to 12 months),
// BPJS penalties ("900031"), gas ("100401"), property tax (the regional catalogue's codes) and
// vehicle tax ("780022"). One bill per inquiry, one payment per bill, and the faults a counter
// must survive. Payments are counted on the shared ledger of products (per customer, payment
// code or tax object), which also names the customers whose payment is debited and then left
// without a valid reply. Requests for anything else go on to the handlers registered before.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/text.h"
#include "sim/dispatcher.h"
#include "sim/products.h"

namespace tago::sim {

enum class SingleBillBehaviour {
    Ordinary,
    InquiryRefused,         // 39 "88" with a text
    InquiryUnanswered,      // the connection closes without a reply
    PaymentRefused,         // 39 "05" with a text
    PaymentRefusedSilently  // 39 "05", no text
};

struct SingleBillCustomer {
    std::string product;   // six characters; the sixth announces the identifier columns
    std::string customer;  // VA number, customer number, tax object number, payment code
    std::string secondId;  // the identity card number of a vehicle tax bill; else empty
    // The two characters after the identifiers: "00", a tax year's last two digits, "MM" for
    // 1 to 12 months of contributions (the bill is per month), "*" any.
    std::string period;
    std::string name;
    Money bill = 0;
    Money fee = 0;
    bool phoneAsked = false;  // BPJS: the counter must give a phone number
    std::string phone;        // the phone the host knows (reference 1)
    std::string note;         // element 120 of the payment reply; empty: none
    SingleBillBehaviour behaviour = SingleBillBehaviour::Ordinary;

    // The bill of a period ("03" months bills three times the contribution).
    Money BillOf(const std::string& period) const;
};

// One request that reached these handlers.
struct SingleBillSeen {
    int entry = 0;
    std::string processingCode;
    std::string element48;
    std::string element120;
    std::string reference;
    Money amount = 0;
};

class DemoSingleBill {
  public:
    // Balances are those of products: a payment lowers the payment point's deposit there.
    DemoSingleBill(const Clock& clock, DemoProducts& products)
        : clock_(clock), products_(products) {}

    // Reads single_bills.txt of a folder; false with the file and line in *error.
    bool Load(const std::string& folder, std::string* error);
    void Add(SingleBillCustomer customer) { customers_.push_back(std::move(customer)); }

    void Register(Dispatcher& dispatcher);

    // Payments that repeated a reference number (answered "94").
    int DuplicatePayments() const;
    const std::vector<SingleBillSeen>& Seen() const { return seen_; }
    const std::vector<SingleBillCustomer>& Customers() const { return customers_; }

  private:
    struct Match {
        const SingleBillCustomer* customer = nullptr;
        bool periodKnown = false;
    };
    Match Find(const std::string& product, const std::string& field,
               const std::string& period) const;
    void OnInquiry(const DemoRequest& in, DemoReply& out);
    void OnPayment(const DemoRequest& in, DemoReply& out);

    const Clock& clock_;
    DemoProducts& products_;
    std::vector<SingleBillCustomer> customers_;
    Handler inquiryBefore_;
    Handler paymentBefore_;
    std::map<std::string, int> byReference_;
    std::vector<SingleBillSeen> seen_;
    int recordIds_ = 0;
    int stan_ = 0;
};

}  // namespace tago::sim
