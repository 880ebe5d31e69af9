/*
 * Simulates a bill host for water and telecom customers read from two text tables. Register puts
 * OnInquiry, OnPayment and OnSheet in front of the routes and keeps the earlier handlers, so
 * requests for customers not known here are passed on to them. A water inquiry answers one page of
 * the open months, which are the months after PaidMonths. A water payment must match the bill and
 * fee sums of the oldest open months, and it stores its reference in paid_ so that sheet requests
 * can return the other months' receipts in order. A telecom bill is paid once, and every request
 * that reaches a known customer is appended to seen_ by Note.
 */
#include "sim/water_telecom.h"

#include <algorithm>

#include "sim/bill_steps.h"
#include "sim/data_table.h"
#include "sim/handler_chain.h"

namespace tago::sim {
namespace {

// Maps the behaviour names in the last column of both customer files to BillBehaviour; the match
// is exact and case-sensitive.
constexpr struct {
    const char* name;
    BillBehaviour behaviour;
} kBehaviours[] = {
    {"ok", BillBehaviour::Ordinary},
    {"inquiry-refused", BillBehaviour::InquiryRefused},
    {"inquiry-refused-silently", BillBehaviour::InquiryRefusedSilently},
    {"inquiry-unanswered", BillBehaviour::InquiryUnanswered},
    {"inquiry-wrong-mti", BillBehaviour::InquiryWrongMti},
    {"page-refused", BillBehaviour::PageRefused},
    {"payment-refused", BillBehaviour::PaymentRefused},
    {"payment-refused-silently", BillBehaviour::PaymentRefusedSilently},
    {"sheet-fails", BillBehaviour::SheetFails},
    {"insurance-refused", BillBehaviour::InsuranceRefused},
};

// Telecom products that must be paid on one service entry; a product missing from this table gets
// 0 from TelecomEntry and may come on any entry.
constexpr struct {
    const char* product;
    int entry;
} kTelecomEntries[] = {
    {"520011", 4},  {"520021", 16}, {"550041", 30}, {"560031", 29},
    {"560061", 29}, {"550071", 24}, {"550081", 24},
};

// On no match *out is left as it was and false is returned, which Load turns into an "unknown
// behaviour" rejection.
bool ReadBehaviour(const std::string& name, BillBehaviour* out) {
    for (const auto& b : kBehaviours)
        if (name == b.name) return *out = b.behaviour, true;
    return false;
}

// The inquiry faults of a customer: true when the reply is settled by them (a refusal, or no
// reply at all); a wrong MTI is set and the bill answered as usual.
bool StagedInquiry(BillBehaviour behaviour, const std::string& refusal, DemoReply& out) {
    switch (behaviour) {
        case BillBehaviour::InquiryRefused:
            Refuse(out, "88", refusal);
            return true;
        case BillBehaviour::InquiryRefusedSilently:
            Refuse(out, "05", "");
            return true;
        case BillBehaviour::InquiryUnanswered:
            out.fault = Fault::CloseWithoutReply;
            return true;
        case BillBehaviour::InquiryWrongMti:
            out.fault = Fault::WrongMti;
            return false;
        default:
            return false;
    }
}

// Joins the two parts with "|", so product "520011" and customer "12345" give "520011|12345";
// paidMonths_ and paidBills_ both use this key.
std::string Key(const std::string& product, const std::string& customer) {
    return product + "|" + customer;
}

// A plain amount of the request: digits only, else -1.
Money RequestAmount(const std::string& text) {
    // After trimming, only 1 to 15 digits are read, so an empty text, a sign, a letter or a longer
    // number all give -1. A digits-only amount is never negative, so -1 cannot be mistaken for a
    // real amount.
    const std::string t = Trim(text);
    return !t.empty() && t.size() <= 15 && IsAllDigits(t) ? ParseRupiah(t) : -1;
}

// The periods of a reply in the two references, read as one text: the first 32 characters in
// the first, the rest in the second, so a period may be cut in the middle.
std::pair<std::string, std::string> PeriodReferences(const std::vector<const WaterMonth*>& months) {
    // The periods are joined with commas. Load allows at most 8 periods of at most 7 characters
    // per reply, so the text is at most 8*7+7 = 63 characters, and the second reference gets at
    // most 31.
    std::string all;
    for (const WaterMonth* m : months)
        all += (all.empty() ? "" : ",") + m->period;
    if (all.size() <= 32) return {all, ""};
    return {all.substr(0, 32), all.substr(32)};
}

// The fee of a page spread over its months, in whole rupiah; the last month takes the rest.
std::vector<Money> Shares(Money fee, std::size_t months) {
    // Whole-rupiah division with the remainder on the last month: a fee of 2500 over 3 months
    // gives 833, 833 and 2500-833*2 = 834. A single month takes the whole fee, and 0 months give
    // an empty vector.
    std::vector<Money> shares(months, months == 0 ? 0 : fee / static_cast<Money>(months));
    if (!shares.empty()) shares.back() = fee - shares.front() * static_cast<Money>(months - 1);
    return shares;
}

}  // namespace

// Linear scan of kTelecomEntries; the first product that matches gives the entry.
int DemoWaterTelecom::TelecomEntry(const std::string& product) {
    for (const auto& t : kTelecomEntries)
        if (product == t.product) return t.entry;
    return 0;
}

// The water table is read first. If it fails, the telecom table is not read and false is returned
// with the water table's error.
bool DemoWaterTelecom::Load(const std::string& folder, std::string* error) {
    // Adds "/" unless the folder is empty or already ends with one; an empty folder leaves the
    // file names relative to the working directory.
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const bool water = ReadTable(
        base + "pdam_customers.txt", 9, error, [this](const TExplodeArray& f, std::string* why) {
            WaterCustomer c;
            c.utility = f[0];
            c.number = f[1];
            c.name = f[2];
            // Periods, bills and penalties are parallel comma lists and must have the same count,
            // e.g. "2401,2402", "50000,60000" and "0,5000".
            const TExplodeArray periods = Explode(",", f[3]);
            const TExplodeArray bills = Explode(",", f[4]);
            const TExplodeArray penalties = Explode(",", f[5]);
            if (periods.size() != bills.size() || periods.size() != penalties.size())
                return *why = "one bill and one penalty per period", false;
            for (std::size_t k = 0; k < periods.size(); ++k) {
                // A period may not contain '"' because WaterPayment quotes each period when it
                // builds the list compared with element 121.
                WaterMonth m{Trim(periods[k]), 0, 0};
                if (m.period.empty() || m.period.find('"') != std::string::npos ||
                    !ReadMoney(Trim(bills[k]), false, &m.bill) ||
                    !ReadMoney(Trim(penalties[k]), false, &m.penalty))
                    return *why = "periods, bills and penalties in whole rupiah digits", false;
                // Months are kept in file order, and paging and payment treat that order as oldest
                // first.
                c.months.push_back(m);
            }
            if (c.utility.size() != 6) return *why = "utility code of 6 characters", false;
            if (c.number.empty() || c.number.size() > 20)
                return *why = "customer number of 1 to 20 characters", false;
            if (c.name.empty() || c.name.size() > 30)
                return *why = "name of 1 to 30 characters", false;
            if (!ReadMoney(f[6], false, &c.feePerPage))
                return *why = "admin fee in whole rupiah digits", false;
            // ToIntOrZero gives the value, while IsAllDigits rejects signs and other characters
            // that it would turn into 0.
            c.monthsPerPage = ToIntOrZero(f[7]);
            if (!IsAllDigits(f[7]) || c.monthsPerPage > 99)
                return *why = "months per page of 0 to 99", false;
            if (!ReadBehaviour(f[8], &c.behaviour))
                return *why = "unknown behaviour \"" + f[8] + "\"", false;
            // The periods of one reply travel in the two 32-character references.
            const std::size_t perReply =
                c.monthsPerPage > 0 ? static_cast<std::size_t>(c.monthsPerPage) : c.months.size();
            for (const WaterMonth& m : c.months)
                if (m.period.size() > 7) return *why = "periods of at most 7 characters", false;
            if (perReply > 8) return *why = "at most 8 months per reply", false;
            // A customer is added only after every check has passed, so a rejected row leaves
            // water_ unchanged.
            water_.push_back(std::move(c));
            return true;
        });
    if (!water) return false;
    return ReadTable(
        base + "telecom_customers.txt", 7, error, [this](const TExplodeArray& f, std::string* why) {
            // Bill and fee start at 0 and are filled by ReadMoney below; the fourth field is
            // copied unchecked into sheets.
            TelecomCustomer c{f[0], f[1], f[2], f[3], 0, 0, BillBehaviour::Ordinary};
            if (c.product.size() != 6) return *why = "product code of 6 characters", false;
            // The number must be all digits, unlike a water customer number.
            if (c.number.size() < 6 || c.number.size() > 12 || !IsAllDigits(c.number))
                return *why = "customer number of 6 to 12 digits", false;
            if (c.name.empty() || c.name.size() > 30)
                return *why = "name of 1 to 30 characters", false;
            if (!ReadMoney(f[4], false, &c.bill) || !ReadMoney(f[5], false, &c.fee))
                return *why = "bill and admin fee in whole rupiah digits", false;
            if (!ReadBehaviour(f[6], &c.behaviour))
                return *why = "unknown behaviour \"" + f[6] + "\"", false;
            telecom_.push_back(std::move(c));
            return true;
        });
}

void DemoWaterTelecom::Register(Dispatcher& dispatcher) {
    // The three handlers are given in the order inquiry, payment, sheet. The handlers the routes
    // held before are kept in before_, and PassOn uses them for requests that this class does not
    // own.
    before_ = TakeProductRoutes(
        dispatcher, {[this](const DemoRequest& in, DemoReply& out) { OnInquiry(in, out); },
                     [this](const DemoRequest& in, DemoReply& out) { OnPayment(in, out); },
                     [this](const DemoRequest& in, DemoReply& out) { OnSheet(in, out); }});
}

// Linear scan: with duplicate utility and number pairs, the first customer loaded wins.
const WaterCustomer* DemoWaterTelecom::FindWater(const std::string& utility,
                                                 const std::string& number) const {
    for (const WaterCustomer& c : water_)
        if (c.utility == utility && c.number == number) return &c;
    return nullptr;
}

const TelecomCustomer* DemoWaterTelecom::FindTelecom(const std::string& product,
                                                     const std::string& number) const {
    for (const TelecomCustomer& c : telecom_)
        if (c.product == product && c.number == number) return &c;
    return nullptr;
}

// A customer with no successful payment has no map entry and counts 0 paid months.
int DemoWaterTelecom::PaidMonths(const WaterCustomer& c) const {
    const auto it = paidMonths_.find(Key(c.utility, c.number));
    return it == paidMonths_.end() ? 0 : it->second;
}

// Element 48 is read positionally: characters 1 to 6 are the product and 8 to 27 the customer. An
// amount that RequestAmount rejects is kept as 0 instead of -1.
void DemoWaterTelecom::Note(const DemoRequest& in) {
    const std::string& e48 = in.message.GetBit(48);
    seen_.push_back(BillSeen{in.entry, Trim(in.message.GetBit(3)), Copy(e48, 1, 6),
                             Trim(Copy(e48, 8, 20)), in.message.GetBit(120),
                             in.message.GetBit(121), e48, Trim(in.message.GetBit(37)),
                             std::max<Money>(0, RequestAmount(in.message.GetBit(4)))});
}

// Counted before anything else: a repeated payment is what the tests look for.
bool DemoWaterTelecom::Count(const DemoRequest& in, const std::string& product,
                             const std::string& customer, DemoReply& out) {
    // Whether the reference is a repeat is decided before the ledger counts this request. The
    // request is counted even when it is then refused for an empty or repeated reference.
    const std::string reference = Trim(in.message.GetBit(37));
    const bool repeated = !reference.empty() && products_.Ledger().PaymentsOfReference(reference) > 0;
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

// Water customers are searched first, so a product and number pair present in both tables is
// answered as water. Requests for unknown customers are passed on without being noted.
void DemoWaterTelecom::OnInquiry(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    const std::string product = Copy(e48, 1, 6);
    const std::string number = Trim(Copy(e48, 8, 20));
    if (const WaterCustomer* c = FindWater(product, number)) {
        Note(in);
        WaterInquiry(*c, in, out);
    } else if (const TelecomCustomer* t = FindTelecom(product, number)) {
        Note(in);
        TelecomInquiry(*t, out);
    } else {
        PassOn(before_.inquiry, in, out);
    }
}

void DemoWaterTelecom::WaterInquiry(const WaterCustomer& c, const DemoRequest& in,
                                    DemoReply& out) {
    // The open months are those after the ones already paid. A customer whose months are all paid
    // gets 88 below.
    const std::size_t paid = static_cast<std::size_t>(PaidMonths(c));
    const std::size_t open = c.months.size() - paid;
    const std::string asked = in.message.GetBit(120);
    // A 6-digit element 120 names the page answered last in its first three digits, so "001003"
    // asks for page 2. Anything else asks for page 1.
    const int page = asked.size() == 6 && IsAllDigits(asked) ? ToIntOrZero(Copy(asked, 1, 3)) + 1
                                                             : 1;
    // Staged inquiry faults apply only to the first page, and PageRefused applies only to later
    // pages.
    if (page == 1) {
        if (StagedInquiry(c.behaviour, "TAGIHAN TIDAK DAPAT DIBAYAR DI LOKET|IDPEL : " + c.number,
                          out))
            return;
    } else if (c.behaviour == BillBehaviour::PageRefused) {
        return Refuse(out, "05", "HALAMAN TAGIHAN BERIKUTNYA GAGAL DIAMBIL|IDPEL : " + c.number);
    }
    if (open == 0) return Refuse(out, "88", "TAGIHAN SUDAH TERBAYAR|IDPEL : " + c.number);
    const std::size_t size =
        c.monthsPerPage > 0 ? static_cast<std::size_t>(c.monthsPerPage) : open;
    // Pages are rounded up: 5 open months in pages of 2 give 3 pages.
    const std::size_t pages = (open + size - 1) / size;
    if (page > static_cast<int>(pages))
        return Refuse(out, "25", "HALAMAN TAGIHAN TIDAK ADA|IDPEL : " + c.number);
    std::vector<const WaterMonth*> months;
    // A page starts after the paid months. For example, with 1 paid month, a page size of 2 and
    // page 3, it starts at index 5 and holds at most 2 months.
    for (std::size_t k = paid + size * static_cast<std::size_t>(page - 1);
         k < c.months.size() && months.size() < size; ++k)
        months.push_back(&c.months[k]);
    // The bill sum adds bill and penalty of each month, and element 62 lists them as
    // "bill|penalty" joined by "#".
    Money bills = 0;
    std::string pieces;
    for (const WaterMonth* m : months) {
        bills += m->bill + m->penalty;
        pieces += (pieces.empty() ? "" : "#") + std::to_string(m->bill) + "|" +
                  std::to_string(m->penalty);
    }
    const auto [ref1, ref2] = PeriodReferences(months);
    const DemoBill bill{c.utility, c.number, "", c.name, bills, c.feePerPage, ref1, ref2};
    out.message.SetBit(39, "00");
    // The page fee is added once per page, not per month.
    out.message.SetBit(4, std::to_string(bills + c.feePerPage));
    // Each bill record gets the next id from recordIds_, starting at 1.
    out.message.SetBit(48, BillRecord(bill, clock_.Now(), ++recordIds_));
    out.message.SetBit(62, pieces);
    // For several pages this is the page and page count, each padded to 3 digits, e.g. "002003". A
    // single page leaves it empty, so the next inquiry asks for page 1 again.
    out.message.SetBit(120, pages > 1 ? ZeroLeftPad(std::to_string(page), 3) +
                                            ZeroLeftPad(std::to_string(pages), 3)
                                      : std::string());
}

void DemoWaterTelecom::TelecomInquiry(const TelecomCustomer& c, DemoReply& out) {
    // Staged faults come before the paid check, so a refusing customer is refused even after
    // payment.
    if (StagedInquiry(c.behaviour, "TAGIHAN TIDAK DITEMUKAN|NOMOR : " + c.number, out)) return;
    if (paidBills_.count(Key(c.product, c.number)) != 0)
        return Refuse(out, "88", "TAGIHAN SUDAH TERBAYAR|NOMOR : " + c.number);
    // The record's first reference carries the customer's sheets text, and the second is empty.
    const DemoBill bill{c.product, c.number, "", c.name, c.bill, c.fee, c.sheets, ""};
    out.message.SetBit(39, "00");
    out.message.SetBit(4, std::to_string(c.bill + c.fee));
    out.message.SetBit(48, BillRecord(bill, clock_.Now(), ++recordIds_));
    out.message.SetBit(62, "NOMOR : " + c.number + "|NAMA : " + c.name + "|TAGIHAN : Rp " +
                               FormatRupiah(c.bill));
}

void DemoWaterTelecom::OnPayment(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    const std::string product = Copy(e48, 1, 6);
    const std::string number = Trim(Copy(e48, 8, 20));
    // The insurance product is tested before any customer lookup, so any number under that code
    // goes to Insurance.
    if (product == kWaterInsuranceCode) {
        Note(in);
        Insurance(in, out);
    } else if (const WaterCustomer* c = FindWater(product, number)) {
        Note(in);
        WaterPayment(*c, in, out);
    } else if (const TelecomCustomer* t = FindTelecom(product, number)) {
        Note(in);
        TelecomPayment(*t, in, out);
    } else {
        PassOn(before_.payment, in, out);
    }
}

void DemoWaterTelecom::WaterPayment(const WaterCustomer& c, const DemoRequest& in,
                                    DemoReply& out) {
    // Counting comes first so that refused water payments also appear in the ledger.
    if (!Count(in, c.utility, c.number, out)) return;
    if (in.entry != kWaterEntry) return Refuse(out, "12", "PEMBAYARAN PDAM HANYA MELALUI JALUR PDAM");
    if (c.behaviour == BillBehaviour::PaymentRefused) {
        Refuse(out, "05", "PEMBAYARAN IDPEL " + c.number + " DITOLAK OLEH PDAM");
        return;
    }
    if (c.behaviour == BillBehaviour::PaymentRefusedSilently) return Refuse(out, "05", "");
    const std::string& e48 = in.message.GetBit(48);
    const Money amount = RequestAmount(in.message.GetBit(4));
    // The request's element 48 must be exactly 171 characters. Its characters 74 to 85 give the
    // bill sum and 86 to 97 the fee sum, and the total in element 4 must equal their sum.
    const Money bills = e48.size() == 171 ? RequestAmount(Copy(e48, 74, 12)) : -1;
    const Money fees = e48.size() == 171 ? RequestAmount(Copy(e48, 86, 12)) : -1;
    if (bills < 0 || fees < 0 || amount != bills + fees)
        return Refuse(out, "13", "NOMINAL TIDAK SESUAI TAGIHAN");

    // The months paid are the oldest open ones, each with its share of its page's fee.
    const std::size_t paid = static_cast<std::size_t>(PaidMonths(c));
    const std::size_t open = c.months.size() - paid;
    if (open == 0) return Refuse(out, "88", "TAGIHAN SUDAH TERBAYAR|IDPEL : " + c.number);
    const std::size_t size =
        c.monthsPerPage > 0 ? static_cast<std::size_t>(c.monthsPerPage) : open;
    std::vector<Money> shares;
    // Fee shares follow the paging of the open months. With 5 open months, pages of 2 and a fee of
    // 2500, the pages hold 2, 2 and 1 months, giving shares of 1250, 1250, 1250, 1250 and 2500.
    for (std::size_t start = 0; start < open; start += size) {
        const std::vector<Money> page = Shares(c.feePerPage, std::min(size, open - start));
        shares.insert(shares.end(), page.begin(), page.end());
    }
    Money billSum = 0;
    Money feeSum = 0;
    std::size_t months = 0;
    std::string periods;
    // Months are taken oldest first until the bill sum and the fee sum both equal the request's.
    // For bills of 10000+0 and 12000+500 with the shares above, a request for 22500 and 2500 pays
    // 2 months, and sums that are never hit exactly give 0 months and a refusal with 13.
    for (std::size_t k = 0; k < open; ++k) {
        const WaterMonth& m = c.months[paid + k];
        billSum += m.bill + m.penalty;
        feeSum += shares[k];
        periods += "\",\"" + m.period;
        if (billSum == bills && feeSum == fees) {
            months = k + 1;
            break;
        }
    }
    if (months == 0) return Refuse(out, "13", "NOMINAL TIDAK SESUAI TAGIHAN");
    const std::string& e121 = in.message.GetBit(121);
    // An empty element 121 skips this check. Otherwise it must be the quoted list built above,
    // e.g. `","2401","2402"` for periods 2401 and 2402.
    if (!e121.empty() && e121 != periods + "\"")
        return Refuse(out, "30", "DAFTAR PERIODE TIDAK SESUAI TAGIHAN");
    // If the debit fails, no month is marked paid and nothing is stored in paid_.
    if (!products_.Debit(in, amount, out)) return;

    const std::string reference = Trim(in.message.GetBit(37));
    paidMonths_[Key(c.utility, c.number)] += static_cast<int>(months);
    // Every reply of the payment marks its record (the record id) with its sheet number.
    const std::string record = e48.substr(0, 161) + ZeroLeftPad("1", 10);
    // paid_ keeps the index of the first paid month and the month count so that OnSheet can answer
    // the remaining sheets.
    paid_[reference] = Paid{&c, static_cast<int>(paid), static_cast<int>(months), record};
    out.message.SetBit(48, record);
    out.message.SetBit(39, "00");
    // Each successful reply takes the next trace number from stan_, padded to 6 digits.
    out.message.SetBit(11, ZeroLeftPad(std::to_string(++stan_), 6));
    out.message.SetBit(62, WaterReceipt(c, static_cast<int>(paid), 0, static_cast<int>(months),
                                        reference));
    // Element 120 tells how many sheets (one per month) the payment has; only the first is in this
    // reply.
    out.message.SetBit(120, std::to_string(months));
    out.message.SetBit(121, "");
    out.fault = products_.Ledger().AfterDebit(c.number);
}

void DemoWaterTelecom::TelecomPayment(const TelecomCustomer& c, const DemoRequest& in,
                                      DemoReply& out) {
    if (!Count(in, c.product, c.number, out)) return;
    const int entry = TelecomEntry(c.product);
    // The entry is enforced only for products listed in kTelecomEntries.
    if (entry != 0 && in.entry != entry)
        return Refuse(out, "12", "PRODUK " + c.product + " HANYA MELALUI JALURNYA SENDIRI");
    if (c.behaviour == BillBehaviour::PaymentRefused)
        return Refuse(out, "05", "PEMBAYARAN NOMOR " + c.number + " DITOLAK");
    if (c.behaviour == BillBehaviour::PaymentRefusedSilently) return Refuse(out, "05", "");
    if (paidBills_.count(Key(c.product, c.number)) != 0)
        return Refuse(out, "88", "TAGIHAN SUDAH TERBAYAR|NOMOR : " + c.number);
    const Money amount = RequestAmount(in.message.GetBit(4));
    if (amount != c.bill + c.fee) return Refuse(out, "13", "NOMINAL TIDAK SESUAI TAGIHAN");
    if (!products_.Debit(in, amount, out)) return;
    // The bill is marked paid only after a successful debit, so later inquiries and payments for
    // it get 88.
    paidBills_[Key(c.product, c.number)] = true;
    out.message.SetBit(39, "00");
    out.message.SetBit(11, ZeroLeftPad(std::to_string(++stan_), 6));
    out.message.SetBit(62, "CBSTRUK PEMBAYARAN TAGIHAN TELEKOMUNIKASI|"
                           "||"
                           "LFNOMOR          : " +
                               c.number + "|LFNAMA           : " + c.name +
                               "|LFNO REF         : " + Trim(in.message.GetBit(37)) +
                               "|LBTAGIHAN        : Rp " + FormatRupiah(c.bill) +
                               "|LFADMIN BANK     : Rp " + FormatRupiah(c.fee) +
                               "|LBTOTAL BAYAR    : Rp " + FormatRupiah(c.bill + c.fee) +
                               "|"
                               "||"
                               "CNTerima Kasih|");
    out.fault = products_.Ledger().AfterDebit(c.number);
}

std::string DemoWaterTelecom::WaterReceipt(const WaterCustomer& c, int month, int sheet,
                                           int sheets, const std::string& reference) const {
    // The month shown is the first paid month plus the 0-based sheet: a first month of 2 and sheet
    // 1 show months[3] as "LEMBAR 2 DARI 3" when 3 months were paid.
    const WaterMonth& m = c.months[static_cast<std::size_t>(month + sheet)];
    return "CBSTRUK PEMBAYARAN TAGIHAN PDAM|"
           "||"
           "LFIDPEL          : " +
           c.number + "|LFNAMA           : " + c.name + "|LFPERIODE        : " + m.period +
           "|LFNO REF         : " + reference + "|LBTAGIHAN        : Rp " + FormatRupiah(m.bill) +
           "|LFDENDA          : Rp " + FormatRupiah(m.penalty) + "|RGLEMBAR " +
           std::to_string(sheet + 1) + " DARI " + std::to_string(sheets) + ".|";
}

void DemoWaterTelecom::OnSheet(const DemoRequest& in, DemoReply& out) {
    const std::string reference = Trim(in.message.GetBit(37));
    // Only references stored by a successful water payment are answered here, and any other
    // reference goes to the earlier follow-up handler.
    const auto paid = paid_.find(reference);
    if (paid == paid_.end()) {
        PassOn(before_.followUp, in, out);
        return;
    }
    Note(in);
    const WaterCustomer& c = *paid->second.customer;
    const int k = ToIntOrZero(in.message.GetBit(120));
    // Sheet 0 came with the payment, so only sheets 1 to months-1 exist: a payment of 3 months
    // accepts 1 and 2, and a payment of one month has no further sheet.
    if (k < 1 || k >= paid->second.months)
        return Refuse(out, "25", "LEMBAR TAGIHAN TIDAK ADA");
    const std::string& record = in.message.GetBit(48);
    // Each sheet request must carry element 48 of the previous reply, which keeps the sheets in
    // order.
    if (record != paid->second.lastRecord)
        return Refuse(out, "30", "DATA LEMBAR TIDAK SESUAI LEMBAR SEBELUMNYA");
    // lastRecord is not advanced on this refusal, so a retry of sheet 1 with the same record is
    // refused again.
    if (c.behaviour == BillBehaviour::SheetFails && k == 1)
        return Refuse(out, "06",
                      "LEMBAR KE-2 IDPEL " + c.number + " GAGAL DIAMBIL|SILAHKAN CETAK ULANG");
    // A sheet is answered with the payment's processing code; its last line comes in 121.
    out.message.SetBit(3, "180000");
    out.message.SetBit(39, "00");
    out.message.SetBit(11, ZeroLeftPad(std::to_string(++stan_), 6));
    // The next expected record ends with sheet number k+1, so after sheet 1 it ends in
    // "0000000002".
    paid->second.lastRecord = record.substr(0, 161) + ZeroLeftPad(std::to_string(k + 1), 10);
    out.message.SetBit(48, paid->second.lastRecord);
    out.message.SetBit(62, WaterReceipt(c, paid->second.first, k, paid->second.months, reference));
    out.message.SetBit(121, "CNTerima Kasih|");
}

void DemoWaterTelecom::Insurance(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    // The customer number is taken from the same positions as for bills, and the request is
    // counted under the insurance code.
    const std::string number = Trim(Copy(e48, 8, 20));
    if (!Count(in, kWaterInsuranceCode, number, out)) return;
    if (in.entry != 37) return Refuse(out, "12", "ASURANSI HANYA MELALUI JALUR ASURANSI");
    const Money price = InsurancePurchasePrice(in);
    if (price <= 0) return Refuse(out, "30", "FORMAT PEMBELIAN ASURANSI SALAH");
    // The refusal matches the customer number alone across all water customers, whatever their
    // utility code.
    for (const WaterCustomer& c : water_)
        if (c.number == number && c.behaviour == BillBehaviour::InsuranceRefused)
            return Refuse(out, "05", "PEMBELIAN ASURANSI IDPEL " + number + " DITOLAK");
    if (!products_.Debit(in, price, out)) return;
    out.message.SetBit(39, "00");
    out.message.SetBit(11, ZeroLeftPad(std::to_string(++stan_), 6));
    out.message.SetBit(62, InsurancePolicy("PDAM", in, price));
}

}  // namespace tago::sim
