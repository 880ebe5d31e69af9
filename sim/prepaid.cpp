/*
 * Answers prepaid credit, data package and game voucher requests, and status checks that settle
 * pending purchases for the provider named by kPrepaidWifiId. Register takes the inquiry, payment
 * and follow-up routes and keeps the earlier handlers in before_, so product codes this class does
 * not know are passed on to them. Products and per-number behaviours come from two table files.
 * Payments are counted in the shared ledger and lower a balance held by products_. A purchase for
 * the kPrepaidWifiId provider is remembered per phone number in wifi_. A later status check then
 * moves a pending purchase to paid or failed, and a failed one returns the price to the deposit.
 */
#include "sim/prepaid.h"

#include "sim/data_table.h"

namespace tago::sim {
namespace {

constexpr int kPrepaidEntry = 11;
constexpr int kWifiIdEntry = 29;
constexpr int kGameEntry = 27;

// Behaviour names as written in the second column of prepaid_numbers.txt. A number without a row
// behaves as Ordinary.
constexpr struct {
    const char* name;
    CreditBehaviour behaviour;
} kBehaviours[] = {
    {"ok", CreditBehaviour::Ordinary},
    {"inquiry-refused", CreditBehaviour::InquiryRefused},
    {"purchase-refused", CreditBehaviour::PurchaseRefused},
    {"pending-then-success", CreditBehaviour::PendingThenSuccess},
    {"pending-then-failure", CreditBehaviour::PendingThenFailure},
};

// The kind column must be one of these names exactly. Any other value makes the product row fail.
constexpr struct {
    const char* name;
    PrepaidKindOfProduct kind;
} kKinds[] = {
    {"001", PrepaidKindOfProduct::PhoneCredit},
    {"002", PrepaidKindOfProduct::DataPackage},
    {"game", PrepaidKindOfProduct::GameVoucher},
};

void Refuse(DemoReply& out, const char* code, const std::string& text) {
    out.message.SetBit(39, code);
    out.message.SetBit(62, text);
}

// Product code, "0", the number blank-padded to 20, two closing characters: the phone number's
// first character and "0" for phone credit, "00" for vouchers and the status check.
bool LayoutFits(const std::string& e48, const std::string& closing) {
    // Expects exactly 29 characters: a 6-character code, "0", the number padded to 20, and 2
    // closing characters. For "081234567890" the closing is "00". An empty number gives a closing
    // of "0", which can never match 2 characters.
    return e48.size() == 29 && Copy(e48, 7, 1) == "0" && Copy(e48, 28, 2) == closing;
}

bool ValidPhone(const std::string& number) {
    // Accepts 10 to 13 digits beginning with "08". For example, "0812345678" passes and
    // "6281234567" fails.
    return number.size() >= 10 && number.size() <= 13 && IsAllDigits(number) &&
           number.compare(0, 2, "08") == 0;
}

// A voucher code the player redeems: derived from the reference, so a reprint shows the same.
std::string VoucherCode(const std::string& reference) {
    // Pads the reference with zeros to 12 and groups it in fours: reference "123456" gives
    // "0000-0012-3456". The same reference always yields the same code.
    const std::string digits = ZeroLeftPad(reference, 12);
    return Copy(digits, 1, 4) + "-" + Copy(digits, 5, 4) + "-" + Copy(digits, 9, 4);
}

}  // namespace

bool DemoPrepaid::Load(const std::string& folder, std::string* error) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const bool products = ReadTable(
        base + "prepaid_products.txt", 5, error, [this](const TExplodeArray& f, std::string* why) {
            PrepaidProduct p;
            p.code = f[0];
            p.provider = f[2];
            p.name = f[3];
            bool known = false;
            for (const auto& k : kKinds)
                if (f[1] == k.name) p.kind = k.kind, known = true;
            if (p.code.size() != 6) return *why = "product code of 6 characters", false;
            if (!known) return *why = "kind 001, 002 or game", false;
            if (p.provider.empty() || p.name.empty()) return *why = "provider and name", false;
            if (!ReadMoney(f[4], false, &p.price) || p.price <= 0)
                return *why = "price in whole rupiah digits", false;
            items_.push_back(std::move(p));
            return true;
        });
    if (!products) return false;
    return ReadTable(base + "prepaid_numbers.txt", 2, error,
                     [this](const TExplodeArray& f, std::string* why) {
                         for (const auto& b : kBehaviours) {
                             if (f[1] != b.name) continue;
                             behaviours_[f[0]] = b.behaviour;
                             return true;
                         }
                         *why = "unknown behaviour \"" + f[1] + "\"";
                         return false;
                     });
}

void DemoPrepaid::Register(Dispatcher& dispatcher) {
    // Passes the inquiry, payment and follow-up handlers to TakeProductRoutes, which returns the
    // earlier routes for PassOn to use.
    before_ = TakeProductRoutes(
        dispatcher,
        {[this](const DemoRequest& in, DemoReply& out) { OnInquiry(in, out); },
         [this](const DemoRequest& in, DemoReply& out) { OnPayment(in, out); },
         [this](const DemoRequest& in, DemoReply& out) { OnStatusCheck(in, out); }});
}

