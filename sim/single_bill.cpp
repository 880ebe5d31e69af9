/*
 * Answers single-bill inquiries (processing code 380000) and payments (180000) for customers
 * loaded from single_bills.txt or added directly, and hands requests it cannot match to the
 * handlers registered for those codes before it. Find locates a customer by product code and
 * padded identifier columns, then checks the period. OnInquiry builds the bill record and the
 * texts the counter shows. OnPayment reads that record back from element 48, checks reference,
 * amount, phone and deposit, and debits the payment point. Requests these handlers answer
 * themselves go to seen_, and byReference_ counts payments per non-empty reference so that repeats
 * are refused with 94 and reported by DuplicatePayments.
 */
#include "sim/single_bill.h"

#include "sim/data_table.h"

namespace tago::sim {
namespace {

// Names accepted in the tenth column of single_bills.txt; Load rejects a row whose name is not
// listed here.
constexpr struct {
    const char* name;
    SingleBillBehaviour behaviour;
} kBehaviours[] = {
    {"ok", SingleBillBehaviour::Ordinary},
    {"inquiry-refused", SingleBillBehaviour::InquiryRefused},
    {"inquiry-unanswered", SingleBillBehaviour::InquiryUnanswered},
    {"payment-refused", SingleBillBehaviour::PaymentRefused},
    {"payment-refused-silently", SingleBillBehaviour::PaymentRefusedSilently},
};

// What the host calls a product's bill and its customer number; property tax codes come from
// the regional catalogue, so they are the rest.
struct ProductWords {
    const char* code;
    const char* title;
    const char* idLabel;
};
// Looked up by exact product code; any code not listed here gets kPropertyTaxWords.
constexpr ProductWords kWords[] = {
    {"900001", "BPJS KESEHATAN", "NO VA"},
    {"900031", "DENDA BPJS KESEHATAN", "NO VA"},
    {"100401", "TAGIHAN PGN", "ID PELANGGAN"},
    {"780022", "SAMSAT DIGITAL NASIONAL", "KODE BAYAR"},
};
constexpr ProductWords kPropertyTaxWords = {"", "PAJAK BUMI & BANGUNAN", "NOP"};

// Returns a reference into the constant tables, so a caller can compare its address with
// &kPropertyTaxWords to tell property tax apart, as PeriodLine does.
const ProductWords& WordsOf(const std::string& product) {
    for (const ProductWords& w : kWords)
        if (product == w.code) return w;
    return kPropertyTaxWords;
}

// The number of 20-character identifier columns comes from the code's sixth character: "780022"
// gives 2 (40 characters) and "900001" gives 1; anything below 1 still gives one column.
int IdentifierCount(std::string_view product) {
    const int n = ToIntOrZero(Copy(product, 6, 1));
    return n >= 1 ? n : 1;
}

// The identifier columns of a bill as the counter sends them.
std::string IdentifierField(const SingleBillCustomer& c) {
    // With two or more columns and a second identifier, the customer fills the first 20 characters
    // and the second identifier fills the rest; otherwise the customer alone is padded over all
    // columns, for example to 40 for a 780022 row without a second identifier.
    const int n = IdentifierCount(c.product);
    if (n >= 2 && !c.secondId.empty())
        return SpaceRightPad(c.customer, 20) + SpaceRightPad(c.secondId, 20 * (n - 1));
    return SpaceRightPad(c.customer, 20 * n);
}

// A "*" period takes any two characters; "MM" takes only "01" to "12", since "13" or "3 " give a
// month count outside 1..12 or 0; any other period must match exactly.
bool PeriodFits(const std::string& wanted, const std::string& sent) {
    if (wanted == "*") return sent.size() == 2;
    if (wanted == "MM") {
        const int months = IsAllDigits(sent) && sent.size() == 2 ? ToIntOrZero(sent) : 0;
        return months >= 1 && months <= 12;
    }
    return wanted == sent;
}

// The line of the details that names the period, where the product has one.
std::string PeriodLine(const SingleBillCustomer& c, const std::string& period) {
    // The order matters: an MM product reports months even when it has a second identifier, and
    // property tax reports the year as "20" followed by the two characters sent.
    if (c.period == "MM") return "JUMLAH PREMI  : " + period + " BULAN";
    if (&WordsOf(c.product) == &kPropertyTaxWords) return "TAHUN PAJAK   : 20" + period;
    if (!c.secondId.empty()) return "NO KTP        : " + c.secondId;
    return "PERIODE       : " + period;
}

// Blanks 63 and 120 as well, so no receipt or detail text travels with a refusal.
void Refuse(DemoReply& out, const char* code, const std::string& text) {
    out.message.SetBit(39, code);
    out.message.SetBit(62, text);
    out.message.SetBit(63, "");
    out.message.SetBit(120, "");
}

}  // namespace

// Only an MM period multiplies: a bill of 35000 with "03" sent gives 105000. Any other period
// returns the bill whatever was sent.
Money SingleBillCustomer::BillOf(const std::string& sent) const {
    return period == "MM" ? bill * ToIntOrZero(sent) : bill;
}

bool DemoSingleBill::Load(const std::string& folder, std::string* error) {
    // Adds a slash unless the folder is empty or already ends in one, so "data" and "data/" name
    // the same file.
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    return ReadTable(base + "single_bills.txt", 10, error,
                     [this](const TExplodeArray& f, std::string* why) {
                         SingleBillCustomer c;
                         c.product = f[0];
                         c.customer = f[1];
                         c.secondId = f[2] == "-" ? "" : f[2];
                         c.period = f[3];
                         c.name = f[4];
                         // A dash marks an empty column. In the phone column "-" means no phone is
                         // asked, "asked" means one is asked but the host knows none, and any
                         // other text is the known phone.
                         c.phoneAsked = f[7] != "-";
                         c.phone = f[7] == "-" || f[7] == "asked" ? "" : f[7];
                         c.note = f[8] == "-" ? "" : f[8];
                         bool known = false;
                         for (const auto& b : kBehaviours)
                             if (f[9] == b.name) c.behaviour = b.behaviour, known = true;
                         // The rules are checked in order and only the first failure is reported.
                         // The customer may be as long as all identifier columns together, 40
                         // characters when the sixth digit is 2.
                         const int width = 20 * IdentifierCount(c.product);
                         if (c.product.size() != 6 || !IsAllDigits(c.product))
                             *why = "product code of 6 digits";
                         else if (c.customer.empty() ||
                                  static_cast<int>(c.customer.size()) > width)
                             *why = "customer number of 1 to " + std::to_string(width) +
                                    " characters";
                         else if (c.secondId.size() > 20)
                             *why = "second identifier of at most 20 characters";
                         else if (c.period != "MM" && c.period != "*" && c.period.size() != 2)
                             *why = "period of two characters, MM or *";
                         else if (c.name.empty() || c.name.size() > 30)
                             *why = "name of 1 to 30 characters";
                         else if (!ReadMoney(f[5], false, &c.bill) ||
                                  !ReadMoney(f[6], false, &c.fee))
                             *why = "bill and admin fee in whole rupiah digits";
                         else if (!known)
                             *why = "unknown behaviour \"" + f[9] + "\"";
                         // The row is kept only when no rule above wrote a reason.
                         if (!why->empty()) return false;
                         customers_.push_back(std::move(c));
                         return true;
                     });
}

void DemoSingleBill::Register(Dispatcher& dispatcher) {
    // The earlier handlers are taken before Add installs these, so customers unknown here still
    // reach whatever answered these codes before.
    inquiryBefore_ = dispatcher.ProductHandler("0200", "380000");
    paymentBefore_ = dispatcher.ProductHandler("0200", "180000");
    dispatcher.Add({"0200", "380000", "", Scope::Product},
                   [this](const DemoRequest& in, DemoReply& out) { OnInquiry(in, out); });
    dispatcher.Add({"0200", "180000", "", Scope::Product},
                   [this](const DemoRequest& in, DemoReply& out) { OnPayment(in, out); });
}

// Each reference adds its count minus one, so a reference paid three times adds 2. Counts include
// payments later refused for behaviour, amount, phone or deposit, because OnPayment raises the
// count before those checks.
int DemoSingleBill::DuplicatePayments() const {
    int duplicates = 0;
    for (const auto& [key, count] : byReference_)
        duplicates += count - 1;
    return duplicates;
}

// The bill of a product whose identifier columns are the field, for the period sent.
DemoSingleBill::Match DemoSingleBill::Find(const std::string& product, const std::string& field,
                                           const std::string& period) const {
    // The scan goes on past a customer whose period does not fit, so several rows with the same
    // identifiers and different periods, such as tax years, can coexist. When none fits, the last
    // matching row comes back with periodKnown false.
    Match match;
    for (const SingleBillCustomer& c : customers_) {
        if (c.product != product || IdentifierField(c) != field) continue;
        match.customer = &c;
        match.periodKnown = PeriodFits(c.period, period);
        if (match.periodKnown) break;
    }
    return match;
}

void DemoSingleBill::OnInquiry(const DemoRequest& in, DemoReply& out) {
    // Product code, "0", the identifier columns and two characters of period.
    const std::string& e48 = in.message.GetBit(48);
    // Element 48 is 9 + width characters long. For 900001 that is 29 characters, with the period
    // at 28-29.
    const std::string product = Copy(e48, 1, 6);
    const int width = 20 * IdentifierCount(product);
    const std::string period = Copy(e48, 8 + width, 2);
    Match match = Find(product, Copy(e48, 8, width), period);
    // A wrong length still finds the customer, but it is answered as an unknown period instead of
    // being passed on.
    if (static_cast<int>(e48.size()) != 9 + width) match.periodKnown = false;
    if (match.customer == nullptr) {
        // Only unknown customers go to the earlier handler; with none registered the reply is 14.
        if (inquiryBefore_) return inquiryBefore_(in, out);
        return Refuse(out, "14", "NOMOR PELANGGAN TIDAK TERDAFTAR");
    }
    // Recorded only once the customer is known, so requests that are passed on leave no trace
    // here.
    seen_.push_back({in.entry, "380000", e48, in.message.GetBit(120), "", 0});
    const SingleBillCustomer& c = *match.customer;
    const ProductWords& words = WordsOf(c.product);
    if (!match.periodKnown)
        return Refuse(out, "14", "TAGIHAN PERIODE INI TIDAK DITEMUKAN|" +
                                     std::string(words.idLabel) + " : " + c.customer);
    if (c.behaviour == SingleBillBehaviour::InquiryRefused)
        return Refuse(out, "88", "TAGIHAN SUDAH TERBAYAR|" + std::string(words.idLabel) +
                                     " : " + c.customer);
    if (c.behaviour == SingleBillBehaviour::InquiryUnanswered) {
        out.fault = Fault::CloseWithoutReply;
        return;
    }
    const Money bill = c.BillOf(period);
    const std::string field = IdentifierField(c);
    const DemoBill record{c.product, Copy(field, 1, 20), Trim(Copy(field, 21, 20)),
                          c.name,    bill,               c.fee,
                          c.phone,   period};
    // recordIds_ gives each inquiry's record its own rising number.
    std::string e48Reply = BillRecord(record, clock_.Now(), ++recordIds_);
    // The buy-flag and payment-kind columns: "XX" when no phone number is needed.
    const std::size_t flags = 7 + field.size();
    // flags is a zero-based index: the two characters right after the identifiers, which is
    // position 8 + width when counted from 1 as Copy counts.
    if (!c.phoneAsked) e48Reply.replace(flags, 2, "XX");
    out.message.SetBit(39, "00");
    // Element 4 carries the total due, bill plus fee, and OnPayment expects that same amount back.
    out.message.SetBit(4, std::to_string(bill + c.fee));
    out.message.SetBit(48, e48Reply);
    // The label is padded to 14 characters so that its colon lines up with the NAMA line. No label
    // in the tables is longer than 12 characters, so the pad count stays positive.
    out.message.SetBit(62, "INFO " + std::string(words.title) + "||" + words.idLabel +
                               std::string(14 - std::string(words.idLabel).size(), ' ') + ": " +
                               c.customer + "|NAMA          : " + c.name + "|");
    out.message.SetBit(120, PeriodLine(c, period) + "|TAGIHAN       : Rp " +
                                FormatRupiah(bill) + "|ADMIN BANK    : Rp " +
                                FormatRupiah(c.fee) + "|TOTAL BAYAR   : Rp " +
                                FormatRupiah(bill + c.fee));
    out.message.SetBit(63, "");
}

void DemoSingleBill::OnPayment(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    // The payment carries the inquiry's bill record: identifiers, the flags, ..., and the
    // period in reference 2.
    const std::string product = Copy(e48, 1, 6);
    const int width = 20 * IdentifierCount(product);
    // The period comes back from the record sent in the payment, 32 characters starting 102 past
    // the identifiers. It is trimmed so that "03" arrives as it was inquired.
    const std::string period = Trim(Copy(e48, 8 + width + 102, 32));
    const Match match = Find(product, Copy(e48, 8, width), period);
    // Unlike in the inquiry, a period that does not fit also goes to the earlier handler.
    if (match.customer == nullptr || !match.periodKnown) {
        if (paymentBefore_) return paymentBefore_(in, out);
        return Refuse(out, "14", "NOMOR PELANGGAN TIDAK TERDAFTAR");
    }
    const SingleBillCustomer* c = match.customer;
    const std::string reference = Trim(in.message.GetBit(37));
    const std::string e4 = Trim(in.message.GetBit(4));
    Money amount = 0;
    const bool amountRead = ReadMoney(e4, false, &amount);
    seen_.push_back({in.entry, "180000", e48, in.message.GetBit(120), reference, amount});
    // Counted before anything else: a repeated payment is what the tests look for.
    products_.Ledger().Count(product, c->customer, reference);
    // An empty reference is refused before byReference_ is touched, so it never counts as a
    // duplicate.
    if (reference.empty()) return Refuse(out, "30", "NOMOR REFERENSI KOSONG");
    // The count rises before the behaviour, amount and deposit checks, so retrying a refused
    // payment with the same reference is answered 94.
    if (++byReference_[reference] > 1)
        return Refuse(out, "94", "TRANSAKSI GANDA: NOMOR REFERENSI INI SUDAH DIBAYAR");
    if (c->behaviour == SingleBillBehaviour::PaymentRefused)
        return Refuse(out, "05", "PEMBAYARAN " + c->customer + " DITOLAK|SALDO TAGIHAN BERUBAH");
    if (c->behaviour == SingleBillBehaviour::PaymentRefusedSilently)
        return Refuse(out, "05", "");
    // For an MM product with bill 35000, fee 2500 and period "03", element 4 must read 107500.
    const Money due = c->BillOf(period) + c->fee;
    if (!amountRead || amount != due) return Refuse(out, "13", "NOMINAL TIDAK SESUAI TAGIHAN");
    if (c->phoneAsked && Trim(in.message.GetBit(120)).empty())
        return Refuse(out, "30", "NOMOR HANDPHONE WAJIB DIISI");
    // The deposit charged belongs to the payment point named in element 42, trimmed.
    if (!products_.Debit(Trim(in.message.GetBit(42)), due))
        return Refuse(out, "51", "SALDO DEPOSIT TIDAK MENCUKUPI");

    const ProductWords& words = WordsOf(product);
    out.message.SetBit(39, "00");
    // A six-digit counter shared by all successful payments of this object.
    out.message.SetBit(11, ZeroLeftPad(std::to_string(++stan_), 6));
    out.message.SetBit(62, "CBSTRUK PEMBAYARAN " + std::string(words.title) + "||" + "LF" +
                               words.idLabel + " : " + c->customer + "|LFNAMA : " + c->name +
                               "|LFNO REF : " + reference + "|LBTAGIHAN : Rp " +
                               FormatRupiah(c->BillOf(period)) + "|LFADMIN BANK : Rp " +
                               FormatRupiah(c->fee) + "|LBTOTAL BAYAR : Rp " +
                               FormatRupiah(due) + "|");
    out.message.SetBit(63, "CNSTRUK INI BUKTI PEMBAYARAN YANG SAH|CNTerima Kasih|");
    out.message.SetBit(120, c->note);
    // The fault is set after the debit has happened, so the ledger can leave a paid bill without a
    // valid reply.
    out.fault = products_.Ledger().AfterDebit(c->customer);
}

}  // namespace tago::sim
