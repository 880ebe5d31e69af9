/*
 * Answers prepaid electricity requests: token inquiries and purchases by meter number or IDPEL,
 * manual advices for purchases whose answer went missing, and non-bill charges by registration
 * number. Register puts OnInquiry and OnPayment on the "0200" routes and keeps the handlers those
 * routes had, so any element 48 that names another product or an unknown customer is passed on to
 * them. Meters and charges come from two table files read by Load. Purchases and non-bill payments
 * are counted in the ledger kept by products_ and lower the deposit there. Issued tokens are kept
 * per IDPEL so a later advice can resend the last one. recordIds_ numbers inquiry records and
 * stan_ numbers replies.
 */
#include "sim/pln_prepaid.h"

#include "sim/data_table.h"
#include "sim/handler_chain.h"

namespace tago::sim {
namespace {

// Maps the behaviour column of both table files to a behaviour. A name must match exactly, so "OK"
// or " ok" is rejected.
constexpr struct {
    const char* name;
    PrepaidBehaviour behaviour;
} kBehaviours[] = {
    {"ok", PrepaidBehaviour::Ordinary},
    {"inquiry-refused", PrepaidBehaviour::InquiryRefused},
    {"inquiry-timeout-text", PrepaidBehaviour::InquiryTimeoutText},
    {"purchase-refused", PrepaidBehaviour::PurchaseRefused},
    {"purchase-refused-silently", PrepaidBehaviour::PurchaseRefusedSilently},
    {"purchase-pending", PrepaidBehaviour::PurchasePending},
    {"advice-refused", PrepaidBehaviour::AdviceRefused},
};

// Leaves *out unchanged and returns false when no name matches, which Load reports as an unknown
// behaviour.
bool BehaviourOf(const std::string& name, PrepaidBehaviour* out) {
    for (const auto& b : kBehaviours)
        if (name == b.name) return *out = b.behaviour, true;
    return false;
}

// Puts "|" between parts but not after the last one, e.g. {"A", "B"} gives "A|B". An empty vector
// gives "".
std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i == 0 ? "" : "|") + parts[i];
    return out;
}

// Reads the 12 characters that start at the 1-based position. Returns -1 when the record is too
// short or they are not all digits, so callers that require a positive amount or an exact fee then
// refuse.
Money AmountAt(const std::string& record, int position) {
    const std::string digits = Copy(record, position, 12);
    return digits.size() == 12 && IsAllDigits(digits) ? ParseRupiah(digits) : -1;
}

// Twenty digits derived from the meter and the purchase, shown in groups of four.
std::string TokenDigits(const std::string& meter, int serial) {
    // Builds a 4-digit prefix from the serial, then the meter number, then a fixed tail, and keeps
    // the first 20 characters. For serial 2 the prefix is 15838 % 10000 = 5838. An 11-digit meter
    // makes 4 + 11 + 5 = 20 characters, which come out as five groups of four separated by spaces.
    const std::string digits =
        Copy(ZeroLeftPad(std::to_string(serial * 7919 % 10000), 4) + meter + "73915", 1, 20);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); i += 4)
        grouped += (i == 0 ? "" : " ") + digits.substr(i, 4);
    return grouped;
}

// kWh of a token at Rp 1.444,70 per kWh, with one decimal.
std::string Kwh(Money denomination) {
    // Works in tenths of a kWh with integer division, which drops the remainder. For Rp 20.000:
    // 2000000 / 14447 = 138 tenths, shown as "13,8".
    const Money tenths = denomination * 100 / 14447;
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
}

}  // namespace