const PrepaidProduct* DemoPrepaid::Find(const std::string& code) const {
    for (const PrepaidProduct& p : items_)
        if (p.code == code) return &p;
    return nullptr;
}

int DemoPrepaid::StatusChecksFor(const std::string& phone) const {
    const auto it = checks_.find(phone);
    return it == checks_.end() ? 0 : it->second;
}

CreditBehaviour DemoPrepaid::BehaviourOf(const std::string& number) const {
    const auto it = behaviours_.find(number);
    return it == behaviours_.end() ? CreditBehaviour::Ordinary : it->second;
}

// Game vouchers belong on kGameEntry, products whose provider equals kPrepaidWifiId on
// kWifiIdEntry, and all others on kPrepaidEntry. A request on any other entry is refused with
// "12".
int DemoPrepaid::EntryOf(const PrepaidProduct& product) const {
    if (product.kind == PrepaidKindOfProduct::GameVoucher) return kGameEntry;
    return product.provider == kPrepaidWifiId ? kWifiIdEntry : kPrepaidEntry;
}

// Records only requests this class claims. The amount is 0 when element 4 is empty or not all
// digits.
void DemoPrepaid::Note(const DemoRequest& in) {
    const std::string e4 = Trim(in.message.GetBit(4));
    seen_.push_back(PrepaidSeen{in.entry, Trim(in.message.GetBit(3)), in.message.GetBit(48),
                                Trim(in.message.GetBit(37)),
                                IsAllDigits(e4) && !e4.empty() ? ParseRupiah(e4) : 0});
}

std::string DemoPrepaid::Receipt(const PrepaidProduct& p, const std::string& customer,
                                 const std::string& reference, const std::string& status) const {
    const bool game = p.kind == PrepaidKindOfProduct::GameVoucher;
    const std::string head = game ? "CBSTRUK PEMBELIAN VOUCHER GAME|" : "CBSTRUK PEMBELIAN " +
                                                                           p.provider + "|";
    // A game voucher receipt shows a customer ID and adds the voucher code. Other receipts show a
    // phone number.
    std::string text = head + "||" + (game ? "LFID PELANGGAN   : " : "LFNO HP          : ") +
                       customer + "|LFPRODUK         : " + p.provider + " " + p.name +
                       "|LFNO REF         : " + reference + "|LBHARGA          : Rp " +
                       FormatRupiah(p.price) + "|LFSTATUS         : " + status + "|";
    if (game) text += "LBKODE VOUCHER   : " + VoucherCode(reference) + "|";
    return text + "||CNTerima Kasih|";
}

void DemoPrepaid::OnInquiry(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    const PrepaidProduct* p = Find(Copy(e48, 1, 6));
    if (p == nullptr) {
        PassOn(before_.inquiry, in, out);
        return;
    }
    // Noted before any check, so refused inquiries also appear in seen_.
    Note(in);
    const std::string number = Trim(Copy(e48, 8, 20));
    const bool game = p->kind == PrepaidKindOfProduct::GameVoucher;
    // The checks run in order: entry ("12"), layout ("30"), number ("14") and then behaviour
    // ("14"). The first one that fails decides the reply.
    if (in.entry != EntryOf(*p)) return Refuse(out, "12", "PRODUK TIDAK DILAYANI JALUR INI");
    if (!LayoutFits(e48, game ? "00" : number.substr(0, 1) + "0"))
        return Refuse(out, "30", "FORMAT DATA SALAH");
    if (game ? number.empty() || !IsAllDigits(number) : !ValidPhone(number))
        return Refuse(out, "14", game ? "ID PELANGGAN TIDAK VALID" : "NOMOR HP TIDAK VALID");
    if (BehaviourOf(number) == CreditBehaviour::InquiryRefused)
        return Refuse(out, "14", "NOMOR " + number + " TIDAK DAPAT MENERIMA PRODUK INI");
    out.message.SetBit(39, "00");
    // Element 4 carries the price, which the payment must send back exactly.
    out.message.SetBit(4, std::to_string(p->price));
    out.message.SetBit(62, (game ? "VOUCHER GAME " + p->provider + "|ID : " + number
                                 : p->provider + " " + p->name + "|NO HP : " + number) +
                               "|PRODUK : " + p->name + "|HARGA : Rp " + FormatRupiah(p->price));
}

