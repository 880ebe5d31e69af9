// The demo host's prepaid sales: phone credit and data packages by phone number (service entry
// 11, the "WIFI ID" provider on entry 29 with its pending purchases and their status check) and
// game vouchers by the player's number (entry 27). Products and prices come from
// prepaid_products.txt, the numbers that misbehave from prepaid_numbers.txt (and, after the
// debit, from the ledger's payment_faults.txt); the price lists the
// counter shows come from the catalogue files (sim/data/README.md). Requests for other products
// go on to the handlers registered before.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/text.h"
#include "sim/dispatcher.h"
#include "sim/products.h"

namespace tago::sim {

enum class PrepaidKindOfProduct { PhoneCredit, DataPackage, GameVoucher };

struct PrepaidProduct {
    std::string code;  // six characters
    PrepaidKindOfProduct kind = PrepaidKindOfProduct::PhoneCredit;
    std::string provider;  // operator or game
    std::string name;      // the denomination or voucher
    Money price = 0;
};

// What a phone or player number's exchanges do besides the ordinary sale.
enum class CreditBehaviour {
    Ordinary,
    InquiryRefused,      // 39 "14" with a text
    PurchaseRefused,     // 39 "05" with a text, nothing debited
    PendingThenSuccess,  // "WIFI ID": 39 "16"; the status check then answers "00"
    PendingThenFailure,  // "WIFI ID": 39 "16"; the status check then answers "06", refunded
};

// One request that reached the prepaid handlers.
struct PrepaidSeen {
    int entry = 0;
    std::string processingCode;
    std::string element48;
    std::string reference;
    Money amount = 0;
};

inline constexpr const char* kPrepaidWifiId = "WIFI ID";
inline constexpr const char* kStatusCheckProduct = "5XXX01";

class DemoPrepaid {
  public:
    // Balances are those of products: a purchase lowers the payment point's deposit there.
    explicit DemoPrepaid(DemoProducts& products) : products_(products) {}

    // Reads prepaid_products.txt and prepaid_numbers.txt of a folder; false with the file and
    // line in *error.
    bool Load(const std::string& folder, std::string* error);
    void AddProduct(PrepaidProduct product) { items_.push_back(std::move(product)); }
    void SetBehaviour(const std::string& number, CreditBehaviour behaviour) {
        behaviours_[number] = behaviour;
    }

    // Takes over inquiries, purchases and status checks of its products; the rest goes on.
    void Register(Dispatcher& dispatcher);

    const PrepaidProduct* Find(const std::string& code) const;
    const std::vector<PrepaidProduct>& Products() const { return items_; }

    // Purchases are counted in the products' ledger, per reference and per phone or player
    // number. Status checks received for this phone number:
    int StatusChecksFor(const std::string& phone) const;
    const std::vector<PrepaidSeen>& Seen() const { return seen_; }

  private:
    enum class WifiState { Paid, Pending, Failed };
    struct WifiPurchase {
        const PrepaidProduct* product;
        std::string reference;
        Money price;
        std::string idPP;
        WifiState state;
    };

    CreditBehaviour BehaviourOf(const std::string& number) const;
    int EntryOf(const PrepaidProduct& product) const;
    void Note(const DemoRequest& in);
    void OnInquiry(const DemoRequest& in, DemoReply& out);
    void OnPayment(const DemoRequest& in, DemoReply& out);
    void OnStatusCheck(const DemoRequest& in, DemoReply& out);
    std::string Receipt(const PrepaidProduct& product, const std::string& customer,
                        const std::string& reference, const std::string& status) const;

    DemoProducts& products_;
    std::vector<PrepaidProduct> items_;
    std::map<std::string, CreditBehaviour> behaviours_;
    ProductRoutes before_;  // the handlers the routes had before
    std::map<std::string, int> checks_;  // phone number -> status checks received
    std::map<std::string, WifiPurchase> wifi_;  // phone number -> its last "WIFI ID" purchase
    std::vector<PrepaidSeen> seen_;
    int stan_ = 0;
};

}  // namespace tago::sim
