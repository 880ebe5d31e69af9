/*
 * Answers the demo host's postpaid electricity bills and the electricity insurance purchase for
 * customers listed in pln_customers.txt. An inquiry returns the whole bill in one record. A
 * payment is counted by element 37 in payments_ before the other checks, compared with the bills
 * plus fees, and debited through DemoProducts. It is then stored in paid_ so that OnSheet can
 * serve one sheet per month for that reference. Each customer's behaviour selects a refusal or a
 * connection fault at one step. Every request reaching these handlers is logged in seen_,
 * including those passed on to the routes captured in Register.
 */
#include "sim/pln.h"

#include "sim/bill_steps.h"
#include "sim/data_table.h"
#include "sim/handler_chain.h"

#include <fstream>
#include <numeric>

namespace tago::sim {
namespace {

// Maps the behaviour column to the enum; a name not listed here makes Load refuse the row.
constexpr struct {
    const char* name;
    PlnBehaviour behaviour;
} kBehaviours[] = {
    {"ok", PlnBehaviour::Ordinary},
    {"inquiry-refused", PlnBehaviour::InquiryRefused},
    {"inquiry-refused-silently", PlnBehaviour::InquiryRefusedSilently},
    {"inquiry-unanswered", PlnBehaviour::InquiryUnanswered},
    {"inquiry-silence", PlnBehaviour::InquirySilence},
    {"inquiry-wrong-mti", PlnBehaviour::InquiryWrongMti},
    {"inquiry-wrong-processing-code", PlnBehaviour::InquiryWrongProcessingCode},
    {"payment-refused", PlnBehaviour::PaymentRefused},
    {"payment-refused-silently", PlnBehaviour::PaymentRefusedSilently},
    {"sheet-fails", PlnBehaviour::SheetFails},
    {"insurance-refused", PlnBehaviour::InsuranceRefused},
};

// Puts the separator between items only: {"JAN", "FEB"} with ", " gives "JAN, FEB", and an empty
// list gives "".
std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i == 0 ? "" : separator) + parts[i];
    return out;
}

// "R1/900VA" with three months: "R1|900VA|3" (the third piece is the number of bill sheets),
// followed by "|" and the mark when the customer has one.
std::string Reference2Of(const PlnCustomer& c) {
    return ReplaceAll(c.tariff, "/", "|") + "|" + std::to_string(c.months.size()) +
           (c.mark.empty() ? "" : "|" + c.mark);
}

}  // namespace

// Sums the monthly bills only; fees are added separately through FeeTotal.
Money PlnCustomer::BillTotal() const {
    return std::accumulate(bills.begin(), bills.end(), Money{0});
}

bool DemoPln::Load(const std::string& folder, std::string* error) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const std::string path = base + "pln_customers.txt";
    // Rows have 7 fields plus an optional eighth, the mark. A bill that fails to parse is stored
    // as 0 and leaves its message in *why unless a failing check in the chain below replaces it.
    // Either way the row is refused, because any text in *why refuses it.
    return ReadTableOf(path, 7, 8, error, [this](const TExplodeArray& f, std::string* why) {
        PlnCustomer c;
        c.number = f[0];
        c.name = f[1];
        c.tariff = f[2];
        c.months = Explode(",", f[3]);
        for (std::string& m : c.months)
            m = Trim(m);
        for (const std::string& b : Explode(",", f[4])) {
            Money amount = 0;
            if (!ReadMoney(Trim(b), false, &amount)) *why = "bills in whole rupiah digits";
            c.bills.push_back(amount);
        }
        bool known = false;
        // known records whether any name matched, so an unknown name can be reported after the
        // other checks pass.
        for (const auto& b : kBehaviours)
            if (f[6] == b.name) c.behaviour = b.behaviour, known = true;
        if (f.size() > 7) c.mark = f[7];
        // Only the first failing check of this chain writes *why.
        if (c.number.size() != 12 || !IsAllDigits(c.number))
            *why = "customer number of 12 digits";
        else if (c.name.empty() || c.name.size() > 30)
            *why = "name of 1 to 30 characters";
        else if (c.months.empty() || c.months.size() != c.bills.size())
            *why = "one bill per month";
        else if (!ReadMoney(f[5], false, &c.feePerMonth))
            *why = "admin fee in whole rupiah digits";
        else if (!known)
            *why = "unknown behaviour \"" + f[6] + "\"";
        else if (c.mark.size() > 8)
            *why = "mark of at most 8 characters";
        if (!why->empty()) return false;
        customers_.push_back(std::move(c));
        return true;
    });
}

