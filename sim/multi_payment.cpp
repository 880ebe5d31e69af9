/*
 * Answers the demo host's multi-payment inquiries, payments and receipt-sheet requests for
 * customers loaded from multipayment_customers.txt or added directly. An inquiry returns one part
 * of a customer's periods, and its element 120 comes back in the next inquiry to ask for the
 * following part. A payment must bring the sum of all parts. It marks the customer in paid_ and
 * stores a PaidBill under element 37 in receipts_, which OnSheet reads to serve the remaining
 * sheets one at a time. Requests handled here are logged in seen_ through Note, and all other
 * requests go on to the routes captured in Register.
 */
#include "sim/multi_payment.h"

#include <algorithm>

#include "sim/data_table.h"
#include "sim/handler_chain.h"

namespace tago::sim {
namespace {

// Maps the behaviour column of the data file to the enum; a name not listed here makes the row
// fail to load.
constexpr struct {
    const char* name;
    MultiBehaviour behaviour;
} kBehaviours[] = {
    {"ok", MultiBehaviour::Ordinary},
    {"inquiry-refused", MultiBehaviour::InquiryRefused},
    {"part-refused", MultiBehaviour::PartRefused},
    {"payment-refused", MultiBehaviour::PaymentRefused},
};

bool ReadBehaviour(const std::string& name, MultiBehaviour* out) {
    for (const auto& b : kBehaviours)
        if (name == b.name) return *out = b.behaviour, true;
    return false;
}

// Key of paid_: product and customer number joined by "|", so the same number under two products
// is paid separately.
std::string Key(const std::string& product, const std::string& customer) {
    return product + "|" + customer;
}

// A water product is one whose code begins with '4'; an empty code counts as not water.
bool IsWater(const std::string& product) {
    return !product.empty() && product[0] == '4';
}

// The amount must be 1 to 15 digits after trimming; anything else, an empty element included,
// gives -1.
Money RequestAmount(const std::string& text) {
    const std::string t = Trim(text);
    return !t.empty() && t.size() <= 15 && IsAllDigits(t) ? ParseRupiah(t) : -1;
}

// Part 2 of 3 gives "002000003". OnInquiry reads the first three digits back and adds one, so the
// inquiry that returns this text asks for part 3.
std::string PartText(int part, int parts) {
    return ZeroLeftPad(std::to_string(part), 3) + "000" + ZeroLeftPad(std::to_string(parts), 3);
}

}  // namespace

// Splits the periods, in file order, into parts of ceil(periods / parts) each, with the last part
// taking what remains. For example, 5 periods over 2 parts gives a size of 3: part 1 holds periods
// 0 to 2 and part 2 holds periods 3 and 4. A part past the end, such as part 4 of 5 periods over 4
// parts, is empty.
std::vector<const MultiPeriod*> MultiCustomer::PartPeriods(int part) const {
    const std::size_t size =
        (periods.size() + static_cast<std::size_t>(parts) - 1) / static_cast<std::size_t>(parts);
    std::vector<const MultiPeriod*> out;
    for (std::size_t k = size * static_cast<std::size_t>(part - 1);
         k < periods.size() && out.size() < size; ++k)
        out.push_back(&periods[k]);
    return out;
}

// The fee counts once per part. A fee of 2500 over 2 parts, with periods of 100000 + 5000 and
// 50000 + 0, comes to 5000 + 155000 = 160000.
Money MultiCustomer::Total() const {
    Money total = fee * parts;
    for (const MultiPeriod& p : periods)
        total += p.bill + p.penalty;
    return total;
}

// 100301 is paid only on entry 1, 520011 only on entry 4 and water products only on entry 5; 0
// lets OnInquiry and OnPayment accept any entry.
int DemoMultiPayment::EntryOf(const std::string& product) {
    if (product == "100301") return 1;
    if (product == "520011") return 4;
    return IsWater(product) ? 5 : 0;
}

// Each row has nine fields, and the lambda refuses a row by filling *why and returning false.
// Periods, bills and penalties are parallel comma lists, checked for equal length before anything
// else.
bool DemoMultiPayment::Load(const std::string& folder, std::string* error) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    return ReadTable(
        base + "multipayment_customers.txt", 9, error,
        [this](const TExplodeArray& f, std::string* why) {
            MultiCustomer c;
            c.product = f[0];
            c.number = f[1];
            c.name = f[2];
            const TExplodeArray periods = Explode(",", f[3]);
            const TExplodeArray bills = Explode(",", f[4]);
            const TExplodeArray penalties = Explode(",", f[5]);
            if (periods.size() != bills.size() || periods.size() != penalties.size())
                return *why = "one bill and one penalty per period", false;
            for (std::size_t k = 0; k < periods.size(); ++k) {
                MultiPeriod p{Trim(periods[k]), 0, 0};
                if (p.period.empty() || p.period.size() > 7 ||
                    !ReadMoney(Trim(bills[k]), false, &p.bill) ||
                    !ReadMoney(Trim(penalties[k]), false, &p.penalty))
                    return *why = "periods of 1 to 7 characters, bills and penalties in digits",
                           false;
                c.periods.push_back(p);
            }
            if (c.product.size() != 6) return *why = "product code of 6 characters", false;
            if (c.number.empty() || c.number.size() > 20)
                return *why = "customer number of 1 to 20 characters", false;
            if (c.name.empty() || c.name.size() > 30)
                return *why = "name of 1 to 30 characters", false;
            if (!ReadMoney(f[6], false, &c.fee)) return *why = "fee in whole rupiah digits", false;
            // Parts must be digits only, from 1 to 9, and no more than the number of periods.
            c.parts = ToIntOrZero(f[7]);
            if (!IsAllDigits(f[7]) || c.parts < 1 || c.parts > 9 ||
                static_cast<std::size_t>(c.parts) > c.periods.size())
                return *why = "1 to 9 parts, at most one per period", false;
            // Part 1 is the largest part because PartPeriods rounds up, so bounding it to four
            // periods bounds every part.
            if (c.PartPeriods(1).size() > 4) return *why = "at most 4 periods per part", false;
            if (!ReadBehaviour(f[8], &c.behaviour))
                return *why = "unknown behaviour \"" + f[8] + "\"", false;
            customers_.push_back(std::move(c));
            return true;
        });
}

