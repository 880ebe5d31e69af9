// A whole run in a few lines: an AppContext built with fakes (scripted operator, fixed clock,
// fake machine, a temporary working folder) and, when asked, the in-process demo host on
// loopback with the demo data, its endpoints already known to the channel. Tests that include
// this link tago_context and tago_sim.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "context/app_context.h"
#include "core/payment_journal.h"
#include "core/startup.h"
#include "sim/collective.h"
#include "sim/collective_bills.h"
#include "sim/console.h"
#include "sim/demo_host.h"
#include "sim/deposit.h"
#include "sim/flight.h"
#include "sim/insurance.h"
#include "sim/messages.h"
#include "sim/multi_payment.h"
#include "sim/pln.h"
#include "sim/pln_prepaid.h"
#include "sim/prepaid.h"
#include "sim/products.h"
#include "sim/report_files.h"
#include "sim/reports.h"
#include "sim/reprint.h"
#include "sim/session.h"
#include "sim/single_bill.h"
#include "sim/train.h"
#include "sim/water_telecom.h"
#include "support/fake_platform.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"
#include "support/scripted_operator.h"

namespace tago::test {

// The demo counter QAL0001 with operator kasir1 logged in, on any context (also one a test
// builds itself, such as a child process's).
inline void LogInDemoCounter(AppContext& c) {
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
    void LogIn() { LogInDemoCounter(*context); }

    AppContext& ctx() { return *context; }

    // What the operator was shown, one "code:number text" a message.
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const OperatorMessage& m : ui.Messages())
            texts.push_back(m.code + ":" + std::to_string(m.number) + " " + m.text);
        return texts;
    }
    // The success texts a screen may end a step with; none may follow an unknown outcome.
    static constexpr const char* kSuccessTexts[] = {"TRANSAKSI SELESAI", "TRANSAKSI BERHASIL",
                                                    "SUKSES"};
    // The success texts (catalogue 64 or one of kSuccessTexts) shown from message `from` on.
    std::vector<std::string> SuccessShownSince(std::size_t from) const {
        std::vector<std::string> shown;
        const std::vector<OperatorMessage>& messages = ui.Messages();
        for (std::size_t k = from; k < messages.size(); ++k) {
            bool success = messages[k].number == 64;
            for (const char* text : kSuccessTexts)
                success = success || messages[k].text.find(text) != std::string::npos;
            if (success) shown.push_back(messages[k].text);
        }
        return shown;
    }

    // The success texts shown after the first unknown outcome was told.
    std::vector<std::string> SuccessShownAfterUnknown() const {
        const std::vector<OperatorMessage>& messages = ui.Messages();
        for (std::size_t k = 0; k < messages.size(); ++k)
            if (messages[k].text.rfind("STATUS PEMBAYARAN ID ", 0) == 0)
                return SuccessShownSince(k + 1);
        return {};
    }

    // The payments the journal on disk holds as unknown and open, in journal order.
    std::vector<JournalRecord> Journal() const {
        PaymentJournal journal(context->programFolder);
        journal.Load(clock.Now(), true);
        return journal.OpenUnknown();
    }
    // Every payment the journal on disk holds.
    std::vector<JournalRecord> JournalAll() const {
        PaymentJournal journal(context->programFolder);
        journal.Load(clock.Now(), true);
        return journal.All();
    }

    // The activity log's lines in clear, without their time stamps.
    std::vector<std::string> ActivityLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : Explode("\r\n", ReadFile(context->log.ActivityLogPath())))
            if (line.size() > 24)
                lines.push_back(
                    UnscrambleText(line.substr(24), context->site.LogKey()).value_or("?"));
        return lines;
    }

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
          prepaid(clock, products),
          credit(products),
          singleBill(clock, products),
          train(clock, products),
          waterTelecom(clock, products),
          collectiveBills(clock, products),
          session(ctx().hostProfile, clock),
          messages(clock),
          deposit(clock),
          reports(clock),
          reprint(clock, &products.Ledger()),
          flight(clock, products),
          insurance(clock, products),
          multiPayment(clock, products) {
        std::string error;
        sim::DemoHostOptions options;
        options.seconds = seconds;
        host = std::make_unique<sim::DemoHost>(ctx().hostProfile, options, clock);
        started = host->LoadOperators(SourcePath("sim/data/operators.txt"), &error) &&
                  products.Load(SourcePath("sim/data"), &error) &&
                  collective.Load(SourcePath("sim/data"), &error) &&
                  session.Load(SourcePath("sim/data"), &error) &&
                  reports.Load(SourcePath("sim/data"), &error) &&
                  reprint.Load(SourcePath("sim/data"), &error) && host->Start(&error);
        startError = error;
        products.Register(host->Handlers());
        if (!pln.Load(SourcePath("sim/data"), &error)) started = false, startError = error;
        pln.Register(host->Handlers());
        if (!prepaid.Load(SourcePath("sim/data"), &error)) started = false, startError = error;
        prepaid.Register(host->Handlers());
        if (!credit.Load(SourcePath("sim/data"), &error)) started = false, startError = error;
        credit.Register(host->Handlers());
        if (!singleBill.Load(SourcePath("sim/data"), &error)) started = false, startError = error;
        singleBill.Register(host->Handlers());
        if (!train.Load(SourcePath("sim/data"), &error)) started = false, startError = error;
        train.Register(host->Handlers());
        if (!waterTelecom.Load(SourcePath("sim/data"), &error)) started = false, startError = error;
        waterTelecom.Register(host->Handlers());
        if (!collectiveBills.Load(SourcePath("sim/data"), &error))
            started = false, startError = error;
        collectiveBills.Register(host->Handlers());
        if (!multiPayment.Load(SourcePath("sim/data"), &error)) started = false, startError = error;
        multiPayment.Register(host->Handlers());
        sim::RegisterReportFiles(host->Handlers());
        collective.Register(host->Handlers());
        sim::RegisterConsole(host->Handlers(), clock);
        if (!messages.Load(SourcePath("sim/data"), &error) ||
            !deposit.Load(SourcePath("sim/data"), &error))
            started = false, startError = error;
        messages.Register(host->Handlers());
        deposit.Register(host->Handlers());
        session.Register(*host);
        reports.Register(host->Handlers());
        reprint.Register(host->Handlers());
        if (!flight.Load(SourcePath("sim/data"), &error)) started = false, startError = error;
        flight.Register(host->Handlers());
        if (!insurance.Load(SourcePath("sim/data"), &error)) started = false, startError = error;
        insurance.Register(host->Handlers());
        ctx().channelState.AlternativeEndpoint = host->EndpointOf(0);
        for (int k = 1; k <= kServiceEntries; ++k)
            ctx().channelState.ServiceEndpoint[static_cast<std::size_t>(k)] = host->EndpointOf(k);
        LogIn();
    }

    // What the login leaves for the main console, with the service list on the demo host's
    // configuration port.
    void PrepareConsole() {
        AppContext& c = ctx();
        c.channelSettings.HostPort = std::to_string(host->ConfigPort());
        c.channelSettings.ServerOrder = "01234";
        c.channelState.HostLabel = "0 LIST_IP[127.0.0.1]";
        c.config.ConfigLink = "1";
        c.config.ConfigTypePP = "1";
        c.startup.DeviceKey =
            DeviceKeyFor("QAL", "QAL0001", platform.volumeSerial, DemoSite().DeviceKeySuffix());
        c.session.BlockStatus = "0";
        c.session.BlockInfo = "1|5";
    }

    // Bodies (MTI first) the demo host received, in order.
    const std::vector<std::string>& Received() const { return host->ReceivedBodies(); }

    sim::DemoProducts products;
    sim::DemoPln pln;                    // electricity customers, on top of products
    sim::DemoPlnPrepaid prepaid;         // electricity tokens and non-bill charges, on top of pln
    sim::DemoPrepaid credit;             // phone credit, data packages and game vouchers
    sim::DemoSingleBill singleBill;      // BPJS, gas, property and vehicle tax, on top of pln
    sim::DemoTrain train;                // trains, on top of products
    sim::DemoWaterTelecom waterTelecom;  // water and telecom customers, on top of those
    sim::DemoCollective collective;
    sim::DemoCollectiveBills collectiveBills;  // the collectives' members' bills, on top of those
    sim::DemoSession session;                  // login, password policy, registration
    sim::DemoMessages messages;                // the helpdesk conversations ("624")
    sim::DemoDeposit deposit;      // deposit tickets ("637") and the information picture ("621")
    sim::DemoReports reports;      // the payment report's files ("509")
    sim::DemoReprint reprint;      // kept transaction messages for reprints ("502", "644")
    sim::DemoFlight flight;        // flights, on top of products
    sim::DemoInsurance insurance;  // insurance persons and policies, multi-finance contracts
    sim::DemoMultiPayment multiPayment;  // bills in the multi-payment mode, on top of the others
    std::unique_ptr<sim::DemoHost> host;
    bool started = false;
    std::string startError;
};

}  // namespace tago::test