void DemoPln::Register(Dispatcher& dispatcher) {
    before_ = TakeProductRoutes(
        dispatcher,
        {[this](const DemoRequest& in, DemoReply& out) { OnInquiry(in, out); },
         [this](const DemoRequest& in, DemoReply& out) { OnPayment(in, out); },
         [this](const DemoRequest& in, DemoReply& out) { OnSheet(in, out); }});
}

// When two customers share a number, the first one loaded is found.
const PlnCustomer* DemoPln::Find(const std::string& number) const {
    for (const PlnCustomer& c : customers_)
        if (c.number == number) return &c;
    return nullptr;
}

int DemoPln::PaymentsOf(const std::string& reference) const {
    const auto it = payments_.find(reference);
    return it == payments_.end() ? 0 : it->second;
}

// Each reference adds its count minus one. Counts of 1 and 3 give 2 duplicates, while Payments
// gives 4. Refused repeats and insurance purchases are included, since both go through Count.
int DemoPln::DuplicatePayments() const {
    int duplicates = 0;
    for (const auto& [reference, count] : payments_)
        duplicates += count - 1;
    return duplicates;
}

int DemoPln::Payments() const {
    int total = 0;
    for (const auto& [reference, count] : payments_)
        total += count;
    return total;
}

std::string DemoPln::Receipt(const PlnCustomer& c, int k, const std::string& reference) const {
    // A k outside the months, such as -1, gives a summary of all months with the bill total and
    // fee total. Otherwise the sheet shows month k alone with the per-month fee; 3 months and k =
    // 1 gives "LEMBAR 2 DARI 3.".
    const bool all = k < 0 || static_cast<std::size_t>(k) >= c.months.size();
    const std::size_t i = all ? 0 : static_cast<std::size_t>(k);
    const Money bill = all ? c.BillTotal() : c.bills[i];
    const Money fee = all ? c.FeeTotal() : c.feePerMonth;
    const std::string months = all ? Joined(c.months, ", ") : c.months[i];
    const std::string sheet =
        all ? "JUMLAH " + std::to_string(c.months.size()) + " BULAN."
            : "LEMBAR " + std::to_string(i + 1) + " DARI " + std::to_string(c.months.size()) + ".";
    return "CBSTRUK PEMBAYARAN TAGIHAN LISTRIK|"
           "||"
           "LFIDPEL          : " +
           c.number + "|LFNAMA           : " + c.name + "|LFTARIF/DAYA     : " + c.tariff +
           "|LFBL/TH          : " + months + "|LFNO REF         : " + reference +
           "|LBRP TAG PLN     : Rp " + FormatRupiah(bill) +
           "|"
           "||"
           "CNPLN menyatakan struk ini sebagai bukti pembayaran yang sah.|"
           "||"
           "LFADMIN BANK     : Rp " +
           FormatRupiah(fee) + "|LBTOTAL BAYAR    : Rp " + FormatRupiah(bill + fee) + "|RG" +
           sheet +
           "|"
           "CNTerima Kasih|";
}

std::string DemoPln::ReceiptStub(const PlnCustomer& c, int k) const {
    // Makes the same choice of one month or all months as Receipt, as a short text for element 63
    // with the months joined without a space.
    const bool all = k < 0 || static_cast<std::size_t>(k) >= c.months.size();
    const std::size_t i = all ? 0 : static_cast<std::size_t>(k);
    const Money total = all ? c.BillTotal() + c.FeeTotal() : c.bills[i] + c.feePerMonth;
    return "CBPLN PASCABAYAR|LFIDPEL : " + c.number +
           "|LFBL/TH : " + (all ? Joined(c.months, ",") : c.months[i]) + "|RGRp " +
           FormatRupiah(total) + "|";
}

void DemoPln::Note(const DemoRequest& in) {
    const std::string& e48 = in.message.GetBit(48);
    const std::string e4 = Trim(in.message.GetBit(4));
    // An element 4 that is not all digits is stored as 0.
    seen_.push_back(PlnSeen{in.entry, in.message.GetBit(0), Trim(in.message.GetBit(3)),
                            Copy(e48, 1, 6), Trim(Copy(e48, 8, 20)), in.message.GetBit(120),
                            Trim(in.message.GetBit(37)), IsAllDigits(e4) ? ParseRupiah(e4) : 0});
}

