/*
 * Serves insured-person checks on administrative "0800" requests (network codes 625, 627 and 628)
 * and takes over the shared "0200" inquiry and payment routes for multifinance contracts and
 * insurance purchase records. Load fills people_ and contracts_ from two tables; requests whose
 * element 48 names neither a known contract nor a purchase record go to the handler that held the
 * route before. Payments first pass Count, which records the attempt in the products' ledger and
 * refuses empty or already paid references, then the amount checks, then the products' Debit,
 * after which the ledger picks any delivery fault. Every request handled here is recorded in seen_
 * through Note.
 */
#include "sim/insurance.h"

#include "sim/data_table.h"
#include "sim/handler_chain.h"

namespace tago::sim {
namespace {

// Service-list entry of the listener through which purchases must arrive.
constexpr int kInsuranceEntry = 37;

// Any other word returns false, which makes Load refuse the row.
bool ReadInsured(const std::string& text, InsuredBehaviour* out) {
    if (text == "known")
        *out = InsuredBehaviour::Known;
    else if (text == "new")
        *out = InsuredBehaviour::New;
    else if (text == "refused")
        *out = InsuredBehaviour::Refused;
    else if (text == "buy-refused")
        *out = InsuredBehaviour::BuyRefused;
    else
        return false;
    return true;
}

bool ReadContract(const std::string& text, ContractBehaviour* out) {
    if (text == "ok")
        *out = ContractBehaviour::Ordinary;
    else if (text == "inquiry-refused")
        *out = ContractBehaviour::InquiryRefused;
    else if (text == "payment-refused")
        *out = ContractBehaviour::PaymentRefused;
    else if (text == "insurance-refused")
        *out = ContractBehaviour::InsuranceRefused;
    else
        return false;
    return true;
}

// "NAME/SHOWN/MINIMUM/MAXIMUM*…"
bool ReadKinds(const std::string& text, std::vector<ContractKind>* kinds) {
    // An empty column means the contract has no payment kinds.
    if (text.empty()) return true;
    for (const std::string& piece : Explode("*", text)) {
        const TExplodeArray f = Explode("/", piece);
        ContractKind kind;
        // Each kind needs four '/' fields: a non-empty name and three whole amounts, so
        // "A/100/50/200" is shown 100, minimum 50, maximum 200.
        if (f.size() != 4 || f[0].empty() || !ReadMoney(f[1], false, &kind.shown) ||
            !ReadMoney(f[2], false, &kind.minimum) || !ReadMoney(f[3], false, &kind.maximum))
            return false;
        kind.name = f[0];
        kinds->push_back(kind);
    }
    return true;
}

// A purchase record starts with three digits from "901" to "907"; flight insurance "900011" gives
// "900" and does not match.
bool IsPurchaseRecord(const std::string& e48) {
    const std::string prefix = Copy(e48, 1, 3);
    return prefix >= "901" && prefix <= "907" && prefix.size() == 3 && IsAllDigits(prefix);
}

// Captions padded to 18 characters so the colons line up in the inquiry text.
std::string Line(const std::string& caption, const std::string& value) {
    return SpaceRightPad(caption, 18) + ": " + value;
}

}  // namespace

bool DemoInsurance::Load(const std::string& folder, std::string* error) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // People rows take three or four columns: request code, number, behaviour and, optionally, the
    // text answered for a known person.
    const bool people =
        ReadTableOf(base + "insurance_people.txt", 3, 4, error,
                    [this](const TExplodeArray& f, std::string* why) {
                        InsuredPersonData p;
                        p.code = f[0];
                        p.number = f[1];
                        if (p.code != "625" && p.code != "627" && p.code != "628")
                            return *why = "request code 625, 627 or 628", false;
                        if (p.number.empty() || !IsAllDigits(p.number))
                            return *why = "number of digits", false;
                        if (!ReadInsured(f[2], &p.behaviour))
                            return *why = "behaviour known, new, refused or buy-refused", false;
                        if (f.size() > 3) p.known = f[3];
                        people_.push_back(std::move(p));
                        return true;
                    });
    if (!people) return false;
    // Contract rows have nine columns; the contract is at most 20 characters, as requests carry it
    // trimmed from characters 8–27 of element 48.
    return ReadTable(
        base + "multifinance_contracts.txt", 9, error,
        [this](const TExplodeArray& f, std::string* why) {
            FinanceContract c;
            c.product = f[0];
            c.contract = f[1];
            c.name = f[2];
            if (c.product.size() != 6) return *why = "product code of 6 characters", false;
            if (c.contract.empty() || c.contract.size() > 20)
                return *why = "contract of 1 to 20 characters", false;
            if (!ReadMoney(f[3], false, &c.instalment) || !ReadMoney(f[4], false, &c.fee) ||
                !ReadMoney(f[5], false, &c.minimum))
                return *why = "instalment, fee and minimum in whole rupiah digits", false;
            if (f[6] != "0" && f[6] != "1") return *why = "open 0 or 1", false;
            c.open = f[6] == "1";
            if (!ReadKinds(f[7], &c.kinds))
                return *why = "kinds NAME/SHOWN/MINIMUM/MAXIMUM joined by *", false;
            if (!ReadContract(f[8], &c.behaviour))
                return *why = "behaviour ok, inquiry-refused, payment-refused or insurance-refused",
                       false;
            contracts_.push_back(std::move(c));
            return true;
        });
}