// Every row of pln_prepaid_meters.txt must have 7 fields and every row of pln_nonbill.txt 6. Each
// callback checks the fields in order and sets *why to the first failure only, and a non-empty
// *why makes the row fail.
bool DemoPlnPrepaid::Load(const std::string& folder, std::string* error) {
    // An empty folder leaves the file names relative. A folder that already ends in "/" gets no
    // second slash.
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const bool meters = ReadTable(
        base + "pln_prepaid_meters.txt", 7, error, [this](const TExplodeArray& f, std::string* why) {
            // Fee, unsold amount and behaviour start at their defaults and are overwritten only by
            // ReadMoney and BehaviourOf in the checks below.
            PrepaidMeter m{f[0], f[1], f[2], f[3], 0, 0, PrepaidBehaviour::Ordinary};
            if (m.meter.size() != 11 || !IsAllDigits(m.meter))
                *why = "meter number of 11 digits";
            else if (m.idpel.size() != 12 || !IsAllDigits(m.idpel))
                *why = "IDPEL of 12 digits";
            else if (m.name.empty() || m.name.size() > 30)
                *why = "name of 1 to 30 characters";
            else if (!ReadMoney(f[4], false, &m.fee) || !ReadMoney(f[5], false, &m.unsold))
                *why = "admin fee and unsold amount in whole rupiah digits";
            else if (!BehaviourOf(f[6], &m.behaviour))
                *why = "unknown behaviour \"" + f[6] + "\"";
            if (!why->empty()) return false;
            meters_.push_back(std::move(m));
            return true;
        });
    // Charges are read only after every meter row has loaded. Meters that were added before a
    // later failure stay in meters_.
    if (!meters) return false;
    return ReadTable(
        base + "pln_nonbill.txt", 6, error, [this](const TExplodeArray& f, std::string* why) {
            NonBillCharge c{f[0], f[1], f[2], 0, 0, PrepaidBehaviour::Ordinary};
            // Both a registration of 21 digits and an empty one are rejected. This is what keeps
            // FindCharge from matching an empty number.
            if (c.registration.empty() || c.registration.size() > 20 ||
                !IsAllDigits(c.registration))
                *why = "registration number of 1 to 20 digits";
            else if (c.name.empty() || c.name.size() > 30)
                *why = "name of 1 to 30 characters";
            else if (!ReadMoney(f[3], false, &c.amount) || !ReadMoney(f[4], false, &c.fee) ||
                     c.amount <= 0)
                *why = "amount and admin fee in whole rupiah digits";
            else if (!BehaviourOf(f[5], &c.behaviour))
                *why = "unknown behaviour \"" + f[5] + "\"";
            if (!why->empty()) return false;
            charges_.push_back(std::move(c));
            return true;
        });
}

// Each earlier handler is read before Add so that it holds what the route had until now. Requests
// this class does not claim are given to that handler.
void DemoPlnPrepaid::Register(Dispatcher& dispatcher) {
    inquiryBefore_ = HandlerBefore(dispatcher, "0200", "380000");
    paymentBefore_ = HandlerBefore(dispatcher, "0200", "180000");
    dispatcher.Add({"0200", "380000", "", Scope::Product},
                   [this](const DemoRequest& in, DemoReply& out) { OnInquiry(in, out); });
    dispatcher.Add({"0200", "180000", "", Scope::Product},
                   [this](const DemoRequest& in, DemoReply& out) { OnPayment(in, out); });
}

// Looks the number up as a meter number and as an IDPEL, and returns the first meter that matches
// either way. An empty number never matches.
const PrepaidMeter* DemoPlnPrepaid::FindMeter(const std::string& number) const {
    if (number.empty()) return nullptr;
    for (const PrepaidMeter& m : meters_)
        if (m.meter == number || m.idpel == number) return &m;
    return nullptr;
}

const NonBillCharge* DemoPlnPrepaid::FindCharge(const std::string& registration) const {
    for (const NonBillCharge& c : charges_)
        if (c.registration == registration) return &c;
    return nullptr;
}

// Returns 0 for an IDPEL that has never sent an advice. Advices are counted here, even malformed
// or refused ones, and not in the ledger.
int DemoPlnPrepaid::AdvicesOf(const std::string& idpel) const {
    const auto it = advices_.find(idpel);
    return it == advices_.end() ? 0 : it->second;
}

const std::vector<IssuedToken>& DemoPlnPrepaid::TokensOf(const std::string& idpel) const {
    // A static empty vector lets an unknown IDPEL get a reference that stays valid after the call
    // returns.
    static const std::vector<IssuedToken> none;
    const auto it = tokens_.find(idpel);
    return it == tokens_.end() ? none : it->second;
}

std::string DemoPlnPrepaid::TokenReceipt(const PrepaidMeter& m, const IssuedToken& t,
                                         bool advice) const {
    // The amount paid line is denomination plus fee. The TOKEN UNSOLD line appears only when this
    // purchase took the waiting unsold token, and the manual-advice line only when the receipt
    // answers an advice.
    return std::string("CBSTRUK PEMBELIAN LISTRIK PRABAYAR|") +
           (advice ? "CN(HASIL MANUAL ADVICE)|" : "") +
           "||"
           "LFNO METER        : " +
           m.meter + "|LFIDPEL           : " + m.idpel + "|LFNAMA            : " + m.name +
           "|LFTARIF/DAYA      : " + m.tariff + "|LFNO REF          : " + t.reference +
           "|LFRP BAYAR        : Rp " + FormatRupiah(t.denomination + t.fee) +
           "|LFADMIN BANK      : Rp " + FormatRupiah(t.fee) + "|LFRP STROOM/TOKEN : Rp " +
           FormatRupiah(t.denomination) + "|LFJML KWH         : " + Kwh(t.denomination) +
           (t.unsold ? "|LFJENIS           : TOKEN UNSOLD" : "") +
           "|LBSTROOM/TOKEN    : " + t.token +
           "|"
           "||"
           "CNInformasi Hubungi Call Center 123|"
           "CNTerima Kasih|";
}

