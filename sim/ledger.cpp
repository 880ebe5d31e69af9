/*
 * Counts the demo host's payment requests per customer key, per reference and per six-character
 * product prefix, keeps the faults read from payment_faults.txt, and lists the payments carried
 * out. Count updates all three maps, the total and the last customer in one call. The fault
 * lookups only read, except DropsBeforeDebit, which uses up its flag. CarriedFor and CarriedOutOf
 * scan carried_ in insertion order; the pointers CarriedFor returns point into that vector, so a
 * later Carried call that grows it can leave them dangling.
 */
#include "sim/ledger.h"

#include <fstream>

#include "sim/data_table.h"

namespace tago::sim {
namespace {

// A missing key counts as zero and nothing is inserted, so the const queries never grow the maps.
// The std::less<> comparator lets a string_view be looked up without building a std::string.
int CountOf(const std::map<std::string, int, std::less<>>& counts, std::string_view key) {
    const auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
}

}  // namespace

bool PaymentLedger::LoadFaults(const std::string& folder, std::string* error) {
    const std::string path = folder + "/payment_faults.txt";
    // A file that cannot be opened means no faults, and the load succeeds. Otherwise every line
    // must give two fields: the customer key, then the fault name.
    if (!std::ifstream(path)) return true;
    return ReadTable(path, 2, error, [this](const TExplodeArray& f, std::string* why) {
        Fault fault = Fault::None;
        // close-before-debit goes into its own map as a one-shot flag, not into faults_. A
        // customer listed on two lines can therefore be dropped before the debit once and also get
        // an after-debit fault.
        if (f[1] == "close-before-debit" && !f[0].empty()) {
            closeBeforeDebit_[f[0]] = true;
            return true;
        }
        if (f[1] == "silence")
            fault = Fault::Silence;
        else if (f[1] == "close")
            fault = Fault::CloseWithoutReply;
        else if (f[1] == "wrong-processing-code")
            fault = Fault::WrongProcessingCode;
        // An unknown fault name or an empty customer key fails the whole load with this reason. A
        // customer listed again with another after-debit fault keeps only the later one.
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
    // Products are grouped by their first six characters. substr takes a shorter code whole, so
    // "625" counts under "625".
    ++byProduct_[std::string(product.substr(0, 6))];
    ++total_;
    // LastCustomer keeps reporting this key until the next Count.
    lastCustomer_ = std::string(customer);
}

bool PaymentLedger::DropsBeforeDebit(std::string_view customer) {
    const auto it = closeBeforeDebit_.find(customer);
    if (it == closeBeforeDebit_.end() || !it->second) return false;
    // The flag is cleared rather than erased, so the customer's second payment gets false here and
    // is debited as usual.
    it->second = false;
    return true;
}

void PaymentLedger::Carried(CarriedPayment payment) {
    carried_.push_back(std::move(payment));
}

std::vector<const CarriedPayment*> PaymentLedger::CarriedFor(std::string_view idPP,
                                                             std::string_view customer,
                                                             const QDate& day) const {
    std::vector<const CarriedPayment*> found;
    for (const CarriedPayment& p : carried_)
        if (p.idPP == idPP && p.customer == customer && p.day == day) found.push_back(&p);
    return found;
}

int PaymentLedger::CarriedOutOf(std::string_view customer) const {
    int n = 0;
    for (const CarriedPayment& p : carried_)
        n += p.customer == customer ? 1 : 0;
    return n;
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
    // This cuts the product the same way Count does, so a full product code and its six-character
    // prefix give the same count.
    return CountOf(byProduct_, product.substr(0, 6));
}

}  // namespace tago::sim