void DemoInsurance::Register(Dispatcher& dispatcher) {
    // Administrative checks are routed by network code alone, with any processing code.
    for (const char* code : {"625", "627", "628"})
        dispatcher.Add({"0800", "", code, Scope::Administrative},
                       [this](const DemoRequest& in, DemoReply& out) { OnAdmin(in, out); });
    // Follow-ups pass straight to the earlier handler.
    before_ = TakeProductRoutes(
        dispatcher,
        {[this](const DemoRequest& in, DemoReply& out) { OnInquiry(in, out); },
         [this](const DemoRequest& in, DemoReply& out) { OnPayment(in, out); },
         [this](const DemoRequest& in, DemoReply& out) { PassOn(before_.followUp, in, out); }});
}

const InsuredPersonData* DemoInsurance::FindPerson(const std::string& code,
                                                   const std::string& number) const {
    for (const InsuredPersonData& p : people_)
        if (p.code == code && p.number == number) return &p;
    return nullptr;
}

// Matches the number under any request code, the first row winning; purchases carry no request
// code.
const InsuredPersonData* DemoInsurance::FindBuyer(const std::string& number) const {
    for (const InsuredPersonData& p : people_)
        if (p.number == number) return &p;
    return nullptr;
}

// An empty product matches any product, so Purchase finds a contract by its number alone.
const FinanceContract* DemoInsurance::FindContract(const std::string& product,
                                                   const std::string& contract) const {
    for (const FinanceContract& c : contracts_)
        if ((product.empty() || c.product == product) && c.contract == contract) return &c;
    return nullptr;
}

// The code is element 70 for administrative requests and the processing code the handler stands
// for on product routes.
void DemoInsurance::Note(const DemoRequest& in, const std::string& code) {
    Money amount = 0;
    ReadMoney(Trim(in.message.GetBit(4)), false, &amount);
    seen_.push_back({in.entry, code, in.message.GetBit(48), in.message.GetBit(120), amount});
}

void DemoInsurance::OnAdmin(const DemoRequest& in, DemoReply& out) {
    const std::string code = Trim(in.message.GetBit(70));
    const std::string& data = in.message.GetBit(48);
    const std::string sub = Copy(data, 1, 3);
    Note(in, code);
    // Sub-request "001" looks the person up by code and the number in characters 4–23; Known and
    // BuyRefused people both answer "00" with their stored text.
    if (sub == "001") {
        const InsuredPersonData* p = FindPerson(code, Trim(Copy(data, 4, 20)));
        if (p == nullptr || p->behaviour == InsuredBehaviour::New)
            return Refuse(out, "19", "DATA TERTANGGUNG BELUM ADA");
        if (p->behaviour == InsuredBehaviour::Refused)
            return Refuse(out, "05", "NOMOR INI TIDAK DAPAT DIASURANSIKAN");
        // Refuse sets 39, 62 and an empty 63 and gives the successful answer as well.
        return Refuse(out, "00", p->known);
    }
    // Sub-request "002" needs at least five "<*>"-separated fields after the first three
    // characters, with a non-empty second field; the data is not kept.
    if (sub == "002") {
        const TExplodeArray f = Explode("<*>", data.substr(3));
        if (f.size() < 5 || Trim(f[1]).empty())
            return Refuse(out, "30", "DATA TERTANGGUNG TIDAK LENGKAP");
        return Refuse(out, "00", "DATA TERTANGGUNG TERSIMPAN");
    }
    Refuse(out, "12", "PERMINTAAN ASURANSI TIDAK DIKENAL");
}

