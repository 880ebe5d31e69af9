// Start-up wired to the channel, the system helpers behind their switches, and one instance per
// user at the process level.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTcpServer>

#include "core/system_helpers.h"
#include "platform/single_instance.h"
#include "support/demo_context.h"

namespace tago {
namespace {

// Each step with the number of operator messages shown before it.
struct RecordingSplash : SplashSink {
    // Keeps a reference to the scripted operator, not a copy, so each Step reads the message count
    // as it stands at that moment; the operator must outlive the splash.
    explicit RecordingSplash(const test::ScriptedOperator& ui) : ui_(ui) {}
    // Pairs the percent with the number of operator messages shown so far, so a test can tell on
    // which side of a step a message appeared; the step text is ignored.
    void Step(int percent, const std::string&) override {
        steps.emplace_back(percent, ui_.Messages().size());
    }
    std::vector<std::pair<int, std::size_t>> steps;

  private:
    const test::ScriptedOperator& ui_;
};

// Saves a minimal configuration through the context's store so start-up has settings to load. A
// failing ASSERT here returns only from this helper, not from the calling test.
void SaveDemoSettings(AppContext& ctx) {
    ClientConfig c;
    c.CaId = "QAL";
    c.IdPP = "QAL0001";
    c.ConfigLink = "1";
    c.ConfigPrinter = "2";
    ASSERT_TRUE(ctx.store.SaveConfig(c));
}

// Listening on port 0 lets the system choose a free port. The probe closes when it goes out of
// scope on return, so the number names a port with no listener at that moment.
std::string ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return std::to_string(probe.serverPort());
}

TEST(StartupWiring, TheSplashFetchesTheServiceListThroughTheChannel) {
    test::DemoHostContext demo;
    ASSERT_TRUE(demo.started) << demo.startError;
    AppContext& ctx = demo.ctx();
    // Session, config and channel state are cleared first, so every value checked below must have
    // been filled in by this start-up run.
    ctx.session = {};
    ctx.config = {};
    ctx.channelState = {};
    SaveDemoSettings(ctx);
    ctx.SetConfigPortOverride(std::to_string(demo.host->ConfigPort()));

    StartupServices services = ctx.StartupServicesFor("Liberation Mono");
    InitialiseStartupValues(services, ctx.startup);
    RecordingSplash splash(demo.ui);
    ASSERT_TRUE(RunStartup(services, ctx.startup, splash));

    EXPECT_TRUE(demo.ui.Messages().empty());
    // One signed service-list request is expected. Its reply fills the server order, the read
    // timeout, the host label and the per-service endpoints, which are compared with what the demo
    // host publishes for indexes 0, 1 and 67.
    EXPECT_EQ(demo.host->ServiceListRequests(), 1);
    EXPECT_TRUE(demo.host->LastServiceListSigned());
    EXPECT_EQ(ctx.channelSettings.ServerOrder, "01234");
    EXPECT_EQ(ctx.channelSettings.AppVersion, ctx.startup.AppVersion);
    EXPECT_FALSE(ctx.channelSettings.AppVersion.empty());
    EXPECT_EQ(ctx.channelState.ReadTimeoutMs, 60000);
    EXPECT_EQ(ctx.channelState.HostLabel, "0 LIST_IP[127.0.0.1]");
    EXPECT_EQ(ctx.channelState.AlternativeEndpoint, demo.host->EndpointOf(0));
    EXPECT_EQ(ctx.channelState.ServiceEndpoint[1], demo.host->EndpointOf(1));
    EXPECT_EQ(ctx.channelState.ServiceEndpoint[67], demo.host->EndpointOf(67));
    EXPECT_EQ(splash.steps.back().first, 100);
}

// The config port points at a closed port, yet RunStartup still returns true and the splash still
// reaches 100.
TEST(StartupWiring, AnUnreachableHostStillReachesTheEndOfTheSplash) {
    test::TestContext t;
    AppContext& ctx = t.ctx();
    SaveDemoSettings(ctx);
    ctx.SetConfigPortOverride(ClosedPort());
    StartupServices services = ctx.StartupServicesFor("Liberation Mono");
    InitialiseStartupValues(services, ctx.startup);
    RecordingSplash splash(t.ui);
    ASSERT_TRUE(RunStartup(services, ctx.startup, splash));

    // Steps 0 to 68 before the channel's message, the end after it.
    const std::vector<std::pair<int, std::size_t>> expected{
        {0, 0}, {13, 0}, {20, 0}, {68, 0}, {100, 1}};
    // The progress jumps from 68 straight to 100. The single channel message is shown after the 68
    // step and before the final one.
    EXPECT_EQ(splash.steps, expected);
    ASSERT_EQ(t.ui.Messages().size(), 1u);
    EXPECT_EQ(t.ui.Last().code, "U03:W-TR");
    EXPECT_NE(t.ui.Last().text.find("Koneksi Ke S/W Mengalami Gangguan."), std::string::npos);
    // No alternative endpoint is set, because no service list arrived.
    EXPECT_TRUE(ctx.channelState.AlternativeEndpoint.empty());
}

// The second TestContext argument turns debug mode on, and ApplyStartupValues copies it into the
// channel settings. The fingerprint is decrypted with the site's pass phrase and its NULs are
// stripped; value_or("?") turns a failed decryption into a mismatch instead of an empty optional.
TEST(StartupWiring, DebugModeReachesTheChannelAndTheFingerprint) {
    test::TestContext t(test::DemoSite(), true);
    AppContext& ctx = t.ctx();
    EXPECT_TRUE(ctx.startup.DebugMode);
    ctx.ApplyStartupValues();
    EXPECT_TRUE(ctx.channelSettings.DebugMode);
    EXPECT_EQ(
        StripNul(DecryptText(ctx.signer.TerminalFingerprint(), test::DemoSite().ConfigPassPhrase())
                     .value_or("?")),
        "52-54-00-12-34-56#kasir#");
}

TEST(SystemHelpers, TheClockIsSetOnlyWhereTheSiteAllowsIt) {
    // With the default site profile the clock is refused, and the platform records no attempt.
    test::TestContext off;
    EXPECT_FALSE(
        SetLocalClock(off.platform, off.ctx().site, off.ctx().log, 2024, 5, 17, 10, 30, 45, 500));
    EXPECT_TRUE(off.platform.clockSets.empty());

    // A second profile is made by switching the site.ini setting to yes, so the same calls are
    // checked with the permission on.
    std::string text = test::ReadFile(test::SourcePath("sim/data/site.ini"));
    const std::string from = "set_machine_clock = no";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "set_machine_clock = yes");
    std::string error;
    const auto allowing = SiteProfile::Parse(text, &error);
    ASSERT_TRUE(allowing) << error;
    test::TestContext on(*allowing);

