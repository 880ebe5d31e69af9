// What the demo host sells: bill inquiries, payments and their follow-ups on the product
// endpoints, and the deposit balance on the administrative one. Its data (customers with their
// bills, payment points, balances) comes from readable files, see sim/data/README.md.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/text.h"
#include "sim/dispatcher.h"
#include "sim/ledger.h"

namespace tago::sim {

struct DemoBill {
    std::string productCode;  // six characters; the sixth announces how many identifiers
    std::string customer;     // first identifier
    std::string secondId;     // second identifier, for two-identifier products
    std::string name;
    Money amount = 0;
    Money adminFee = 0;
    std::string reference1;
    std::string reference2;
    // The record's language column: "0" a fixed bill; anything else an open amount, paid
    // between reference2 (the minimum) and the bill plus the fee (the maximum).
    std::string language = "0";
};

// A package the host offers with a customer's bill (element 63): a name and a code, and for
// products whose packages are paid at their own price ("550031"), that price.
struct DemoPackage {
    std::string name;
    std::string code;
    Money price = -1;  // below 0: no price of its own
};

struct DemoPaymentPoint {
    std::string name;
    std::string city;
};

struct DemoBalance {
    Money balance = 0;
    Money threshold = 0;
    Money qris = 0;
};

// The element 48 record of a bill reply: 151 + 20 n characters for n identifiers.
std::string BillRecord(const DemoBill& bill, const QDateTime& now, int recordId);

class DemoProducts {
  public:
    explicit DemoProducts(const Clock& clock) : clock_(clock) {}

    // Reads customers.txt, payment_points.txt and balances.txt of a folder, and
    // host_packages.txt when there is one. False with the file and line in *error when one is
    // missing or malformed.
    bool Load(const std::string& folder, std::string* error);
    void AddBill(DemoBill bill) { bills_.push_back(std::move(bill)); }
    void AddPaymentPoint(const std::string& idPP, DemoPaymentPoint point) {
        points_[idPP] = std::move(point);
    }
    void SetBalance(const std::string& idPP, DemoBalance balance) { balances_[idPP] = balance; }
    // Lowers the deposit of the request's payment point (element 42) by the amount; otherwise
    // (no deposit, or too little) refuses with "51" and lowers nothing. The ledger keeps the
    // finished reply of a debited payment as carried out (its day list, "502"); a customer
    // whose first payment is dropped before the debit gets the connection closed and nothing
    // lowered.
    bool Debit(const DemoRequest& request, Money amount, DemoReply& reply);

    // Handlers for "0200"/"0601" inquiries ("380000"), payments ("180000"), follow-ups
    // ("170000") and the balance request (code "200").
    void Register(Dispatcher& dispatcher);

    // Payments received with this reference number (element 37), duplicates included.
    int PaymentsOf(const std::string& reference) const;
    // Payments that repeated a reference number already paid.
    int DuplicatePayments() const;
    int Payments() const;
    const DemoBalance* BalanceOf(const std::string& idPP) const;
    // Lowers the payment point's deposit by the amount; false (nothing lowered) when it has no
    // deposit or too little.
    bool Debit(const std::string& idPP, Money amount);
    // Every payment of every family, per customer and per reference, and the faults that
    // follow a debit (payment_faults.txt, read by Load).
    PaymentLedger& Ledger() { return ledger_; }
    const PaymentLedger& Ledger() const { return ledger_; }
    const std::vector<DemoBill>& Bills() const { return bills_; }
    const std::map<std::string, DemoPaymentPoint>& PaymentPoints() const { return points_; }

  private:
    const DemoBill* FindBill(const std::string& element48) const;
    // A priced package's payment names it in element 120 ("CODE|NAME") and pays its price;
    // false (and the reply refused) otherwise.
    bool PackagePaid(const DemoRequest& request, Money amount, DemoReply& reply) const;
    void OnInquiry(const DemoRequest& request, DemoReply& reply);
    void OnPayment(const DemoRequest& request, DemoReply& reply);
    void OnFollowUp(const DemoRequest& request, DemoReply& reply);
    void OnBalance(const DemoRequest& request, DemoReply& reply);

    const Clock& clock_;
    std::vector<DemoBill> bills_;
    std::map<std::string, std::vector<DemoPackage>> packages_;  // by product code
    std::map<std::string, DemoPaymentPoint> points_;
    std::map<std::string, DemoBalance> balances_;
    std::map<std::string, int> payments_;          // element 37 -> payments received
    std::map<std::string, std::string> receipts_;  // element 37 -> receipt of the paid bill
    int recordIds_ = 0;
    PaymentLedger ledger_;
};

}  // namespace tago::sim
