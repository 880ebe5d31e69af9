/*
 * Turns a report's lines into dot-matrix pages and reads the operator's page range.
 * SplitReportLines first breaks lines that hold line breaks. PaginateReport then puts the "#"
 * marker after every page and counts the pages, and ReportPrintLines walks those markers to pick
 * pages first to last, padding each page and adding its footer and feed line. ReadPageRange judges
 * typed numbers against the page count PaginateReport produced, so a range it accepts is one
 * ReportPrintLines can print.
 */
#include "print/report_pages.h"

#include <optional>

#include "core/text.h"

namespace tago {
namespace {

constexpr char ESC = 27;
constexpr char SI = 15;

// A whole number typed by the operator: optional sign, at most nine digits.
std::optional<int> WholeNumber(std::string_view text) {
    // Blanks around the number are dropped first. A lone sign, an empty text, any non-digit or
    // more than nine digits gives nullopt, so stoi below cannot overflow an int: "-12" gives -12,
    // "+7" gives 7, and "1 2" gives nothing.
    const std::string t = Trim(text);
    std::string_view digits = t;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.size() > 9 || !IsAllDigits(digits)) return std::nullopt;
    const int value = std::stoi(std::string(digits));
    return negative ? -value : value;
}

}  // namespace

bool IsLq300PlusPrinter(std::string_view printerName) {
    // Case-insensitive prefix test: rfind from position 0 matches only at the start, so a name
    // that holds the prefix further in does not count.
    return UpperCase(printerName).rfind(kLq300PlusPrefix, 0) == 0;
}

int ReportPageLength(std::string_view printerName) {
    return IsLq300PlusPrinter(printerName) ? 78 : 81;
}

std::string ReportSetupLine(bool lq300Plus) {
    std::string line = {ESC, 64, SI, ESC, '3', static_cast<char>(lq300Plus ? 22 : 26), ESC, 'M'};
    return line;
}

std::string ReportFeedLine(bool lq300Plus) {
    return {ESC, 'J', static_cast<char>(lq300Plus ? 130 : 0)};
}

std::vector<std::string> SplitReportLines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::string& line : lines) {
        std::string current;
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '\r' || c == '\n') {
                out.push_back(std::move(current));
                current.clear();
                // A CR followed directly by LF is one break, not two: "a\r\nb" gives "a","b",
                // while "a\n\nb" gives "a","","b". The push after the loop keeps the text after
                // the last break, so a line ending in a break adds an empty line.
                if (c == '\r' && i + 1 < line.size() && line[i + 1] == '\n') ++i;
            } else {
                current.push_back(c);
            }
        }
        out.push_back(std::move(current));
    }
    return out;
}

bool IsPageBreakMarker(std::string_view line) {
    return Trim(line) == kPageBreakMarker;
}

PagedReport PaginateReport(const std::vector<std::string>& lines, int pageLength) {
    PagedReport paged;
    const std::string marker(kPageBreakMarker);
    int onPage = 0;
    for (const std::string& line : lines) {
        if (IsPageBreakMarker(line)) {
            paged.lines.push_back(marker);
            ++paged.pages;
            onPage = 0;
        } else if (onPage >= pageLength) {
            paged.lines.push_back(marker);
            ++paged.pages;
            paged.lines.push_back(line);
            onPage = 1;
        } else {
            paged.lines.push_back(line);
            ++onPage;
        }
    }
    // The last page always gets its marker, even when empty. An empty report therefore still has
    // one page, and a report whose last line is a marker ends with an empty page.
    paged.lines.push_back(marker);
    ++paged.pages;
    return paged;
}

std::string ReportFooterPrefix(std::string_view title) {
    return SpaceRightPad(title, 50) + SpaceLeftPad("HALAMAN ", 95);
}

std::string ReportFooter(std::string_view prefix, int page, int pages) {
    return std::string(prefix) + std::to_string(page) + "/" + std::to_string(pages);
}

std::vector<std::string> ReportPrintLines(const PagedReport& paged, int pageLength, int first,
                                          int last, std::string_view footerPrefix,
                                          bool lq300Plus) {
    if (first < 1 || last > paged.pages || first > last) return {};
    std::vector<size_t> markers;
    for (size_t i = 0; i < paged.lines.size(); ++i)
        if (paged.lines[i] == kPageBreakMarker) markers.push_back(i);
    // Guards the marker lookups below when the page count and the markers found disagree.
    if (static_cast<int>(markers.size()) < last) return {};

    std::vector<std::string> out;
    out.push_back(ReportSetupLine(lq300Plus));
    // Marker k (0-based) ends page k+1, so page first starts just after marker first-2 and page
    // last ends at marker last-1; pages 2 to 3 run from markers[0]+1 through markers[2].
    const size_t start = first == 1 ? 0 : markers[static_cast<size_t>(first - 2)] + 1;
    const size_t end = markers[static_cast<size_t>(last - 1)];
    int page = first;
    int onPage = 0;
    for (size_t i = start; i <= end; ++i) {
        if (paged.lines[i] != kPageBreakMarker) {
            out.push_back(paged.lines[i]);
            ++onPage;
            continue;
        }
        // Short pages are filled with empty lines up to pageLength, so every footer lands at the
        // same height. The footer shows the report's full page count, not the count of the printed
        // range.
        for (; onPage < pageLength; ++onPage)
            out.emplace_back();
        out.emplace_back();
        out.push_back(ReportFooter(footerPrefix, page, paged.pages));
        out.push_back(ReportFeedLine(lq300Plus));
        ++page;
        onPage = 0;
    }
    return out;
}

PageRangeChoice ReadPageRange(std::string_view firstText, std::string_view lastText, int pages) {
    PageRangeChoice choice;
    if (Trim(firstText).empty()) {
        choice.problem = "SILAHKAN ISI NOMOR HALAMAN AWAL YANG AKAN DICETAK.";
        return choice;
    }
    const std::optional<int> first = WholeNumber(firstText);
    const std::optional<int> last =
        Trim(lastText).empty() ? std::optional<int>(pages) : WholeNumber(lastText);
    if (!first || !last) {
        choice.problem = "NOMOR HALAMAN HARUS BERUPA ANGKA.";
        return choice;
    }
    choice.first = *first;
    // The last page is lowered before the checks: with 5 pages, "2" and "9" give 2 to 5, and "2"
    // with an empty last also gives 2 to 5. "4" and "3" are refused, and so is "0".
    choice.last = std::min(*last, pages);
    if (choice.first < 1 || choice.first > pages || choice.first > choice.last) {
        choice.problem = "HALAMAN YANG DIPILIH TIDAK ADA.\rLAPORAN INI TERDIRI DARI " +
                         std::to_string(pages) + " HALAMAN.";
        return choice;
    }
    choice.ok = true;
    return choice;
}

}  // namespace tago
