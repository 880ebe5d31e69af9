// The transaction engine: the operations through which every screen talks to the host. Each
// builds one message from its arguments, the settings and the session, signs it, sends it once
// through the channel and hands back the raw response ("XX" + body, MTI first) or an empty text
// after a failure. The engine never repeats a request and never sends a reversal; screens judge
// the responses themselves.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/text.h"
#include "txn/admin_reply.h"

class QDateTime;

namespace tago {

class ActivityLog;
class Clock;
class HostChannel;
class OperatorUi;
class Platform;
class RequestSigner;
class TIsoAJN;
struct ChannelState;
struct ClientConfig;
struct SessionState;
struct StartupValues;

inline constexpr std::string_view kTransactionsClosedText =
    "PROSES PEMBAYARAN TIDAK DAPAT DILAKUKAN.\rSILAHKAN CETAK BUKTI SETOR TERLEBIH DAHULU.\r"
    "APLIKASI AKAN DIRESTART SECARA OTOMATIS.";

// What the operator is told when a payment is refused before it leaves.
inline constexpr std::string_view kPaymentNotSentText =
    "DATA PEMBAYARAN TIDAK LENGKAP ATAU NOMINAL TIDAK SAH.\rPEMBAYARAN TIDAK DIKIRIM.";

// Sets the named time elements from one instant: 7 "MMDDhhmmss", 11 "DDhhmm", 12 "hhmmss",
// 13 "MMDD", 14 "YYMM", 15 "MMDD".
void SetTimeElements(TIsoAJN& message, const QDateTime& now, std::initializer_list<int> elements);

class TransactionEngine {
  public:
    TransactionEngine(const ClientConfig& config, const StartupValues& startup,
                      SessionState& session, const ChannelState& channelState, HostChannel& channel,
                      RequestSigner& signer, OperatorUi& ui, const Clock& clock, Platform& platform,
                      const ActivityLog& log);

    // Product exchanges, on the endpoint the screen selected.
    std::string NetworkInfo(std::string_view code);
    std::string Inquiry(std::string_view customerData, std::string_view productCode,
                        std::string_view e121 = {}, std::string_view e120 = {});
    // STAN (element 11) and reference number (element 37) of a request as packed.
    struct RequestKeys {
        std::string stan;
        std::string rrn;
    };
    // Asked with the keys of a packed payment before its first byte is written; false keeps
    // the request from leaving (the caller has told the operator why).
    using SendGate = std::function<bool(const RequestKeys&)>;

    // Built from the inquiry reply body (MTI first, placeholders dropped). Empty arguments are
    // "not given": the host's own element stays. An empty processing code means "180000".
    std::string Payment(std::string_view inquiryBody, Money amount, std::string_view e121 = {},
                        std::string_view e46 = {}, std::string_view e120 = {},
                        std::string_view processingCode = "180000", std::string_view newE48 = {},
                        const SendGate& gate = {});
    // The packed requests (length header first) as Inquiry and Payment send them; empty when
    // refused. Nothing is sent and the cut-off is not checked.
    std::string PackInquiry(std::string_view customerData, std::string_view productCode,
                            std::string_view e121 = {}, std::string_view e120 = {});
    std::string PackPayment(std::string_view inquiryBody, Money amount, std::string_view e121 = {},
                            std::string_view e46 = {}, std::string_view e120 = {},
                            std::string_view processingCode = "180000",
                            std::string_view newE48 = {});
    // A request for payments without an inquiry: the packed body (MTI first, no header), to be
    // passed to Payment as if the host had sent it. Nothing is sent.
    std::string BuildCustomRequest(std::string_view mti, std::string_view processingCode,
                                   Money amount, std::string_view e120, std::string_view e119,
                                   std::string_view e48);

    // Administrative exchanges, on the alternative endpoint.
    std::string AdminRequest(std::string_view data, std::string_view code,
                             bool showProcessing = true);
    // The same without the version, on a connection of its own; reports its own failure.
    std::string ReportRequest(std::string_view data, std::string_view code);
    // Asks for the deposit and keeps it in the session; shows it when a view is set.
    void RefreshBalance();

    // Reads an AdminRequest response; the check uses today's token.
    AdminReply ReadAdminReply(std::string_view response, ReplyCheck check);

    // The main window, once it exists, shows the deposit values after every refresh.
    void SetBalanceView(std::function<void(const SessionState&)> view) {
        balanceView_ = std::move(view);
    }

    // The signer takes the identity the settings and the session hold now.
    void SyncSigner();

    // Whether the last product exchange wrote its request to the host: a payment without a
    // reply that did leave may have been carried out.
    bool LastRequestLeft() const { return lastRequestLeft_; }
    // The keys of the last request packed.
    const RequestKeys& LastRequestKeys() const { return lastKeys_; }

    // A run of payments: when the cut-off closes payments during it, the later payments are
    // refused but the restart waits until the run has ended.
    void BeginRun();
    void EndRun();

  private:
    bool TransactionsOpen();
    static std::string PaymentRefusal(const TIsoAJN& inquiry, Money amount);
    void Sign(TIsoAJN& message);
    std::string Pack(const TIsoAJN& message, int kind, std::string_view mti = {});
    std::string SendProduct(const std::string& packed, bool reportTimeout);
    TIsoAJN AdminMessage(std::string_view data, std::string_view code, const QDateTime& now);
    bool ApplyBalance(const std::string& text);
    void ShowBalance();

    const ClientConfig& config_;
    const StartupValues& startup_;
    SessionState& session_;
    const ChannelState& channelState_;
    HostChannel& channel_;
    RequestSigner& signer_;
    OperatorUi& ui_;
    const Clock& clock_;
    Platform& platform_;
    const ActivityLog& log_;
    std::function<void(const SessionState&)> balanceView_;
    bool lastRequestLeft_ = false;
    RequestKeys lastKeys_;
    int runDepth_ = 0;
    bool restartPending_ = false;
};

}  // namespace tago
