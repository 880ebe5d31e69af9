/*
 * Checks the raw printing path byte for byte. TRAWPrinter builds a job in memory between BeginDoc
 * and EndDoc. RawPrintLines, RawPrintReportLines and SpoolFileRaw each hand one job to a
 * RawPrintSink, and FolderRawPrintSink writes jobs as numbered files. The simulator sink records
 * what arrives or fails on demand, so bytes, titles and printer names can be compared directly,
 * partly against golden files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "print/printer_sink_sim.h"
#include "print/raw_printer.h"
#include "print/raw_sinks.h"
#include "print/receipt_fixtures.h"

namespace tago {
namespace {

using test::PrinterSinkSimulator;

TEST(RawPrinter, FontPitchAndStyleCommands) {
    PrinterSinkSimulator sink;
    TRAWPrinter p(sink);
    p.BeginDoc();
    p.SetFontPitch(TRawFontPitch::rfpDoubled);
    // After each BeginDoc, JobBytes holds only what was sent since, so every block below starts
    // with BeginDoc to compare one command's bytes on their own.
    EXPECT_EQ(p.JobBytes(), "\x1bW0\x1bW1");
    p.BeginDoc();
    p.SetFontPitch(TRawFontPitch::rfpExpanded);
    p.SetFontName(TRawFontName::rfnRoman);  // re-sends the current pitch
    EXPECT_EQ(p.JobBytes(), "\x1bW0\x1bP\x1bx1\x1bW0\x1bP");
    p.BeginDoc();
    p.SetFontStyle(
        {TRawFontStyle::rfsBold, TRawFontStyle::rfsUnderline, TRawFontStyle::rfsSuperScript});
    EXPECT_EQ(p.JobBytes(),
              "\x1b"
              "E\x1b"
              "5\x1b-1\x1bH\x1bS1\x1bT");
    p.BeginDoc();
    p.SetFontStyle(
        {TRawFontStyle::rfsItalic, TRawFontStyle::rfsStrike, TRawFontStyle::rfsSubScript});
    EXPECT_EQ(p.JobBytes(),
              "\x1b"
              "F\x1b"
              "4\x1b-0\x1bG\x1bT\x1bS0");

    // Without Epson commands no font bytes are sent at all.
    p.BeginDoc();
    // The command type is set after BeginDoc and still suppresses the font bytes, so SendFontSetup
    // reads it when it runs.
    p.CommandType = TRawCommandType::rpcIBM;
    p.SendFontSetup(TRawFontPitch::rfpCondensed);
    EXPECT_EQ(p.JobBytes(), "");
}

TEST(RawPrinter, EjectAndResetFollowTheirSettings) {
    PrinterSinkSimulator sink;
    TRAWPrinter p(sink);
    // The bytes ResetOnStart adds come before the written text, and EndDoc appends a form feed;
    // EndDoc returns an empty error on success.
    p.ResetOnStart = true;
    p.BeginDoc();
    p.Write("A");
    ASSERT_FALSE(p.EndDoc());
    ASSERT_EQ(sink.Jobs().size(), 1u);
    EXPECT_EQ(sink.Jobs()[0].bytes, "\x1b@A\x0c");
    // No title was given, so the job carries the default title.
    EXPECT_EQ(sink.Jobs()[0].title, "RAW Printing");
}

TEST(RawPrinter, ReceiptModeSendsLinesWithLfAfterTheFontSetup) {
    PrinterSinkSimulator sink;
    // The empty line and the escape sequence are lines too: each of the three gets one LF after
    // it, unchanged, following the set-up bytes.
    ASSERT_FALSE(RawPrintLines(sink, "q", {"AB", "", "\x1bJ6"}, TRawFontPitch::rfpNormal));
    ASSERT_EQ(sink.Jobs().size(), 1u);
    const std::string& job = sink.Jobs()[0].bytes;
    // The set-up of a receipt in normal pitch, worked out in golden/README.md (67 bytes).
    const std::string setup = test::Golden("p0-std.bin").substr(0, 67);
    EXPECT_EQ(job, setup + "AB\n\n\x1bJ6\n");
    EXPECT_EQ(sink.Jobs()[0].printer, "q");
}

TEST(RawPrinter, ReportModeBreaksPagesAfter84LineEnds) {
    std::vector<std::string> lines;
    // 85 numbered lines put the page break after the 84th line end inside the job; the golden file
    // holds where it falls.
    for (int i = 1; i <= 85; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "LINE %03d", i);
        lines.push_back(name);
    }
    PrinterSinkSimulator sink;
    ASSERT_FALSE(RawPrintReportLines(sink, "", lines));
    ASSERT_EQ(sink.Jobs().size(), 1u);
    EXPECT_EQ(sink.Jobs()[0].bytes, test::Golden("report-85.bin"));

    // Shorter than a page: no form feed at all.
    lines.resize(83);
    ASSERT_FALSE(RawPrintReportLines(sink, "", lines));
    // The second call adds a second job to the same sink, hence index 1; 83 lines stay within one
    // page.
    EXPECT_EQ(sink.Jobs()[1].bytes.find('\x0c'), std::string::npos);
}

TEST(RawPrinter, SpoolFileSendsTheFileUnchanged) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("job.txt").toStdString();
    // The length 9 is given because the bytes hold a NUL, which a plain literal would cut off; the
    // file must arrive with it and its CR LF intact.
    const std::string bytes("\x1b@A\r\n\0B\r\n", 9);
    test::WriteFile(path, bytes);
    PrinterSinkSimulator sink;
    ASSERT_FALSE(SpoolFileRaw(sink, "", path));
    ASSERT_EQ(sink.Jobs().size(), 1u);
    EXPECT_EQ(sink.Jobs()[0].bytes, bytes);
    // Spooled files go out under the title "MyDocument", not the raw printer's default title.
    EXPECT_EQ(sink.Jobs()[0].title, "MyDocument");

    // A file that does not exist yields the document error under the spool title as a returned
    // value.
    const PrintError missing = SpoolFileRaw(sink, "", dir.filePath("none.txt").toStdString());
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->message, "Error printing the document \"MyDocument\".");
}

TEST(RawPrinter, SimulatorFailsWithThePrintSystemsTexts) {
    using F = PrinterSinkSimulator::Failure;
    PrinterSinkSimulator sink;
    // The three queued failures are used one per attempt, in order; the fourth attempt finds the
    // queue empty and succeeds.
    sink.FailNext(F::NoDefaultPrinter);
    sink.FailNext(F::PrinterNotAvailable);
    sink.FailNext(F::DocumentError);
    const std::vector<std::string> lines = {"X"};
    EXPECT_EQ(RawPrintLines(sink, "", lines, TRawFontPitch::rfpNormal)->message,
              "No default printer found.");
    EXPECT_EQ(RawPrintLines(sink, "", lines, TRawFontPitch::rfpNormal)->message,
              "The printer \"EPSON-LX\" is not available.");
    EXPECT_EQ(RawPrintLines(sink, "", lines, TRawFontPitch::rfpNormal)->message,
              "Error printing the document \"RAW Printing\".");
    EXPECT_FALSE(RawPrintLines(sink, "", lines, TRawFontPitch::rfpNormal));
    EXPECT_EQ(sink.Jobs().size(), 1u);
    // Attempts counts the failed submissions too, while Jobs keeps only the one that went through.
    EXPECT_EQ(sink.Attempts(), 4);
}

TEST(FolderSink, WritesOneNumberedFilePerJob) {
    QTemporaryDir dir;
    const std::string folder = dir.filePath("printer-out").toStdString();
    FolderRawPrintSink sink(folder);
    // Each job becomes job-NNNNNN.prn with six digits, starting at 1 in a new folder; the embedded
    // NUL must be written as given.
    ASSERT_FALSE(sink.SubmitRawJob("", "RAW Printing", "first"));
    ASSERT_FALSE(sink.SubmitRawJob("", "RAW Printing", std::string("se\0cond", 7)));
    EXPECT_EQ(test::ReadFile(folder + "/job-000001.prn"), "first");
    EXPECT_EQ(test::ReadFile(folder + "/job-000002.prn"), std::string("se\0cond", 7));

    // Numbering goes on after the highest job already there.
    test::WriteFile(folder + "/job-000007.prn", "old");
    // A new sink on the same folder continues after the highest existing number: with job-000007
    // present, the next file is 8, not 3.
    FolderRawPrintSink again(folder);
    ASSERT_FALSE(again.SubmitRawJob("", "RAW Printing", "next"));
    EXPECT_EQ(again.LastJobPath(), folder + "/job-000008.prn");
    EXPECT_EQ(test::ReadFile(again.LastJobPath()), "next");
}

TEST(FolderSink, AFolderThatCannotBeMadeIsAnUnavailablePrinter) {
    QTemporaryDir dir;
    const std::string blocker = dir.filePath("file").toStdString();
    test::WriteFile(blocker, "x");
    // The parent path is a file, so the folder cannot be created; the error is the
    // unavailable-printer one and names the folder path.
    FolderRawPrintSink sink(blocker + "/out");
    const PrintError error = sink.SubmitRawJob("", "RAW Printing", "x");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "The printer \"" + blocker + "/out\" is not available.");
}

}  // namespace
}  // namespace tago