void DemoPrepaid::OnPayment(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    const PrepaidProduct* p = Find(Copy(e48, 1, 6));
    if (p == nullptr) {
        PassOn(before_.payment, in, out);
        return;
    }
    Note(in);
    const std::string reference = Trim(in.message.GetBit(37));
    const std::string number = Trim(Copy(e48, 8, 20));
    // Counted before anything else: a repeated purchase is what the tests look for.
    PaymentLedger& ledger = products_.Ledger();
    // Counted before any check. The first use of a reference sees a count of 1, and a repeat sees
    // 2 and is refused with "94".
    ledger.Count(p->code, number, reference);
    if (reference.empty()) return Refuse(out, "30", "NOMOR REFERENSI KOSONG");
    if (ledger.PaymentsOfReference(reference) > 1)
        return Refuse(out, "94", "TRANSAKSI GANDA: NOMOR REFERENSI INI SUDAH DIBAYAR");
    if (in.entry != EntryOf(*p)) return Refuse(out, "12", "PRODUK TIDAK DILAYANI JALUR INI");
    const std::string e4 = Trim(in.message.GetBit(4));
    if (e4.empty() || !IsAllDigits(e4) || ParseRupiah(e4) != p->price)
        return Refuse(out, "13", "NOMINAL TIDAK SESUAI HARGA");
    const CreditBehaviour behaviour = BehaviourOf(number);
    if (behaviour == CreditBehaviour::PurchaseRefused)
        return Refuse(out, "05", "NOMOR " + number + " TIDAK AKTIF|PEMBELIAN DIBATALKAN");
    const std::string idPP = Trim(in.message.GetBit(42));
    // The deposit is found through element 42. Without one, or with less than the price, the
    // purchase is refused with "51" before anything changes.
    const DemoBalance* balance = products_.BalanceOf(idPP);
    if (balance == nullptr || balance->balance < p->price)
        return Refuse(out, "51", "SALDO DEPOSIT TIDAK MENCUKUPI");
    DemoBalance lowered = *balance;
    lowered.balance -= p->price;
    // The balance is lowered here directly and not through Debit. The ledger's fault is applied
    // afterwards to a purchase that has already been paid.
    products_.SetBalance(idPP, lowered);
    out.fault = ledger.AfterDebit(number);
    const bool wifi = p->provider == kPrepaidWifiId;
    // Only kPrepaidWifiId purchases can be pending. Other products for numbers marked pending
    // complete as ordinary.
    const bool pending = wifi && (behaviour == CreditBehaviour::PendingThenSuccess ||
                                  behaviour == CreditBehaviour::PendingThenFailure);
    if (wifi)
        wifi_[number] = WifiPurchase{p, reference, p->price, idPP,
                                     pending ? WifiState::Pending : WifiState::Paid};
    out.message.SetBit(39, pending ? "16" : "00");
    out.message.SetBit(11, ZeroLeftPad(std::to_string(++stan_), 6));
    if (wifi || p->kind == PrepaidKindOfProduct::GameVoucher)
        out.message.SetBit(62, Receipt(*p, number, reference, pending ? "SEDANG DIPROSES" : "SUKSES"));
    else
        out.message.SetBit(62, "PEMBELIAN " + p->provider + " " + p->name + " BERHASIL|NO HP : " +
                                   number + "|SN : " + ZeroLeftPad(reference, 16));
}

void DemoPrepaid::OnStatusCheck(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    if (Copy(e48, 1, 6) != kStatusCheckProduct) {
        PassOn(before_.followUp, in, out);
        return;
    }
    Note(in);
    const std::string phone = Trim(Copy(e48, 8, 20));
    // Counted before the entry, amount and layout checks, so malformed checks also count.
    ++checks_[phone];
    if (in.entry != kWifiIdEntry) return Refuse(out, "12", "CEK STATUS HANYA MELALUI JALUR WIFI ID");
    const std::string e4 = Trim(in.message.GetBit(4));
    if (!IsAllDigits(e4) || ParseRupiah(e4) != 0) return Refuse(out, "13", "NOMINAL HARUS NOL");
    if (!LayoutFits(e48, "00")) return Refuse(out, "30", "FORMAT DATA SALAH");
    const auto it = wifi_.find(phone);
    if (it == wifi_.end()) return Refuse(out, "14", "TRANSAKSI TIDAK DITEMUKAN");
    WifiPurchase& purchase = it->second;
    // A pending purchase is settled on the first status check. A later check finds it already Paid
    // or Failed, so the price is refunded at most once.
    if (purchase.state == WifiState::Pending) {
        if (BehaviourOf(phone) == CreditBehaviour::PendingThenFailure) {
            purchase.state = WifiState::Failed;
            // The refund is skipped when the deposit for the purchase's element 42 no longer
            // exists, but the purchase still stays Failed.
            if (const DemoBalance* b = products_.BalanceOf(purchase.idPP)) {
                DemoBalance refunded = *b;
                refunded.balance += purchase.price;
                products_.SetBalance(purchase.idPP, refunded);
            }
        } else {
            purchase.state = WifiState::Paid;
        }
    }
    if (purchase.state == WifiState::Failed)
        return Refuse(out, "06", "TRANSAKSI WIFI ID " + phone + " GAGAL|SALDO TELAH DIKEMBALIKAN");
    out.message.SetBit(39, "00");
    out.message.SetBit(11, ZeroLeftPad(std::to_string(++stan_), 6));
    // The reply rebuilds the same 29-character element 48 with the purchased product's code in
    // place of the status-check code.
    out.message.SetBit(48, purchase.product->code + "0" + SpaceRightPad(phone, 20) + "00");
    out.message.SetBit(62, Receipt(*purchase.product, phone, purchase.reference, "SUKSES"));
}

}  // namespace tago::sim
