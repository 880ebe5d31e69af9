// Start-up: the values every later step relies on, and the splash steps that derive them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <QDateTime>
#include <QStringList>

#include "core/config_store.h"

namespace tago {

class ActivityLog;
class Clock;
class OperatorUi;
class Platform;
class SiteProfile;

struct StartupValues {
    bool DebugMode = false;
    std::string AppVersion;
    std::string PanValue;
    std::string HostPort;
    std::string ServerOrder;
    bool DotMatrixMode = false;
    std::string DeviceKey;
    int ReadTimeoutMs = 60000;
    std::string LogFolder;
};

// Where the splash reports progress.
class SplashSink {
public:
    virtual ~SplashSink() = default;
    virtual void Step(int percent, const std::string& text) = 0;
};

// What start-up works with. The two callbacks belong to layers above: the collective tables and
// the service list (with the administrative endpoint).
struct StartupServices {
    ClientConfig& config;
    const ConfigStore& store;
    const SiteProfile& site;
    OperatorUi& ui;
    ActivityLog& log;
    Platform& platform;
    const Clock& clock;
    std::string programFolder;
    std::string monoFontName;
    std::function<void()> openCollectiveTables;
    std::function<bool()> fetchServiceList;
};

// "mode-debug-on" as the first argument (after the program) turns debug mode on.
bool DebugModeFromArguments(const QStringList& arguments);
// The order in which host addresses are tried, from the connection choice; "0" picks one of
// the four orders by the clock. Any other value keeps the current order.
std::string ServerOrderFor(std::string_view configLink, const QDateTime& now,
                           std::string_view current);
std::string DeviceKeyFor(std::string_view caId, std::string_view idPP,
                         std::string_view volumeSerialHex, std::string_view suffix);

// Values set when the splash window is created, before the steps run.
void InitialiseStartupValues(StartupServices& services, StartupValues& values);
// Loads or imports the settings and derives the connection values. False when the application
// must end (settings that cannot be read, no partner code).
bool PrepareConfig(StartupServices& services, StartupValues& values, SplashSink& splash);
// Every splash step. False when the application must end.
bool RunStartup(StartupServices& services, StartupValues& values, SplashSink& splash);

}  // namespace tago
