/*
 * Holds the table of the five single-bill screens and the widget-free helpers their screen uses. A
 * lookup by kind gives the member and its flags. The operator's inputs become the inquiry's
 * customer data and log lines, and a successful reply becomes a SingleBillInquiry for display.
 * After a payment, the receipt and success text are taken from the reply according to the member's
 * flags. Month, year and region lists are built here in the exact text form the combo boxes hold,
 * which the customer data and product code are later read back from.
 */
#include "products/single_bill_records.h"

#include "host/iso8583.h"
#include "paykit/amounts.h"
#include "txn/column_record.h"

namespace tago {
namespace {

constexpr int kRegionNameWidth = 250;
constexpr const char* kVehicleTaxRegion = "SAMSAT DIGITAL NASIONAL";
constexpr const char* kVehicleTaxCode = "780022";

// kind, screen, header, code, endpoint, reset selects it; first input: control, caption,
// length, wrong-number text, reset; second input: caption, exact length, text; months, phone,
// region, region from the catalogue, year, stub, success from 120.
const std::vector<SingleBillMember> kMembers = {
    {SingleBillKind::Bpjs, "Tf_BPJSKesehatan", "PEMBAYARAN BPJS KESEHATAN", "900001", 33, true,
     "txtIdpel", "NO VA", 20, kWrongNumberText, true, nullptr, 0, nullptr, true, true, false, false,
     false, true, false},
    {SingleBillKind::BpjsPenalty, "Tf_BPJSKesehatanDenda", "PEMBAYARAN BPJS KESEHATAN", "900031",
     33, true, "txtIdpel", "NO VA", 20, kWrongNumberText, true, nullptr, 0, nullptr, false, false,
     false, false, false, true, false},
    {SingleBillKind::Gas, "Tf_PGN", "PEMBAYARAN PGN", "100401", 66, true, "txtIdpel",
     "ID PELANGGAN", 20, kWrongNumberText, true, nullptr, 0, nullptr, false, false, false, false,
     false, false, true},
    {SingleBillKind::PropertyTax, "Tf_PBB", "PEMBAYARAN PAJAK BUMI & BANGUNAN", "", 43, false,
     "txtIdpel", "NO OBJEK PAJAK", 20, kWrongNumberText, true, nullptr, 0, nullptr, false, false,
     true, true, true, true, false},
    {SingleBillKind::VehicleTax, "Tf_Samsat", "PEMBAYARAN SAMSAT DIGITAL NASIONAL", "", 44,
     false, "txtKodeBayar", "KODE BAYAR", 20,
     "KODE BAYAR YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.", false, "NO KTP", 16,
     "PANJANG NO KTP HARUS 16 DIGIT.", false, false, true, false, false, true, true},
};

// The name padded to the full width (the padding helpers stop at 160 blanks), then the code.
std::string RegionText(std::string_view name, std::string_view code) {
    // Names longer than 250 characters are cut, so the code always starts at column 250. For
    // example, a 7-character name gets 243 blanks and then its 6-character code, 256 characters in
    // all.
    std::string text(name.substr(0, kRegionNameWidth));
    text.resize(kRegionNameWidth, ' ');
    return text + std::string(code);
}

std::string LastChars(std::string_view text, std::size_t count) {
    // A text no longer than count is returned whole: "2023" with 2 gives "23", and "5" gives "5".
    return std::string(text.size() <= count ? text : text.substr(text.size() - count));
}

}  // namespace

const std::vector<SingleBillMember>& SingleBillMembers() {
    return kMembers;
}

// Each of the five kinds has one entry in kMembers, so the fallback to the first member (Bpjs) is
// reached only for a value outside the enum.
const SingleBillMember& SingleBillMemberOf(SingleBillKind kind) {
    for (const SingleBillMember& m : kMembers)
        if (m.kind == kind) return m;
    return kMembers.front();
}

// Each case pads the typed number to a fixed width before appending its tail. Property tax uses 20
// or 40 characters depending on the product code, plus the last two year digits, so "2023" adds
// "23". Vehicle tax sends two 20-wide fields and then "00".
std::string SingleBillCustomerData(SingleBillKind kind, const SingleBillInputs& in) {
    switch (kind) {
        case SingleBillKind::Bpjs:
            return SpaceRightPad(in.number, 20) + Copy(in.monthEntry, 1, 2);
        case SingleBillKind::PropertyTax:
            return SpaceRightPad(in.number, ObjectNumberLength(in.productCode)) +
                   LastChars(in.year, 2);
        case SingleBillKind::VehicleTax:
            return SpaceRightPad(in.number, 20) + SpaceRightPad(in.second, 20) + "00";
        case SingleBillKind::BpjsPenalty:
        case SingleBillKind::Gas:
            break;
    }
    // BPJS penalties and gas reach here through their break and send the 20-wide number with "00".
    return SpaceRightPad(in.number, 20) + "00";
}

std::string SingleBillInquiryLog(SingleBillKind kind, const SingleBillInputs& in) {
    switch (kind) {
        case SingleBillKind::Bpjs:
            return "Inquiry " + in.number + ":" + in.productCode + " premi:" + in.monthEntry;
        case SingleBillKind::PropertyTax:
            return "Inquiry " + in.number + ":" + in.productCode + " tahun:" + in.year;
        case SingleBillKind::VehicleTax:
            return "Inquiry " + in.number + ":" + in.second;
        case SingleBillKind::BpjsPenalty:
        case SingleBillKind::Gas:
            break;
    }
    return "Inquiry " + in.number + ":" + in.productCode;
}

std::string SingleBillLogNumber(SingleBillKind kind, const SingleBillInputs& in) {
    // Only vehicle tax has a second input, so its log shows both numbers joined as "code->card".
    return kind == SingleBillKind::VehicleTax ? in.number + "->" + in.second : in.number;
}

SingleBillInquiry ReadSingleBillInquiry(const TIso8583& reply) {
    TColAJN columns;
    columns.ParseColumns(reply.GetBit(48));
    SingleBillInquiry bill;
    // A total that is not a whole amount is shown as 0 rather than failing the read.
    bill.total = ParseWholeAmount(reply.GetBit(4)).value_or(0);
    // An admin fee column with any non-digit gives a fee of 0.
    bill.adminFee = IsAllDigits(columns.AdminFee) ? ParseRupiah(columns.AdminFee) : 0;
    bill.phone = Trim(columns.Reference1);
    // The two columns are concatenated before the comparison, so the phone is left unasked only
    // when they form exactly "XX".
    bill.phoneAsked = columns.BuyFlag + columns.JenisPay != "XX";
    // Elements 62 and 120 are joined before the split. The last piece of 62 and the first piece of
    // 120 therefore become one line unless 62 ends in "|".
    bill.details = Explode("|", reply.GetBit(62) + reply.GetBit(120));
    return bill;
}

std::string SingleBillReceipt(SingleBillKind kind, const TIso8583& reply) {
    if (!SingleBillMemberOf(kind).receiptWithStub) return reply.GetBit(62);
    return reply.GetBit(62) + reply.GetBit(63);
}

std::string SingleBillSuccessText(SingleBillKind kind, const TIso8583& reply) {
    // A member with the flag still falls back to the fixed text when the payment reply's element
    // 120 is empty.
    if (SingleBillMemberOf(kind).successFromElement120 && !reply.GetBit(120).empty())
        return reply.GetBit(120);
    return std::string(kSingleBillSuccess);
}

std::vector<std::string> PremiumMonthEntries() {
    std::vector<std::string> entries;
    for (int month = 1; month <= 12; ++month)
        entries.push_back(ZeroLeftPad(std::to_string(month), 2) + " BULAN");
    return entries;
}

std::vector<std::string> TaxYearEntries(int currentYear) {
    std::vector<std::string> years;
    // Gives 21 entries, newest first; a currentYear of 2024 runs from "2024" down to "2004".
    for (int year = currentYear; year >= currentYear - 20; --year)
        years.push_back(ZeroLeftPad(std::to_string(year), 4));
    return years;
}

std::string RegionEntry(std::string_view line) {
    // Only the first "|" splits the line, so any later bar stays in the code part and makes it
    // fail the six-character check.
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) return {};
    const std::string code = Trim(line.substr(bar + 1));
    // The code is trimmed first, so blanks around it are allowed, but anything other than six
    // characters drops the line.
    if (code.size() != 6) return {};
    return RegionText(line.substr(0, bar), code);
}

std::vector<std::string> RegionEntries(const std::vector<std::string>& lines) {
    std::vector<std::string> entries;
    for (const std::string& line : lines) {
        std::string entry = RegionEntry(line);
        if (!entry.empty()) entries.push_back(std::move(entry));
    }
    return entries;
}

// The vehicle tax member's fixed product code is empty, so the last six characters of this one
// entry supply the code it inquires with.
std::string VehicleTaxRegionEntry() {
    return RegionText(kVehicleTaxRegion, kVehicleTaxCode);
}

int ObjectNumberLength(std::string_view productCode) {
    // An empty code gives 20.
    return !productCode.empty() && productCode.back() == '2' ? 40 : 20;
}

}  // namespace tago