// Counted before anything else: a repeated payment is what the tests look for.
bool DemoPln::Count(const DemoRequest& in, DemoReply& out) {
    const std::string reference = Trim(in.message.GetBit(37));
    // An empty reference is refused before payments_ is touched, so it is never counted.
    if (reference.empty()) {
        Refuse(out, "30", "NOMOR REFERENSI KOSONG");
        return false;
    }
    // The count is raised before the test, so the first use passes and each later use is refused
    // but still tallied.
    if (++payments_[reference] > 1) {
        Refuse(out, "94", "TRANSAKSI GANDA: NOMOR REFERENSI INI SUDAH DIBAYAR");
        return false;
    }
    return true;
}

void DemoPln::OnInquiry(const DemoRequest& in, DemoReply& out) {
    // Logging comes before the lookup, so inquiries passed on are logged too.
    Note(in);
    const std::string& e48 = in.message.GetBit(48);
    const PlnCustomer* c =
        Copy(e48, 1, 6) == kPlnPostpaidCode ? Find(Trim(Copy(e48, 8, 20))) : nullptr;
    if (c == nullptr) {
        PassOn(before_.inquiry, in, out);
        return;
    }
    // The first four behaviours return without a bill. The wrong-MTI and wrong-processing-code
    // cases set their fault and still build the full reply.
    switch (c->behaviour) {
        case PlnBehaviour::InquiryRefused:
            Refuse(out, "88", "TAGIHAN SUDAH TERBAYAR|IDPEL : " + c->number);
            return;
        case PlnBehaviour::InquiryRefusedSilently:
            Refuse(out, "05", "");
            return;
        case PlnBehaviour::InquiryUnanswered:
            out.fault = Fault::CloseWithoutReply;
            return;
        case PlnBehaviour::InquirySilence:
            out.fault = Fault::Silence;
            return;
        case PlnBehaviour::InquiryWrongMti:
            out.fault = Fault::WrongMti;
            break;
        case PlnBehaviour::InquiryWrongProcessingCode:
            out.fault = Fault::WrongProcessingCode;
            break;
        default:
            break;
    }
    const DemoBill bill{kPlnPostpaidCode, c->number,     "",        c->name,
                        c->BillTotal(),   c->FeeTotal(), c->tariff, Reference2Of(*c)};
    std::string record = BillRecord(bill, clock_.Now(), ++recordIds_);
    // The counter's receipt choice comes back in the buy-flag column and decides the sheets.
    record[27] = Copy(e48, 28, 1) == "1" ? '1' : '0';
    out.message.SetBit(39, "00");
    out.message.SetBit(4, std::to_string(c->BillTotal() + c->FeeTotal()));
    out.message.SetBit(48, record);
    out.message.SetBit(62, Joined(c->months, ", "));
}