// Takes over the inquiry, payment and follow-up routes and keeps the replaced ones in before_. The
// handlers pass a request on to these when its customer or reference is not theirs.
void DemoMultiPayment::Register(Dispatcher& dispatcher) {
    before_ = TakeProductRoutes(
        dispatcher, {[this](const DemoRequest& in, DemoReply& out) { OnInquiry(in, out); },
                     [this](const DemoRequest& in, DemoReply& out) { OnPayment(in, out); },
                     [this](const DemoRequest& in, DemoReply& out) { OnSheet(in, out); }});
}

const MultiCustomer* DemoMultiPayment::Find(const std::string& product,
                                            const std::string& number) const {
    for (const MultiCustomer& c : customers_)
        if (c.product == product && c.number == number) return &c;
    return nullptr;
}

// Paid is kept per customer, not per part, because one payment settles every part.
bool DemoMultiPayment::Paid(const MultiCustomer& c) const {
    return paid_.count(Key(c.product, c.number)) != 0;
}

// The customer number is trimmed before the lookup, so its padding in element 48 does not matter.
const MultiCustomer* DemoMultiPayment::Own(const DemoRequest& in) const {
    const std::string& e48 = in.message.GetBit(48);
    return Find(Copy(e48, 1, 6), Trim(Copy(e48, 8, 20)));
}

// Logs a handled request for Seen; an amount that RequestAmount rejects is stored as 0.
void DemoMultiPayment::Note(const DemoRequest& in) {
    const std::string& e48 = in.message.GetBit(48);
    seen_.push_back(MultiSeen{in.entry, in.message.GetBit(0), Trim(in.message.GetBit(3)),
                              in.message.GetBit(18), Copy(e48, 1, 6), Trim(Copy(e48, 8, 20)),
                              in.message.GetBit(120), e48, Trim(in.message.GetBit(37)),
                              std::max<Money>(0, RequestAmount(in.message.GetBit(4)))});
}

// Builds element 48 for one part. Its bill is that part's bills plus penalties, its period text is
// the part's periods joined by commas, and its fee is the per-part fee. recordIds_ is mutable so
// that this const method can give each record a new id.
std::string DemoMultiPayment::Record(const MultiCustomer& c, int part) const {
    const std::vector<const MultiPeriod*> periods = c.PartPeriods(part);
    Money bills = 0;
    std::string joined;
    for (const MultiPeriod* p : periods) {
        bills += p->bill + p->penalty;
        joined += (joined.empty() ? "" : ",") + p->period;
    }
    DemoBill bill{c.product, c.number, "", c.name, bills, c.fee, joined, ""};
    if (c.product == "100301") {
        // The third piece of the second reference is the number of sheets.
        bill.reference1 = "MULTIPAYMENT";
        bill.reference2 =
            "REF" + std::to_string(part) + "|" + c.number + "|" + std::to_string(periods.size());
    } else if (!IsWater(c.product)) {
        bill.language = "M";
    }
    std::string record = BillRecord(bill, clock_.Now(), ++recordIds_);
    // General bills: one sheet per period, in the pay-kind column.
    if (!IsWater(c.product) && c.product != "100301") {
        const std::size_t n =
            static_cast<std::size_t>(std::max(1, ToIntOrZero(Copy(c.product, 6, 1))));
        record[7 + 20 * n + 1] = static_cast<char>('0' + std::min<std::size_t>(periods.size(), 9));
    }
    return record;
}