    struct Case {
        int y, mo, d, h, mi, s, ms;
        bool set;
    };
    // A leap day in 2024 is accepted. The rejections are 29 February 2023, hour 24, a year or
    // millisecond of 65536, millisecond 1000 and month -1.
    const Case cases[] = {
        {2024, 5, 17, 10, 30, 45, 500, true}, {2024, 2, 29, 23, 59, 59, 999, true},
        {2023, 2, 29, 10, 0, 0, 0, false},    {2024, 5, 17, 24, 0, 0, 0, false},
        {65536, 5, 17, 10, 0, 0, 0, false},   {2024, 5, 17, 10, 0, 0, 65536, false},
        {2024, 5, 17, 10, 0, 0, 1000, false}, {2024, -1, 17, 10, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        // Clearing the record each time means an accepted case leaves exactly one entry, equal to
        // the QDateTime built from the same parts, and a rejected case leaves none.
        on.platform.clockSets.clear();
        EXPECT_EQ(SetLocalClock(on.platform, on.ctx().site, on.ctx().log, c.y, c.mo, c.d, c.h, c.mi,
                                c.s, c.ms),
                  c.set)
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s << "."
            << c.ms;
        ASSERT_EQ(on.platform.clockSets.size(), c.set ? 1u : 0u);
        if (c.set) {
            EXPECT_EQ(on.platform.clockSets[0],
                      QDateTime(QDate(c.y, c.mo, c.d), QTime(c.h, c.mi, c.s, c.ms)));
        }
    }
    // Without the privilege the call is made, refused, and start-up carries on.
    on.platform.clockSetAllowed = false;
    EXPECT_FALSE(
        SetLocalClock(on.platform, on.ctx().site, on.ctx().log, 2024, 5, 17, 10, 30, 45, 0));
}

// The platform opens only http or https addresses that have a host, in any letter case. File
// paths, other schemes, an empty host and an empty string return false and record nothing.
TEST(SystemHelpers, OnlyWebAddressesAreOpened) {
    test::TestContext t;
    const struct {
        const char* address;
        bool opened;
    } cases[] = {
        {"https://tago.example/syarat?id=QAL0001", true},
        {"http://tago.example", true},
        {"HTTPS://TAGO.EXAMPLE/", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"https:///no-host", false},
        {"ftp://tago.example/file", false},
        {"", false},
    };
    for (const auto& c : cases) {
        t.platform.opened.clear();
        EXPECT_EQ(ShellOpen(t.platform, t.ctx().log, c.address), c.opened) << c.address;
        EXPECT_EQ(t.platform.opened.size(), c.opened ? 1u : 0u) << c.address;
    }
}

// The first instance holds the lock in a temporary runtime folder. A separately launched client
// given that folder must exit normally with code 0, and the first instance must emit
// activationRequested exactly once.
TEST(SingleInstanceProcess, ASecondLaunchExitsAndWakesTheFirst) {
    QTemporaryDir runtime;
    SingleInstance first("TAGO-BANK-BTQv2", runtime.path());
    ASSERT_TRUE(first.Acquire());
    int wakeups = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++wakeups; });

    // The client looks for the lock in the user's runtime folder.
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("TAGO_RESTARTED");
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(runtime.path());
    second.start(TAGO_CLIENT_PATH, {});
    ASSERT_TRUE(second.waitForStarted(30000));
    QDeadlineTimer deadline(30000);
    // Events are pumped while waiting, so the first instance can receive the wake-up; the wait
    // gives up after 30 seconds.
    while (second.state() != QProcess::NotRunning && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The wake-up may arrive after the second process has exited, so up to 50 more rounds of 20
    // ms, about one second, are pumped, stopping as soon as it is seen.
    for (int i = 0; i < 50 && wakeups == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(wakeups, 1);
    // It stopped before reading anything of its own: no settings, no logs in its folder.
    EXPECT_TRUE(QDir(runtime.path()).entryList({"apps.cfg", "logging"}).isEmpty());
}

}  // namespace
}  // namespace tago
