// A report on a dot-matrix printer: pages, footers and the lines of a chosen range, worked out
// by hand from the paging rules; one page's job bytes against golden files.
#include <gtest/gtest.h>

#include "print/printer_sink_sim.h"
#include "print/receipt_fixtures.h"
#include "print/report_pages.h"

namespace tago {
namespace {

// 34 characters long, so Footer pads it with 16 spaces to reach 50.
const std::string kTitle = "[TAGO] -PP 01, 17/05/2024 10:30:45";
const std::string kSetupStd = "\x1b@\x0f\x1b" "3\x1a\x1bM";  // ESC @ SI ESC "3" 26 ESC "M"
const std::string kSetupLq = "\x1b@\x0f\x1b" "3\x16\x1bM";   // ... 22 ...
// Built with a length because its last byte is NUL, which a string literal would drop.
const std::string kFeedStd("\x1bJ\x00", 3);
const std::string kFeedLq = "\x1bJ\x82";  // ESC "J" 130

// Lines L1 to Lcount, so a line's text gives its position in the report.
std::vector<std::string> Numbered(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back("L" + std::to_string(i));
    return lines;
}

// "HALAMAN " right-aligned in 95 after the title padded to 50.
std::string Footer(int page, int pages) {
    // Worked: 34-character title + 16 spaces = 50, then 87 spaces + "HALAMAN " (8 characters) fill
    // 95, then "page/pages".
    return kTitle + std::string(16, ' ') + std::string(87, ' ') + "HALAMAN " +
           std::to_string(page) + "/" + std::to_string(pages);
}

// One printed page: its lines, blank lines up to length, one more blank line, the footer and the
// feed line, so length + 3 lines (84 for 81).
void AddPage(std::vector<std::string>& out, const std::vector<std::string>& lines, int length,
             int page, int pages, const std::string& feed) {
    out.insert(out.end(), lines.begin(), lines.end());
    // The number of blank lines is length minus the page's line count, e.g. 81 - 38 = 43 for the
    // last page of 200 lines.
    out.insert(out.end(), static_cast<size_t>(length) - lines.size(), "");
    out.push_back("");
    out.push_back(Footer(page, pages));
    out.push_back(feed);
}

// from and to are 1-based and both inclusive, the way page ranges are counted.
std::vector<std::string> Slice(const std::vector<std::string>& lines, int from, int to) {
    return {lines.begin() + (from - 1), lines.begin() + to};
}

TEST(ReportPages, PageLengthAndCommandsFollowThePrintersName) {
    // Case does not matter, and only the "LQ-300+" names get 78 lines; plain LQ-300, other names
    // and an empty name get 81.
    EXPECT_EQ(ReportPageLength("EPSON LQ-300+ ESC/P 2"), 78);
    EXPECT_EQ(ReportPageLength("Epson LQ-300+II"), 78);
    EXPECT_EQ(ReportPageLength("EPSON LQ-300"), 81);
    EXPECT_EQ(ReportPageLength("LX-300+"), 81);
    EXPECT_EQ(ReportPageLength(""), 81);
    // The bool picks the LQ variants of the set-up and feed lines defined above.
    EXPECT_EQ(ReportSetupLine(false), kSetupStd);
    EXPECT_EQ(ReportSetupLine(true), kSetupLq);
    EXPECT_EQ(ReportFeedLine(false), kFeedStd);
    EXPECT_EQ(ReportFeedLine(true), kFeedLq);
}

TEST(ReportPages, FooterPrefixCutsTheTitleToFifty) {
    // A short title is padded: 3 + 47 = 50 characters, then 87 spaces and "HALAMAN "; a
    // 60-character title is cut to 50. ReportFooter appends "page/pages" to the prefix.
    EXPECT_EQ(ReportFooterPrefix("ABC"), "ABC" + std::string(47 + 87, ' ') + "HALAMAN ");
    const std::string longTitle(60, 'T');
    EXPECT_EQ(ReportFooterPrefix(longTitle), std::string(50, 'T') + std::string(87, ' ') +
                                                 "HALAMAN ");
    EXPECT_EQ(ReportFooter("P ", 2, 3), "P 2/3");
}

TEST(ReportPages, LinesHoldingBreaksBecomeSeveral) {
    // CR LF, a lone LF and a lone CR each split a line, and an empty line stays one empty line.
    EXPECT_EQ(SplitReportLines({"A\r\nB", "C", "", "D\nE\rF"}),
              (std::vector<std::string>{"A", "B", "C", "", "D", "E", "F"}));
}

TEST(ReportPages, TwoHundredLinesMakeThreePagesAndPagesTwoToThreePrintAlone) {
    const std::vector<std::string> report = Numbered(200);
    // 200 lines at 81 a page give 81 + 81 + 38, so three pages; PaginateReport puts a "#" after
    // every page, the last included.
    const PagedReport paged = PaginateReport(report, 81);
    ASSERT_EQ(paged.pages, 3);
    std::vector<std::string> expectedPaged = Slice(report, 1, 81);
    expectedPaged.push_back("#");
    for (const auto& l : Slice(report, 82, 162))
        expectedPaged.push_back(l);
    expectedPaged.push_back("#");
    for (const auto& l : Slice(report, 163, 200))
        expectedPaged.push_back(l);
    expectedPaged.push_back("#");
    EXPECT_EQ(paged.lines, expectedPaged);

    std::vector<std::string> expected = {kSetupStd};
    AddPage(expected, Slice(report, 82, 162), 81, 2, 3, kFeedStd);
    AddPage(expected, Slice(report, 163, 200), 81, 3, 3, kFeedStd);
    // Pages 2 to 3 give one set-up line, then 84 lines per page: 81 report or blank lines, a
    // blank, the footer and the feed.
    EXPECT_EQ(ReportPrintLines(paged, 81, 2, 3, ReportFooterPrefix(kTitle), false), expected);
    EXPECT_EQ(expected.size(), 1u + 84u + 84u);
}

TEST(ReportPages, EdgesOfThePaging) {
    const std::string prefix = ReportFooterPrefix(kTitle);
    {  // 81 lines: one page, 84 lines after the set-up line.
        const std::vector<std::string> report = Numbered(81);
        const PagedReport paged = PaginateReport(report, 81);
        ASSERT_EQ(paged.pages, 1);
        std::vector<std::string> expected = {kSetupStd};
        AddPage(expected, report, 81, 1, 1, kFeedStd);
        const auto out = ReportPrintLines(paged, 81, 1, 1, prefix, false);
        EXPECT_EQ(out, expected);
        EXPECT_EQ(out.size(), 85u);
    }
    {  // 82 lines: the second page is line 82 and 80 empty lines.
        const std::vector<std::string> report = Numbered(82);
        const PagedReport paged = PaginateReport(report, 81);
        ASSERT_EQ(paged.pages, 2);
        std::vector<std::string> expected = {kSetupStd};
        AddPage(expected, {"L82"}, 81, 2, 2, kFeedStd);
        EXPECT_EQ(ReportPrintLines(paged, 81, 2, 2, prefix, false), expected);
    }
    {  // A marker ends its page; one at the end leaves an empty last page.
        // The " # " line is trimmed to the marker. The "#" after B ends page 2, and the marker
        // added after it makes an empty third page.
        const PagedReport paged = PaginateReport({"A", " # ", "B", "#"}, 81);
        EXPECT_EQ(paged.lines, (std::vector<std::string>{"A", "#", "B", "#", "#"}));
        ASSERT_EQ(paged.pages, 3);
        std::vector<std::string> expected = {kSetupStd};
        AddPage(expected, {"A"}, 81, 1, 3, kFeedStd);
        AddPage(expected, {"B"}, 81, 2, 3, kFeedStd);
        AddPage(expected, {}, 81, 3, 3, kFeedStd);
        EXPECT_EQ(ReportPrintLines(paged, 81, 1, 3, prefix, false), expected);
    }
    {  // Range 2 to 2 of three pages on an LQ-300+: 78 lines a page.
        const std::vector<std::string> report = Numbered(200);
        const PagedReport paged = PaginateReport(report, 78);
        ASSERT_EQ(paged.pages, 3);
        std::vector<std::string> expected = {kSetupLq};
        AddPage(expected, Slice(report, 79, 156), 78, 2, 3, kFeedLq);
        EXPECT_EQ(ReportPrintLines(paged, 78, 2, 2, prefix, true), expected);
    }
    {  // Outside the report nothing is printed.
        const PagedReport paged = PaginateReport(Numbered(10), 81);
        // Page 0, a last page past the count and a reversed range all give an empty result,
        // without even the set-up line.
        EXPECT_TRUE(ReportPrintLines(paged, 81, 0, 1, prefix, false).empty());
        EXPECT_TRUE(ReportPrintLines(paged, 81, 1, 2, prefix, false).empty());
        EXPECT_TRUE(ReportPrintLines(paged, 81, 2, 1, prefix, false).empty());
    }
}

TEST(ReportPages, OnePageJobBytes) {
    const std::vector<std::string> report = {"BARIS 1", "BARIS 2", "BARIS 3"};
    const struct {
        const char* printer;
        const char* golden;
    } cases[] = {{"OTHER", "report-page-std.bin"}, {"EPSON LQ-300+", "report-page-lq.bin"}};
    for (const auto& c : cases) {
        // The page length and the LQ flag both come from the printer's name, so the two cases
        // differ in paging and in commands.
        const int length = ReportPageLength(c.printer);
        const bool lq = IsLq300PlusPrinter(c.printer);
        test::PrinterSinkSimulator sink;
        ASSERT_FALSE(RawPrintReportLines(
            sink, "", ReportPrintLines(PaginateReport(report, length), length, 1, 1,
                                       ReportFooterPrefix(kTitle), lq)));
        ASSERT_EQ(sink.Jobs().size(), 1u);
        EXPECT_EQ(sink.Jobs()[0].bytes, test::Golden(c.golden)) << c.printer;
    }
}

TEST(ReportPages, PageRangeTypedByTheOperator) {
    const struct {
        const char* first;
        const char* last;
        bool ok;
        int from;
        int to;
        const char* problem;
    } cases[] = {
        {"2", "3", true, 2, 3, ""},
        {" 2 ", "", true, 2, 3, ""},  // an empty last page: up to the last page
        {"1", "9", true, 1, 3, ""},   // above the count: lowered to it
        {"3", "3", true, 3, 3, ""},
        {"", "2", false, 0, 0, "SILAHKAN ISI NOMOR HALAMAN AWAL YANG AKAN DICETAK."},
        {"2a", "", false, 0, 0, "NOMOR HALAMAN HARUS BERUPA ANGKA."},
        {"1", "x", false, 0, 0, "NOMOR HALAMAN HARUS BERUPA ANGKA."},
        {"0", "", false, 0, 0,
         "HALAMAN YANG DIPILIH TIDAK ADA.\rLAPORAN INI TERDIRI DARI 3 HALAMAN."},
        {"4", "", false, 0, 0,
         "HALAMAN YANG DIPILIH TIDAK ADA.\rLAPORAN INI TERDIRI DARI 3 HALAMAN."},
        {"3", "2", false, 0, 0,
         "HALAMAN YANG DIPILIH TIDAK ADA.\rLAPORAN INI TERDIRI DARI 3 HALAMAN."},
        {"-1", "2", false, 0, 0,
         "HALAMAN YANG DIPILIH TIDAK ADA.\rLAPORAN INI TERDIRI DARI 3 HALAMAN."},
        {"99999999999", "", false, 0, 0, "NOMOR HALAMAN HARUS BERUPA ANGKA."},
    };
    for (const auto& c : cases) {
        // ReadPageRange trims blanks and takes an empty last box as the last page. A last page
        // above the count is lowered to it. A number too big to read counts as not a number, not
        // as out of range.
        const PageRangeChoice choice = ReadPageRange(c.first, c.last, 3);
        EXPECT_EQ(choice.ok, c.ok) << c.first << "-" << c.last;
        EXPECT_EQ(choice.problem, c.problem) << c.first << "-" << c.last;
        if (c.ok) {
            EXPECT_EQ(choice.first, c.from);
            EXPECT_EQ(choice.last, c.to);
        }
    }
}

}  // namespace
}  // namespace tago