void DemoMultiPayment::OnInquiry(const DemoRequest& in, DemoReply& out) {
    const MultiCustomer* c = Own(in);
    // Only listed customers asking in mode "0001" are handled; every other inquiry goes to the
    // earlier route without being logged.
    if (c == nullptr || in.message.GetBit(18) != "0001") {
        PassOn(before_.inquiry, in, out);
        return;
    }
    Note(in);
    const int entry = EntryOf(c->product);
    if (entry != 0 && in.entry != entry)
        return Refuse(out, "12", "PRODUK " + c->product + " HANYA MELALUI JALURNYA SENDIRI");
    const std::string asked = in.message.GetBit(120);
    // A nine-digit element 120 names the part answered before, so the part asked is its first
    // three digits plus one; anything else, as on a first inquiry, asks for part 1.
    const int part =
        asked.size() == 9 && IsAllDigits(asked) ? ToIntOrZero(Copy(asked, 1, 3)) + 1 : 1;
    // The behaviour refusals come before the paid check, and the part refusal applies only to the
    // second part.
    if (part == 1 && c->behaviour == MultiBehaviour::InquiryRefused)
        return Refuse(out, "88", "TAGIHAN TIDAK DAPAT DIBAYAR DI LOKET|IDPEL : " + c->number);
    if (part == 2 && c->behaviour == MultiBehaviour::PartRefused)
        return Refuse(out, "05", "BAGIAN TAGIHAN BERIKUTNYA GAGAL DIAMBIL|IDPEL : " + c->number);
    if (Paid(*c)) return Refuse(out, "88", "TAGIHAN SUDAH TERBAYAR|IDPEL : " + c->number);
    // A part number past the customer's parts, for example from "999000003", is refused with "25".
    if (part > c->parts) return Refuse(out, "25", "BAGIAN TAGIHAN TIDAK ADA");
    const std::vector<const MultiPeriod*> periods = c->PartPeriods(part);
    Money bills = 0;
    std::string pieces;
    std::string joined;
    for (const MultiPeriod* p : periods) {
        bills += p->bill + p->penalty;
        pieces += (pieces.empty() ? "" : "#") + std::to_string(p->bill) + "|" +
                  std::to_string(p->penalty);
        joined += (joined.empty() ? "" : ",") + p->period;
    }
    out.message.SetBit(39, "00");
    // Element 4 is only this part's amount with its fee, while the payment must bring Total, the
    // sum of all parts.
    out.message.SetBit(4, std::to_string(bills + c->fee));
    out.message.SetBit(48, Record(*c, part));
    // Element 62 depends on the product: water gets "bill|penalty" pairs joined by "#", 100301
    // gets the bare period list, and the others get a formatted summary.
    if (IsWater(c->product))
        out.message.SetBit(62, pieces);
    else if (c->product == "100301")
        out.message.SetBit(62, joined);
    else
        out.message.SetBit(62, "  NOMOR : " + c->number + "|NAMA : " + c->name +
                                   "|PERIODE : " + joined + "|TAGIHAN : Rp " + FormatRupiah(bills));
    // A bill in a single part sends an empty element 120, so no follow-up inquiry is announced.
    out.message.SetBit(120, c->parts > 1 ? PartText(part, c->parts) : std::string());
}

