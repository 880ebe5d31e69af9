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

#include "sim/faults.h"

namespace tago::sim {

class PaymentLedger {
  public:
    // payment_faults.txt of a folder: "CUSTOMER | FAULT" lines, FAULT one of silence, close,
    // wrong-processing-code. A missing file is no fault list.
    bool LoadFaults(const std::string& folder, std::string* error);
    void AddFault(std::string customer, Fault fault) { faults_[std::move(customer)] = fault; }

    // One payment request of a product for a customer key, with its reference number.
    void Count(std::string_view product, std::string_view customer, std::string_view reference);
    // The fault that follows the debit of this customer's payment; Fault::None for most.
    Fault AfterDebit(std::string_view customer) const;

    int PaymentsOfCustomer(std::string_view customer) const;
    int PaymentsOfReference(std::string_view reference) const;
    // Payments of a product (its first six characters), all customers.
    int PaymentsOfProduct(std::string_view product) const;
    int Payments() const { return total_; }

  private:
    std::map<std::string, Fault, std::less<>> faults_;
    std::map<std::string, int, std::less<>> byCustomer_;
    std::map<std::string, int, std::less<>> byReference_;
    std::map<std::string, int, std::less<>> byProduct_;
    int total_ = 0;
};

}  // namespace tago::sim
