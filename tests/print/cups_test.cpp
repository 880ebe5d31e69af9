// Raw jobs through a real CUPS scheduler: a private cupsd on a socket of its own, with raw queues
// whose backend captures every job into a file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>

#include "platform/printer_probe.h"
#include "print/raw_sinks.h"
#include "print/receipt_fixtures.h"
#include "print/receipt_printer.h"
#include "support/fixed_clock.h"
#include "support/scripted_operator.h"

namespace tago {
namespace {

// Fixed install paths of the scheduler and the admin tool. SetUp skips every fixture test when
// either is absent.
constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kLpadmin = "/usr/sbin/lpadmin";

// Appends the job (the file argument, or standard input) to the path of its device URI.
constexpr const char* kCaptureBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture"'; exit 0; fi
out="${DEVICE_URI#capture:}"
if [ -n "$6" ]; then cat "$6" >> "$out"; else cat >> "$out"; fi
)";

// Fails if opening, writing or setting permissions fails. The permissions are set only after the
// text is written, so the file is never open to others while it is being filled.
bool WriteText(const QString& path, const QString& text, QFileDevice::Permissions permissions) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0 &&
           f.setPermissions(permissions);
}

// Waits for a condition that a separate process brings about; the deadline only guards
// against a scheduler that never answers.
template <typename Condition>
bool WaitFor(Condition done, int seconds = 60) {
    // Polls every 50 ms, that is seconds × 20 polls (1200 for the default 60 s). The check after
    // the loop still counts a condition met during the last sleep.
    for (int i = 0; i < seconds * 20; ++i) {
        if (done()) return true;
        QThread::msleep(50);
    }
    return done();
}

