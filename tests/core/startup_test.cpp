/*
 * Exercises start-up against a temporary working folder, a fixed clock, a scripted operator and a
 * fake platform. The tests cover choosing the server order from the connection setting, reading
 * debug mode from arguments, building the device key and settling the printer mode. They also run
 * the whole splash sequence when the host cannot be reached, when the folder is full, and when the
 * settings are missing or unreadable. The fixture wires these into StartupServices and counts
 * calls to the two injected callbacks, so a test can tell whether start-up got as far as the host
 * and the tables. A last test covers the single-instance guard.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include "core/activity_log.h"
#include "core/digest.h"
#include "core/startup.h"
#include "core/text.h"
#include "platform/single_instance.h"
#include "support/fake_platform.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"
#include "support/scoped_tmpfs.h"
#include "support/scripted_operator.h"

namespace tago {
namespace {

// Records each splash update as a percent and text pair in call order, so tests can check the
// exact sequence of progress steps.
struct RecordingSplash : SplashSink {
    std::vector<std::pair<int, std::string>> steps;
    void Step(int percent, const std::string& text) override { steps.emplace_back(percent, text); }
};

class StartupTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // Built from dir, which is declared first and so already exists when this initialiser runs;
    // the trailing slash lets file names be appended directly.
    std::string folder = dir.path().toStdString() + "/";
    test::FixedClock clock{QDateTime(QDate(2024, 1, 5), QTime(9, 5, 7, 250))};
    test::ScriptedOperator ui;
    test::FakePlatform platform;
    // log and store are initialised from folder and clock above, so they must stay declared after
    // them.
    ActivityLog log{folder, clock, test::DemoSite().LogKey()};
    ConfigStore store{folder + "apps.cfg", test::DemoSite().ConfigPassPhrase()};
    ClientConfig config;
    StartupValues values;
    RecordingSplash splash;
    int serviceListFetches = 0;
    int tablesOpened = 0;

    // Each call builds a fresh StartupServices over the fixture's members. The service-list fetch
    // always reports failure, so start-up runs as if the host were unreachable, and both lambdas
    // count how often they are reached.
    StartupServices Services() {
        StartupServices s{config, store,  test::DemoSite(),  ui, log, platform,
                          clock,  folder, "Liberation Mono", {}, {}};
        s.openCollectiveTables = [this] { ++tablesOpened; };
        s.fetchServiceList = [this] {
            ++serviceListFetches;
            return false;  // the host is unreachable
        };
        return s;
    }

    // Writes a settings file through the store for partner QAL, so the start-up code finds saved
    // settings. An ASSERT inside this void helper ends only the helper, not the calling test.
    void SaveSettings(const std::string& idPP, const std::string& link, const std::string& printer,
                      const std::string& typePrinter = "") {
        ClientConfig c;
        c.CaId = "QAL";
        c.IdPP = idPP;
        c.ConfigLink = link;
        c.ConfigPrinter = printer;
        c.ConfigTypePrinter = typePrinter;
        ASSERT_TRUE(store.SaveConfig(c));
    }
};

TEST(Startup, ServerOrderFromTheConnectionChoice) {
    const QDate day(2024, 1, 5);
    struct Case {
        const char* link;
        QTime time;
        const char* order;
    };
    // Links 1 to 4 give fixed orders. Link 0 picks one of those four from the
    // seconds-and-milliseconds within the minute, modulo 4: remainder k gives the order of link
    // k+1, so 9:00:07.250 behaves like link 3. An empty or unknown link returns the fallback
    // argument unchanged.
    const Case cases[] = {
        {"1", QTime(9, 0), "01234"},          {"2", QTime(9, 0), "23014"},
        {"3", QTime(9, 0), "30124"},          {"4", QTime(9, 0), "40123"},
        {"0", QTime(9, 0, 7, 250), "30124"},   // 7250 mod 4 = 2
        {"0", QTime(9, 0, 0, 1), "23014"},     // 1 mod 4 = 1
        {"0", QTime(9, 0, 59, 999), "40123"},  // 59999 mod 4 = 3
        {"0", QTime(9, 0, 0, 0), "01234"},    {"", QTime(9, 0), "KEEP"},
        {"5", QTime(9, 0), "KEEP"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerOrderFor(c.link, QDateTime(day, c.time), "KEEP"), c.order) << c.link;
}

// Only argv[1] is inspected, and it must be exactly the on word; the same word in a later position
// does not count.
TEST(Startup, DebugModeOnlyFromTheFirstArgument) {
    EXPECT_TRUE(DebugModeFromArguments({"tago-client", "mode-debug-on"}));
    EXPECT_FALSE(DebugModeFromArguments({"tago-client", "mode-debug-off"}));
    EXPECT_FALSE(DebugModeFromArguments({"tago-client"}));
    EXPECT_FALSE(DebugModeFromArguments({"tago-client", "x", "mode-debug-on"}));
}

TEST(Startup, DeviceKeyIsTheUpperCaseMd5OfItsParts) {
    // printf 'QALPP00011A2B3C4DTAGODEMO2026X' | md5sum
    EXPECT_EQ(DeviceKeyFor("QAL", "PP0001", "1A2B3C4D", "TAGODEMO2026X"),
              "6E742173E4109AED490AFDF75F008B06");
}

// Settings "1" and "2" fix the mode without probing, while "0" or empty probe the default printer.
// When the probe finds a dot-matrix printer, a saved type is kept or else filled in; when it finds
// none, the type becomes PRINTER_TINTA. The reread from the store shows the type is saved back.
TEST_F(StartupTest, PrinterModeTable) {
    struct Case {
        const char* printer;
        const char* typeBefore;
        bool probeSaysDotMatrix;
        bool dotMatrixMode;
        const char* typeAfter;
        bool probed;
    };
    const Case cases[] = {
        {"1", "LX-800", false, true, "LX-800", false},
        {"2", "", true, false, "", false},
        {"0", "", true, true, "LX-300+II", true},
        {"0", "LX-800", true, true, "LX-800", true},
        {"0", "LX-800", false, false, "PRINTER_TINTA", true},
        {"", "", false, false, "PRINTER_TINTA", true},
    };
    for (const Case& c : cases) {
        SaveSettings("PP0001", "1", c.printer, c.typeBefore);
        platform.printer = c.probeSaysDotMatrix
                               ? DefaultPrinterInfo{true, "q", "Local Raw Printer", true}
                               : DefaultPrinterInfo{};
        // The probe counter is reset for every case, so the probed column reflects only this run.
        platform.printerProbes = 0;
        auto services = Services();
        // config is cleared so nothing from the previous case leaks into PrepareConfig's result.
        config = {};
        config.CaId = "QAL";
        ASSERT_TRUE(PrepareConfig(services, values, splash));
        EXPECT_EQ(values.DotMatrixMode, c.dotMatrixMode) << c.printer << c.typeBefore;
        EXPECT_EQ(config.ConfigTypePrinter, c.typeAfter) << c.printer << c.typeBefore;
        EXPECT_EQ(platform.printerProbes > 0, c.probed) << c.printer;
        ClientConfig reread;
        ASSERT_TRUE(store.LoadConfig(reread));
        EXPECT_EQ(reread.ConfigTypePrinter, c.typeAfter);
    }
}

// With link 3 and printer 2 saved, the full run must still return true though the one fetch fails.
// The log folder is the year-month folder for the fixed clock, and the banner folder must have
// been created.
TEST_F(StartupTest, UnreachableHostStillReachesTheEndOfTheSplash) {
    SaveSettings("PP0001", "3", "2");
    auto services = Services();
    InitialiseStartupValues(services, values);
    ASSERT_TRUE(RunStartup(services, values, splash));
    EXPECT_EQ(serviceListFetches, 1);
    EXPECT_EQ(tablesOpened, 1);
    EXPECT_EQ(config.CaId, "QAL");
    EXPECT_EQ(values.ServerOrder, "30124");
    EXPECT_EQ(values.HostPort, "7070");
    EXPECT_EQ(values.PanValue, "00");
    EXPECT_EQ(values.ReadTimeoutMs, 60000);
    EXPECT_EQ(values.DeviceKey, DeviceKeyFor("QAL", "PP0001", "1A2B3C4D", "TAGODEMO2026X"));
    EXPECT_EQ(values.LogFolder, folder + "logging/202401/");
    std::vector<int> percents;
    for (const auto& s : splash.steps)
        percents.push_back(s.first);
    // Exactly five progress steps are expected, so a step added to or dropped from start-up
    // changes this list.
    EXPECT_EQ(percents, (std::vector<int>{0, 13, 20, 68, 100}));
    EXPECT_EQ(splash.steps[1].second, "Retrieve kode pp PP0001...QAL");
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_TRUE(QDir(QString::fromStdString(folder + "banner")).exists());
}

// A working folder on a disk with almost no room is told at start-up, in our words and once;
// start-up goes on to the login (payments check the folder again before they leave).
TEST_F(StartupTest, AWorkingFolderWithoutRoomIsToldAtStart) {
    // Mounts a 64k writable tmpfs over the working folder, or skips where mounting is impossible;
    // the free space then sits below the 16 MB minimum that the message reports.
    test::ScopedTmpfs small(folder, "64k", false);
    if (!small.mounted) GTEST_SKIP() << small.why;
    SaveSettings("PP0001", "3", "2");
    auto services = Services();
    InitialiseStartupValues(services, values);
    ASSERT_TRUE(RunStartup(services, values, splash));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Last().code, "F19:W-TR");
    // rfind with position 0 returns 0 only when the text starts with this prefix; the rest of the
    // message is not pinned.
    EXPECT_EQ(ui.Last().text.rfind("FOLDER KERJA PROGRAM TIDAK DAPAT DITULIS :\r" + folder +
                                       "\r\rDISK PENUH: SISA 0 MB, DIBUTUHKAN MINIMAL 16 MB.",
                                   0),
              0u)
        << ui.Last().text;
    // The warning does not stop start-up: the host fetch is still attempted once.
    EXPECT_EQ(serviceListFetches, 1);
}

// With no settings file, start-up creates one, reports the empty id once and defaults the paper to
// "0", then still tries the host.
TEST_F(StartupTest, MissingSettingsAreImportedAndAnEmptyIdIsReported) {
    auto services = Services();
    InitialiseStartupValues(services, values);
    ASSERT_TRUE(RunStartup(services, values, splash));
    EXPECT_TRUE(store.Exists());
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Last().codeLabel, "F19:I-TR:10");
    EXPECT_EQ(ui.Last().text,
              "KONFIGURASI ID PP DI HALAMAN SETTING MASIH KOSONG,SILAHKAN DILENGKAPI TERLEBIH "
              "DAHULU");
    EXPECT_EQ(config.ConfigPaper, "0");
    EXPECT_EQ(serviceListFetches, 1);
}

// Undecodable settings make RunStartup return false before the host is tried. The error names the
// settings file, and the file's bytes must be unchanged, so nothing was written over it.
TEST_F(StartupTest, UndecodableSettingsStopStartUpAndStayUntouched) {
    test::WriteFile(store.Path(), "GARBAGE\r\n");
    auto services = Services();
    InitialiseStartupValues(services, values);
    EXPECT_FALSE(RunStartup(services, values, splash));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Last().code, "F19:E-TR");
    EXPECT_NE(ui.Last().text.find("apps.cfg"), std::string::npos);
    EXPECT_EQ(test::ReadFile(store.Path()), "GARBAGE\r\n");
    EXPECT_EQ(serviceListFetches, 0);
}

// The second Acquire fails and signals the first guard, whose activationRequested arrives through
// the event loop. Events are therefore pumped up to 50 times for 20 ms each before exactly one
// wake-up is counted.
TEST(SingleInstance, ASecondInstanceIsRefusedAndWakesTheFirst) {
    QTemporaryDir dir;
    SingleInstance first("tago-test", dir.path());
    ASSERT_TRUE(first.Acquire());
    int wakeups = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++wakeups; });
    {
        SingleInstance second("tago-test", dir.path());
        EXPECT_FALSE(second.Acquire());
    }
    for (int i = 0; i < 50 && wakeups == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(wakeups, 1);
}

}  // namespace
}  // namespace tago