// Counted before anything else, in the demo host's one ledger: a second purchase of a customer
// is what the tests look for. A reference paid before is refused as a duplicate.
bool DemoPlnPrepaid::Count(const char* product, const std::string& customer,
                           const std::string& reference, DemoReply& out) {
    // The purchase is counted before any check, so refused, empty and repeated references all show
    // in the ledger.
    products_.Ledger().Count(product, customer, reference);
    if (reference.empty()) {
        Refuse(out, "30", "NOMOR REFERENSI KOSONG");
        return false;
    }
    // The count above already includes this request. The first use of a reference therefore sees 1
    // and goes on, and the second sees 2 and is refused with "94".
    if (products_.Ledger().PaymentsOfReference(reference) > 1) {
        Refuse(out, "94", "TRANSAKSI GANDA: NOMOR REFERENSI INI SUDAH DIBAYAR");
        return false;
    }
    return true;
}

// Element 48 carries the product code in characters 1 to 6 and the number in characters 8 to 27,
// trimmed of blanks.
void DemoPlnPrepaid::OnInquiry(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    const std::string product = Copy(e48, 1, 6);
    const std::string number = Trim(Copy(e48, 8, 20));
    if (product == kPlnPrepaidCode) {
        if (const PrepaidMeter* m = FindMeter(number)) return TokenInquiry(*m, out);
    } else if (product == kPlnNonBillCode) {
        if (const NonBillCharge* c = FindCharge(number)) return NonBillInquiry(*c, out);
    }
    // Reached both for other product codes and for one of this class's products whose number is
    // not loaded.
    PassOn(inquiryBefore_, in, out);
}

void DemoPlnPrepaid::TokenInquiry(const PrepaidMeter& m, DemoReply& out) {
    if (m.behaviour == PrepaidBehaviour::InquiryRefused) {
        Refuse(out, "88", "IDPEL/NO METER " + m.idpel + " DIBLOKIR|HUBUNGI PLN TERDEKAT");
        return;
    }
    // A token has no bill of its own, so the record carries amount 0 and only the admin fee.
    const DemoBill bill{kPlnPrepaidCode, m.meter, m.idpel, m.name, 0, m.fee, m.tariff, "PRABAYAR"};
    std::vector<std::string> lines = {
        "NO METER     : " + m.meter,    "IDPEL        : " + m.idpel,
        "NAMA         : " + m.name,     "TARIF/DAYA   : " + m.tariff,
        "ADMIN BANK   : Rp " + FormatRupiah(m.fee)};
    if (m.unsold > 0) lines.push_back("TOKEN UNSOLD : Rp " + FormatRupiah(m.unsold));
    out.message.SetBit(39, "00");
    // recordIds_ is shared by token and non-bill inquiries, so each successful inquiry of either
    // kind gets the next number.
    out.message.SetBit(48, BillRecord(bill, clock_.Now(), ++recordIds_));
    out.message.SetBit(62, "00" + Joined(lines));
    // Element 122 is sent only when an unsold token is waiting. It holds the amount in plain
    // digits followed by "|", e.g. "20000|".
    if (m.unsold > 0) out.message.SetBit(122, std::to_string(m.unsold) + "|");
}

void DemoPlnPrepaid::NonBillInquiry(const NonBillCharge& c, DemoReply& out) {
    if (c.behaviour == PrepaidBehaviour::InquiryRefused) {
        Refuse(out, "88", "NOMOR REGISTRASI " + c.registration + " SUDAH LUNAS");
        return;
    }
    // Refused with "68" and a text that begins with "=".
    if (c.behaviour == PrepaidBehaviour::InquiryTimeoutText) {
        Refuse(out, "68", "=TIMEOUT BILLER");
        return;
    }
    const DemoBill bill{kPlnNonBillCode, c.registration, "", c.name, c.amount, c.fee, c.kind,
                        "NONTAGLIS"};
    const std::vector<std::string> lines = {
        "TRANSAKSI    : " + c.kind,
        "NAMA         : " + c.name,
        "NO REGISTRASI: " + c.registration,
        "RP TAGIHAN   : Rp " + FormatRupiah(c.amount),
        "ADMIN BANK   : Rp " + FormatRupiah(c.fee),
        "TOTAL BAYAR  : Rp " + FormatRupiah(c.amount + c.fee)};
    out.message.SetBit(39, "00");
    // Element 4 carries the amount plus the fee, which is the total a later NonBillPayment must
    // send back exactly.
    out.message.SetBit(4, std::to_string(c.amount + c.fee));
    out.message.SetBit(48, BillRecord(bill, clock_.Now(), ++recordIds_));
    out.message.SetBit(62, "00" + Joined(lines));
}

