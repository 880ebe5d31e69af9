/*
 * Serves the demo host's bill products from the tables that Load reads. Inquiries find a bill by
 * element 48 and answer with the fixed-width record that BillRecord builds. Payments count the
 * reference, check the amount and any package price, lower the payment point's deposit and keep a
 * receipt; follow-ups return that receipt by reference. OnPayment reads the payment's element 48
 * in BillRecord's layout (customer at position 8, name at 24 + 20 n), so the two must change
 * together. Balance requests read the same deposits that payments lower.
 */
#include "sim/products.h"

#include <fstream>

#include "core/text.h"
#include "sim/data_table.h"

namespace tago::sim {
namespace {

// The sixth character of the product code gives the number of identifiers, and anything below 1
// counts as one: a code ending in "2" gives 2, one ending in "0" gives 1.
int IdentifierCount(std::string_view productCode) {
    const int n = ToIntOrZero(Copy(productCode, 6, 1));
    return n >= 1 ? n : 1;
}

}  // namespace

// Fields in order: product code (6), language (1, "0" when empty), n identifiers of 20 each with
// only the first two filled, "00", date (8), time (6), name (30), amount and fee (12 each,
// zero-padded), two references (32 each) and the record id (10). That is 151 + 20 n in all, e.g.
// 191 for two identifiers.
std::string BillRecord(const DemoBill& bill, const QDateTime& now, int recordId) {
    const int n = IdentifierCount(bill.productCode);
    std::string record = SpaceRightPad(bill.productCode, 6) + Copy(bill.language + "0", 1, 1);
    for (int i = 0; i < n; ++i)
        record += SpaceRightPad(i == 0 ? bill.customer : i == 1 ? bill.secondId : "", 20);
    record += "00";
    record += now.toString("yyyyMMdd").toStdString();
    record += now.toString("HHmmss").toStdString();
    record += SpaceRightPad(bill.name, 30);
    record += ZeroLeftPad(std::to_string(bill.amount), 12);
    record += ZeroLeftPad(std::to_string(bill.adminFee), 12);
    record += SpaceRightPad(bill.reference1, 32);
    record += SpaceRightPad(bill.reference2, 32);
    record += ZeroLeftPad(std::to_string(recordId), 10);
    return record;
}

bool DemoProducts::Load(const std::string& folder, std::string* error) {
    // An empty folder leaves the file names bare; otherwise a slash is added unless the folder
    // already ends in one.
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // Columns: product code, customer, second identifier, name, amount, admin fee, reference1,
    // reference2 and an optional ninth, the language; an empty language keeps the default "0".
    const bool customers = ReadTableOf(
        base + "customers.txt", 8, 9, error, [this](const TExplodeArray& f, std::string* why) {
            DemoBill bill{f[0], f[1], f[2], f[3], 0, 0, f[6], f[7]};
            if (f.size() > 8 && !f[8].empty()) bill.language = f[8];
            if (bill.productCode.size() != 6) return *why = "product code of 6 characters", false;
            if (bill.customer.empty() || bill.customer.size() > 60)
                return *why = "customer number of 1 to 60 characters", false;
            if (!ReadMoney(f[4], false, &bill.amount) || !ReadMoney(f[5], false, &bill.adminFee))
                return *why = "amount and admin fee in whole rupiah digits", false;
            bills_.push_back(std::move(bill));
            return true;
        });
    // The tables are read in this order and the first failure stops Load; rows already read from
    // earlier tables stay loaded.
    if (!customers) return false;
    // Packages are optional and read only when the file opens. "#", "$" and "|" are refused
    // because element 63 uses them as separators.
    if (std::ifstream(base + "host_packages.txt").good()) {
        const bool packages = ReadTableOf(
            base + "host_packages.txt", 3, 4, error,
            [this](const TExplodeArray& f, std::string* why) {
                DemoPackage p{f[1], f[2], -1};
                if (f[0].size() != 6) return *why = "product code of 6 characters", false;
                if (p.name.empty() || p.code.empty() ||
                    p.name.find_first_of("#$") != std::string::npos ||
                    p.code.find_first_of("#$|") != std::string::npos)
                    return *why = "a name and a code without \"#\", \"$\" or \"|\"", false;
                if (f.size() > 3 && !ReadMoney(f[3], false, &p.price))
                    return *why = "price in whole rupiah digits", false;
                // Packages keep file order under their product code; a row without a fourth column
                // keeps price -1, no price of its own.
                packages_[f[0]].push_back(std::move(p));
                return true;
            });
        if (!packages) return false;
    }
    const bool points = ReadTable(base + "payment_points.txt", 3, error,
                                  [this](const TExplodeArray& f, std::string* why) {
                                      if (f[0].empty()) return *why = "empty IdPP", false;
                                      // A repeated IdPP replaces the earlier row, as in
                                      // balances.txt below.
                                      points_[f[0]] = DemoPaymentPoint{f[1], f[2]};
                                      return true;
                                  });
    if (!points || !ledger_.LoadFaults(base, error)) return false;
    return ReadTable(
        base + "balances.txt", 4, error, [this](const TExplodeArray& f, std::string* why) {
            DemoBalance b;
            if (f[0].empty() || !ReadMoney(f[1], true, &b.balance) ||
                !ReadMoney(f[2], false, &b.threshold) || !ReadMoney(f[3], true, &b.qris))
                return *why = "IDPP|BALANCE|THRESHOLD|QRIS in rupiah digits", false;
            balances_[f[0]] = b;
            return true;
        });
}

void DemoProducts::Register(Dispatcher& dispatcher) {
    for (const char* mti : {"0200", "0601"})
        dispatcher.Add({mti, "380000", "", Scope::Product},
                       [this](const DemoRequest& in, DemoReply& out) { OnInquiry(in, out); });
    dispatcher.Add({"0200", "180000", "", Scope::Product},
                   [this](const DemoRequest& in, DemoReply& out) { OnPayment(in, out); });
    dispatcher.Add({"0200", "170000", "", Scope::Product},
                   [this](const DemoRequest& in, DemoReply& out) { OnFollowUp(in, out); });
    dispatcher.Add({"0800", "", "200", Scope::Administrative},
                   [this](const DemoRequest& in, DemoReply& out) { OnBalance(in, out); });
}

// A reference never paid gives 0.
int DemoProducts::PaymentsOf(const std::string& reference) const {
    const auto it = payments_.find(reference);
    return it == payments_.end() ? 0 : it->second;
}

// Each reference paid k times adds k - 1, and entries only exist after a payment, so k is at least
// 1. Example: references paid 1, 3 and 2 times give 0 + 2 + 1 = 3.
int DemoProducts::DuplicatePayments() const {
    int duplicates = 0;
    for (const auto& [reference, count] : payments_)
        duplicates += count - 1;
    return duplicates;
}

int DemoProducts::Payments() const {
    int total = 0;
    for (const auto& [reference, count] : payments_)
        total += count;
    return total;
}

bool DemoProducts::Debit(const std::string& idPP, Money amount) {
    const auto it = balances_.find(idPP);
    // A balance equal to the amount is enough and drops to zero; no entry or a smaller balance
    // changes nothing.
    if (it == balances_.end() || it->second.balance < amount) return false;
    it->second.balance -= amount;
    return true;
}

const DemoBalance* DemoProducts::BalanceOf(const std::string& idPP) const {
    const auto it = balances_.find(idPP);
    return it == balances_.end() ? nullptr : &it->second;
}

// Product code, "0", customer data. The data may carry more than the number (a receipt digit
// and a "0" after it): the longest known number it begins with wins.
const DemoBill* DemoProducts::FindBill(const std::string& element48) const {
    // Exact customer match returns at once; otherwise the longest customer that prefixes the data
    // wins. Example: data "123456789010" against customers "12345" and "1234567890" picks the
    // second. Bills of other product codes are skipped.
    const std::string product = Trim(Copy(element48, 1, 6));
    const std::string data = Trim(Copy(element48, 8, static_cast<int>(element48.size())));
    const DemoBill* best = nullptr;
    for (const DemoBill& bill : bills_) {
        if (bill.productCode != product) continue;
        if (bill.customer == data) return &bill;
        if (data.compare(0, bill.customer.size(), bill.customer) == 0 &&
            (best == nullptr || bill.customer.size() > best->customer.size()))
            best = &bill;
    }
    return best;
}

void DemoProducts::OnInquiry(const DemoRequest& in, DemoReply& out) {
    // The station list's first step: the reply names the catalogue's parameter.
    const std::string& e48 = in.message.GetBit(48);
    // The twelve characters from position 8 are compared, the length of "list-station"; no bill is
    // looked up and no record id used.
    if (Copy(e48, 8, 12) == "list-station") {
        out.message.SetBit(39, "00");
        out.message.SetBit(62, Copy(e48, 1, 6) == "307341" ? "BUS-TERMINAL" : "KAI-STATION");
        return;
    }
    const DemoBill* bill = FindBill(e48);
    if (bill == nullptr) {
        out.message.SetBit(39, "14");
        out.message.SetBit(62, "NOMOR PELANGGAN TIDAK TERDAFTAR");
        return;
    }
    // Element 4 carries bill plus fee, e.g. 150000 + 2500 = 152500. Each answered bill takes the
    // next record id, 1 for the first.
    const Money total = bill->amount + bill->adminFee;
    out.message.SetBit(39, "00");
    out.message.SetBit(4, std::to_string(total));
    out.message.SetBit(48, BillRecord(*bill, clock_.Now(), ++recordIds_));
    out.message.SetBit(62, "IDPEL : " + bill->customer + "|NAMA : " + bill->name +
                               "|TAGIHAN : Rp " + FormatRupiah(bill->amount) + "|ADMIN : Rp " +
                               FormatRupiah(bill->adminFee) + "|TOTAL : Rp " + FormatRupiah(total));
    // The packages offered with the bill: "NAME#CODE" (or "NAME#CODE|PRICE") joined by "$".
    const auto packages = packages_.find(bill->productCode);
    // Example: package A/X priced 10000 and B/Y without a price give "A#X|10000$B#Y". A product
    // without packages gets no element 63.
    if (packages == packages_.end()) return;
    std::string offered;
    for (const DemoPackage& p : packages->second)
        offered += (offered.empty() ? "" : "$") + p.name + "#" + p.code +
                   (p.price >= 0 ? "|" + std::to_string(p.price) : "");
    out.message.SetBit(63, offered);
}

bool DemoProducts::PackagePaid(const DemoRequest& in, Money amount, DemoReply& out) const {
    const auto packages = packages_.find(Copy(in.message.GetBit(48), 1, 6));
    // Products without packages are not checked at all.
    if (packages == packages_.end()) return true;
    const std::string code = Trim(Explode("|", in.message.GetBit(120)).front());
    // The first priced package with the code from element 120 decides: the amount must equal its
    // price exactly, else "13" naming it.
    for (const DemoPackage& p : packages->second) {
        if (p.price < 0 || p.code != code) continue;
        if (amount == p.price) return true;
        out.message.SetBit(39, "13");
        out.message.SetBit(62, "NOMINAL TIDAK SESUAI HARGA PAKET " + p.name);
        return false;
    }
    // No priced package matched: a product with any priced package refuses the code as unknown,
    // while one whose packages are all unpriced lets the payment through.
    for (const DemoPackage& p : packages->second)
        if (p.price >= 0) {
            out.message.SetBit(39, "13");
            out.message.SetBit(62, "PAKET TIDAK DIKENAL");
            return false;
        }
    return true;
}

void DemoProducts::OnPayment(const DemoRequest& in, DemoReply& out) {
    const std::string reference = Trim(in.message.GetBit(37));
    // An empty reference is refused before counting, so payments_ gets no entry for it.
    if (reference.empty()) {
        out.message.SetBit(39, "30");
        out.message.SetBit(62, "NOMOR REFERENSI KOSONG");
        return;
    }
    // Counted before anything else: a repeated payment is what the tests look for.
    if (++payments_[reference] > 1) {
        // Every later check runs only on a reference's first payment, so a first payment refused
        // for its amount or balance still makes a retry with that reference "94".
        out.message.SetBit(39, "94");
        out.message.SetBit(62, "TRANSAKSI GANDA: NOMOR REFERENSI INI SUDAH DIBAYAR");
        return;
    }
    const std::string& e48 = in.message.GetBit(48);
    const std::string customer = Trim(Copy(e48, 8, 20));
    // Counted before the amount is checked and before Debit, which takes its customer from
    // ledger_.LastCustomer().
    ledger_.Count(Copy(e48, 1, 6), customer, reference);
    Money amount = 0;
    const std::string e4 = Trim(in.message.GetBit(4));
    if (!ReadMoney(e4, false, &amount)) {
        out.message.SetBit(39, "13");
        out.message.SetBit(62, "NOMINAL TIDAK VALID");
        return;
    }
    // The package check comes first, so a refused package lowers no deposit; either refusal has
    // already filled the reply.
    if (!PackagePaid(in, amount, out) || !Debit(in, amount, out)) return;
    // The name is read at 24 + 20 n, where BillRecord puts it after 7 + 20 n characters, "00",
    // date and time: position 64 for two identifiers.
    const int n = IdentifierCount(Copy(e48, 1, 6));
    const std::string receipt = "STRUK PEMBAYARAN (DEMO)|IDPEL : " + Trim(Copy(e48, 8, 20)) +
                                "|NAMA : " + Trim(Copy(e48, 24 + 20 * n, 30)) +
                                "|TOTAL BAYAR : Rp " + FormatRupiah(amount) + "|REF : " + reference;
    // Only paid bills get a receipt; OnFollowUp answers with this text.
    receipts_[reference] = receipt;
    out.message.SetBit(39, "00");
    out.message.SetBit(62, receipt);
    // The approved reply still takes whatever fault the ledger keeps for this customer after a
    // debit.
    out.fault = ledger_.AfterDebit(customer);
}

bool DemoProducts::Debit(const DemoRequest& request, Money amount, DemoReply& reply) {
    const std::string idPP = Trim(request.message.GetBit(42));
    const std::string customer = ledger_.LastCustomer();
    // Checked before the balance lookup, so a dropped payment closes the connection with nothing
    // lowered and no "51".
    if (ledger_.DropsBeforeDebit(customer)) {
        reply.fault = Fault::CloseWithoutReply;
        return false;
    }
    const auto balance = balances_.find(idPP);
    if (balance == balances_.end() || balance->second.balance < amount) {
        reply.message.SetBit(39, "51");
        reply.message.SetBit(62, "SALDO DEPOSIT TIDAK MENCUKUPI");
        return false;
    }
    balance->second.balance -= amount;
    // Runs later with the finished message and hands the ledger the IdPP, the customer and the day
    // of the debit, not of the call.
    reply.carried = [this, idPP, customer, day = clock_.Now().date()](const std::string& message) {
        ledger_.Carried(CarriedPayment{idPP, customer, day, message});
    };
    return true;
}

void DemoProducts::OnFollowUp(const DemoRequest& in, DemoReply& out) {
    // Only payments that reached "00" have a receipt, so refused or unknown references get "25".
    const auto receipt = receipts_.find(Trim(in.message.GetBit(37)));
    if (receipt == receipts_.end()) {
        out.message.SetBit(39, "25");
        out.message.SetBit(62, "TRANSAKSI TIDAK DITEMUKAN");
        return;
    }
    out.message.SetBit(39, "00");
    out.message.SetBit(62, receipt->second);
}

void DemoProducts::OnBalance(const DemoRequest& in, DemoReply& out) {
    const DemoBalance* b = BalanceOf(Trim(in.message.GetBit(42)));
    if (b == nullptr) {
        out.message.SetBit(39, "17");
        out.message.SetBit(62,
                           "SALDO PAYMENT POINT INI TIDAK DAPAT DITAMPILKAN|SILAHKAN HUBUNGI "
                           "CUSTOMER SERVICE");
        return;
    }
    out.message.SetBit(39, "00");
    // Three formatted amounts between empty fields: "||balance|threshold|qris||".
    out.message.SetBit(62, "||" + FormatRupiah(b->balance) + "|" + FormatRupiah(b->threshold) +
                               "|" + FormatRupiah(b->qris) + "||");
}

}  // namespace tago::sim
