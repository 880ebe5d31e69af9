// Reports on paper: a report's lines cut into numbered pages for a dot-matrix printer, with the
// footer and the printer's set-up and feed lines. No input or output happens here; the report
// window hands the result to the raw printer's report mode.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tago {

// The marker line that ends a page (alone on its line, blanks around it allowed).
inline constexpr std::string_view kPageBreakMarker = "#";

// Printers whose device name (upper-cased) begins with this take shorter pages and their own
// set-up and feed.
inline constexpr std::string_view kLq300PlusPrefix = "EPSON LQ-300+";

bool IsLq300PlusPrinter(std::string_view printerName);
// 78 lines on an LQ-300+ printer, 81 on every other.
int ReportPageLength(std::string_view printerName);
// ESC "@", SI, ESC "3" n, ESC "M": n = 22 on an LQ-300+ printer, 26 on others.
std::string ReportSetupLine(bool lq300Plus);
// ESC "J" n after every footer: n = 130 on an LQ-300+ printer, 0 on others.
std::string ReportFeedLine(bool lq300Plus);

// The report's lines as they show and print: a line holding line breaks (CR LF, LF or CR)
// becomes several lines.
std::vector<std::string> SplitReportLines(const std::vector<std::string>& lines);

bool IsPageBreakMarker(std::string_view line);

// The lines cut into pages of at most pageLength lines: every page ends with the marker "#".
struct PagedReport {
    std::vector<std::string> lines;  // the report's lines with a "#" after every page
    int pages = 0;
};
PagedReport PaginateReport(const std::vector<std::string>& lines, int pageLength);

// The title cut to 50 characters and padded to 50, then "HALAMAN " right-aligned in 95.
std::string ReportFooterPrefix(std::string_view title);
// prefix + page + "/" + pages.
std::string ReportFooter(std::string_view prefix, int page, int pages);

// What the printer gets for pages first to last (1-based, within 1..pages): the set-up line,
// then every printed page filled with empty lines to pageLength, one empty line, its footer
// and the feed line. Nothing for a range outside the report.
std::vector<std::string> ReportPrintLines(const PagedReport& paged, int pageLength, int first,
                                          int last, std::string_view footerPrefix,
                                          bool lq300Plus);

// A page range the operator typed in the page-range dialog, judged against the page count.
struct PageRangeChoice {
    bool ok = false;
    int first = 0;
    int last = 0;
    std::string problem;  // the text the operator is shown when not ok
};
// firstText must hold a page number; an empty lastText means the last page, and a last page
// above the count is lowered to it. A first page below 1 or above the count, a first page
// after the last, or a text that is not a whole number is refused.
PageRangeChoice ReadPageRange(std::string_view firstText, std::string_view lastText, int pages);

}  // namespace tago
