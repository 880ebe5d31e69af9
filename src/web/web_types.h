// Plain values the web and file services work with; the caller fills them from the service
// list and the session.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tago {

struct HostAndPort {
    std::string host;
    int port = 0;
};

// The first two parts of a service-list endpoint ("host:port:seconds"), each trimmed; a port
// that is not a number gives 0.
HostAndPort HostAndPortOf(std::string_view endpoint);

// Service-list entries of the web and file services.
inline constexpr int kCatalogueEntry = 67;     // HTTP catalogue and web reports
inline constexpr int kFileDownloadEntry = 14;  // FTP: report files
inline constexpr int kFileUploadEntry = 12;    // FTP: photo uploads

// What the catalogue body and headers carry from the login and the settings.
struct WebSession {
    std::string IdPP;
    std::string UserId;
    std::string TerminalId;
    std::string DownloadToken;
    std::string AppVersion;
    std::string CaId;
};

// Shows and hides the processing window around a transfer; no-ops by default.
struct BusyHooks {
    std::function<void()> show;
    std::function<void()> hide;
};

// Shows the processing window for the life of the object.
class BusyScope {
  public:
    explicit BusyScope(const BusyHooks& hooks) : hooks_(hooks) {
        if (hooks_.show) hooks_.show();
    }
    ~BusyScope() {
        if (hooks_.hide) hooks_.hide();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    const BusyHooks& hooks_;
};

}  // namespace tago
