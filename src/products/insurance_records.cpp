/*
 * Holds the data side of the insurance panels. A fixed table of six panels is looked up by kind or
 * by menu tag. Period choices are written as "NN BULAN  RP.price" entries and read back. The
 * host's "<*>"-separated CEK reply becomes an InsuredPerson. From that person it builds the "001"
 * check and "002" data request strings and the AddOnInsurance purchase record, for a standalone
 * panel or for a multi-finance contract.
 */
#include "products/insurance_records.h"

#include <algorithm>

#include "paykit/amounts.h"
#include "txn/session_state.h"

namespace tago {
namespace {

// Each entry's period list pairs a month count with the product code that PeriodEntries prices
// through ProductPrice. The travel entry has no periods, because InsurancePurchase builds its code
// from the car flag instead.
const std::vector<InsurancePanel>& Panels() {
    static const std::vector<InsurancePanel> panels = {
        {InsuranceKind::Fire,
         "pnlAsbak",
         "ASURANSI PROTEKU (KECELAKAAN DIRI DAN KEBAKARAN)",
         "625",
         "901",
         "PROTEKU",
         "asbak",
         "btnAsbakCek",
         "btnAsbakProses",
         {{1, "901011"}},
         0,
         0},
        {InsuranceKind::Dengue,
         "pnlDemam",
         "ASURANSI DEMAM BERDARAH",
         "628",
         "902",
         "DEMAM BERDARAH",
         "demam",
         "btnCekDB",
         "btnBeliDemam",
         {{1, "902011"}, {3, "902031"}, {6, "902061"}, {12, "902121"}},
         6,
         60},
        {InsuranceKind::Typhoid,
         "pnlTipus",
         "ASURANSI TIPUS",
         "628",
         "903",
         "TIPUS",
         "demam",
         "btnCekTipus",
         "btnTipusBeli",
         {{3, "903031"}, {6, "903061"}, {12, "903121"}},
         6,
         60},
        {InsuranceKind::Motor,
         "pnlMotlite",
         "ASURANSI MOTOLITE",
         "627",
         "904",
         "MOTOLITE",
         "motolite",
         "btnCekMotolite",
         "btnMotProses",
         {{3, "904031"}, {6, "904061"}, {12, "904121"}},
         17 * 12,
         60},
        {InsuranceKind::Accident,
         "pnlPA",
         "ASURANSI KECELAKAAN DIRI",
         "628",
         "905",
         "KECELAKAAN DIRI",
         "PA",
         "btnPACek",
         "btnBeliPA",
         {{1, "905011"}},
         6,
         60},
        {InsuranceKind::Travel,
         "pnlMdk",
         "ASURANSI MUDIK",
         "",
         "906",
         "MUDIK",
         "Mudik",
         "",
         "btnMdkBeli",
         {},
         0,
         0},
    };
    return panels;
}

std::string Gender(bool male) {
    return male ? "PRIA" : "WANITA";
}

std::string Digit(bool male) {
    return male ? "1" : "0";
}

std::string Day(const QDate& date, const char* format) {
    return date.toString(format).toStdString();
}

}  // namespace

const InsurancePanel& InsurancePanelOf(InsuranceKind kind) {
    // Indexes the table with kind - 1, so the enum values must start at 1 and follow the table's
    // order. A kind outside 1..6 would read past the table.
    return Panels()[static_cast<std::size_t>(kind) - 1];
}

const InsurancePanel& InsurancePanelOfTag(std::string_view tag) {
    // Only a non-empty tag of one or two digits is parsed; anything else counts as 1. A parsed
    // value outside 1..6 also falls back to Fire. For example, "4" gives Motor, while "9", "0" or
    // "x" give Fire.
    const int n = IsAllDigits(tag) && !tag.empty() && tag.size() < 3 ? ToIntOrZero(tag) : 1;
    return InsurancePanelOf(n >= 1 && n <= 6 ? static_cast<InsuranceKind>(n) : InsuranceKind::Fire);
}

std::string PeriodEntry(int months, Money price) {
    // Months are zero-padded to two digits, so 3 months at a price of 15000 starts "03 BULAN
    // RP.", followed by the formatted rupiah amount.
    return ZeroLeftPad(std::to_string(months), 2) + " BULAN  RP." + FormatRupiah(price);
}

int PeriodMonths(std::string_view entry) {
    return ToIntOrZero(Copy(entry, 1, 2));
}

Money PeriodPrice(std::string_view entry) {
    // The prefix written by PeriodEntry ("03" + " " + "BULAN" + two spaces + "RP.") is 13
    // characters, so the price text starts at index 13. An entry of 13 characters or fewer yields
    // 0.
    return entry.size() > 13 ? ParseRupiah(entry.substr(13)) : 0;
}

std::vector<std::string> PeriodEntries(const InsurancePanel& panel, const SessionState& session) {
    std::vector<std::string> entries;
    for (const InsurancePeriod& period : panel.periods)
        entries.push_back(PeriodEntry(period.months, ProductPrice(session, period.code)));
    return entries;
}

bool AgeWithin(const QDate& birth, const QDate& today, int youngestMonths, int oldestYears) {
    if (!birth.isValid()) return false;
    // The lower bound is exclusive and lies oldestYears + 1 years back, so with 60 a person aged
    // 60 years and 11 months passes and one who has turned 61 fails. The upper bound requires at
    // least youngestMonths months of age.
    return birth > today.addYears(-(oldestYears + 1)) && birth <= today.addMonths(-youngestMonths);
}

InsuredPerson KnownPerson(InsuranceKind kind, std::string_view text) {
    const TExplodeArray f = Explode("<*>", text);
    // A missing field reads as an empty string, so a short reply leaves the later members empty
    // rather than failing.
    const auto piece = [&f](std::size_t k) { return k < f.size() ? Trim(f[k]) : std::string(); };
    InsuredPerson p;
    p.name = piece(0);
    if (kind == InsuranceKind::Fire) {
        p.address = piece(1);
        p.idNumber = piece(2);
        p.phone = piece(3);
        return p;
    }
    const std::string birth = piece(1);
    // "00/00/0000" means no known birth date and leaves p.birth untouched; any other text that
    // does not parse as dd/MM/yyyy gives an invalid date.
    if (birth != "00/00/0000")
        p.birth = QDate::fromString(QString::fromStdString(birth), "dd/MM/yyyy");
    p.address = piece(2);
    // Any gender text other than "WANITA", including an empty field, is taken as male.
    p.male = piece(3) != "WANITA";
    p.phone = piece(4);
    if (kind == InsuranceKind::Motor) {
        p.chassis = piece(5);
        p.plate = piece(6);
        p.year = piece(7);
    }
    return p;
}

std::string CheckRequestData(InsuranceKind kind, std::string_view number) {
    // Only the fire panel pads the number to 12 characters; the others pad it to 20.
    return "001" + SpaceRightPad(number, kind == InsuranceKind::Fire ? 12 : 20);
}

std::string DataRequestData(InsuranceKind kind, const InsuredPerson& p) {
    switch (kind) {
        case InsuranceKind::Fire:
            return "002" + p.customer + "<*>" + p.name + "<*>" + p.address + "<*>" + p.idNumber +
                   "<*>" + p.phone;
        case InsuranceKind::Motor:
            return "002" + p.idNumber + "<*>" + p.name + "<*>" + p.phone + "<*>" + p.address +
                   "<*>" + Gender(p.male) + "<*>" + p.chassis + "<*>" + p.plate + "<*>" + p.year +
                   "<*>" + Day(p.birth, "yyyy-MM-dd");
        case InsuranceKind::Travel:
            // The travel panel has no data request and gets an empty string.
            return {};
        default:
            return "002" + p.idNumber + "<*>" + p.name + "<*>" + p.phone + "<*>" + p.address +
                   "<*>" + Gender(p.male) + "<*>" + Day(p.birth, "yyyy-MM-dd");
    }
}

std::string InstalmentDataRequestData(const InsuredPerson& p) {
    // Phone, address and plate are sent as fixed placeholder texts, not taken from the person.
    return "002" + p.idNumber + "<*>" + p.name + "<*>NO-HP-BUNDLING<*>ALAMAT-BUNDLING<*>" +
           Gender(p.male) + "<*>" + p.chassis + "<*>NO-PLAT-BUNDLING<*>" + p.year + "<*>" +
           Day(p.birth, "yyyy-MM-dd");
}

AddOnInsurance InsurancePurchase(const InsurancePanel& panel, const InsuredPerson& p) {
    const InsuranceKind kind = panel.kind;
    AddOnInsurance purchase;
    const bool travel = kind == InsuranceKind::Travel;
    const std::string prefix = travel ? (p.car ? "907" : "906") : panel.prefix;
    // The code is the prefix, the two-digit month count and "1". For example, dengue for 3 months
    // gives "902" + "03" + "1" = "902031", which matches the table's code. Travel always uses
    // "01", so it gives "906011" without a car or "907011" with one.
    purchase.productCode = prefix + ZeroLeftPad(std::to_string(travel ? 1 : p.months), 2) + "1";
    purchase.customer = kind == InsuranceKind::Fire ? p.customer : p.idNumber;
    purchase.name = p.name;
    purchase.price = p.price;
    purchase.referenceText = kind == InsuranceKind::Fire ? "PLN_PREPAID" : "";
    const std::string head = p.name + "<*>" + p.address + "<*>" + p.idNumber + "<*>" + p.phone;
    switch (kind) {
        case InsuranceKind::Fire:
            purchase.holder = head + "<*>" + p.customer;
            break;
        case InsuranceKind::Motor:
            purchase.holder = head + "<*>" + Day(p.birth, "yyyyMMdd") + "<*>" + Digit(p.male) +
                              "<*>" + p.chassis + "<*>" + p.plate + "<*>" + p.year;
            break;
        case InsuranceKind::Travel:
            purchase.holder = head + "<*>" + Day(p.departure, "yyyyMMdd") + "<*>" +
                              (p.car ? "1" : "0") + "<*>" + p.fromCity + "<*>" + p.toCity + "<*>" +
                              p.plate;
            break;
        default:
            purchase.holder = head + "<*>" + Day(p.birth, "yyyyMMdd") + "<*>" + Digit(p.male);
    }
    // Travel records keep the case as typed.
    if (!travel) {
        // The record is built from these: upper-casing them upper-cases the record too.
        purchase.holder = UpperCase(purchase.holder);
        purchase.customer = UpperCase(purchase.customer);
        purchase.name = UpperCase(purchase.name);
    }
    purchase.logLine = "Payment pc." + std::string(panel.logKey) + " id." +
                       (kind == InsuranceKind::Fire    ? p.customer
                        : kind == InsuranceKind::Motor ? p.idNumber
                                                       : p.name);
    if (kind == InsuranceKind::Accident || travel)
        purchase.emptyRefusalText = "TRANSAKSI SEDANG DI PROSES";
    return purchase;
}

AddOnInsurance InstalmentInsurancePurchase(const InsuredPerson& p, std::string_view contract,
                                           std::string_view productCode) {
    AddOnInsurance purchase;
    // Always a motor product code, with the insured's own month count.
    purchase.productCode = "904" + ZeroLeftPad(std::to_string(p.months), 2) + "1";
    // The contract number, not the identity number, identifies the customer here.
    purchase.customer = std::string(contract);
    purchase.name = p.name;
    purchase.price = p.price;
    purchase.referenceText = "MULYIFINANCE_" + std::string(productCode);
    purchase.referenceWidth = 72;
    // Unlike the data request, this plate placeholder is lower-case. It is not upper-cased later,
    // because this function has no UpperCase step.
    purchase.holder = p.name + "<*>" + p.address + "<*>" + p.idNumber + "<*>NO-HP-BUNDLING<*>" +
                      Day(p.birth, "yyyyMMdd") + "<*>" + Digit(p.male) + "<*>" + p.chassis +
                      "<*>no-plat-bundling<*>" + p.year;
    return purchase;
}

}  // namespace tago
