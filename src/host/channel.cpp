/*
 * Carries requests between client and host over Qt TCP sockets and keeps the shared ChannelState
 * up to date. FetchServiceList picks a host through ChooseHost, sends it a signed request for the
 * service list and stores the endpoints parsed from the reply. SelectEndpoint then sets the
 * long-lived socket's target and read time-out, which SendAndReceive uses. ExchangeOnce uses a
 * fresh socket to a given endpoint. FetchServiceList, SelectEndpoint, SendAndReceive and
 * ExchangeOnce refuse to start while a Flight is alive, so two exchanges never interleave.
 */
#include "host/channel.h"

#include <QTcpSocket>

#include "core/activity_log.h"
#include "core/operator_messages.h"
#include "core/text.h"
#include "host/busy_indicator.h"
#include "host/framing.h"
#include "host/iso8583.h"
#include "host/signature.h"
#include "host/socket_io.h"

namespace tago {
namespace {

constexpr std::string_view kBusyRefusal = "another exchange is in flight";

// A port or seconds text as a number; nothing when it is not one.
std::optional<int> Number(const std::string& text) {
    // At most nine digits, so the value always fits an int: "7070" gives 7070, while "", "70a" or
    // a ten-digit text give nothing.
    if (text.empty() || text.size() > 9 || !IsAllDigits(text)) return std::nullopt;
    return ToIntOrZero(text);
}

}  // namespace

// Marks an exchange in flight and keeps the busy indicator up for as long as it lives.
class HostChannel::Flight {
  public:
    // The flag is set even when no indicator is shown; SetTimeLimit comes before ShowBusy so the
    // indicator starts with its limit.
    Flight(HostChannel& channel, bool showProcessing, int timeLimitMs = 0)
        : channel_(channel), shown_(showProcessing && channel.busy_ != nullptr) {
        channel_.inFlight_ = true;
        if (!shown_) return;
        channel_.busy_->SetTimeLimit(timeLimitMs);
        channel_.busy_->ShowBusy();
    }
    // Runs on every return path, including early returns and the end of SendAndReceive's inner
    // block, so the flag cannot stay set.
    ~Flight() {
        if (shown_) channel_.busy_->HideBusy();
        channel_.inFlight_ = false;
    }
    Flight(const Flight&) = delete;
    Flight& operator=(const Flight&) = delete;

