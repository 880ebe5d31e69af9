// The insurance products without their widgets: the six panels' differences, the period
// entries, the age rule, the person's data as the host knows it, and the purchases (the 171-
// character record of a policy sold on its own, the 169-character one of an instalment's motor
// insurance) as the payment kit sends them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QDate>

#include "core/text.h"
#include "paykit/product_steps.h"

namespace tago {

struct SessionState;

enum class InsuranceKind { Fire = 1, Dengue, Typhoid, Motor, Accident, Travel };

struct InsurancePeriod {
    int months;
    const char* code;  // of the price table
};

// One panel of the insurance screen: what differs from the others.
struct InsurancePanel {
    InsuranceKind kind;
    const char* panelName;  // pnlAsbak ...
    const char* title;
    const char* checkCode;  // of the check and data requests; empty: no check
    const char* prefix;     // of the purchase record
    const char* confirmWord;
    const char* logKey;       // "Payment pc.<key> id."
    const char* checkButton;  // object name of "CEK"
    const char* buyButton;    // object name of "BELI ASURANSI" / "SIMPAN ISIAN"
    std::vector<InsurancePeriod> periods;
    int youngestMonths;  // the age rule; 0: none
    int oldestYears;
};

// The panel of a menu item's tag ("1" to "6"); the fire panel for any other tag.
const InsurancePanel& InsurancePanelOfTag(std::string_view tag);
const InsurancePanel& InsurancePanelOf(InsuranceKind kind);

inline constexpr std::string_view kMotorcycle = "SEPEDA MOTOR";
inline constexpr std::string_view kCar = "MOBIL";
inline constexpr const char* kMotorcycleCode = "906011";
inline constexpr const char* kCarCode = "907011";

// "03 BULAN  RP." + the price grouped: 13 characters and the price.
std::string PeriodEntry(int months, Money price);
int PeriodMonths(std::string_view entry);
Money PeriodPrice(std::string_view entry);
// The period entries of a panel from the price table.
std::vector<std::string> PeriodEntries(const InsurancePanel& panel, const SessionState& session);

// The age rule of every panel: born later than oldestYears + 1 years before today and not later
// than youngestMonths months before today.
bool AgeWithin(const QDate& birth, const QDate& today, int youngestMonths, int oldestYears);
inline constexpr std::string_view kAgeTextChild =
    "BATAS USIA TERTANGGUNG, MINIMAL 06 BULAN DAN MAKSIMAL 60 TAHUN";
inline constexpr std::string_view kAgeTextAdult = "USIA MINIMAL 17 TAHUN DAN MAKSIMAL 60 TAHUN";

// The insured person (or, for the fire insurance, the electricity customer).
struct InsuredPerson {
    std::string customer;  // fire: the electricity customer number
    std::string name;
    std::string idNumber;
    QDate birth;
    std::string address;
    bool male = true;
    std::string phone;
    std::string chassis;  // motor: the chassis number, or the vehicle brand in multi-finance mode
    std::string plate;
    std::string year;  // vehicle year "yyyy"
    int months = 0;
    Money price = 0;
    // travel
    QDate departure;
    bool car = false;
    std::string fromCity;
    std::string toCity;
};

// What the host knows of a person: element 62 of a good check, pieces joined by "<*>".
// Fire: name, address, identity card number, phone. Others: name, birth date ("dd/MM/yyyy",
// ignored when "00/00/0000" or not a date), address, "PRIA" or "WANITA", phone, and for the
// motor insurance also chassis, plate and vehicle year.
InsuredPerson KnownPerson(InsuranceKind kind, std::string_view text);

// The check request's data: "001" + the number blank-padded to 12 (fire) or 20.
std::string CheckRequestData(InsuranceKind kind, std::string_view number);
// The data request ("002" ...) sent before the purchase; empty for the travel insurance.
std::string DataRequestData(InsuranceKind kind, const InsuredPerson& p);
// The data request of an instalment's motor insurance.
std::string InstalmentDataRequestData(const InsuredPerson& p);

// The purchase of a policy sold on its own: record prefix, months, identifier, holder text,
// upper-cased except for the travel insurance.
AddOnInsurance InsurancePurchase(const InsurancePanel& panel, const InsuredPerson& p);
// The motor insurance bought after an instalment of a multi-finance product.
AddOnInsurance InstalmentInsurancePurchase(const InsuredPerson& p, std::string_view contract,
                                           std::string_view productCode);

}  // namespace tago
