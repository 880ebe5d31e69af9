#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "core/activity_log.h"
#include "core/config_store.h"
#include "core/text.h"
#include "print/receipt_fixtures.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"

namespace tago {
namespace {

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

class TagoToolTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    std::string Path(const std::string& name) const {
        return dir.path().toStdString() + "/" + name;
    }

    ToolRun Tool(const QStringList& args, const std::string& input = {},
                 const std::string& site = test::SourcePath("sim/data/site.ini")) const {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        QStringList all{"--site", QString::fromStdString(site)};
        p.start(TAGO_TOOL_PATH, all + args);
        p.write(input.data(), static_cast<qint64>(input.size()));
        p.closeWriteChannel();
        p.waitForFinished(30000);
        return {p.exitCode(), p.readAllStandardOutput().toStdString(),
                p.readAllStandardError().toStdString()};
    }
};

TEST_F(TagoToolTest, ConfigSetThenShowReadsWhatTheClientWrites) {
    ToolRun r = Tool({"config", "set", "ID-PP=PP777", "CONFIG-PAPER=3"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = Tool({"config", "show"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "CA-ID=QAL\nID-PP=PP777\nCONFIG-LINK=\nCONFIG-TYPE-PP=\nCONFIG-PAPER=3\n"
              "CONFIG-RECEIPT=\nCONFIG-TYPE-PRINTER=\nCONFIG-PRINTER=\nCONFIG-PDAM=\n"
              "CONFIG-REFERRAL=\nCONFIG-MODE-REPORT=\nCONFIG-CETAK-PLN=\nCONFIG-CETAK-BPJS=\n"
              "CONFIG-CETAK-MULTIBILL=\n");

    // A file written by the client's own store reads the same way.
    ClientConfig config;
    config.CaId = "QAL";
    config.IdPP = "PP1";
    ConfigStore(Path("other.cfg"), test::DemoSite().ConfigPassPhrase()).SaveConfig(config);
    r = Tool({"config", "show", QString::fromStdString(Path("other.cfg"))});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("ID-PP=PP1\n"), std::string::npos);
}

TEST_F(TagoToolTest, JournalPrintsEveryPaymentAndItsState) {
    // An earlier version's line (an open unknown payment), a paid one, one still open, one
    // settled, and a line torn by a crash.
    test::WriteFile(
        Path("payment-journal.txt"),
        "2024-05-17 10:30:45|kasir1|100301|531100000016|114500|171030|000000012345|"
        "tanpa jawaban\n"
        "send|p1|2024-05-17 11:00:00|kasir1|QAL0001|100301|100301/531100000001|531100000001|"
        "50000|171100|000000000001|Tf_pln_postpaidfm|#\n"
        "outcome|p1|2024-05-17 11:00:02|paid|kode 00|#\n"
        "send|p2|2024-05-17 11:05:00|kasir1|QAL0001|307311|307311/AB12CD|AB12CD|"
        "200000|171105|000000000002|TfTrainPayment|#\n"
        "outcome|p2|2024-05-17 11:05:40|unknown|tanpa jawaban|#\n"
        "send|p3|2024-05-17 11:10:00|kasir1|QAL0001|400011|400011/0812345|0812345|"
        "87500|171110|000000000003|TfPdamScreen|#\n"
        "outcome|p3|2024-05-17 11:10:40|unknown|jawaban MTI 0410|#\n"
        "outcome|p3|2024-05-17 12:00:00|settled-by-hand|tiket HD-77|#\n"
        "send|p4|2024-05-17 11:1\n");
    const std::string old =
        "2024-05-17 10:30:45  UNKNOWN, OPEN  id old1  operator kasir1  product 100301  "
        "customer 531100000016  amount 114.500  STAN 171030  RRN 000000012345  (tanpa jawaban)\n";
    const std::string train =
        "2024-05-17 11:05:00  UNKNOWN, OPEN  id p2  operator kasir1  point QAL0001  "
        "product 307311  customer AB12CD  amount 200.000  STAN 171105  RRN 000000000002  "
        "screen TfTrainPayment  (tanpa jawaban)\n";
    const std::string torn = "(unreadable line, skipped) send|p4|2024-05-17 11:1\n";
    ToolRun r = Tool({"journal"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              torn + old +
                  "2024-05-17 11:00:00  PAID  id p1  operator kasir1  point QAL0001  product "
                  "100301  customer 531100000001  amount 50.000  STAN 171100  RRN 000000000001  "
                  "screen Tf_pln_postpaidfm  (kode 00)\n" +
                  train +
                  "2024-05-17 11:10:00  SETTLED BY HAND  id p3  operator kasir1  point QAL0001  "
                  "product 400011  customer 0812345  amount 87.500  STAN 171110  RRN "
                  "000000000003  screen TfPdamScreen  (tiket HD-77)\n");
    r = Tool({"journal", "--open"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, torn + old + train);
    // Only read: the payment left in flight is not closed by the tool.
    EXPECT_EQ(test::ReadFile(Path("payment-journal.txt")).find("program berhenti"),
              std::string::npos);

    // Another file, a folder without a journal, help, and a bad option.
    test::WriteFile(Path("other.txt"), "not a journal line\n");
    r = Tool({"journal", QString::fromStdString(Path("other.txt"))});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "(unreadable line, skipped) not a journal line\nnothing open\n");
    ASSERT_TRUE(QDir(dir.path()).mkdir("empty"));
    for (const QStringList& args :
         {QStringList{"journal", "--open", QString::fromStdString(Path("empty"))},
          QStringList{"journal", QString::fromStdString(Path("empty/"))}}) {
        r = Tool(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString();
        EXPECT_EQ(r.out, "nothing open\n");
    }
    r = Tool({"journal", "--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("--open"), std::string::npos);
    EXPECT_EQ(Tool({"journal", "--bogus"}).exitCode, 2);
}

TEST_F(TagoToolTest, BadInputGivesAMessageAndExitOne) {
    test::WriteFile(Path("bad.cfg"), "NOT-HEX-AT-ALL\r\n");
    const QStringList cases[] = {
        {"config", "show", "missing.cfg"},
        {"config", "show", "bad.cfg"},
        {"config", "set", "--file", "bad.cfg", "ID-PP=X"},
        {"config", "set", "NO-SUCH-KEY=1"},
        {"config", "set", "ID-PP"},
        {"log", "read", "missing.log"},
    };
    for (const QStringList& args : cases) {
        const ToolRun r = Tool(args);
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_NE(r.err.find("tago-tool: "), std::string::npos) << r.err;
    }
    EXPECT_EQ(test::ReadFile(Path("bad.cfg")), "NOT-HEX-AT-ALL\r\n");
}

TEST_F(TagoToolTest, LogReadPrintsTheClientsActivityLogInClear) {
    test::FixedClock clock(QDateTime(QDate(2024, 1, 5), QTime(9, 5, 3, 7)));
    ActivityLog log(dir.path().toStdString(), clock, test::DemoSite().LogKey());
    log.WriteActivityLog("payment id.512345678901 pc.100301");
    clock.AdvanceMs(1000);
    log.WriteActivityLog("");
    const QString file = QString::fromStdString(log.ActivityLogPath());
    ToolRun r = Tool({"log", "read", file});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "2024-01-05 09:05:03:007 payment id.512345678901 pc.100301\n"
              "2024-01-05 09:05:04:007 \n");

    // A log scrambled under another key does not read.
    ActivityLog other(Path("x"), clock, "zyxwvutsrqponmlk");
    other.WriteActivityLog("secret line");
    r = Tool({"log", "read", QString::fromStdString(other.ActivityLogPath())});
    EXPECT_EQ(r.exitCode, 1);
}

TEST_F(TagoToolTest, ReceiptHelpListsEveryOption) {
    const ToolRun r = Tool({"receipt", "--help"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* option : {"--paper", "--model", "--dot-matrix", "--ink", "--copy", "--stan",
                               "--rrn", "--product", "--user", "--time", "--version"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

// The bytes a dot-matrix printer gets for a two-part receipt on paper "3", as worked out by hand
// in the printer tests' golden file (its site texts are TG and STRK).
TEST_F(TagoToolTest, ReceiptWritesWhatThePrinterGets) {
    std::string site = test::ReadFile(test::SourcePath("sim/data/site.ini"));
    site = ReplaceAll(site, "check_prefix = QA", "check_prefix = TG");
    site = ReplaceAll(site, "check_suffix = DEMO", "check_suffix = STRK");
    test::WriteFile(Path("site.ini"), site);
    const QStringList stamp{"--stan",  "000123", "--rrn",          "RRN456789012", "--user",
                            "KASIR01", "--time", "20240305140709", "--version",    "1.2.3.4"};
    const QStringList paper3{"receipt",       "--paper",      "3",         "--model",
                             "OTHER_PRINTER", "--dot-matrix", "--product", "999999"};
    const ToolRun r = Tool(paper3 + stamp, test::kOpenStubText, Path("site.ini"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, test::Golden("p3-two-stub-open-std.bin"));

    // An ink printer gets the lines; the header names the copy.
    const QStringList ink3{"receipt", "--ink", "--copy", "COPY"};
    const ToolRun ink = Tool(ink3 + stamp, "CNTerima Kasih|", Path("site.ini"));
    ASSERT_EQ(ink.exitCode, 0) << ink.err;
    EXPECT_EQ(ink.out.substr(0, 2), ".\n");
    EXPECT_NE(ink.out.find("*** COPY/20240305140709/1.2.3.4 ***"), std::string::npos);

    for (const QStringList& bad :
         {QStringList{"receipt", "--time", "yesterday"}, QStringList{"receipt", "--paper"},
          QStringList{"receipt", "--colour", "red"}}) {
        const ToolRun refused = Tool(bad, "CNX|", Path("site.ini"));
        EXPECT_NE(refused.exitCode, 0) << bad.join(' ').toStdString();
        EXPECT_TRUE(refused.out.empty());
    }
}

}  // namespace
}  // namespace tago
