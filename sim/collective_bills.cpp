/*
 * Serves inquiries, payments and further receipt sheets for the bills of collective_bills.txt, in
 * place of the product routes the dispatcher held when Register ran. A request whose element 48
 * names no listed bill, or a sheet request whose element 37 was never paid here, goes on to the
 * route held before. Of finds the bill and records the request in seen_. OnPayment stores each
 * accepted reference in paid_, which is the only way OnSheet finds a bill. Each bill's behaviour
 * chooses the refusal or distortion its requests meet.
 */
#include "sim/collective_bills.h"

#include "sim/data_table.h"
#include "sim/handler_chain.h"

namespace tago::sim {
namespace {

// With parts {"A", "B"} this gives "A,B"; a single part comes back unchanged.
std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ",") + p;
    return out;
}

// Behaviours with a name of their own; any other is a response code the inquiry answers with.
bool IsNamedBehaviour(const std::string& behaviour) {
    // "silent" is absent because OnInquiry returns before asking; any other value, such as "14",
    // goes out as element 39.
    return behaviour == "ok" || behaviour == "payment-refused" ||
           behaviour == "amount-unreadable" || behaviour == "sheet-refused";
}

}  // namespace

bool DemoCollectiveBills::Load(const std::string& folder, std::string* error) {
    // "data" and "data/" both read "data/collective_bills.txt".
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // Eight fields per line: product, customer, name, comma-separated months, bill, admin fee,
    // sheets and behaviour. Rows read before a failing line stay in bills_.
    return ReadTableOf(
        base + "collective_bills.txt", 8, 8, error,
        [this](const TExplodeArray& f, std::string* why) {
            CollectiveBill b;
            b.product = f[0];
            b.customer = f[1];
            b.name = f[2];
            b.months = Explode(",", f[3]);
            b.sheets = ToIntOrZero(f[6]);
            b.behaviour = f[7];
            if (b.product.size() != 6 || b.customer.empty() || b.customer.size() > 20)
                return *why = "product of 6 characters and a customer of 1 to 20", false;
            // Only digits are accepted, so a grouped amount such as "507.500" refuses the file at
            // that line.
            if (!IsAllDigits(f[4]) || !IsAllDigits(f[5]) || f[4].empty() || f[5].empty())
                return *why = "bill and admin fee in whole rupiah digits", false;
            b.bill = ParseRupiah(f[4]);
            b.admin = ParseRupiah(f[5]);
            // Sheets counts the payment's own receipt, so 1 leaves no further sheet to ask for.
            if (b.sheets < 1) return *why = "sheets of at least 1", false;
            bills_.push_back(std::move(b));
            return true;
        });
}

void DemoCollectiveBills::Register(Dispatcher& dispatcher) {
    before_ = TakeProductRoutes(
        dispatcher, {[this](const DemoRequest& in, DemoReply& out) { OnInquiry(in, out); },
                     [this](const DemoRequest& in, DemoReply& out) { OnPayment(in, out); },
                     [this](const DemoRequest& in, DemoReply& out) { OnSheet(in, out); }});
}

const CollectiveBill* DemoCollectiveBills::Find(const std::string& product,
                                                const std::string& customer) const {
    for (const CollectiveBill& b : bills_)
        if (b.product == product && b.customer == customer) return &b;
    return nullptr;
}

const CollectiveBill* DemoCollectiveBills::Of(const DemoRequest& in) {
    const std::string& e48 = in.message.GetBit(48);
    // Element 48 gives the product in positions 1 to 6 and, skipping position 7, the trimmed
    // customer from position 8 on; only requests for listed bills are recorded in seen_.
    const CollectiveBill* bill = Find(Copy(e48, 1, 6), Trim(Copy(e48, 8, 20)));
    if (bill != nullptr)
        seen_.push_back({in.entry, in.message.GetBit(3), bill->product, bill->customer,
                         in.message.GetBit(120)});
    return bill;
}

