#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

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

    // Valid hex that decodes to garbage: a message, never the garbage itself.
    ClientConfig config;
    config.CaId = "QAL";
    config.IdPP = "PP1";
    ConfigStore(Path("damaged.cfg"), test::DemoSite().ConfigPassPhrase()).SaveConfig(config);
    std::string file = test::ReadFile(Path("damaged.cfg"));
    const std::size_t second = file.find("\r\n") + 2;
    file[second + 9] = file[second + 9] == 'A' ? 'B' : 'A';  // inside ID-PP's block
    test::WriteFile(Path("damaged.cfg"), file);
    const ToolRun r = Tool({"config", "show", QString::fromStdString(Path("damaged.cfg"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("line 2: damaged"), std::string::npos) << r.err;
}

// Every command explains itself with --help, before and without any site profile or file.
TEST_F(TagoToolTest, EveryCommandAnswersHelpWithoutASiteProfile) {
    const std::pair<QStringList, const char*> cases[] = {
        {{"--help"}, "usage: tago-tool [--site FILE]"},
        {{"config", "--help"}, "usage: tago-tool config show"},
        {{"config", "show", "--help"}, "usage: tago-tool config show"},
        {{"config", "set", "-h"}, "usage: tago-tool config show"},
        {{"config", "set", "--file", "x.cfg", "--help"}, "usage: tago-tool config show"},
        {{"log", "read", "--help"}, "usage: tago-tool log read FILE"},
        {{"iso", "--help"}, "usage: tago-tool iso pack"},
        {{"iso", "describe", "--help"}, "usage: tago-tool iso pack"},
        {{"journal", "--help"}, "usage: tago-tool journal [--open]"},
        {{"receipt", "--help"}, "tago-tool receipt [OPTIONS]"},
    };
    for (const auto& [args, start] : cases) {
        const ToolRun r = Tool(args, {}, Path("no-such-site.ini"));
        const std::string what = args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, 0) << what << ": " << r.err;
        EXPECT_EQ(r.out.rfind(start, 0), 0u) << what << ": " << r.out;
        EXPECT_EQ(r.err, "") << what;
    }
    // The settings help names every key a user may set.
    const ToolRun config = Tool({"config", "set", "--help"}, {}, Path("no-such-site.ini"));
    for (const char* key : {"ID-PP", "CONFIG-LINK", "CONFIG-PAPER", "CONFIG-CETAK-MULTIBILL"})
        EXPECT_NE(config.out.find(key), std::string::npos) << key;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

TEST_F(TagoToolTest, AnUnknownSettingListsTheKnownOnes) {
    const ToolRun r = Tool({"config", "set", "FOO=1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "tago-tool: unknown key \"FOO\"; the keys are ID-PP, CONFIG-LINK, CONFIG-TYPE-PP, "
              "CONFIG-PAPER, CONFIG-RECEIPT, CONFIG-TYPE-PRINTER, CONFIG-PRINTER, CONFIG-PDAM, "
              "CONFIG-REFERRAL, CONFIG-MODE-REPORT, CONFIG-CETAK-PLN, CONFIG-CETAK-BPJS, "
              "CONFIG-CETAK-MULTIBILL\n");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("apps.cfg"))));
}

// --workdir names the folder whose files the commands read and write.
TEST_F(TagoToolTest, WorkdirIsWhereTheSettingsFileLives) {
    ToolRun r = Tool({"--workdir", "loket", "config", "set", "ID-PP=PP9"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Path("loket/apps.cfg"))));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("apps.cfg"))));
    r = Tool({"--workdir", QString::fromStdString(Path("loket")), "config", "show"});
    EXPECT_NE(r.out.find("ID-PP=PP9\n"), std::string::npos) << r.err;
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

