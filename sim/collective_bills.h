// The bills of the demo collectives' members: electricity ("100301"), multi-biller products and
// BPJS health ("900001", keyed by the last 11 digits of the virtual account). Inquiries,
// payments (counted per customer in the products' ledger) and further receipt sheets; bills are
// not closed by a payment, so only the counter keeps a paid member from being paid again.
// What is not a listed member's goes on to the handlers registered before.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/text.h"
#include "sim/dispatcher.h"
#include "sim/products.h"

namespace tago::sim {

struct CollectiveBill {
    std::string product;
    std::string customer;
    std::string name;
    std::vector<std::string> months;
    Money bill = 0;
    Money admin = 0;
    int sheets = 1;
    // "ok", "silent" (the connection closes without a reply), "payment-refused",
    // "amount-unreadable" (the inquiry's element 4 grouped by "."), "sheet-refused" (the
    // further receipt sheets are refused with a text of two lines), or a response code the
    // inquiry answers with a text.
    std::string behaviour = "ok";
};

// One request that reached this family.
struct CollectiveBillSeen {
    int entry = 0;
    std::string processingCode;
    std::string product;
    std::string customer;
    std::string e120;
};

class DemoCollectiveBills {
  public:
    DemoCollectiveBills(const Clock& clock, DemoProducts& products)
        : clock_(clock), products_(products) {}

    // Reads collective_bills.txt of a folder; false with the file and line in *error.
    bool Load(const std::string& folder, std::string* error);
    void Register(Dispatcher& dispatcher);

    const CollectiveBill* Find(const std::string& product, const std::string& customer) const;
    const std::vector<CollectiveBillSeen>& Seen() const { return seen_; }

  private:
    const CollectiveBill* Of(const DemoRequest& in);
    void OnInquiry(const DemoRequest& in, DemoReply& out);
    void OnPayment(const DemoRequest& in, DemoReply& out);
    void OnSheet(const DemoRequest& in, DemoReply& out);

    const Clock& clock_;
    DemoProducts& products_;
    std::vector<CollectiveBill> bills_;
    ProductRoutes before_;
    std::map<std::string, const CollectiveBill*> paid_;  // element 37 -> the bill it paid
    std::vector<CollectiveBillSeen> seen_;
    int recordIds_ = 0;
    int stan_ = 500000;
};

}  // namespace tago::sim