void DemoMultiPayment::OnPayment(const DemoRequest& in, DemoReply& out) {
    const MultiCustomer* c = Own(in);
    if (c == nullptr) {
        PassOn(before_.payment, in, out);
        return;
    }
    Note(in);
    const std::string reference = Trim(in.message.GetBit(37));
    // The ledger is asked about the reference before this request is counted in it. The count is
    // made before any refusal below, including the one for an empty reference.
    const bool repeated =
        !reference.empty() && products_.Ledger().PaymentsOfReference(reference) > 0;
    products_.Ledger().Count(c->product, c->number, reference);
    if (reference.empty()) return Refuse(out, "30", "NOMOR REFERENSI KOSONG");
    if (repeated) return Refuse(out, "94", "TRANSAKSI GANDA: NOMOR REFERENSI INI SUDAH DIBAYAR");
    if (in.message.GetBit(18) != "0001") return Refuse(out, "30", "BUKAN PEMBAYARAN MULTI PAYMENT");
    const int entry = EntryOf(c->product);
    if (entry != 0 && in.entry != entry)
        return Refuse(out, "12", "PRODUK " + c->product + " HANYA MELALUI JALURNYA SENDIRI");
    if (c->behaviour == MultiBehaviour::PaymentRefused) return Refuse(out, "05", kMarkupRefusal);
    if (Paid(*c)) return Refuse(out, "88", "TAGIHAN SUDAH TERBAYAR|IDPEL : " + c->number);
    const std::string& e48 = in.message.GetBit(48);
    // The length check guarantees that there are ten characters to replace. The receipt record
    // swaps the last ten characters for the sheet number, "0000000001" for the first sheet.
    if (e48.size() < 171) return Refuse(out, "30", "FORMAT DATA PEMBAYARAN SALAH");
    if (RequestAmount(in.message.GetBit(4)) != c->Total())
        return Refuse(out, "13", "NOMINAL TIDAK SESUAI TAGIHAN");
    // When the debit fails, the customer is not marked paid and no receipt is kept for the
    // reference.
    if (!products_.Debit(in, c->Total(), out)) return;

    paid_[Key(c->product, c->number)] = true;
    // There is one sheet per period across all parts. A customer with 3 periods in 2 parts gets
    // element 120 "3", receives sheet 1 here and gets sheets 2 and 3 through OnSheet.
    const int sheets = static_cast<int>(c->periods.size());
    const std::string record = e48.substr(0, e48.size() - 10) + ZeroLeftPad("1", 10);
    receipts_[reference] = PaidBill{c, sheets, record};
    out.message.SetBit(39, "00");
    out.message.SetBit(11, ZeroLeftPad(std::to_string(++stan_), 6));
    out.message.SetBit(48, record);
    out.message.SetBit(62, Receipt(*c, 0, sheets, reference));
    out.message.SetBit(120, std::to_string(sheets));
    // The ledger decides the reply's fault for this customer after the debit.
    out.fault = products_.Ledger().AfterDebit(c->number);
}

void DemoMultiPayment::OnSheet(const DemoRequest& in, DemoReply& out) {
    const std::string reference = Trim(in.message.GetBit(37));
    const auto paid = receipts_.find(reference);
    // Only references paid here are served; any other reference goes to the earlier follow-up
    // route without being logged.
    if (paid == receipts_.end()) {
        PassOn(before_.followUp, in, out);
        return;
    }
    Note(in);
    // Element 120 is the zero-based index k of the sheet asked. With 3 sheets, k of 1 and 2 is
    // accepted, while 0 (including a non-number) or 3 is refused with "25".
    const int k = ToIntOrZero(in.message.GetBit(120));
    if (k < 1 || k >= paid->second.sheets) return Refuse(out, "25", "LEMBAR TAGIHAN TIDAK ADA");
    const std::string& record = in.message.GetBit(48);
    // Each request must carry element 48 exactly as the last reply for this reference sent it. The
    // new record ends with k + 1 in ten digits, so the payment's "...0000000001" becomes
    // "...0000000002" after k = 1 and "...0000000003" after k = 2.
    if (record != paid->second.lastRecord)
        return Refuse(out, "30", "DATA LEMBAR TIDAK SESUAI LEMBAR SEBELUMNYA");
    // A sheet is answered with the payment's processing code.
    out.message.SetBit(3, "180000");
    out.message.SetBit(39, "00");
    out.message.SetBit(11, ZeroLeftPad(std::to_string(++stan_), 6));
    paid->second.lastRecord =
        record.substr(0, record.size() - 10) + ZeroLeftPad(std::to_string(k + 1), 10);
    out.message.SetBit(48, paid->second.lastRecord);
    out.message.SetBit(62, Receipt(*paid->second.customer, k, paid->second.sheets, reference));
}

std::string DemoMultiPayment::Receipt(const MultiCustomer& c, int sheet, int sheets,
                                      const std::string& reference) const {
    // sheet indexes all of the customer's periods, whatever their part, and the callers keep it
    // below the period count.
    const MultiPeriod& p = c.periods[static_cast<std::size_t>(sheet)];
    return "CBSTRUK PEMBAYARAN MULTI PAYMENT|"
           "||"
           "LFPRODUK         : " +
           c.product + "|LFIDPEL          : " + c.number + "|LFNAMA           : " + c.name +
           "|LFPERIODE        : " + p.period + "|LFNO REF         : " + reference +
           "|LBTAGIHAN        : Rp " + FormatRupiah(p.bill + p.penalty) + "|RGLEMBAR " +
           std::to_string(sheet + 1) + " DARI " + std::to_string(sheets) + ".|";
}

}  // namespace tago::sim
