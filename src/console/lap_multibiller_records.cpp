/*
 * Builds the payment report's request texts and turns the files the reporting server names into
 * choice lists and report lines. Amounts are parsed into exact ten-thousandths of a rupiah, summed
 * per report and printed as whole rupiah. Both report builders follow one flow: heading lines, a
 * column header between rules, and one row per "#"-separated record whose "|"-separated fields
 * supply text and amounts. Then come a totals row and a closing with the city and today's date. A
 * field that is not a number stops the build with a message instead of lines.
 */
#include "console/lap_multibiller_records.h"


#include "core/activity_log.h"
#include "core/text.h"

namespace tago {
namespace {

constexpr int kDailyWidth = 158;
constexpr int kRecapWidth = 87;

struct Column {
    const char* title;
    int width;
};

// Daily columns in print order. Each title is centred in its width, and the record and total rows
// use the same widths in the same order.
constexpr Column kDailyColumns[] = {{"NO", 5},           {"KODE", 6},     {"NAMA PRODUK", 20},
                                    {"ID PELANGGAN", 20}, {"NAMA", 25},    {"LBR", 8},
                                    {"TGLLUNAS", 10},     {"TAGIHAN", 15}, {"ADMIN FEE", 10},
                                    {"TOTAL", 15},        {"PETUGAS", 15}};
constexpr Column kRecapColumns[] = {{"NO", 4},        {"TANGGAL", 14},   {"LEMBAR", 6},
                                    {"TAGIHAN", 15},  {"ADMIN FEE", 15}, {"TOTAL", 17}};

std::string Join(const std::vector<std::string>& cells, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += separator;
        out += cells[i];
    }
    return out;
}

template <size_t N>
std::string ColumnHeader(const Column (&columns)[N], std::string_view separator) {
    std::vector<std::string> cells;
    for (const Column& c : columns)
        cells.push_back(CenterText(c.title, c.width));
    return Join(cells, separator);
}

// Every "#"-piece but the last, without the pieces that hold nothing but blanks.
std::vector<std::string> Records(std::string_view text) {
    // The piece after the last "#" is dropped, so "A#B#" yields A and B but "A#B" yields only A;
    // kept pieces are not trimmed.
    TExplodeArray pieces = Explode("#", text);
    if (!pieces.empty()) pieces.pop_back();
    std::vector<std::string> records;
    for (std::string& piece : pieces)
        if (!Trim(piece).empty()) records.push_back(std::move(piece));
    return records;
}

std::string Field(const TExplodeArray& fields, size_t index) {
    // Missing fields read as empty, which ParseReportAmount refuses, so a short record fails as
    // unreadable instead of reading out of range.
    return index < fields.size() ? Trim(fields[index]) : std::string();
}

// The sheets, admin fee and total of a record (three fields from sheetField on) and its bill;
// the running sums of a report.
struct RecordAmounts {
    ReportAmount sheets = 0;
    ReportAmount fee = 0;
    ReportAmount total = 0;
    ReportAmount bill = 0;

