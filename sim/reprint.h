// Receipt reprint: the transaction messages the demo host keeps for a payment point, listed per
// customer and day (administrative code "502": "000" the day list, k the k-th message), and the
// report files of a collector's day (code "644"). The transactions come from
// reprint_transactions.txt with their day as an offset from today, followed by what the
// products' ledger carried out (a payment debited and then left without a reply included); see
// sim/data/README.md.
// Nothing here pays: the payment counters of the product families never move.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/text.h"
#include "sim/dispatcher.h"
#include "sim/ledger.h"

namespace tago::sim {

struct DemoReprintTransaction {
    std::string idPP;
    std::string customer;
    int dayOffset = 0;  // 0 today, -1 yesterday, ...
    std::string userId;
    std::string productCode;
    std::string name;
    Money amount = 0;
    Money adminFee = 0;
    std::string receipt;              // element 62, lines ended by "|"
    std::string stub;                 // element 63; empty: a one-part receipt
    std::string responseCode = "00";  // element 39 of the kept message
};

class DemoReprint {
  public:
    // ledger: the payments carried out, listed after the file's transactions; none when null.
    explicit DemoReprint(const Clock& clock, const PaymentLedger* ledger = nullptr)
        : clock_(clock), ledger_(ledger) {}

    // Reads reprint_transactions.txt of a folder; the collector files are looked for in its
    // ftp/reporting/. False with the file and line in *error when it is missing or malformed.
    bool Load(const std::string& folder, std::string* error);
    void Add(DemoReprintTransaction transaction) {
        transactions_.push_back(std::move(transaction));
    }

    void Register(Dispatcher& dispatcher);

    // The message the host kept for the n-th transaction of the data (0-based), MTI first.
    std::string MessageOf(std::size_t index) const;
    const std::vector<DemoReprintTransaction>& Transactions() const { return transactions_; }
    // "502" requests received: day lists and single messages.
    int DayLists() const { return dayLists_; }
    int Messages() const { return messages_; }
    // "644" requests received.
    int CollectorLists() const { return collectorLists_; }

  private:
    void OnReprint(const DemoRequest& request, DemoReply& reply);
    void OnCollectorList(const DemoRequest& request, DemoReply& reply);

    const Clock& clock_;
    const PaymentLedger* ledger_;
    std::string reportFolder_;
    std::vector<DemoReprintTransaction> transactions_;
    int dayLists_ = 0;
    int messages_ = 0;
    int collectorLists_ = 0;
};

}  // namespace tago::sim
