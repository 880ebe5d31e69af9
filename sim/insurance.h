// The demo host's insurance and multi-finance customers: the persons the insurance products'
// checks know ("625" fire, "627" motor, "628" dengue, typhoid and accident), their data
// requests, the purchases of policies (records "901" to "907") on the insurance endpoint, and
// the multi-finance contracts with their instalments, open amounts and payment kinds. Payments
// are counted on the shared ledger of products (per identity number, electricity customer or
// contract). Requests for anything else go on to the handlers registered before.
#pragma once

#include <string>
#include <vector>

#include "core/clock.h"
#include "core/text.h"
#include "sim/dispatcher.h"
#include "sim/products.h"

namespace tago::sim {

enum class InsuredBehaviour {
    Known,       // the check answers "00" with the person's data
    New,         // the check answers "19": no data for the person
    Refused,     // the check is refused ("05" with a text)
    BuyRefused,  // known; every purchase for this number is refused
};

struct InsuredPersonData {
    std::string code;    // "625", "627", "628"
    std::string number;  // identity or electricity customer number
    InsuredBehaviour behaviour = InsuredBehaviour::Known;
    std::string known;  // element 62 of a good check, pieces joined by "<*>"
};

enum class ContractBehaviour { Ordinary, InquiryRefused, PaymentRefused, InsuranceRefused };

struct ContractKind {
    std::string name;
    Money shown = 0;
    Money minimum = 0;
    Money maximum = 0;
};

struct FinanceContract {
    std::string product;
    std::string contract;
    std::string name;
    Money instalment = 0;
    Money fee = 0;
    Money minimum = 0;  // open contracts: the least amount taken
    bool open = false;
    std::vector<ContractKind> kinds;
    ContractBehaviour behaviour = ContractBehaviour::Ordinary;
};

// One request these handlers answered: an insurance data request or a payment.
struct InsuranceSeen {
    int entry = 0;
    std::string code;  // "0800" requests: element 70; payments: "180000"
    std::string element48;
    std::string element120;
    Money amount = 0;
};

class DemoInsurance {
  public:
    DemoInsurance(const Clock& clock, DemoProducts& products)
        : clock_(clock), products_(products) {}

    // Reads insurance_people.txt and multifinance_contracts.txt of a folder; false with the
    // file and line in *error.
    bool Load(const std::string& folder, std::string* error);
    void Register(Dispatcher& dispatcher);

    const std::vector<InsuranceSeen>& Seen() const { return seen_; }
    const std::vector<FinanceContract>& Contracts() const { return contracts_; }

  private:
    const InsuredPersonData* FindPerson(const std::string& code, const std::string& number) const;
    const InsuredPersonData* FindBuyer(const std::string& number) const;
    const FinanceContract* FindContract(const std::string& product,
                                        const std::string& contract) const;
    void OnAdmin(const DemoRequest& in, DemoReply& out);
    void OnInquiry(const DemoRequest& in, DemoReply& out);
    void OnPayment(const DemoRequest& in, DemoReply& out);
    void Inquiry(const FinanceContract& c, DemoReply& out);
    void Instalment(const FinanceContract& c, const DemoRequest& in, DemoReply& out);
    void Purchase(const DemoRequest& in, DemoReply& out);
    bool Count(const DemoRequest& in, const std::string& product, const std::string& customer,
               DemoReply& out);
    void Note(const DemoRequest& in, const std::string& code);

    const Clock& clock_;
    DemoProducts& products_;
    std::vector<InsuredPersonData> people_;
    std::vector<FinanceContract> contracts_;
    std::vector<InsuranceSeen> seen_;
    ProductRoutes before_;
    int recordIds_ = 0;
};

}  // namespace tago::sim
