// AppContext: the process-wide values and the services of one run, in one object. Screens get it
// in their constructor; main() builds the real one, tests build one with fakes.
#pragma once

#include <memory>
#include <string>

#include "core/activity_log.h"
#include "core/config_store.h"
#include "core/startup.h"
#include "host/channel.h"
#include "host/host_profile.h"
#include "host/signature.h"
#include "txn/exchanges.h"
#include "txn/session_state.h"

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
    std::string InfoParams;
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

class AppContext {
  public:
    // Nothing, with the reason in *error, when the site profile's host data is unusable.
    static std::unique_ptr<AppContext> Create(const AppServices& services, bool debugMode,
                                              std::string* error);
    AppContext(const AppServices& services, HostProfile hostProfile, bool debugMode);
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
    const ConfigStore store;
    const HostProfile hostProfile;
    RequestSigner signer;
    HostChannel channel;
    TransactionEngine engine;

    // The splash steps' services; the service list is fetched through this channel.
    StartupServices StartupServicesFor(std::string monoFontName);
    // Hands what start-up derived to the channel: debug mode, configuration port, server order,
    // version, read time-out.
    void ApplyStartupValues();
    // The service list, signed by whoever the settings and the session name now.
    bool FetchServiceList(bool includeAlternative);
    // The connection test of the splash: the service list with the administrative endpoint.
    bool FetchServiceListAtStartup();
    // Training and test set-ups that run the configuration server on another port.
    void SetConfigPortOverride(std::string port) { configPortOverride_ = std::move(port); }

  private:
    std::string configPortOverride_;
};

}  // namespace tago
