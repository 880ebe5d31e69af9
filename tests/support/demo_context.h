// A whole run in a few lines: an AppContext built with fakes (scripted operator, fixed clock,
// fake machine, a temporary working folder) and, when asked, the in-process demo host on
// loopback with the demo data, its endpoints already known to the channel. Tests that include
// this link tago_context and tago_sim.
#pragma once

#include <memory>
#include <string>

#include <QTemporaryDir>

#include "context/app_context.h"
#include "sim/collective.h"
#include "sim/console.h"
#include "sim/demo_host.h"
#include "sim/pln.h"
#include "sim/products.h"
#include "sim/report_files.h"
#include "sim/session.h"
#include "sim/water_telecom.h"
#include "support/fake_platform.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"
#include "support/scripted_operator.h"

namespace tago::test {

// 2024-05-17 10:30:45.123: element 7 "0517103045".
inline QDateTime DemoInstant() {
    return QDateTime(QDate(2024, 5, 17), QTime(10, 30, 45, 123));
}

class TestContext {
  public:
    explicit TestContext(const SiteProfile& site = DemoSite(), bool debugMode = false)
        : clock(DemoInstant()) {
        std::string error;
        context = AppContext::Create(
            AppServices{site, ui, clock, platform, dir.path().toStdString() + "/", nullptr},
            debugMode, &error);
    }

    // The demo counter QAL0001 with operator kasir1 logged in.
    void LogIn() {
        AppContext& c = *context;
        c.config.CaId = "QAL";
        c.config.IdPP = "QAL0001";
        c.startup.PanValue = "00";
        c.startup.AppVersion = "2.0.0.1";
        c.session.UserId = "kasir1";
        c.session.Password = "rahasia1";
        c.session.LoggedIn = true;
        c.session.SessionToken = "TKN-DEMO-0001";
        c.session.TerminalId = "T0000001";
        c.session.MerchantType = "5111";
        c.session.PPName = "TOKO MAJU JAYA";
        c.session.PPCity = "BANDUNG";
    }

    AppContext& ctx() { return *context; }

    QTemporaryDir dir;
    FixedClock clock;
    ScriptedOperator ui;
    FakePlatform platform;
    std::unique_ptr<AppContext> context;
};

// The context next to a running demo host that answers from sim/data.
class DemoHostContext : public TestContext {
  public:
    explicit DemoHostContext(int seconds = 5)
        : products(clock),
          pln(clock, products),
          waterTelecom(clock, products),
          session(ctx().hostProfile, clock) {
        std::string error;
        sim::DemoHostOptions options;
        options.seconds = seconds;
        host = std::make_unique<sim::DemoHost>(ctx().hostProfile, options, clock);
        started = host->LoadOperators(SourcePath("sim/data/operators.txt"), &error) &&
                  products.Load(SourcePath("sim/data"), &error) &&
                  collective.Load(SourcePath("sim/data"), &error) &&
                  session.Load(SourcePath("sim/data"), &error) && host->Start(&error);
        startError = error;
        products.Register(host->Handlers());
        if (!pln.Load(SourcePath("sim/data"), &error)) started = false, startError = error;
        pln.Register(host->Handlers());
        if (!waterTelecom.Load(SourcePath("sim/data"), &error))
            started = false, startError = error;
        waterTelecom.Register(host->Handlers());
        sim::RegisterReportFiles(host->Handlers());
        collective.Register(host->Handlers());
        sim::RegisterConsole(host->Handlers(), clock);
        session.Register(*host);
        ctx().channelState.AlternativeEndpoint = host->EndpointOf(0);
        for (int k = 1; k <= kServiceEntries; ++k)
            ctx().channelState.ServiceEndpoint[static_cast<std::size_t>(k)] = host->EndpointOf(k);
        LogIn();
    }

    // Bodies (MTI first) the demo host received, in order.
    const std::vector<std::string>& Received() const { return host->ReceivedBodies(); }

    sim::DemoProducts products;
    sim::DemoPln pln;  // electricity customers, on top of products
    sim::DemoWaterTelecom waterTelecom;  // water and telecom customers, on top of those
    sim::DemoCollective collective;
    sim::DemoSession session;  // login, password policy, registration
    std::unique_ptr<sim::DemoHost> host;
    bool started = false;
    std::string startError;
};

}  // namespace tago::test