    void Add(const RecordAmounts& other) {
        sheets += other.sheets, fee += other.fee, total += other.total, bill += other.bill;
    }
};

// False (with the operator's text) when one of the three fields of record n is no number.
bool ReadRecordAmounts(const TExplodeArray& fields, size_t sheetField, size_t record,
                       RecordAmounts* out, std::string* problem) {
    // Fields sheetField to sheetField+2 fill sheets, fee and total. The first unreadable one stops
    // the read with the 1-based record number and its raw text, leaving out partly filled.
    static const char* const kNames[] = {"LEMBAR", "ADMIN FEE", "TOTAL"};
    ReportAmount* targets[] = {&out->sheets, &out->fee, &out->total};
    for (size_t k = 0; k < 3; ++k) {
        const std::string text = Field(fields, sheetField + k);
        const std::optional<ReportAmount> value = ParseReportAmount(text);
        if (!value) {
            *problem = "DATA LAPORAN TIDAK DAPAT DIBACA:\r" + std::string(kNames[k]) +
                       " PADA BARIS " + std::to_string(record) + " BUKAN ANGKA (\"" + text + "\").";
            return false;
        }
        *targets[k] = *value;
    }
    // The bill is derived, not read: a total of 150000 with a fee of 2500 gives 147500.
    out->bill = out->total - out->fee;
    return true;
}

std::string PlaceAndDate(const ReportSubject& subject, int width) {
    // The place-and-date text is centred in the part to the right of half of (width minus 20). For
    // width 158 that is 69 blanks, then a 69-wide field.
    const int half = (width - 20) / 2;
    const std::string text = subject.ppCity + ", " +
                             ZeroLeftPad(std::to_string(subject.today.day()), 2) + " " +
                             MonthNames[subject.today.month()] + " " +
                             std::to_string(subject.today.year());
    return RepeatChar(' ', half) + CenterText(text, width - 20 - half);
}

void AddClosing(std::vector<std::string>& lines, const ReportSubject& subject, int width) {
    lines.emplace_back();
    lines.push_back(PlaceAndDate(subject, width));
    for (int i = 0; i < 4; ++i)
        lines.emplace_back();
}

std::string PlaceLine(const ReportSubject& subject) {
    return "TEMPAT PEMBAYARAN  : " + subject.idPP + " / " + subject.ppName;
}

}  // namespace

std::string ChoiceListsRequestData() {
    return "001";
}

std::string DailyPaymentsRequestData(std::string_view date, std::string_view kind,
                                     std::string_view counter, std::string_view productEntry,
                                     std::string_view operatorName) {
    const std::string product =
        productEntry == kAllChoice ? std::string(kAllChoice) : Copy(productEntry, 1, 6);
    // No "|" follows "003": with date D, kind "0" and all three choices "SEMUA", the text is
    // "003D|D|0|SEMUA|SEMUA|SEMUA".
    return "003" + std::string(date) + "|" + std::string(date) + "|" + std::string(kind) + "|" +
           std::string(counter) + "|" + product + "|" + std::string(operatorName);
}

std::string MonthRecapRequestData(std::string_view date) {
    return "007" + std::string(date);
}

ReportChoices ParseChoiceLists(std::string_view fileText) {
    ReportChoices choices;
    const std::string all(kAllChoice);
    choices.operators = {all};
    choices.products = {all};
    choices.counters = {all};
    // Empty text gives only "SEMUA" in each list, without the counter fallback below.
    if (fileText.empty()) return choices;
    const TExplodeArray sections = Explode("#", fileText);
    // A section is split at "|" and loses the piece after its last "|"; a section that is not
    // there adds nothing.
    auto entries = [&sections](size_t index, std::vector<std::string>& into) {
        if (index >= sections.size()) return;
        TExplodeArray pieces = Explode("|", sections[index]);
        pieces.pop_back();
        for (std::string& piece : pieces)
            into.push_back(std::move(piece));
    };
    entries(0, choices.operators);
    entries(1, choices.products);
    // Fewer than three sections give the counters "SEMUA" and "1": "A|B|#P|" yields operators
    // SEMUA, A, B and products SEMUA, P.
    if (sections.size() < 3)
        choices.counters.push_back("1");
    else
        entries(2, choices.counters);
    return choices;
}

ReportKinds ReportKindsFor(std::string_view reportOption) {
    const std::string daily(kDailyListKind);
    const std::string recap(kMonthRecapKind);
    // Option "0" offers only the daily list, and "1" offers only the recap. A number above 1 of at
    // most nine digits (short enough for stoi to fit an int) offers both, with the recap selected.
    // Anything else, empty included, offers both with the daily list selected.
    if (reportOption == "0") return {{daily}, 0};
    if (reportOption == "1") return {{recap}, 0};
    if (!reportOption.empty() && IsAllDigits(reportOption) && reportOption.size() <= 9 &&
        std::stoi(std::string(reportOption)) > 1)
        return {{daily, recap}, 1};
    return {{daily, recap}, 0};
}

std::optional<QDate> EarliestSettlementDate(const QDate& today) {
    // January reaches back to 1 November of the previous year and February to 1 December; other
    // months set no minimum.
    if (today.month() == 1) return QDate(today.year() - 1, 11, 1);
    if (today.month() == 2) return QDate(today.year() - 1, 12, 1);
    return std::nullopt;
}

