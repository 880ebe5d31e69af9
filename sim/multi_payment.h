// The demo host's multi-payment customers: bills of electricity, water, telecom, TV and
// multi-finance products answered in the multi-payment mode (element 18 "0001"). A bill may come
// in several parts, each asked by a follow-up inquiry carrying element 120 of the part before
// ("PPP000NNN": part PPP of NNN). One payment pays all parts of a customer's bill (the sum of
// them all) and announces one receipt sheet per period in element 120; the further sheets are
// asked with "170000". Requests without element 18 "0001", or for customers not listed here, go
// on to the handlers registered before.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/text.h"
#include "sim/dispatcher.h"
#include "sim/products.h"

namespace tago::sim {

enum class MultiBehaviour {
    Ordinary,
    InquiryRefused,  // 39 "88" with a text
    PartRefused,     // the second part's inquiry is refused
    PaymentRefused,  // 39 "05" with a text that holds markup
};

struct MultiPeriod {
    std::string period;
    Money bill = 0;
    Money penalty = 0;
};

struct MultiCustomer {
    std::string product;  // six characters
    std::string number;   // 1 to 20 characters
    std::string name;
    std::vector<MultiPeriod> periods;
    Money fee = 0;  // of every reply (part)
    int parts = 1;  // replies the periods are spread over
    MultiBehaviour behaviour = MultiBehaviour::Ordinary;

    // The periods of part p (1 first).
    std::vector<const MultiPeriod*> PartPeriods(int part) const;
    // What all parts come to, fees included.
    Money Total() const;
};

// The payment refusal text of a refused customer: host text that looks like markup.
inline constexpr const char* kMarkupRefusal =
    "PEMBAYARAN <b>DITOLAK</b>, lihat <a href=\"http://demo.invalid/info\">INFO</a>";

struct MultiSeen {
    int entry = 0;
    std::string mti;
    std::string processingCode;
    std::string e18;
    std::string product;   // characters 1 to 6 of element 48
    std::string customer;  // characters 8 to 27 of element 48, trimmed
    std::string e120;
    std::string e48;
    std::string reference;  // element 37
    Money amount = 0;       // element 4
};

class DemoMultiPayment {
  public:
    DemoMultiPayment(const Clock& clock, DemoProducts& products)
        : clock_(clock), products_(products) {}

    // Reads multipayment_customers.txt of a folder; false with the file and line in *error.
    bool Load(const std::string& folder, std::string* error);
    void Add(MultiCustomer customer) { customers_.push_back(std::move(customer)); }
    void Register(Dispatcher& dispatcher);

    // The service entry a product is paid on; 0 for any.
    static int EntryOf(const std::string& product);

    const std::vector<MultiSeen>& Seen() const { return seen_; }
    const MultiCustomer* Find(const std::string& product, const std::string& number) const;
    bool Paid(const MultiCustomer& customer) const;

  private:
    struct PaidBill {
        const MultiCustomer* customer;
        int sheets;
        std::string lastRecord;  // element 48 of the last reply: the next sheet must carry it
    };
    const MultiCustomer* Own(const DemoRequest& in) const;
    void Note(const DemoRequest& in);
    void OnInquiry(const DemoRequest& in, DemoReply& out);
    void OnPayment(const DemoRequest& in, DemoReply& out);
    void OnSheet(const DemoRequest& in, DemoReply& out);
    std::string Record(const MultiCustomer& c, int part) const;
    std::string Receipt(const MultiCustomer& c, int sheet, int sheets,
                        const std::string& reference) const;

    const Clock& clock_;
    DemoProducts& products_;
    std::vector<MultiCustomer> customers_;
    ProductRoutes before_;
    std::map<std::string, bool> paid_;          // product|customer
    std::map<std::string, PaidBill> receipts_;  // element 37 -> the bill it paid
    std::vector<MultiSeen> seen_;
    mutable int recordIds_ = 0;
    int stan_ = 0;
};

}  // namespace tago::sim
