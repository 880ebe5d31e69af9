// AppContext: the process-wide values and the services of one run, in one object. Screens get it
// in their constructor; main() builds the real one, tests build one with fakes.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "collective/store/collective_store.h"
#include "collective/store/collective_sync.h"
#include "context/screens.h"
#include "core/activity_log.h"
#include "core/config_store.h"
#include "core/payment_journal.h"
#include "core/startup.h"
#include "host/channel.h"
#include "host/host_profile.h"
#include "host/signature.h"
#include "print/printer_profile.h"
#include "print/receipt_printer.h"
#include "txn/exchanges.h"
#include "txn/session_state.h"
#include "web/catalogue.h"
#include "web/ftp_accounts.h"
#include "web/web_client.h"

namespace tago {

class BusyIndicator;
class Clock;
class OperatorUi;
class Platform;
class SiteProfile;

// Values of the main console that screens and catalogue lists read.
struct ConsoleValues {
    std::string ProductCode;
    std::string SelectedItemTag;
    bool TransactionMenusEnabled = false;
    std::string ReportOption;
    // The kept pieces of the status refresh's parameter list, joined by "#" (piece n is
    // InfoParamPieces[n]; pieces 1 and 7 are not kept and stay empty).
    std::string InfoParams;

    // Menu rights of the status refresh: groups separated by ",".
    std::string MenuRights;
    bool MenuEnabled = true;  // the menu column accepts clicks
    bool Closing = false;     // the operator confirmed leaving: menu clicks are ignored
    bool MayClose = false;    // the console may close
    // Cached product notices (picture addresses): [0] electricity, [1] multi-finance.
    std::array<std::string, 2> ProductNotices;
    // The low-balance notice the login chose for the partner's second kind of payment point;
    // empty: the standard notice.
    std::string PartnerLowBalanceNotice;
    std::array<std::string, 10> InfoParamPieces;

    // Block and deposit state of the status refresh.
    bool BlockedByStatus = false;
    bool BlockedByDeposit = false;
    bool DepositCheckOn = false;
    std::string DepositId;
    std::string DepositDeadline;
    // Daily payment cut-off as hhnnss; moves to the end of the day when the console opens
    // after it.
    int PaymentCutoff = 110000;
    bool IdleLocked = false;
    int RefreshTickCount = 0;

    // The deposit information picture's address: asked for once per run.
    bool DepositInfoAsked = false;
    std::string DepositInfoAddress;

    // The fire insurance's customers bought for in this run: electricity customer number ->
    // name, address, identity card number, phone, months, period index and price joined by
    // "<*>".
    std::map<std::string, std::string> InsuredCustomers;
};

// What the run is given from outside: the site, the machine and the operator.
struct AppServices {
    const SiteProfile& site;
    OperatorUi& ui;
    const Clock& clock;
    Platform& platform;
    std::string programFolder;  // the working folder, with a trailing "/"
    BusyIndicator* busy = nullptr;
};

// What the operator hears while the host cannot be reached for the service list; nextAttempt
// names when the program tries again (e.g. "SAAT LOGIN BERIKUTNYA").
std::string HostUnreachableText(std::string_view nextAttempt);

class AppContext {
  public:
    // Nothing, with the reason in *error, when the site profile's host, file-server or printer
    // data is unusable.
    static std::unique_ptr<AppContext> Create(const AppServices& services, bool debugMode,
                                              std::string* error);
    AppContext(const AppServices& services, HostProfile hostProfile, FtpAccounts ftpAccounts,
               PrinterProfile printerProfile, bool debugMode);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // The outside.
    const SiteProfile& site;
    OperatorUi& ui;
    const Clock& clock;
    Platform& platform;
    const std::string programFolder;

    // Process-wide values.
    ClientConfig config;
    StartupValues startup;
    SessionState session;
    ConsoleValues console;
    ChannelSettings channelSettings;
    ChannelState channelState;

    // Services of the run.
    ActivityLog log;
    // Every payment, written ahead of its request; read once when the run starts.
    PaymentJournal journal;
    const ConfigStore store;
    const HostProfile hostProfile;
    RequestSigner signer;
    HostChannel channel;
    TransactionEngine engine;

  private:
    class EngineExchanges;
    std::unique_ptr<EngineExchanges> exchanges_;  // before the catalogue, which uses it

  public:
    // The catalogue web service and the file servers, on the endpoints of the service list.
    WebClient web;
    CatalogueService catalogue;
    // The collective member tables in the working folder, and their exchanges with the host.
    CollectiveStore collective;
    CollectiveSync collectiveSync;
    // Receipts on the counter's printer (the sink the site profile names).
    const PrinterProfile printerProfile;
    std::unique_ptr<RawPrintSink> rawSink;
    std::unique_ptr<ReceiptPrinter> printer;

    // Screens that layers above register, and the ones main() hooks in.
    ScreenRegistry screens;
    ScreenHooks hooks;

    // The receipt settings of the current configuration and start-up.
    ReceiptSettings CurrentReceiptSettings() const;
    // Prints one receipt with the current settings and operator; false after a printer failure
    // (already shown to the operator).
    bool PrintReceipt(std::string_view text, std::string_view copyLabel,
                      std::string_view reference1, std::string_view reference2,
                      std::string_view productCode);
    // Tests and training send raw jobs elsewhere.
    void UseRawSink(std::unique_ptr<RawPrintSink> sink);

    // The splash steps' services; the service list is fetched through this channel.
    StartupServices StartupServicesFor(std::string monoFontName);
    // Hands what start-up derived to the channel: debug mode, configuration port, server order,
    // version, read time-out.
    void ApplyStartupValues();
    // The service list, signed by whoever the settings and the session name now.
    bool FetchServiceList(bool includeAlternative, bool report = true);
    // The connection test of the splash: the service list with the administrative endpoint.
    bool FetchServiceListAtStartup();
    // A run whose start-up could not reach the host has no service list: fetch it now (quietly,
    // the caller says what it means). True when the administrative endpoint is known.
    bool EnsureServiceList();
    // Training and test set-ups that run the configuration server on another port.
    void SetConfigPortOverride(std::string port) { configPortOverride_ = std::move(port); }

  private:
    WebSetup MakeWebSetup(FtpAccounts ftpAccounts, BusyIndicator* busy);
    std::string configPortOverride_;
};

}  // namespace tago
