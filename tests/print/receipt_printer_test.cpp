/*
 * Drives ReceiptPrinter end to end against a simulated or folder sink. A receipt's text, stamp and
 * paper choice become one raw job whose bytes match golden files, or a failure the operator sees
 * as a translated notice. The fixture shares a scripted operator, a fixed clock and a temporary
 * folder across calls; Make forces the check prefix and suffix, and Print fills in the fixed
 * cashier, reference and product arguments. Profile reading is checked separately: folder
 * resolution, the sink MakeRawPrintSink picks, and the rules on prefix and suffix.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/activity_log.h"
#include "core/site_profile.h"
#include "core/text.h"
#include "print/printer_sink_sim.h"
#include "print/raw_sinks.h"
#include "print/receipt_fixtures.h"
#include "print/receipt_printer.h"
#include "support/fixed_clock.h"
#include "support/scripted_operator.h"

namespace tago {
namespace {

using test::PrinterSinkSimulator;

class ReceiptPrinterTest : public ::testing::Test {
  protected:
    // Whatever profile is passed, prefix and suffix are overwritten with "TG" and "STRK", matching
    // FixedStamp, so the golden bytes hold. The "temp" subfolder is where file-based paper keeps
    // its work files.
    ReceiptPrinter Make(RawPrintSink& sink, PrinterProfile profile = {},
                        const ActivityLog* log = nullptr) {
        profile.checkPrefix = "TG";
        profile.checkSuffix = "STRK";
        return ReceiptPrinter(sink, ui, clock,
                              {profile, temp.filePath("temp").toStdString(), "1.2.3.4", log});
    }
    bool Print(ReceiptPrinter& printer, const ReceiptSettings& settings,
               const std::string& text = test::kReceiptText) {
        return printer.PrintReceipt(settings, "KASIR01", text, "", "000123", "RRN456789012",
                                    "999999");
    }

    QTemporaryDir temp;
    test::ScriptedOperator ui;
    // The clock is fixed at the stamp's print time, so the date and time printed on the receipt
    // match the golden files.
    test::FixedClock clock{test::FixedStamp().printTime};
    PrinterSinkSimulator sink;
};

TEST_F(ReceiptPrinterTest, DotMatrixReceiptIsOneRawJobOfTheGoldenBytes) {
    PrinterProfile profile;
    profile.rawQueue = "loket";
    ReceiptPrinter printer = Make(sink, profile);
    // Paper "0" with a raw queue set: the job goes to the queue name "loket", not to the printer
    // named in the settings.
    EXPECT_TRUE(Print(printer, {true, "0", "OTHER_PRINTER"}));
    ASSERT_EQ(sink.Jobs().size(), 1u);
    EXPECT_EQ(sink.Jobs()[0].bytes, test::Golden("p0-std.bin"));
    EXPECT_EQ(sink.Jobs()[0].title, "RAW Printing");
    EXPECT_EQ(sink.Jobs()[0].printer, "loket");
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ReceiptPrinterTest, RollPaperGoesThroughAFileThatIsRemovedAfterwards) {
    ReceiptPrinter printer = Make(sink);
    // Paper "5" goes through a spooled file, hence the "MyDocument" title. The temp subfolder must
    // be empty again afterwards.
    EXPECT_TRUE(Print(printer, {true, "5", "OTHER_PRINTER"}));
    ASSERT_EQ(sink.Jobs().size(), 1u);
    EXPECT_EQ(sink.Jobs()[0].bytes, test::Golden("p5-std.bin"));
    EXPECT_EQ(sink.Jobs()[0].title, "MyDocument");
    EXPECT_TRUE(QDir(temp.filePath("temp")).isEmpty());
}

// The cashier reads what went wrong in our words, that the transaction itself is done, and
// where the receipt can be printed again; the printer system's English stays in the log.
TEST_F(ReceiptPrinterTest, PrinterFailureIsShownAndReportedButNeverThrown) {
    using F = PrinterSinkSimulator::Failure;
    const std::string after =
        "\r\rTRANSAKSINYA SENDIRI SUDAH SELESAI, JANGAN DIULANG.\r"
        "PERIKSA PRINTER, LALU CETAK STRUK INI LAGI DARI MENU \"Cetak Ulang\".";
    const std::string document =
        "STRUK TIDAK DAPAT DICETAK :\rPRINTER GAGAL MENCETAK DOKUMEN (KERTAS, KABEL ATAU "
        "ANTRIAN CETAK BERMASALAH)." +
        after;
    // Each failure kind has its own first part and shares the common ending. The document error
    // text is the same for paper "2" and "5", so both use one string.
    const struct {
        F failure;
        const char* paper;
        std::string text;
    } cases[] = {
        {F::NoDefaultPrinter, "0",
         "STRUK TIDAK DAPAT DICETAK :\rTIDAK ADA PRINTER UTAMA (DEFAULT) DI KOMPUTER INI." + after},
        {F::PrinterNotAvailable, "1",
         "STRUK TIDAK DAPAT DICETAK :\rPRINTER \"EPSON-LX\" TIDAK TERSEDIA (MATI, TIDAK "
         "TERHUBUNG ATAU TIDAK DIKENAL)." +
             after},
        {F::DocumentError, "2", document},
        {F::DocumentError, "5", document},
    };
    ReceiptPrinter printer = Make(sink);
    for (const auto& c : cases) {
        // Clearing the messages each round leaves exactly one notice per failure. Every notice has
        // code U02:W-TR and number 100, and Print returns false rather than throwing.
        ui.Clear();
        sink.FailNext(c.failure);
        bool printed = true;
        EXPECT_NO_THROW(printed = Print(printer, {true, c.paper, "LX-300+"}));
        EXPECT_FALSE(printed);
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Last().code, "U02:W-TR");
        EXPECT_EQ(ui.Last().number, 100);
        EXPECT_EQ(ui.Last().text, c.text);
    }

    // Held (a payment run): nothing shows until the hold ends, then each text once.
    ui.Clear();
    {
        // While the hold lives, failure notices are kept back, but an ordinary message shown
        // meanwhile goes out at once, which is why number 64 comes first. The two identical
        // document errors collapse into one notice, so three failures leave two held texts.
        const ReceiptNoticeHold hold(printer);
        for (const F failure : {F::DocumentError, F::DocumentError, F::NoDefaultPrinter}) {
            sink.FailNext(failure);
            EXPECT_FALSE(Print(printer, {true, "2", "LX-300+"}));
        }
        ShowOperatorMessage(ui, "U02:I-TR", 64, "");
    }
    // Three messages: the info message plus the two distinct held notices, released when the hold
    // goes out of scope.
    ASSERT_EQ(ui.Messages().size(), 3u);
    EXPECT_EQ(ui.Messages()[0].number, 64);
    EXPECT_EQ(ui.Messages()[1].text, document);
    EXPECT_EQ(ui.Messages()[2].text.rfind("STRUK TIDAK DAPAT DICETAK :\rTIDAK ADA PRINTER", 0), 0u);
    // The next receipt prints again.
    ui.Clear();
    // The failed attempts left no job, so the single job is this print, and no work files were
    // left behind either.
    EXPECT_TRUE(Print(printer, {true, "0", "LX-300+"}));
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(sink.Jobs().size(), 1u);
    EXPECT_TRUE(QDir(temp.filePath("temp")).isEmpty());
}

// Paper "-1" is not known: the receipt still prints with paper 0's bytes, and the log records the
// configured value.
TEST_F(ReceiptPrinterTest, UnknownPaperIsLoggedAndPrintedAsPaperZero) {
    const std::string programFolder = temp.path().toStdString() + "/";
    ActivityLog log(programFolder, clock, test::DemoSite().LogKey());
    ReceiptPrinter printer = Make(sink, {}, &log);
    EXPECT_TRUE(Print(printer, {true, "-1", "OTHER_PRINTER"}));
    ASSERT_EQ(sink.Jobs().size(), 1u);
    EXPECT_EQ(sink.Jobs()[0].bytes, test::Golden("p0-std.bin"));

    std::string plain;
    // Log lines are split on CR LF; lines shorter than 24 characters are skipped, the part after
    // the first 24 is unscrambled with the site's log key, and lines that fail show as "?".
    for (const std::string& line : Explode("\r\n", test::ReadFile(log.ActivityLogPath()))) {
        if (line.size() < 24) continue;
        plain += UnscrambleText(line.substr(24), test::DemoSite().LogKey()).value_or("?") + "\n";
    }
    EXPECT_NE(plain.find("CONFIG-PAPER=-1"), std::string::npos) << plain;
}

TEST_F(ReceiptPrinterTest, FolderSinkFromTheProfileTakesTheJob) {
    std::string error;
    // A minimal site text whose raw_folder is relative, so it is resolved against the folder given
    // to ReadPrinterProfile.
    const auto site = SiteProfile::Parse(
        "[client]\npartner_code = QAL\nconfig_pass_phrase = a b c\nlog_key = qwertyuiopasdfgh\n"
        "device_key_suffix = ABCDEFGHIJKLM\nset_machine_clock = no\n"
        "[printer]\nraw_folder = printer-out\n"
        "[receipt]\ncheck_prefix = TG\ncheck_suffix = STRK\n",
        &error);
    ASSERT_TRUE(site) << error;
    const auto profile = ReadPrinterProfile(*site, temp.path().toStdString(), &error);
    ASSERT_TRUE(profile) << error;
    EXPECT_EQ(profile->rawFolder, temp.path().toStdString() + "/printer-out");
    // A raw_folder in the profile makes MakeRawPrintSink return a FolderRawPrintSink.
    const auto folderSink = MakeRawPrintSink(*profile);
    ASSERT_NE(dynamic_cast<FolderRawPrintSink*>(folderSink.get()), nullptr);

    ReceiptPrinter printer(*folderSink, ui, clock,
                           {*profile, temp.filePath("temp").toStdString(), "1.2.3.4", nullptr});
    // Paper "3" lands as the folder's first numbered job file, byte-equal to its golden file.
    EXPECT_TRUE(Print(printer, {true, "3", "OTHER_PRINTER"}));
    EXPECT_EQ(test::ReadFile(profile->rawFolder + "/job-000001.prn"),
              test::Golden("p3-one-std.bin"));
}

TEST(PrinterProfile, DemoProfileAndItsChecks) {
    std::string error;
    // The demo site puts both folders under printer-out in the given run folder, with a
    // 2-character prefix and a 4-character suffix.
    const auto demo = ReadPrinterProfile(test::DemoSite(), "/work/run", &error);
    ASSERT_TRUE(demo) << error;
    EXPECT_EQ(demo->rawFolder, "/work/run/printer-out");
    EXPECT_EQ(demo->inkFolder, "/work/run/printer-out");
    EXPECT_EQ(demo->checkPrefix.size(), 2u);
    EXPECT_EQ(demo->checkSuffix.size(), 4u);

    const std::string head =
        "[client]\npartner_code = QAL\nconfig_pass_phrase = a b c\nlog_key = qwertyuiopasdfgh\n"
        "device_key_suffix = ABCDEFGHIJKLM\nset_machine_clock = no\n";
    // Each bad receipt section must be refused with an error naming its key: a prefix missing,
    // lowercase or three characters long, or a suffix three characters long or holding a digit.
    const std::pair<const char*, const char*> bad[] = {
        {"[receipt]\ncheck_suffix = STRK\n", "check_prefix"},
        {"[receipt]\ncheck_prefix = tg\ncheck_suffix = STRK\n", "check_prefix"},
        {"[receipt]\ncheck_prefix = TGX\ncheck_suffix = STRK\n", "check_prefix"},
        {"[receipt]\ncheck_prefix = TG\ncheck_suffix = STR\n", "check_suffix"},
        {"[receipt]\ncheck_prefix = TG\ncheck_suffix = STR1\n", "check_suffix"},
    };
    for (const auto& [text, mention] : bad) {
        const auto site = SiteProfile::Parse(head + text, &error);
        ASSERT_TRUE(site) << error;
        // The error is cleared so that the key found in it comes from ReadPrinterProfile, not from
        // the parse before it.
        error.clear();
        EXPECT_FALSE(ReadPrinterProfile(*site, "/x", &error)) << text;
        EXPECT_NE(error.find(mention), std::string::npos) << error;
    }
    // Without a folder the raw jobs go to CUPS; absolute folders stay as they are.
    const auto cups = SiteProfile::Parse(
        head +
            "[printer]\nink_folder = /srv/pdf\n[receipt]\ncheck_prefix = TG\ncheck_suffix = STRK\n",
        &error);
    // An absolute ink_folder is kept as given, and with no raw_folder the sink is the CUPS one.
    const auto profile = ReadPrinterProfile(*cups, "/x", &error);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->inkFolder, "/srv/pdf");
    EXPECT_NE(dynamic_cast<CupsRawPrintSink*>(MakeRawPrintSink(*profile).get()), nullptr);
}

}  // namespace
}  // namespace tago
