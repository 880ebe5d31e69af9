// Every payment the demo host received, counted per reference number (element 37) and per
// customer key (customer number, booking or payment code), and the faults that follow a debit:
// the payment of some customers is carried out and then its reply is lost, its connection
// closed, or its processing code wrong, as a counter must survive without paying twice.
// References are new with each inquiry on some paths and shared by several purchases on
// others: "no second payment" is asserted on the count per customer.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <QDate>

#include "sim/faults.h"

namespace tago::sim {

// A payment the host carried out (the deposit was debited) with the transaction message it keeps
// of it: the reply as built, element 39 "00", whatever became of its delivery afterwards.
struct CarriedPayment {
    std::string idPP;      // element 42 of the request
    std::string customer;  // the customer key the payment was counted for
    QDate day;
    std::string message;  // MTI first, no length header
};

class PaymentLedger {
  public:
    // payment_faults.txt of a folder: "CUSTOMER | FAULT" lines, FAULT one of silence, close,
    // wrong-processing-code, close-before-debit. A missing file is no fault list.
    bool LoadFaults(const std::string& folder, std::string* error);
    void AddFault(std::string customer, Fault fault) { faults_[std::move(customer)] = fault; }

    // One payment request of a product for a customer key, with its reference number.
    void Count(std::string_view product, std::string_view customer, std::string_view reference);
    // The fault that follows the debit of this customer's payment; Fault::None for most.
    Fault AfterDebit(std::string_view customer) const;
    // The first payment of this customer is dropped before its debit: the connection closes,
    // nothing is carried out. True once; later payments go through.
    bool DropsBeforeDebit(std::string_view customer);
    // The customer key of the payment counted last: the one the request in hand is about.
    const std::string& LastCustomer() const { return lastCustomer_; }

    void Carried(CarriedPayment payment);
    // What was carried out for a payment point and customer on a day, in order.
    std::vector<const CarriedPayment*> CarriedFor(std::string_view idPP, std::string_view customer,
                                                  const QDate& day) const;
    // Payments carried out for a customer key (refused and dropped requests not counted).
    int CarriedOutOf(std::string_view customer) const;

    int PaymentsOfCustomer(std::string_view customer) const;
    int PaymentsOfReference(std::string_view reference) const;
    // Payments of a product (its first six characters), all customers.
    int PaymentsOfProduct(std::string_view product) const;
    int Payments() const { return total_; }

  private:
    std::map<std::string, Fault, std::less<>> faults_;
    std::map<std::string, bool, std::less<>> closeBeforeDebit_;  // true: not dropped yet
    std::vector<CarriedPayment> carried_;
    std::string lastCustomer_;
    std::map<std::string, int, std::less<>> byCustomer_;
    std::map<std::string, int, std::less<>> byReference_;
    std::map<std::string, int, std::less<>> byProduct_;
    int total_ = 0;
};

}  // namespace tago::sim