std::optional<QDate> EarliestSecondDate(const QDate& today) {
    if (today.month() == 1 || today.month() == 2) return QDate(today.year() - 1, 11, 1);
    return std::nullopt;
}

std::optional<ReportAmount> ParseReportAmount(std::string_view text) {
    std::string_view t = text;
    bool negative = false;
    // A sign is optional. The rest needs 1 to 14 whole digits, at most one "." and digits after
    // it, so ".5", "5." and "1,5" are refused. 14 digits times 10000 stays below the int64 limit.
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    const size_t dot = t.find('.');
    const std::string_view whole = t.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? "" : t.substr(dot + 1);
    if (whole.empty() || whole.size() > 14 || !IsAllDigits(whole)) return std::nullopt;
    if (dot != std::string_view::npos && (fraction.empty() || !IsAllDigits(fraction)))
        return std::nullopt;
    ReportAmount value = std::stoll(std::string(whole)) * kAmountUnit;
    ReportAmount scale = kAmountUnit / 10;
    bool roundUp = false;
    // The first four decimals fill the ten-thousandths; the fifth, if it is 5 or more, adds one,
    // and later decimals are ignored. "12.34567" gives 123456 + 1 = 123457. Rounding the magnitude
    // before applying the sign rounds negatives away from zero.
    for (size_t i = 0; i < fraction.size(); ++i) {
        const int digit = fraction[i] - '0';
        if (scale > 0) {
            value += digit * scale;
            scale /= 10;
        } else if (i == 4) {
            roundUp = digit >= 5;  // beyond the fourth decimal: rounded
        }
    }
    if (roundUp) ++value;
    return negative ? -value : value;
}

std::string ReportMoneyText(ReportAmount amount) {
    const bool negative = amount < 0;
    const ReportAmount magnitude = negative ? -amount : amount;
    // Adds half a rupiah, then divides: 123456 prints as 12 and 15000 as 2. An amount that rounds
    // to 0 prints without a minus sign.
    const ReportAmount whole = (magnitude + kAmountUnit / 2) / kAmountUnit;
    const std::string text = FormatRupiah(whole);
    return negative && whole != 0 ? "-" + text : text;
}

BuiltReport BuildDailyReport(const ReportSubject& subject, std::string_view fileText) {
    BuiltReport report;
    const int w = kDailyWidth;
    std::vector<std::string>& lines = report.lines;
    lines.push_back(ReportHeader("", "DAFTAR PELUNASAN HARIAN", "", "", subject.regionName));
    lines.push_back("TGL PELUNASAN      : " + subject.date);
    lines.push_back(PlaceLine(subject));
    lines.push_back("PETUGAS            : " + subject.operatorName);
    lines.push_back("LOKET              : " + subject.counter);
    lines.push_back("PRODUK             : " + subject.product);
    lines.emplace_back();
    lines.push_back(RepeatChar('-', w));
    lines.push_back(ColumnHeader(kDailyColumns, "|"));
    lines.push_back(RepeatChar('-', w));

    RecordAmounts sums;
    size_t number = 0;
    // Records are numbered from 1; the first unreadable amount returns the report with ok false
    // and the problem.
    for (const std::string& record : Records(fileText)) {
        ++number;
        const TExplodeArray f = Explode("|", record);
        RecordAmounts a;
        // Fields 4 to 6 are the amounts; fields 0 to 3 go to the KODE through NAMA columns and
        // field 7 goes to PETUGAS.
        if (!ReadRecordAmounts(f, 4, number, &a, &report.problem)) return report;
        sums.Add(a);
        // TGLLUNAS prints the chosen date in every row. Sheets also pass through ReportMoneyText,
        // so they are rounded and grouped like money.
        lines.push_back(Join({SpaceLeftPad(std::to_string(number), 5), CenterText(Field(f, 0), 6),
                              SpaceRightPad(Field(f, 1), 20), SpaceRightPad(Field(f, 2), 20),
                              SpaceRightPad(Field(f, 3), 25),
                              SpaceLeftPad(ReportMoneyText(a.sheets), 8),
                              CenterText(subject.date, 10),
                              SpaceLeftPad(ReportMoneyText(a.bill), 15),
                              SpaceLeftPad(ReportMoneyText(a.fee), 10),
                              SpaceLeftPad(ReportMoneyText(a.total), 15),
                              SpaceRightPad(Field(f, 7), 15)},
                             " "));
    }
    lines.push_back(RepeatChar('-', w));
    // The total row puts "T O T A L" under the customer id column and has no operator cell.
    lines.push_back(Join({RepeatChar(' ', 5), RepeatChar(' ', 6), RepeatChar(' ', 20),
                          SpaceRightPad("T O T A L", 20), RepeatChar(' ', 25),
                          SpaceLeftPad(ReportMoneyText(sums.sheets), 8), RepeatChar(' ', 10),
                          SpaceLeftPad(ReportMoneyText(sums.bill), 15),
                          SpaceLeftPad(ReportMoneyText(sums.fee), 10),
                          SpaceLeftPad(ReportMoneyText(sums.total), 15)},
                         " "));
    lines.push_back(RepeatChar('-', w));
    AddClosing(lines, subject, w);
    report.ok = true;
    return report;
}