void DemoCollectiveBills::OnInquiry(const DemoRequest& in, DemoReply& out) {
    const CollectiveBill* b = Of(in);
    if (b == nullptr) return PassOn(before_.inquiry, in, out);
    if (b->behaviour == "silent") {
        out.fault = Fault::CloseWithoutReply;
        return;
    }
    const std::string months = Joined(b->months);
    // Water bills carry their months in the reference columns, other products in element 70.
    const bool water = b->product.front() == '4';
    const DemoBill bill{
        b->product, b->customer, "", b->name, b->bill, b->admin, water ? months : std::string(),
        ""};
    // The reply is built as a success first; a behaviour that is a response code then replaces
    // only elements 39 and 62, keeping the amount and the record.
    out.message.SetBit(39, "00");
    // A host that sends the amount grouped ("507.500") sends no amount a client can pay.
    out.message.SetBit(4, b->behaviour == "amount-unreadable" ? FormatRupiah(b->bill + b->admin)
                                                              : std::to_string(b->bill + b->admin));
    // Each inquiry takes a new record number, even for the same bill.
    out.message.SetBit(48, BillRecord(bill, clock_.Now(), ++recordIds_));
    out.message.SetBit(62, months);
    if (!water) out.message.SetBit(70, months);
    // Another code comes with the customer's record too, as a host names whom it refuses.
    if (!IsNamedBehaviour(b->behaviour)) {
        out.message.SetBit(39, b->behaviour);
        out.message.SetBit(
            62, "IDPEL " + b->customer + "|TAGIHAN TIDAK DAPAT DIPROSES (" + b->behaviour + ")");
    }
}

void DemoCollectiveBills::OnPayment(const DemoRequest& in, DemoReply& out) {
    const CollectiveBill* b = Of(in);
    if (b == nullptr) return PassOn(before_.payment, in, out);
    const std::string reference = Trim(in.message.GetBit(37));
    // Counted before any check, so duplicate, refused and wrong-amount attempts are counted as
    // well.
    products_.Ledger().Count(b->product, b->customer, reference);
    // Only element 37 marks a duplicate: the same bill sent under a new reference is paid again.
    if (paid_.count(reference) != 0) {
        Refuse(out, "94", "TRANSAKSI GANDA: NOMOR REFERENSI INI SUDAH DIBAYAR");
        return;
    }
    if (b->behaviour == "payment-refused") {
        Refuse(out, "05", "PEMBAYARAN IDPEL " + b->customer + " DITOLAK");
        return;
    }
    const Money total = b->bill + b->admin;
    const std::string e4 = Trim(in.message.GetBit(4));
    // With bill 500000 and admin 7500 only "507500" passes; "507.500" fails the digit check and
    // "507000" fails the sum, both with code 13.
    if (e4.empty() || !IsAllDigits(e4) || ParseRupiah(e4) != total) {
        Refuse(out, "13", "NOMINAL TIDAK SESUAI TAGIHAN");
        return;
    }
    if (b->product == "900001" && Trim(in.message.GetBit(120)).empty()) {
        Refuse(out, "30", "NOMOR HANDPHONE PESERTA KOSONG");
        return;
    }
    // A failed debit leaves the reference out of paid_, so the same reference can be tried again.
    if (!products_.Debit(in, total, out)) return;
    paid_[reference] = b;
    out.message.SetBit(39, "00");
    // Trace numbers count up from 500000, so the first payment reply carries "500001"; sheet
    // replies share the counter.
    out.message.SetBit(11, ZeroLeftPad(std::to_string(++stan_), 6));
    out.message.SetBit(62, "STRUK PEMBAYARAN " + b->product + "|IDPEL : " + b->customer +
                               "|NAMA : " + b->name + "|TOTAL : Rp " + FormatRupiah(total));
    out.message.SetBit(63, "|TERIMA KASIH");
    // The total number of receipt sheets, this one included.
    out.message.SetBit(120, std::to_string(b->sheets));
    out.fault = products_.Ledger().AfterDebit(b->customer);
}

void DemoCollectiveBills::OnSheet(const DemoRequest& in, DemoReply& out) {
    const auto paid = paid_.find(Trim(in.message.GetBit(37)));
    if (paid == paid_.end()) return PassOn(before_.followUp, in, out);
    const CollectiveBill& b = *paid->second;
    seen_.push_back(
        {in.entry, in.message.GetBit(3), b.product, b.customer, in.message.GetBit(120)});
    // k is the zero-based sheet index: with sheets 3, k 1 and 2 are served as sheets 2 and 3,
    // while 0, 3 or an unreadable number get code 25.
    const int k = ToIntOrZero(in.message.GetBit(120));
    if (k < 1 || k >= b.sheets) {
        Refuse(out, "25", "LEMBAR TAGIHAN TIDAK ADA");
        return;
    }
    if (b.behaviour == "sheet-refused") {
        Refuse(out, "25",
               "LEMBAR " + std::to_string(k + 1) + " BELUM TERSEDIA|IDPEL : " + b.customer);
        return;
    }
    out.message.SetBit(3, "180000");
    out.message.SetBit(39, "00");
    out.message.SetBit(11, ZeroLeftPad(std::to_string(++stan_), 6));
    out.message.SetBit(62, "STRUK LEMBAR " + std::to_string(k + 1) + "|IDPEL : " + b.customer);
    out.message.SetBit(63, "|TERIMA KASIH");
}

}  // namespace tago::sim