void DemoPln::OnPayment(const DemoRequest& in, DemoReply& out) {
    Note(in);
    const std::string& e48 = in.message.GetBit(48);
    // The insurance code is handled before the customer lookup, so it never reaches the earlier
    // payment route.
    if (Copy(e48, 1, 6) == kPlnInsuranceCode) {
        OnInsurance(in, out);
        return;
    }
    const PlnCustomer* c =
        Copy(e48, 1, 6) == kPlnPostpaidCode ? Find(Trim(Copy(e48, 8, 20))) : nullptr;
    if (c == nullptr) {
        PassOn(before_.payment, in, out);
        return;
    }
    // Count comes before the behaviour and amount checks, so a payment refused below has still
    // used up its reference.
    if (!Count(in, out)) return;
    products_.Ledger().Count(kPlnPostpaidCode, c->number, Trim(in.message.GetBit(37)));
    if (c->behaviour == PlnBehaviour::PaymentRefused) {
        Refuse(out, "05", "PEMBAYARAN IDPEL " + c->number + " DITOLAK OLEH PLN");
        out.message.SetBit(63, "|SILAHKAN HUBUNGI PETUGAS");
        return;
    }
    if (c->behaviour == PlnBehaviour::PaymentRefusedSilently) {
        Refuse(out, "05", "");
        return;
    }
    const Money total = c->BillTotal() + c->FeeTotal();
    const std::string e4 = Trim(in.message.GetBit(4));
    // Element 4 must be digits and equal the bill total plus the fee total exactly.
    if (!IsAllDigits(e4) || e4.empty() || ParseRupiah(e4) != total) {
        Refuse(out, "13", "NOMINAL TIDAK SESUAI TAGIHAN");
        return;
    }
    if (!products_.Debit(in, total, out)) return;
    const std::string reference = Trim(in.message.GetBit(37));
    // A receipt choice of "1" gives one sheet per month. For 3 months, the first month is answered
    // here and months 2 and 3 come through OnSheet; any other choice gives one summary sheet.
    const int sheets = Copy(e48, 28, 1) == "1" ? static_cast<int>(c->months.size()) : 1;
    paid_[reference] = Paid{c, sheets};
    out.message.SetBit(39, "00");
    out.message.SetBit(11, ZeroLeftPad(std::to_string(++stan_), 6));
    out.message.SetBit(62, Receipt(*c, sheets > 1 ? 0 : -1, reference));
    out.message.SetBit(63, ReceiptStub(*c, sheets > 1 ? 0 : -1));
    out.message.SetBit(120, std::to_string(sheets));
    out.fault = products_.Ledger().AfterDebit(c->number);
}

void DemoPln::OnSheet(const DemoRequest& in, DemoReply& out) {
    Note(in);
    const std::string reference = Trim(in.message.GetBit(37));
    const auto paid = paid_.find(reference);
    if (paid == paid_.end()) {
        PassOn(before_.followUp, in, out);
        return;
    }
    const PlnCustomer& c = *paid->second.customer;
    // k is the zero-based month index. With 3 sheets, 1 and 2 are accepted; 0, a non-number or 3
    // is refused with "25".
    const int k = ToIntOrZero(in.message.GetBit(120));
    if (k < 1 || k >= paid->second.sheets) {
        Refuse(out, "25", "LEMBAR TAGIHAN TIDAK ADA");
        return;
    }
    // SheetFails refuses the second sheet (k = 1) every time it is asked.
    if (c.behaviour == PlnBehaviour::SheetFails && k == 1) {
        Refuse(out, "06", "LEMBAR KE-2 IDPEL " + c.number + " GAGAL DIAMBIL|SILAHKAN CETAK ULANG");
        return;
    }
    // A sheet is answered with the payment's processing code.
    out.message.SetBit(3, "180000");
    out.message.SetBit(39, "00");
    out.message.SetBit(11, ZeroLeftPad(std::to_string(++stan_), 6));
    out.message.SetBit(62, Receipt(c, k, reference));
    out.message.SetBit(63, ReceiptStub(c, k));
}

void DemoPln::OnInsurance(const DemoRequest& in, DemoReply& out) {
    // Insurance goes through the same reference count as bills, even before the entry check, so a
    // refused purchase uses up its reference.
    if (!Count(in, out)) return;
    if (in.entry != kInsuranceEntry) {
        Refuse(out, "12", "ASURANSI HANYA MELALUI JALUR ASURANSI");
        return;
    }
    const std::string& e48 = in.message.GetBit(48);
    const Money price = InsurancePurchasePrice(in);
    if (price <= 0) {
        Refuse(out, "30", "FORMAT PEMBELIAN ASURANSI SALAH");
        return;
    }
    const std::string number = Trim(Copy(e48, 8, 20));
    products_.Ledger().Count(kPlnInsuranceCode, number, Trim(in.message.GetBit(37)));
    // The number need not be listed: an unlisted number buys normally, and only a listed customer
    // with InsuranceRefused is refused.
    const PlnCustomer* c = Find(number);
    if (c != nullptr && c->behaviour == PlnBehaviour::InsuranceRefused) {
        Refuse(out, "05", "PEMBELIAN ASURANSI IDPEL " + number + " DITOLAK");
        return;
    }
    if (!products_.Debit(in, price, out)) return;
    out.message.SetBit(39, "00");
    out.message.SetBit(11, ZeroLeftPad(std::to_string(++stan_), 6));
    out.message.SetBit(62, InsurancePolicy("LISTRIK", in, price));
}

}  // namespace tago::sim
