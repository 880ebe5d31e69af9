#include "sim/ledger.h"

#include <fstream>

#include "sim/data_table.h"

namespace tago::sim {
namespace {

int CountOf(const std::map<std::string, int, std::less<>>& counts, std::string_view key) {
    const auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
}

}  // namespace

bool PaymentLedger::LoadFaults(const std::string& folder, std::string* error) {
    const std::string path = folder + "/payment_faults.txt";
    if (!std::ifstream(path)) return true;
    return ReadTable(path, 2, error, [this](const TExplodeArray& f, std::string* why) {
        Fault fault = Fault::None;
        if (f[1] == "silence")
            fault = Fault::Silence;
        else if (f[1] == "close")
            fault = Fault::CloseWithoutReply;
        else if (f[1] == "wrong-processing-code")
            fault = Fault::WrongProcessingCode;
        if (fault == Fault::None || f[0].empty()) {
            *why = "unknown fault \"" + f[1] + "\"";
            return false;
        }
        faults_[f[0]] = fault;
        return true;
    });
}

void PaymentLedger::Count(std::string_view product, std::string_view customer,
                          std::string_view reference) {
    ++byCustomer_[std::string(customer)];
    ++byReference_[std::string(reference)];
    ++byProduct_[std::string(product.substr(0, 6))];
    ++total_;
}

Fault PaymentLedger::AfterDebit(std::string_view customer) const {
    const auto it = faults_.find(customer);
    return it == faults_.end() ? Fault::None : it->second;
}

int PaymentLedger::PaymentsOfCustomer(std::string_view customer) const {
    return CountOf(byCustomer_, customer);
}

int PaymentLedger::PaymentsOfReference(std::string_view reference) const {
    return CountOf(byReference_, reference);
}

int PaymentLedger::PaymentsOfProduct(std::string_view product) const {
    return CountOf(byProduct_, product.substr(0, 6));
}

}  // namespace tago::sim