  private:
    HostChannel& channel_;
    bool shown_;
};

Endpoint SplitEndpoint(std::string_view endpoint) {
    const TExplodeArray parts = Explode(":", endpoint);
    Endpoint e;
    e.Host = Trim(parts[0]);
    if (parts.size() > 1) e.Port = Trim(parts[1]);
    if (parts.size() > 2) e.Seconds = Trim(parts[2]);
    return e;
}

std::string HostLabelFor(const HostProfile& profile, const std::string& host) {
    const struct {
        const HostList& list;
        const char* mark;
    } lists[] = {{profile.ProductionHosts, " LIST_IP["},
                 {profile.RegionalHosts, " LIST_IP_QRN..["},
                 {profile.DebugHosts, " LIST_IP_DEBUG...["}};
    // Lists are searched production, regional, debug, and the first list holding the host wins;
    // within a list the last matching index is kept, e.g. index 2 of the production list gives "2
    // LIST_IP[host]".
    for (const auto& l : lists) {
        std::string label;
        for (std::size_t n = 0; n < l.list.size(); ++n)
            if (l.list[n] == host) label = std::to_string(n) + l.mark + host + "]";
        if (!label.empty()) return label;
    }
    return {};
}

HostChannel::HostChannel(const HostProfile& profile, ChannelSettings& settings, ChannelState& state,
                         const RequestSigner& signer, OperatorUi& ui, const ActivityLog& log,
                         BusyIndicator* busy)
    : profile_(profile),
      settings_(settings),
      state_(state),
      signer_(signer),
      ui_(ui),
      log_(log),
      busy_(busy),
      cliSock_(std::make_unique<QTcpSocket>()) {}

HostChannel::~HostChannel() = default;

std::string HostChannel::Scramble(std::string_view text) const {
    return tago::Scramble(text, profile_.ScrambleTable);
}

std::string HostChannel::Unscramble(std::string_view text) const {
    return tago::Unscramble(text, profile_.UnscrambleTable);
}

bool HostChannel::Connected() const {
    return cliSock_->state() == QAbstractSocket::ConnectedState;
}

std::string HostChannel::ProbeHost(const std::string& host, const std::string& port) {
    QTcpSocket probe;
    std::string error;
    // The probe socket is dropped straight after the attempt; success returns the host itself, and
    // failure returns an empty string that ChooseHost skips.
    const bool ok = ConnectWithin(probe, host, Number(port).value_or(0), timeouts_.ProbeMs, &error);
    if (!ok) log_.WriteDebugLog("debug452362 " + error);
    probe.abort();
    return ok ? host : std::string();
}

std::string HostChannel::ChooseHost(std::string_view order) {
    // The signer's CaId decides first, then debug mode; each list must hold at least five entries,
    // since indexes up to 4 are read.
    const HostList& candidates = signer_.Identity().CaId == "QRN" ? profile_.RegionalHosts
                                 : settings_.DebugMode            ? profile_.DebugHosts
                                                                  : profile_.ProductionHosts;
    // Only the first five characters count: "30124" tries indexes 3, 0, 1, 2, 4 in turn and
    // returns the first host that answers; a non-digit tries index 0, and digits 5 to 9 are
    // skipped.
    const std::size_t count = std::min<std::size_t>(order.size(), 5);
    for (std::size_t i = 0; i < count; ++i) {
        const char c = order[i];
        const std::size_t index = (c >= '0' && c <= '9') ? static_cast<std::size_t>(c - '0') : 0;
        if (index > 4) continue;  // the sixth entry only labels; there is no seventh
        std::string host = ProbeHost(candidates[index], settings_.HostPort);
        if (!host.empty()) return host;
    }
    return {};
}

bool HostChannel::FetchServiceList(bool includeAlternative, bool report) {
    if (inFlight_) {
        log_.WriteDebugLog("debug2533255 " + std::string(kBusyRefusal));
        return false;
    }
    Flight flight(*this, false);
    QTcpSocket client;
    std::string error;
    std::string bytes;
    bool reached = false;
    const std::string host = ChooseHost(settings_.ServerOrder);
    // The label is stored even when empty, so the status line shows no host when none answered.
    state_.HostLabel = HostLabelFor(profile_, host);
    if (host.empty()) {
        error = "no host of the list answers";
    } else if (ConnectWithin(client, host, Number(settings_.HostPort).value_or(0),
                             timeouts_.ServiceListMs, &error)) {
        TIsoAJN request;
        const SignerIdentity& who = signer_.Identity();
        request.SetBit(32, who.CaId);
        request.SetBit(42, who.IdPP);
        request.SetBit(48, settings_.AppVersion);
        request.SetBit(55, signer_.MessageSignature("", settings_.AppVersion));
        request.SetBit(56, signer_.TerminalFingerprint());
        request.SetBit(127, "002");
        const std::string packed = request.Pack(11, {}, &log_);
        if (packed.empty()) {
            error = "request refused: " + request.PackError();
        } else if (WriteAllWithin(client, Scramble(packed), timeouts_.ServiceListMs, &error)) {
            // A read that ends without the terminator keeps what came; nothing at all is a
            // failure to answer.
            ReadUntilCrLf(client, timeouts_.ServiceListMs, &bytes, &error);
            reached = !bytes.empty();
        }
    }
    client.abort();
    if (!reached) {
        log_.WriteDebugLog("debug2533255 " + error);
        if (report)
            ShowOperatorMessage(ui_, "U03:W-TR", 99,
                                "Koneksi Ke S/W Mengalami Gangguan.\r\rUlangi sekali lagi !");
        return false;
    }
    const std::string text = CleanServiceListReply(Unscramble(bytes));
    std::string parseError;
    // A parse failure is only logged; the fetch still counts as successful because the server
    // answered.
    if (!ApplyServiceList(text, includeAlternative, state_.AlternativeEndpoint,
                          state_.ServiceEndpoint, &parseError))
        log_.WriteDebugLog("debug121651 " + parseError);
    return true;
}

void HostChannel::SelectEndpoint(std::string_view endpoint) {
    if (inFlight_) {
        log_.WriteActivityLog("[Conn S/W] " + std::string(kBusyRefusal));
        return;
    }
    const Endpoint e = SplitEndpoint(endpoint);
    // A seconds part that is not a number means a minute: zero would end every read at once.
    state_.ReadTimeoutMs = Number(e.Seconds).value_or(60) * 1000;
    // The first endpoint only sets the target; a later one that changes host or port drops the
    // current connection, so the next connect goes to the new target.
    if (state_.CurrentHost.empty()) {
        state_.CurrentHost = e.Host;
        state_.CurrentPort = e.Port;
    }
    if (e.Host != state_.CurrentHost || e.Port != state_.CurrentPort) {
        state_.CurrentHost = e.Host;
        state_.CurrentPort = e.Port;
        cliSock_->abort();
    }
    Flight flight(*this, true, timeouts_.SelectConnectMs);
    // An open connection to an unchanged target is kept. Otherwise any half-open socket is dropped
    // before reconnecting, and a failure is shown and logged.
    if (Connected()) return;
    std::string error;
    cliSock_->abort();
    if (!ConnectWithin(*cliSock_, state_.CurrentHost, Number(state_.CurrentPort).value_or(0),
                       timeouts_.SelectConnectMs, &error)) {
        ShowOperatorMessage(ui_, "U03:W-TR", 99, "Gagal Koneksi Ke Server\r\rUlangi sekali lagi !");
        log_.WriteActivityLog("[Conn S/W] " + error);
    }
}

std::string HostChannel::Frame(std::string_view packed) const {
    // The packed message's first two bytes are left out: the length header is computed from the
    // remaining body, and only that body is scrambled.
    const std::string_view body = packed.substr(2);
    return LengthHeader(body.size()) + Scramble(body);
}

bool HostChannel::Exchange(QTcpSocket& socket, std::string_view packed, int readTimeoutMs,
                           std::string* reply, std::string* error) {
    // The size check also guards the substr in Frame, which would throw for a message shorter than
    // two bytes.
    if (packed.size() < 2 || packed.size() - 2 > TIso8583::MaxBody) {
        *error = "request refused: no packed message";
        return false;
    }
    // From the first byte on, the host may act on the request.
    requestWritten_ = true;
    if (!WriteAllWithin(socket, Frame(packed), readTimeoutMs, error)) return false;
    std::string frame;
    if (!ReadFrameWithin(socket, readTimeoutMs, &frame, error)) return false;
    *reply = "XX" + Unscramble(std::string_view(frame).substr(2));
    return true;
}

std::string HostChannel::SendAndReceive(std::string_view packed, bool showProcessing,
                                        bool reportTimeout) {
    if (inFlight_) {
        log_.WriteActivityLog("[Conn S/W] " + std::string(kBusyRefusal));
        return "ERROR" + std::string(kBusyRefusal);
    }
    // Reset on each accepted call so LastRequestWritten describes only this exchange; a refused
    // call leaves the previous value.
    requestWritten_ = false;
    std::string result;
    std::string error;
    {
        // The inner block ends the Flight before the time-out message, so the busy indicator is
        // gone and the channel is free while the operator reads it.
        Flight flight(*this, showProcessing, state_.ReadTimeoutMs);
        bool ok = Connected();
        if (!ok) {
            cliSock_->abort();
            ok =
                ConnectWithin(*cliSock_, state_.CurrentHost, Number(state_.CurrentPort).value_or(0),
                              state_.ReadTimeoutMs, &error);
        }
        if (ok) ok = Exchange(*cliSock_, packed, state_.ReadTimeoutMs, &result, &error);
        // The long-lived socket is dropped after every exchange, success or not, so each call
        // connects afresh through the branch above.
        cliSock_->abort();
        if (ok) return result;
    }
    // When the four characters Copy takes from position 3 read "0800", the failure is only logged,
    // with no message to the operator.
    if (reportTimeout && Copy(packed, 3, 4) != "0800")
        ShowOperatorMessage(ui_, "U03:W-TR", 99, "Proses Timeout.\r\rUlangi sekali lagi !");
    log_.WriteActivityLog("[Conn S/W] " + error);
    return "ERROR" + error;
}

std::optional<std::string> HostChannel::ExchangeOnce(std::string_view endpoint,
                                                     std::string_view packed, bool showProcessing,
                                                     std::string* error) {
    if (inFlight_) {
        *error = std::string(kBusyRefusal);
        return std::nullopt;
    }
    const Endpoint e = SplitEndpoint(endpoint);
    const std::optional<int> port = Number(e.Port);
    const std::optional<int> seconds = Number(e.Seconds);
    // Unlike SelectEndpoint, there is no one-minute default here: both port and seconds must be
    // numbers, and the seconds bound the connect, write and read alike.
    if (!port || !seconds) {
        *error = "endpoint \"" + std::string(endpoint) + "\" has no numeric port or seconds";
        return std::nullopt;
    }
    const int timeoutMs = *seconds * 1000;
    Flight flight(*this, showProcessing, timeoutMs);
    QTcpSocket client;
    std::string reply;
    const bool ok = ConnectWithin(client, e.Host, *port, timeoutMs, error) &&
                    Exchange(client, packed, timeoutMs, &reply, error);
    client.abort();
    if (!ok) return std::nullopt;
    return reply;
}

std::string HostChannel::SendAndReceiveAlt(std::string_view packed, bool showProcessing) {
    std::string error;
    std::optional<std::string> reply =
        ExchangeOnce(state_.AlternativeEndpoint, packed, showProcessing, &error);
    if (reply) return *reply;
    ShowOperatorMessage(ui_, "U03:W-TR", 99,
                        "Gagal Koneksi Ke Server Adminitrasi\r\rUlangi sekali lagi !");
    log_.WriteActivityLog("[Conn S/W] " + error);
    return {};
}

}  // namespace tago
