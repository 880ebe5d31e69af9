// The socket channel: one exchange at a time between the client and the host, on the
// user-interface thread, with the windows painting meanwhile.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/host_profile.h"
#include "host/service_list.h"

class QTcpSocket;

namespace tago {

class ActivityLog;
class BusyIndicator;
class OperatorUi;
class RequestSigner;

// Process-wide values the channel reads; set at start-up (and ServerOrder by the console).
struct ChannelSettings {
    bool DebugMode = false;
    std::string HostPort = "7070";  // configuration server
    std::string ServerOrder;        // host-list indexes, e.g. "30124"
    std::string AppVersion;
};

// What the channel keeps for the run: endpoints and the long-lived connection's target.
struct ChannelState {
    std::string CurrentHost;
    std::string CurrentPort;
    int ReadTimeoutMs = 60000;
    std::string HostLabel;
    std::string AlternativeEndpoint;
    ServiceEndpoints ServiceEndpoint;  // [1] to [67]
};

// Time limits of the fixed-time steps; tests shorten them.
struct ChannelTimeouts {
    int ProbeMs = 1500;
    int SelectConnectMs = 2000;
    int ServiceListMs = 5000;
};

struct Endpoint {
    std::string Host;
    std::string Port;
    std::string Seconds;
};
// "host:port:seconds", each part trimmed; missing parts are empty.
Endpoint SplitEndpoint(std::string_view endpoint);

// Which list and place a host comes from, for the status line; empty when none.
std::string HostLabelFor(const HostProfile& profile, const std::string& host);

class HostChannel {
  public:
    HostChannel(const HostProfile& profile, ChannelSettings& settings, ChannelState& state,
                const RequestSigner& signer, OperatorUi& ui, const ActivityLog& log,
                BusyIndicator* busy = nullptr);
    ~HostChannel();
    HostChannel(const HostChannel&) = delete;
    HostChannel& operator=(const HostChannel&) = delete;

    std::string Scramble(std::string_view text) const;
    std::string Unscramble(std::string_view text) const;

    std::string ProbeHost(const std::string& host, const std::string& port);
    std::string ChooseHost(std::string_view order);
    // report false: a failure is only logged, the caller tells the operator in its own words.
    bool FetchServiceList(bool includeAlternative, bool report = true);

    void SelectEndpoint(std::string_view endpoint);
    // "XX" + reply body, or "ERROR" + the reason.
    std::string SendAndReceive(std::string_view packed, bool showProcessing, bool reportTimeout);
    // "XX" + reply body, or empty after a failure it has reported.
    std::string SendAndReceiveAlt(std::string_view packed, bool showProcessing);
    // One exchange on a fresh connection to an endpoint: "XX" + reply body, or nothing with the
    // reason in *error. Reports nothing itself.
    std::optional<std::string> ExchangeOnce(std::string_view endpoint, std::string_view packed,
                                            bool showProcessing, std::string* error);

    // True while an exchange waits on the network: timers that would start another skip a tick.
    bool InFlight() const { return inFlight_; }
    // Whether the last SendAndReceive began to write its request: after that the host may have
    // acted on it even when no reply came back.
    bool LastRequestWritten() const { return requestWritten_; }
    bool Connected() const;

    ChannelTimeouts& Timeouts() { return timeouts_; }

  private:
    class Flight;
    std::string Frame(std::string_view packed) const;
    bool Exchange(QTcpSocket& socket, std::string_view packed, int readTimeoutMs,
                  std::string* reply, std::string* error);

    const HostProfile& profile_;
    ChannelSettings& settings_;
    ChannelState& state_;
    const RequestSigner& signer_;
    OperatorUi& ui_;
    const ActivityLog& log_;
    BusyIndicator* busy_;
    ChannelTimeouts timeouts_;
    std::unique_ptr<QTcpSocket> cliSock_;  // the long-lived client
    bool inFlight_ = false;
    bool requestWritten_ = false;
};

}  // namespace tago
