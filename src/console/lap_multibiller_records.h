// The payment report's requests to the reporting server (code "509") and the report texts built
// from the files it names: the day's payments ("DAFTAR PELUNASAN") and the month's daily totals
// ("REKAP BULANAN"). Widget-free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QDate>

namespace tago {

inline constexpr std::string_view kReportCode = "509";
inline constexpr std::string_view kAllChoice = "SEMUA";
inline constexpr std::string_view kDailyListKind = "DAFTAR PELUNASAN";
inline constexpr std::string_view kMonthRecapKind = "REKAP BULANAN";
inline constexpr std::string_view kNoReportReplyText =
    "GAGAL MENERIMA RESPONSE DARI SERVER ADMINISTRASI";

// Element 48 of the three requests.
std::string ChoiceListsRequestData();
// date as yyyy-mm-dd; kind "0" for the daily list, "1" for the month recap; counter and
// operator as chosen ("SEMUA" for all); product the chosen entry (its first 6 characters go).
std::string DailyPaymentsRequestData(std::string_view date, std::string_view kind,
                                     std::string_view counter, std::string_view productEntry,
                                     std::string_view operatorName);
std::string MonthRecapRequestData(std::string_view date);

// The three choosers' entries, each beginning with "SEMUA".
struct ReportChoices {
    std::vector<std::string> operators;
    std::vector<std::string> products;
    std::vector<std::string> counters;
};
ReportChoices ParseChoiceLists(std::string_view fileText);

// The kinds of report offered by the console's report option, and the one selected.
struct ReportKinds {
    std::vector<std::string> offered;
    int selected = 0;
};
ReportKinds ReportKindsFor(std::string_view reportOption);

// The earliest settlement date the picker allows on this day (none in most months).
std::optional<QDate> EarliestSettlementDate(const QDate& today);
// The hidden second picker's earliest date.
std::optional<QDate> EarliestSecondDate(const QDate& today);

// An amount of a report file: a decimal number, kept exact in ten-thousandths of a rupiah.
using ReportAmount = std::int64_t;
inline constexpr ReportAmount kAmountUnit = 10000;
std::optional<ReportAmount> ParseReportAmount(std::string_view text);
// Whole rupiah (half away from zero), grouped by ".".
std::string ReportMoneyText(ReportAmount amount);

// What the report is about.
struct ReportSubject {
    std::string date;  // the settlement date as yyyy-mm-dd
    std::string idPP;
    std::string ppName;
    std::string ppCity;
    std::string regionName;
    std::string operatorName;  // as chosen
    std::string counter;       // as chosen
    std::string product;       // as chosen
    QDate today;
};

// The lines of a report, or the reason it cannot be built (a field that is not a number).
struct BuiltReport {
    bool ok = false;
    std::string problem;
    std::vector<std::string> lines;
};

BuiltReport BuildDailyReport(const ReportSubject& subject, std::string_view fileText);
BuiltReport BuildMonthRecap(const ReportSubject& subject, std::string_view fileText);

}  // namespace tago
