// The demo host's prepaid electricity: token inquiries and purchases ("100302") by meter number
// or IDPEL, the unsold token a meter may have waiting, the manual advice that asks for the outcome
// of a purchase whose answer was lost, and non-bill charges ("100311") by registration number.
// Requests for anything else go on to the handlers registered before (DemoPln, DemoProducts).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/text.h"
#include "sim/dispatcher.h"
#include "sim/products.h"

namespace tago::sim {

inline constexpr const char* kPlnPrepaidCode = "100302";
inline constexpr const char* kPlnNonBillCode = "100311";

enum class PrepaidBehaviour {
    Ordinary,
    InquiryRefused,           // 39 "88" with a text
    InquiryTimeoutText,       // 39 "68", element 62 beginning with "="
    PurchaseRefused,          // 39 "05" with a text
    PurchaseRefusedSilently,  // 39 "05", no text
    PurchasePending,          // debited, 39 "16" with a text asking for the advice
    AdviceRefused,            // the manual advice is refused
};

struct PrepaidMeter {
    std::string meter;  // 11 digits
    std::string idpel;  // 12 digits
    std::string name;
    std::string tariff;  // "R1/1300VA"
    Money fee = 0;
    Money unsold = 0;  // an unsold token of this amount is waiting; 0: none
    PrepaidBehaviour behaviour = PrepaidBehaviour::Ordinary;
};

struct NonBillCharge {
    std::string registration;
    std::string name;
    std::string kind;  // "PASANG BARU"
    Money amount = 0;
    Money fee = 0;
    PrepaidBehaviour behaviour = PrepaidBehaviour::Ordinary;
};

// A token the host issued, delivered or not.
struct IssuedToken {
    std::string reference;  // element 37 of the purchase
    std::string token;      // 20 digits
    Money denomination = 0;
    Money fee = 0;
    bool unsold = false;    // the waiting unsold token was taken
    bool delivered = false;  // its receipt reached the counter
};

class DemoPlnPrepaid {
  public:
    // A purchase lowers the payment point's deposit kept by products.
    DemoPlnPrepaid(const Clock& clock, DemoProducts& products)
        : clock_(clock), products_(products) {}

    // Reads pln_prepaid_meters.txt and pln_nonbill.txt of a folder; false with the file and line
    // in *error.
    bool Load(const std::string& folder, std::string* error);

    // Takes over inquiries and payments of its products; the rest goes on.
    void Register(Dispatcher& dispatcher);

    const PrepaidMeter* FindMeter(const std::string& number) const;  // meter or IDPEL
    const NonBillCharge* FindCharge(const std::string& registration) const;

    // Token purchases and non-bill payments are counted in the demo host's ledger (products),
    // per IDPEL and per registration number; advices are not purchases and are counted here.
    int AdvicesOf(const std::string& idpel) const;
    const std::vector<IssuedToken>& TokensOf(const std::string& idpel) const;

    // The receipt of a token as element 62 carries it (line markup), and its stub.
    std::string TokenReceipt(const PrepaidMeter& meter, const IssuedToken& token,
                             bool advice) const;

  private:
    bool Count(const char* product, const std::string& customer, const std::string& reference,
               DemoReply& out);
    void OnInquiry(const DemoRequest& in, DemoReply& out);
    void OnPayment(const DemoRequest& in, DemoReply& out);
    void TokenInquiry(const PrepaidMeter& m, DemoReply& out);
    void NonBillInquiry(const NonBillCharge& c, DemoReply& out);
    void Purchase(const DemoRequest& in, PrepaidMeter& m, DemoReply& out);
    void Advice(const DemoRequest& in, const PrepaidMeter& m, DemoReply& out);
    void NonBillPayment(const DemoRequest& in, const NonBillCharge& c, DemoReply& out);
    PrepaidMeter* MeterOfRecord(const std::string& element48);

    const Clock& clock_;
    DemoProducts& products_;
    std::vector<PrepaidMeter> meters_;
    std::vector<NonBillCharge> charges_;
    Handler inquiryBefore_;
    Handler paymentBefore_;
    std::map<std::string, int> advices_;                      // IDPEL -> count
    std::map<std::string, std::vector<IssuedToken>> tokens_;  // IDPEL -> tokens issued
    int recordIds_ = 0;
    int stan_ = 0;
};

}  // namespace tago::sim