// Builds a private scheduler tree in a temporary folder and starts cupsd on a socket there. It
// points both this process and child tools at that socket, so no test touches the machine's own
// queues; TearDown stops the scheduler.
class PrivateCupsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!QFileInfo::exists(kCupsd) || !QFileInfo::exists(kLpadmin))
            GTEST_SKIP() << "cups-daemon / cups-client are not installed";
        if (geteuid() != 0)
            GTEST_SKIP() << "a private cupsd must start as root to run its jobs as user lp";
        ASSERT_TRUE(dir_.isValid());
        const QString root = dir_.path();
        // Read and search rights for group and others let processes running as user lp, as set in
        // cups-files.conf, reach the backend and out folders under the root.
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther);
        // Every folder the two configuration files name must exist before cupsd starts; out
        // receives the captured jobs.
        for (const char* sub : {"bin/backend", "bin/daemon", "spool", "cache", "state", "log",
                                "conf", "ssl", "tmp", "out"})
            ASSERT_TRUE(QDir(root).mkpath(sub));
        // ServerBin points into this tree, so the scheduler's helper is linked in from the system
        // install.
        ASSERT_TRUE(QFile::link("/usr/lib/cups/daemon/cups-exec", root + "/bin/daemon/cups-exec"));
        // Owner-only: the scheduler runs such a backend as root, which may write anywhere.
        ASSERT_TRUE(
            WriteText(root + "/bin/backend/capture", kCaptureBackend,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        socket_ = root + "/cups.sock";
        // Listens only on the private socket and needs no authentication anywhere, so lpadmin and
        // cupsreject run without credentials.
        ASSERT_TRUE(
            WriteText(root + "/cupsd.conf",
                      "Listen " + socket_ +
                          "\nLogLevel warn\nWebInterface No\nBrowsing Off\n"
                          "DefaultAuthType None\n"
                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                          "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n",
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // Sends every server path into the temporary tree, while DataDir stays on the system's
        // shared CUPS data.
        ASSERT_TRUE(WriteText(root + "/cups-files.conf",
                              "User lp\nGroup lp\nSystemGroup root\nServerRoot " + root +
                                  "/conf\nRequestRoot " + root + "/spool\nCacheDir " + root +
                                  "/cache\nStateDir " + root + "/state\nServerBin " + root +
                                  "/bin\nTempDir " + root + "/tmp\nServerKeychain " + root +
                                  "/ssl\nCreateSelfSignedCerts no\nPrintcap " + root +
                                  "/printcap\nDataDir /usr/share/cups\nAccessLog " + root +
                                  "/log/access_log\nErrorLog " + root + "/log/error_log\nPageLog " +
                                  root + "/log/page_log\nFileDevice No\n",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner));

        // Kept in env_ for later lpadmin and cupsreject runs. LPDEST and PRINTER are removed so
        // that a user default cannot stand in for the missing default queue the first test
        // expects.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CUPS_SERVER", socket_);
        env.remove("LPDEST");
        env.remove("PRINTER");
        env_ = env;
        cupsd_.setProcessEnvironment(env);
        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        // -f keeps cupsd in the foreground, so QProcess tracks the real scheduler and can stop it
        // in TearDown.
        cupsd_.start(kCupsd, {"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
        ASSERT_TRUE(cupsd_.waitForStarted()) << cupsd_.errorString().toStdString();
        // Ends once the socket exists or cupsd has exited; the next assert tells these apart and
        // shows cupsd's output and error log on failure.
        ASSERT_TRUE(WaitFor(
            [&] { return cupsd_.state() != QProcess::Running || QFileInfo::exists(socket_); }));
        ASSERT_EQ(cupsd_.state(), QProcess::Running)
            << cupsd_.readAll().toStdString()
            << test::ReadFile((root + "/log/error_log").toStdString());

        // This process speaks to the private scheduler only.
        qputenv("CUPS_SERVER", socket_.toUtf8());
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
        // The environment covers code that reads CUPS_SERVER, and cupsSetServer sets the server
        // for this process's direct CUPS library calls.
        cupsSetServer(socket_.toUtf8().constData());
    }

    void TearDown() override {
        // Returns the library to its default server before the private one goes away.
        cupsSetServer(nullptr);
        if (cupsd_.state() != QProcess::NotRunning) {
            // Asks politely first, and kills only if cupsd has not exited within 20 seconds.
            cupsd_.terminate();
            if (!cupsd_.waitForFinished(20000)) cupsd_.kill();
            cupsd_.waitForFinished(5000);
        }
    }

    // Runs lpadmin against the private scheduler; its error text when it fails.
    std::string Lpadmin(const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env_);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(kLpadmin, args);
        p.waitForFinished(60000);
        const std::string out = p.readAll().toStdString();
        // Empty on success, so callers can write ASSERT_EQ(..., "") and see lpadmin's output when
        // it fails.
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? std::string()
                                                                           : "lpadmin: " + out;
    }

    // A raw queue whose jobs land in out/<name>.bin.
    std::string AddRawQueue(const QString& name) {
        // -E enables the queue and lets it accept jobs, and -m raw passes bytes unfiltered. The
        // backend strips "capture:" from the device URI to find the file.
        return Lpadmin({"-p", name, "-E", "-v", "capture:" + Captured(name), "-m", "raw"});
    }
    QString Captured(const QString& name) const { return dir_.path() + "/out/" + name + ".bin"; }

    // Waits until the capture reaches the expected size, then reads whatever is there, so a
    // timeout shows up as a content mismatch.
    std::string WaitForCapture(const QString& name, size_t expectedSize) {
        const std::string path = Captured(name).toStdString();
        WaitFor(
            [&] { return QFileInfo(Captured(name)).size() >= static_cast<qint64>(expectedSize); });
        return test::ReadFile(path);
    }

    QTemporaryDir dir_;
    QString socket_;
    QProcessEnvironment env_;
    QProcess cupsd_;
};

TEST_F(PrivateCupsTest, ReceiptsReachTheRawQueueByteForByte) {
    CupsRawPrintSink sink;
    // No queue at all yet: no default printer.
    PrintError error = sink.SubmitRawJob("", "RAW Printing", "x");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "No default printer found.");
    EXPECT_FALSE(LooksLikeDotMatrix(ProbeDefaultPrinter()));

    ASSERT_EQ(AddRawQueue("q"), "");
    ASSERT_EQ(AddRawQueue("roll"), "");
    // Makes "q" the default, so jobs with an empty queue name land in q.bin.
    ASSERT_EQ(Lpadmin({"-d", "q"}), "");

    // A raw default queue counts as a dot-matrix printer.
    const DefaultPrinterInfo info = ProbeDefaultPrinter();
    EXPECT_TRUE(info.found);
    EXPECT_EQ(info.name, "q");
    EXPECT_TRUE(info.rawQueue) << info.makeAndModel;
    EXPECT_TRUE(LooksLikeDotMatrix(info));

    // A name with no queue behind it gives the same wording used for a queue that refuses jobs.
    error = sink.SubmitRawJob("nosuch", "RAW Printing", "x");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "The printer \"nosuch\" is not available.");

    test::ScriptedOperator ui;
    test::FixedClock clock(test::FixedStamp().printTime);
    PrinterProfile profile;
    profile.checkPrefix = "TG";
    profile.checkSuffix = "STRK";
    // The profile names no raw queue, so this printer sends to the default queue. The bytes that
    // arrive must equal the composer's golden file exactly.
    ReceiptPrinter toDefault(sink, ui, clock,
                             {profile, dir_.filePath("temp").toStdString(), "1.2.3.4"});
    ASSERT_TRUE(toDefault.PrintReceipt({true, "0", "OTHER_PRINTER"}, "KASIR01", test::kReceiptText,
                                       "", "000123", "RRN456789012", "999999"))
        << (ui.Messages().empty() ? "" : ui.Last().text);
    const std::string golden = test::Golden("p0-std.bin");
    EXPECT_EQ(WaitForCapture("q", golden.size()), golden);

    // Roll paper on a named queue, through the print file.
    profile.rawQueue = "roll";
    ReceiptPrinter toRoll(sink, ui, clock,
                          {profile, dir_.filePath("temp").toStdString(), "1.2.3.4"});
    ASSERT_TRUE(toRoll.PrintReceipt({true, "5", "OTHER_PRINTER"}, "KASIR01", test::kReceiptText, "",
                                    "000123", "RRN456789012", "999999"));
    const std::string roll = test::Golden("p5-std.bin");
    EXPECT_EQ(WaitForCapture("roll", roll.size()), roll);
    // Neither job produced an operator message, which rules out a print reported as a success with
    // a warning.
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(PrivateCupsTest, AQueueThatRefusesJobsIsNotAvailable) {
    ASSERT_EQ(AddRawQueue("q"), "");
    QProcess reject;
    reject.setProcessEnvironment(env_);
    // cupsreject keeps the queue but makes it refuse new jobs.
    reject.start("/usr/sbin/cupsreject", {"q"});
    ASSERT_TRUE(reject.waitForFinished(60000));
    ASSERT_EQ(reject.exitCode(), 0) << reject.readAllStandardError().toStdString();

    CupsRawPrintSink sink;
    const PrintError error = sink.SubmitRawJob("q", "RAW Printing", "x");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "The printer \"q\" is not available.");
}

// Runs without the fixture. Epson inkjets whose model text contains ESC/P-R are set against impact
// models, so a rule that matched the maker or "ESC/P" alone would fail here.
TEST(DotMatrixProbe, JudgesTheDefaultQueueByItsModel) {
    const struct {
        DefaultPrinterInfo info;
        bool dotMatrix;
    } cases[] = {
        {{false, "", "", false}, false},
        {{true, "q", "Local Raw Printer", true}, true},
        {{true, "lx", "Epson LX-300+II ESC/P 9-pin", false}, true},
        {{true, "tm", "EPSON TM-U220", false}, true},
        {{true, "lq", "Epson LQ-2190", false}, true},
        {{true, "ink", "EPSON L3110 Series, ESC/P-R 3.0.0", false}, false},
        {{true, "ink", "Epson ET-2720, epson-inkjet-printer-escpr", false}, false},
        {{true, "laser", "HP LaserJet 1020, hpcups 3.22", false}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LooksLikeDotMatrix(c.info), c.dotMatrix) << c.info.makeAndModel;
}

}  // namespace
}  // namespace tago