void DemoInsurance::OnInquiry(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    // Product in characters 1–6 and contract in 8–27 of element 48.
    const FinanceContract* c = FindContract(Copy(e48, 1, 6), Trim(Copy(e48, 8, 20)));
    if (c == nullptr) return PassOn(before_.inquiry, in, out);
    Note(in, "380000");
    Inquiry(*c, out);
}

void DemoInsurance::Inquiry(const FinanceContract& c, DemoReply& out) {
    if (c.behaviour == ContractBehaviour::InquiryRefused)
        return Refuse(out, "05", "KONTRAK " + c.contract + "|TIDAK DAPAT DIBAYAR DI LOKET");
    // Fixed contracts ask instalment plus fee; open ones also offer their minimum.
    const Money total = c.instalment + c.fee;
    DemoBill bill{
        c.product,         c.contract, "",         c.name,
        c.instalment,      c.fee,      "ANGSURAN", c.open ? std::to_string(c.minimum) : "",
        c.open ? "1" : "0"};
    out.message.SetBit(39, "00");
    out.message.SetBit(4, std::to_string(total));
    // Each inquiry takes the next record id.
    out.message.SetBit(48, BillRecord(bill, clock_.Now(), ++recordIds_));
    const std::vector<std::string> lines = {
        "PEMBAYARAN ANGSURAN MULTI FINANCE",
        Line("NO KONTRAK", c.contract),
        Line("NAMA", c.name),
        Line("PRODUK", c.product),
        Line("JATUH TEMPO", clock_.Now().date().addDays(7).toString("dd-MM-yyyy").toStdString()),
        Line("ANGSURAN", "Rp " + FormatRupiah(c.instalment)),
        Line("ADMIN", "Rp " + FormatRupiah(c.fee)),
        Line("MIN BAYAR", "Rp " + FormatRupiah(c.open ? c.minimum : total)),
        Line("MAKS BAYAR", "Rp " + FormatRupiah(total)),
        Line("SISA ANGSURAN", "12 BULAN"),
        Line("TOTAL TAGIHAN", "Rp " + FormatRupiah(total)),
        "TERIMA KASIH",
    };
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "|") + line;
    out.message.SetBit(62, text);
    // Payment kinds go in 63 as name|shown|minimum|maximum#, ended by "END": "A/100/50/200"
    // becomes "A|100|50|200#END"; no kinds leave 63 empty.
    std::string kinds;
    for (const ContractKind& k : c.kinds)
        kinds += k.name + "|" + std::to_string(k.shown) + "|" + std::to_string(k.minimum) + "|" +
                 std::to_string(k.maximum) + "#";
    out.message.SetBit(63, kinds.empty() ? "" : kinds + "END");
}

bool DemoInsurance::Count(const DemoRequest& in, const std::string& product,
                          const std::string& customer, DemoReply& out) {
    const std::string reference = Trim(in.message.GetBit(37));
    // Read before Count records this attempt, and the attempt is counted even when refused for an
    // empty or repeated reference.
    const bool repeated =
        !reference.empty() && products_.Ledger().PaymentsOfReference(reference) > 0;
    products_.Ledger().Count(product, customer, reference);
    if (reference.empty()) {
        Refuse(out, "30", "NOMOR REFERENSI KOSONG");
        return false;
    }
    if (repeated) {
        Refuse(out, "94", "TRANSAKSI GANDA: NOMOR REFERENSI INI SUDAH DIBAYAR");
        return false;
    }
    return true;
}

void DemoInsurance::OnPayment(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    // Purchase records are tried before the contract lookup.
    if (IsPurchaseRecord(e48)) {
        Note(in, "180000");
        return Purchase(in, out);
    }
    const FinanceContract* c = FindContract(Copy(e48, 1, 6), Trim(Copy(e48, 8, 20)));
    if (c == nullptr) return PassOn(before_.payment, in, out);
    Note(in, "180000");
    Instalment(*c, in, out);
}