PrepaidMeter* DemoPlnPrepaid::MeterOfRecord(const std::string& e48) {
    // An IDPEL travels as the first identifier, a meter number as the second; never both.
    const std::string idpel = Trim(Copy(e48, 8, 20));
    const std::string meter = Trim(Copy(e48, 28, 20));
    // Gives no meter when both identifiers are present or when both are blank. The meter is
    // returned writable because Purchase clears its unsold amount.
    if (idpel.empty() == meter.empty()) return nullptr;
    for (PrepaidMeter& m : meters_)
        if (idpel.empty() ? m.meter == meter : m.idpel == idpel) return &m;
    return nullptr;
}

void DemoPlnPrepaid::OnPayment(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    const std::string product = Copy(e48, 1, 6);
    if (product == kPlnPrepaidCode) {
        if (PrepaidMeter* m = MeterOfRecord(e48)) {
            // "3P" in characters 48 and 49 marks a manual advice. Any other value is treated as a
            // purchase.
            if (Copy(e48, 48, 2) == "3P") return Advice(in, *m, out);
            return Purchase(in, *m, out);
        }
    } else if (product == kPlnNonBillCode) {
        // Non-bill payments have no second identifier and are found only by the registration in
        // characters 8 to 27.
        if (const NonBillCharge* c = FindCharge(Trim(Copy(e48, 8, 20))))
            return NonBillPayment(in, *c, out);
    }
    PassOn(paymentBefore_, in, out);
}

void DemoPlnPrepaid::Purchase(const DemoRequest& in, PrepaidMeter& m, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    const std::string reference = Trim(in.message.GetBit(37));
    // Count runs before the format checks, so a malformed purchase is still counted and its
    // reference is used up.
    if (!Count(kPlnPrepaidCode, m.idpel, reference, out)) return;
    // Element 48 must be exactly 191 characters. The denomination sits at 94 to 105 and the admin
    // fee at 106 to 117, and the fee must equal the meter's own. With a denomination of 20000 and
    // a fee of 2500, element 4 must be 22500.
    const Money denomination = AmountAt(e48, 94);
    const Money fee = AmountAt(e48, 106);
    const std::string e4 = Trim(in.message.GetBit(4));
    if (e48.size() != 191 || denomination <= 0 || fee != m.fee || e4.empty() ||
        !IsAllDigits(e4) || ParseRupiah(e4) != denomination + fee)
        return Refuse(out, "30", "FORMAT PEMBELIAN TOKEN SALAH");
    // Both refusals happen before Debit, so no deposit is lowered for them.
    if (m.behaviour == PrepaidBehaviour::PurchaseRefused) {
        Refuse(out, "05", "PEMBELIAN TOKEN IDPEL " + m.idpel + " DITOLAK OLEH PLN");
        out.message.SetBit(63, "|SILAHKAN HUBUNGI PETUGAS");
        return;
    }
    if (m.behaviour == PrepaidBehaviour::PurchaseRefusedSilently) return Refuse(out, "05", "");
    // When Debit fails it is left to fill the reply, and nothing is issued.
    if (!products_.Debit(in, denomination + fee, out)) return;

    // The waiting unsold token is taken only when character 49 is "1" and the denomination equals
    // the waiting amount exactly. It is then cleared so a second purchase cannot take it again.
    const bool unsold = Copy(e48, 49, 1) == "1" && m.unsold == denomination;
    if (unsold) m.unsold = 0;  // the waiting token is sold now
    // The token is recorded before the pending check. A pending purchase is therefore debited and
    // holds an undelivered token that a later advice can send.
    std::vector<IssuedToken>& tokens = tokens_[m.idpel];
    tokens.push_back(IssuedToken{reference, TokenDigits(m.meter, ++stan_), denomination, fee,
                                 unsold, false});
    // This reference stays valid because nothing else is added to the vector before the reply is
    // built.
    IssuedToken& token = tokens.back();
    if (m.behaviour == PrepaidBehaviour::PurchasePending)
        return Refuse(out, "16", "TRANSAKSI PENDING|SILAHKAN LAKUKAN MANUAL ADVICE");
    // Some purchases are carried out and then answered badly (payment_faults.txt).
    out.fault = products_.Ledger().AfterDebit(m.idpel);
    // A purchase that gets a fault is debited and issued, but it counts as undelivered until an
    // advice resends it.
    token.delivered = out.fault == Fault::None;
    out.message.SetBit(39, "00");
    // Element 11 reuses the stan_ value that TokenDigits was given, so the token and the reply
    // share one number.
    out.message.SetBit(11, ZeroLeftPad(std::to_string(stan_), 6));
    out.message.SetBit(62, TokenReceipt(m, token, false));
    out.message.SetBit(63, "CBTOKEN PLN|LFNO METER : " + m.meter + "|LBTOKEN : " + token.token +
                               "|RGRp " + FormatRupiah(denomination + fee) + "|");
}