// A crash in the middle of a line leaves a fragment. The reader reports it and reads on; the
// next line written after the restart starts on a line of its own instead of being glued on.
TEST_F(TagoToolTest, LogReadReportsATornLineAndReadsOn) {
    const struct {
        const char* name;
        int keep;         // bytes of the second line kept; negative: bytes taken off the file's end
        bool writeAfter;  // the restarted program writes "tiga"
        std::string out;  // lines read, in clear
        int exitCode;
        std::string tornReport;  // in the error output
    } cases[] = {
        {"torn in the middle", -7, true,
         "2024-01-05 09:05:03:007 satu\n2024-01-05 09:05:05:007 tiga\n", 0, "line 2: torn"},
        {"torn at the end", -7, false, "2024-01-05 09:05:03:007 satu\n", 0, "line 2: torn"},
        // Only the LF missing: the text is whole, and the fresh line before "tiga" ends it.
        {"only the LF lost", -1, true,
         "2024-01-05 09:05:03:007 satu\n2024-01-05 09:05:04:007 dua, a line long enough to be "
         "cut anywhere\n2024-01-05 09:05:05:007 tiga\n",
         0, ""},
        {"cut inside the stamp", 10, true,
         "2024-01-05 09:05:03:007 satu\n2024-01-05 09:05:05:007 tiga\n", 0, "line 2: torn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        test::FixedClock clock(QDateTime(QDate(2024, 1, 5), QTime(9, 5, 3, 7)));
        ActivityLog log(folder.path().toStdString(), clock, test::DemoSite().LogKey());
        log.WriteActivityLog("satu");
        clock.AdvanceMs(1000);
        log.WriteActivityLog("dua, a line long enough to be cut anywhere");
        const std::string path = log.ActivityLogPath();
        const std::string bytes = test::ReadFile(path);
        const std::size_t second = bytes.find("\r\n") + 2;
        const std::size_t end = c.keep < 0 ? bytes.size() - static_cast<std::size_t>(-c.keep)
                                           : second + static_cast<std::size_t>(c.keep);
        test::WriteFile(path, bytes.substr(0, end));
        clock.AdvanceMs(1000);
        if (c.writeAfter) log.WriteActivityLog("tiga");
        const ToolRun r = Tool({"log", "read", QString::fromStdString(path)});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_NE(r.err.find(c.tornReport), std::string::npos) << r.err;
    }

    // Nothing but a torn line: nothing can be read.
    test::WriteFile(Path("torn.log"), "2024-01-05 09:05:03:007 Ab");
    const ToolRun r = Tool({"log", "read", QString::fromStdString(Path("torn.log"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
}

// The scrambled text is made of letters and digits only: no byte of it can end a line early.
TEST(ActivityLogScrambling, NoByteValueScramblesIntoALineEnd) {
    std::string every;
    for (int b = 0; b < 256; ++b)
        every += static_cast<char>(b);
    for (int round = 0; round < 50; ++round) {
        const std::string line = ScrambleText(every, test::DemoSite().LogKey(), 0, 1);
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    }
}

// A real writer killed (SIGKILL) again and again while it appends, then restarted once to
// write a known run of lines: every line it finished reads back, torn ones are only reported,
// and the lines of the last run are all there, in order.
TEST_F(TagoToolTest, TheActivityLogSurvivesKillsWhileWriting) {
    const std::string key = test::DemoSite().LogKey();
    const QString folder = dir.path();
    auto start = [&](const QString& label, int count) {
        auto p = std::make_unique<QProcess>();
        p->start(LOG_WRITER_PATH,
                 {folder, QString::fromStdString(key), label, QString::number(count)});
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    };
    test::FixedClock clock(QDateTime(QDate(2024, 1, 5), QTime(9, 5, 3, 7)));
    const std::string path = ActivityLog(folder.toStdString(), clock, key).ActivityLogPath();
    for (int kill = 0; kill < 30; ++kill) {
        auto writer = start("k" + QString::number(kill), 0);
        // Let it write a while (the file grows), then kill it wherever it is.
        const qint64 before = QFileInfo(QString::fromStdString(path)).size();
        for (int wait = 0; wait < 400; ++wait) {
            QThread::msleep(1 + kill % 7);
            if (QFileInfo(QString::fromStdString(path)).size() > before) break;
        }
        writer->kill();
        writer->waitForFinished(10000);
    }
    auto last = start("final", 300);
    ASSERT_TRUE(last->waitForFinished(30000));
    ASSERT_EQ(last->exitCode(), 0);

    const ToolRun r = Tool({"log", "read", QString::fromStdString(path)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const std::string& report : Explode("\n", r.err)) {
        if (!report.empty()) {
            EXPECT_NE(report.find(": torn line"), std::string::npos) << report;
        }
    }
    int next = 0;
    for (const std::string& line : Explode("\n", r.out)) {
        if (line.empty()) continue;
        ASSERT_GT(line.size(), 24u);
        const std::string text = line.substr(24);
        const TExplodeArray parts = Explode(" ", text);
        ASSERT_EQ(parts.size(), 3u) << text.substr(0, 40);
        const int n = ToIntOrZero(parts[1].substr(2));
        // Every line read is whole: the letters its number calls for, no more, no fewer.
        EXPECT_EQ(parts[2], std::string(static_cast<std::size_t>(n % 97 * 61 + 1),
                                        static_cast<char>('a' + n % 26)))
            << text.substr(0, 40);
        if (parts[0] == "final") {
            EXPECT_EQ(n, next++);
        }
    }
    EXPECT_EQ(next, 300);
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