void DemoInsurance::Instalment(const FinanceContract& c, const DemoRequest& in, DemoReply& out) {
    // Counted before the behaviour and amount checks, so refused payments count too.
    if (!Count(in, c.product, c.contract, out)) return;
    if (c.behaviour == ContractBehaviour::PaymentRefused)
        return Refuse(out, "05", "PEMBAYARAN ANGSURAN DITOLAK|KONTRAK " + c.contract);
    Money amount = -1;
    ReadMoney(Trim(in.message.GetBit(4)), false, &amount);
    // Fixed contracts accept exactly instalment plus fee; open ones lower the bound to their
    // minimum; payment kinds replace both bounds with the kind element 120 chooses, counted from
    // 1. Instalment 500000, fee 5000, open with minimum 100000 accepts 100000 to 505000.
    Money low = c.instalment + c.fee;
    Money high = low;
    if (c.open) low = c.minimum;
    const int kind = ToIntOrZero(Trim(in.message.GetBit(120)));
    if (!c.kinds.empty()) {
        if (kind < 1 || kind > static_cast<int>(c.kinds.size()))
            return Refuse(out, "13", "JENIS PEMBAYARAN TIDAK DIKENAL");
        low = c.kinds[static_cast<std::size_t>(kind - 1)].minimum;
        high = c.kinds[static_cast<std::size_t>(kind - 1)].maximum;
    }
    if (amount < low || amount > high)
        return Refuse(out, "13",
                      "NOMINAL PEMBAYARAN TIDAK SESUAI|MIN Rp " + FormatRupiah(low) + " MAKS Rp " +
                          FormatRupiah(high));
    if (!products_.Debit(in, amount, out)) return;
    out.message.SetBit(39, "00");
    out.message.SetBit(62, "STRUK ANGSURAN MULTI FINANCE (DEMO)|NO KONTRAK : " + c.contract +
                               "|NAMA : " + c.name + "|BAYAR : Rp " + FormatRupiah(amount) +
                               (kind > 0 && !c.kinds.empty()
                                    ? "|JENIS : " + c.kinds[static_cast<std::size_t>(kind - 1)].name
                                    : std::string()) +
                               "|REF : " + Trim(in.message.GetBit(37)));
    // The ledger decides delivery by contract number.
    out.fault = products_.Ledger().AfterDebit(c.contract);
}

void DemoInsurance::Purchase(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    const std::string product = Copy(e48, 1, 6);
    const std::string identifier = Trim(Copy(e48, 8, 20));
    if (!Count(in, product, identifier, out)) return;
    // Characters 98–110 mark a multifinance instalment record, which is two characters shorter
    // than the others.
    const bool instalment = Copy(e48, 98, 13) == "MULYIFINANCE_";
    if (e48.size() != (instalment ? 169u : 171u))
        return Refuse(out, "30", "FORMAT DATA ASURANSI SALAH");
    if (in.entry != kInsuranceEntry)
        return Refuse(out, "12", "ASURANSI HANYA MELALUI JALUR ASURANSI");
    // Both start below zero; the premium must be above zero and element 4 must equal it.
    Money price = -1;
    Money amount = -2;
    ReadMoney(Copy(e48, 74, 12), false, &price);
    ReadMoney(Trim(in.message.GetBit(4)), false, &amount);
    if (price <= 0 || amount != price) return Refuse(out, "13", "PREMI ASURANSI TIDAK SESUAI");
    // The number is matched under any request code and any product; a BuyRefused person or an
    // InsuranceRefused contract refuses the purchase.
    const InsuredPersonData* person = FindBuyer(identifier);
    const FinanceContract* contract = FindContract("", identifier);
    if ((person != nullptr && person->behaviour == InsuredBehaviour::BuyRefused) ||
        (contract != nullptr && contract->behaviour == ContractBehaviour::InsuranceRefused))
        return Refuse(out, "05", "PEMBELIAN ASURANSI DITOLAK OLEH PENJAMIN");
    if (!products_.Debit(in, amount, out)) return;
    out.message.SetBit(39, "00");
    out.message.SetBit(62, "STRUK PEMBELIAN ASURANSI (DEMO)|PRODUK : " + product + "|ID : " +
                               identifier + "|NAMA : " + Trim(Copy(e48, 44, 30)) + "|PREMI : Rp " +
                               FormatRupiah(amount) + "|REF : " + Trim(in.message.GetBit(37)));
    // The ledger decides delivery by the identifier.
    out.fault = products_.Ledger().AfterDebit(identifier);
}

}  // namespace tago::sim