void DemoPlnPrepaid::Advice(const DemoRequest& in, const PrepaidMeter& m, DemoReply& out) {
    // Counted before the format check, so malformed and refused advices are counted too.
    ++advices_[m.idpel];
    const std::string e4 = Trim(in.message.GetBit(4));
    // An advice carries the same 191-character element 48 as a purchase but a zero amount. It
    // debits nothing.
    if (in.message.GetBit(48).size() != 191 || ParseRupiah(e4) != 0)
        return Refuse(out, "30", "FORMAT ADVICE SALAH");
    if (m.behaviour == PrepaidBehaviour::AdviceRefused)
        return Refuse(out, "05", "ADVICE IDPEL " + m.idpel + " DITOLAK|HUBUNGI CALL CENTER PLN 123");
    auto it = tokens_.find(m.idpel);
    if (it == tokens_.end() || it->second.empty())
        return Refuse(out, "88", "TIDAK ADA TRANSAKSI YANG DAPAT DI-ADVICE|IDPEL : " + m.idpel);
    // The advice answers with the most recent token of the IDPEL, whatever reference it carries.
    // Repeated advices return that same token.
    IssuedToken& token = it->second.back();
    token.delivered = true;
    out.message.SetBit(39, "00");
    // An advice takes a new stan_ of its own, and the token digits stay as they were issued.
    out.message.SetBit(11, ZeroLeftPad(std::to_string(++stan_), 6));
    out.message.SetBit(62, TokenReceipt(m, token, true));
    out.message.SetBit(63, "CBTOKEN PLN|LFNO METER : " + m.meter + "|LBTOKEN : " + token.token +
                               "|RGRp " + FormatRupiah(token.denomination + token.fee) + "|");
}

void DemoPlnPrepaid::NonBillPayment(const DemoRequest& in, const NonBillCharge& c,
                                    DemoReply& out) {
    const std::string reference = Trim(in.message.GetBit(37));
    // The payment is counted before the amount check, as in Purchase.
    if (!Count(kPlnNonBillCode, c.registration, reference, out)) return;
    const std::string e4 = Trim(in.message.GetBit(4));
    // Element 4 must equal amount plus fee, e.g. 150000 + 2500 = 152500. Anything else is refused
    // with "13" before any debit.
    if (e4.empty() || !IsAllDigits(e4) || ParseRupiah(e4) != c.amount + c.fee)
        return Refuse(out, "13", "NOMINAL TIDAK SESUAI TAGIHAN");
    if (c.behaviour == PrepaidBehaviour::PurchaseRefused)
        return Refuse(out, "05", "PEMBAYARAN NO.REG " + c.registration + " DITOLAK OLEH PLN");
    if (!products_.Debit(in, c.amount + c.fee, out)) return;
    // A fault here does not undo the debit made above.
    out.fault = products_.Ledger().AfterDebit(c.registration);
    out.message.SetBit(39, "00");
    out.message.SetBit(11, ZeroLeftPad(std::to_string(++stan_), 6));
    out.message.SetBit(62, "CBSTRUK PEMBAYARAN NON TAGIHAN LISTRIK|"
                           "||"
                           "LFTRANSAKSI       : " +
                               c.kind + "|LFNO REGISTRASI   : " + c.registration +
                               "|LFNAMA            : " + c.name + "|LFNO REF          : " +
                               reference + "|LBRP BAYAR        : Rp " + FormatRupiah(c.amount) +
                               "|LFADMIN BANK      : Rp " + FormatRupiah(c.fee) +
                               "|LBTOTAL BAYAR     : Rp " + FormatRupiah(c.amount + c.fee) +
                               "|"
                               "||"
                               "CNTerima Kasih|");
    out.message.SetBit(63, "CBNONTAGLIS PLN|LFNO REG : " + c.registration + "|RGRp " +
                               FormatRupiah(c.amount + c.fee) + "|");
}

}  // namespace tago::sim