BuiltReport BuildMonthRecap(const ReportSubject& subject, std::string_view fileText) {
    BuiltReport report;
    const int w = kRecapWidth;
    const QDate& today = subject.today;
    std::vector<std::string>& lines = report.lines;
    lines.push_back(ReportHeader("", "REKAP PELUNASAN HARIAN", "", "", subject.regionName));
    // The month heading and the zero rows below come from subject.today, not from the chosen date.
    lines.push_back("BULAN              : " + std::string(MonthNames[today.month()]) + " " +
                    std::to_string(today.year()));
    lines.push_back(PlaceLine(subject));
    lines.emplace_back();
    lines.push_back(RepeatChar('-', w));
    lines.push_back(ColumnHeader(kRecapColumns, " | "));
    lines.push_back(RepeatChar('-', w));

    auto row = [](std::string number, std::string date, std::string sheets, std::string bill,
                  std::string fee, std::string total) {
        return Join({SpaceLeftPad(number, 4), CenterText(date, 14), SpaceLeftPad(sheets, 6),
                     SpaceLeftPad(bill, 15), SpaceLeftPad(fee, 15), SpaceLeftPad(total, 17)},
                    "   ");
    };
    RecordAmounts sums;
    if (!fileText.empty()) {
        // The file ends with one character after its last record.
        const std::string_view body = fileText.substr(0, fileText.size() - 1);
        size_t number = 0;
        for (const std::string& record : Records(body)) {
            ++number;
            const TExplodeArray f = Explode("|", record);
            RecordAmounts a;
            // Field 0 is printed as the row's date, and fields 1 to 3 are the amounts.
            if (!ReadRecordAmounts(f, 1, number, &a, &report.problem)) return report;
            sums.Add(a);
            lines.push_back(row(std::to_string(number), Field(f, 0), ReportMoneyText(a.sheets),
                                ReportMoneyText(a.bill), ReportMoneyText(a.fee),
                                ReportMoneyText(a.total)));
        }
    }
    // Days after today up to the month's end get zero rows that add nothing to the sums: on the
    // 28th of a 30-day month, rows 29 and 30.
    for (int day = today.day() + 1; day <= today.daysInMonth(); ++day) {
        const QDate date(today.year(), today.month(), day);
        lines.push_back(row(std::to_string(day), date.toString("dd-MM-yyyy").toStdString(), "0",
                            "0", "0", "0"));
    }
    lines.push_back(RepeatChar('=', w));
    lines.push_back(Join({RepeatChar(' ', 4), CenterText("T O T A L", 14),
                          SpaceLeftPad(ReportMoneyText(sums.sheets), 6),
                          SpaceLeftPad(ReportMoneyText(sums.bill), 15),
                          SpaceLeftPad(ReportMoneyText(sums.fee), 15),
                          SpaceLeftPad(ReportMoneyText(sums.total), 17)},
                         "   "));
    lines.push_back(RepeatChar('-', w));
    for (int i = 0; i < 6; ++i)
        lines.emplace_back();
    AddClosing(lines, subject, w);
    report.ok = true;
    return report;
}

}  // namespace tago
