/*
 * Implements the transaction engine. Product requests (inquiry, payment, network info) are built
 * from the settings, the session and the inquiry reply. Sign covers elements 7 and 48, Pack
 * records the request's keys, and SendProduct sends once and turns channel errors into empty text.
 * Administrative and report requests share AdminMessage and go through the channel's alternative
 * calls. TransactionsOpen guards inquiries and money-moving payments against the cut-off, and with
 * BeginRun and EndRun it holds the restart until a run of payments ends. The balance refresh
 * parses the host's deposit text into the session.
 */
#include "txn/exchanges.h"

#include <algorithm>
#include <optional>

#include <QDateTime>

#include "core/activity_log.h"
#include "core/clock.h"
#include "core/config_store.h"
#include "core/operator_messages.h"
#include "core/startup.h"
#include "host/channel.h"
#include "host/iso8583.h"
#include "host/signature.h"
#include "platform/platform.h"
#include "txn/session_state.h"

namespace tago {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The payment point's name, padded with spaces to 40, fills element 43 wherever a location is
// sent.
std::string Location(const std::string& ppName) {
    return SpaceRightPad(ppName, 40);
}

// A rupiah amount as the balance reply writes it ("1.500.000", "-250"); nothing when it is not
// one.
std::optional<Money> ReadAmount(std::string_view text) {
    // Thousands dots are removed and the text trimmed. One leading sign is allowed, and the rest
    // must be 1 to 15 digits before ParseRupiah reads it. For example, "1.500.000" passes as
    // "1500000", and "-250" passes after its sign is skipped.
    std::string plain = Trim(ReplaceAll(text, ".", ""));
    std::string_view digits = plain;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 15 || !IsAllDigits(digits)) return std::nullopt;
    return ParseRupiah(plain);
}

}  // namespace

// Every listed element is formatted from the same instant, so 7 and 11 agree on day, hour and
// minute. Elements missing from the table are skipped silently.
void SetTimeElements(TIsoAJN& message, const QDateTime& now, std::initializer_list<int> elements) {
    static constexpr struct {
        int element;
        const char* pattern;
    } kPatterns[] = {{7, "MMddHHmmss"}, {11, "ddHHmm"}, {12, "HHmmss"},
                     {13, "MMdd"},      {14, "yyMM"},   {15, "MMdd"}};
    for (int element : elements)
        for (const auto& p : kPatterns)
            if (p.element == element)
                message.SetBit(element, now.toString(QString::fromLatin1(p.pattern)).toStdString());
}

TransactionEngine::TransactionEngine(const ClientConfig& config, const StartupValues& startup,
                                     SessionState& session, const ChannelState& channelState,
                                     HostChannel& channel, RequestSigner& signer, OperatorUi& ui,
                                     const Clock& clock, Platform& platform, const ActivityLog& log)
    : config_(config),
      startup_(startup),
      session_(session),
      channelState_(channelState),
      channel_(channel),
      signer_(signer),
      ui_(ui),
      clock_(clock),
      platform_(platform),
      log_(log) {}

// Outside a run, a closed session tells the operator, logs it and restarts at once. Inside a run,
// only the first refusal tells and logs; the later ones just return false.
bool TransactionEngine::TransactionsOpen() {
    if (session_.TransactionsAllowed) return true;
    // Within a run the operator hears it once, and the restart waits for the run's end.
    if (runDepth_ > 0 && restartPending_) return false;
    ShowOperatorMessage(ui_, "U03:I-TR", 100, kTransactionsClosedText);
    log_.WriteActivityLog("[TRX] pembayaran ditutup, aplikasi direstart");
    // Inside a run the restart is left to EndRun, which performs it when the outermost run ends.
    if (runDepth_ > 0)
        restartPending_ = true;
    else
        platform_.RestartProgram();
    return false;
}

void TransactionEngine::BeginRun() {
    ++runDepth_;
}

void TransactionEngine::EndRun() {
    // An unmatched EndRun leaves the depth at 0 rather than negative. The flag is cleared before
    // restarting, so the restart happens once.
    if (runDepth_ > 0) --runDepth_;
    if (runDepth_ > 0 || !restartPending_) return;
    restartPending_ = false;
    platform_.RestartProgram();
}

// The signer reads the identity the settings and the session hold now.
void TransactionEngine::SyncSigner() {
    SignerIdentity& who = signer_.Identity();
    who.IdPP = config_.IdPP;
    who.CaId = config_.CaId;
    who.UserId = session_.UserId;
    who.Password = session_.Password;
    who.SessionToken = session_.SessionToken;
}

// Only elements 7 and 48 are passed to the signature, so both must hold their final values before
// Sign. Elements set afterwards, such as 61, 120 and 121, are not passed to it.
void TransactionEngine::Sign(TIsoAJN& message) {
    SyncSigner();
    message.SetBit(55, signer_.MessageSignature(message.GetBit(7), message.GetBit(48)));
    message.SetBit(56, signer_.TerminalFingerprint());
}

std::string TransactionEngine::Pack(const TIsoAJN& message, int kind, std::string_view mti) {
    // The keys are recorded before packing, so LastRequestKeys and a payment's gate see elements
    // 11 and 37 even when the pack fails.
    lastKeys_ = {message.GetBit(11), message.GetBit(37)};
    std::string packed = message.Pack(kind, mti, &log_);
    // An empty pack means the message was refused for its length. The operator has then been told,
    // and every caller treats the empty text as "nothing sent".
    if (packed.empty())
        ShowOperatorMessage(ui_, "U03:W-TR", 100,
                            "DATA TRANSAKSI MELEBIHI BATAS PANJANG PESAN.\rTRANSAKSI TIDAK "
                            "DIKIRIM.");
    return packed;
}

std::string TransactionEngine::SendProduct(const std::string& packed, bool reportTimeout) {
    // The flag is cleared first, so an empty packed text or any early return reports that nothing
    // left.
    lastRequestLeft_ = false;
    if (packed.empty()) return {};
    std::string response = channel_.SendAndReceive(packed, true, false);
    lastRequestLeft_ = channel_.LastRequestWritten();
    // A response beginning with "ERROR" is the channel's failure text and never reaches the
    // screens; it becomes an empty text.
    if (!StartsWith(response, "ERROR")) return response;
    // A payment that left may have been carried out: its caller tells the operator so, and
    // an invitation to try again must not come first.
    if (reportTimeout && !lastRequestLeft_)
        ShowOperatorMessage(ui_, "U03:W-TR", 99, "Proses Timeout.\r\rUlangi sekali lagi !");
    return {};
}

// Sent unsigned, with no cut-off check and no timeout message.
std::string TransactionEngine::NetworkInfo(std::string_view code) {
    TIsoAJN m;
    SetTimeElements(m, clock_.Now(), {7, 11});
    m.SetBit(70, code);
    m.SetBit(127, "002");
    return SendProduct(Pack(m, 11), false);
}

std::string TransactionEngine::PackInquiry(std::string_view customerData,
                                           std::string_view productCode, std::string_view e121,
                                           std::string_view e120) {
    const QDateTime now = clock_.Now();
    TIsoAJN m;
    m.SetBit(2, startup_.PanValue);
    m.SetBit(3, "380000");
    // Payment points whose ID starts with "QLM", in any case, also send element 4 as twelve zeros.
    if (StartsWith(UpperCase(config_.IdPP), "QLM")) m.SetBit(4, "000000000000");
    SetTimeElements(m, now, {7, 11, 12, 13, 14, 15});
    m.SetBit(32, UpperCase(config_.CaId));
    m.SetBit(35, session_.UserId);

    // Apostrophes in the customer data become spaces before the data goes into element 48 and its
    // signature.
    std::string customer = ReplaceAll(customerData, "'", " ");
    // A trailing "MP" is replaced: by the receipt setting plus "0" for product 100301, otherwise
    // by "00". Element 18 then becomes "0001" instead of the session's merchant type. For example,
    // "12345MP" with another product sends "1234500".
    if (EndsWith(customer, "MP")) {
        customer.replace(customer.size() - 2, 2,
                         productCode == "100301" ? config_.ConfigReceipt + "0" : "00");
        m.SetBit(18, "0001");
    } else {
        m.SetBit(18, session_.MerchantType);
    }
    m.SetBit(37, NewReferenceNumber(12));
    m.SetBit(41, session_.TerminalId);
    m.SetBit(42, UpperCase(config_.IdPP));
    // The product code is padded to 6, followed by "0" and the customer text. Product "ABC" with
    // customer "999" gives "ABC   0999".
    m.SetBit(48, SpaceRightPad(productCode, 6) + "0" + customer);
    Sign(m);
    m.SetBit(61, session_.SessionToken);
    m.SetBit(120, e120);
    if (!e121.empty()) m.SetBit(121, e121);
    m.SetBit(127, "002");
    // Product 307311X packs as kind 9; every other product packs as kind 1.
    return Pack(m, productCode == "307311X" ? 9 : 1);
}

std::string TransactionEngine::Inquiry(std::string_view customerData, std::string_view productCode,
                                       std::string_view e121, std::string_view e120) {
    if (!TransactionsOpen()) return {};
    return SendProduct(PackInquiry(customerData, productCode, e121, e120), false);
}

std::string TransactionEngine::PackPayment(std::string_view inquiryBody, Money amount,
                                           std::string_view e121, std::string_view e46,
                                           std::string_view e120, std::string_view processingCode,
                                           std::string_view newE48) {
    TIsoAJN m;
    // The payment starts from every element of the inquiry reply and then overrides some. A reply
    // without a four-digit MTI, or a negative amount, packs to nothing.
    m.Unpack(inquiryBody);
    if (!PaymentRefusal(m, amount).empty()) return {};
    m.SetBit(3, processingCode.empty() ? std::string_view("180000") : processingCode);
    // The amount goes unpadded here, whereas BuildCustomRequest zero-pads it to 12.
    m.SetBit(4, std::to_string(amount));
    m.SetBit(32, UpperCase(config_.CaId));
    // Element 39, which the reply carried as its response code, is emptied for the request.
    m.SetBit(39, "");

    // Paper setting 3 sends "001" and settings 4 or 5 send "002"; any other setting keeps the
    // reply's element 40.
    if (config_.ConfigPaper == "3")
        m.SetBit(40, "001");
    else if (config_.ConfigPaper == "4" || config_.ConfigPaper == "5")
        m.SetBit(40, "002");

    // When the reply's element 92 is "00", the location goes in 43. Otherwise element 62 is
    // emptied, unless element 48 starts with "204111".
    if (m.GetBit(92) == "00")
        m.SetBit(43, Location(session_.PPName));
    else if (!StartsWith(m.GetBit(48), "204111"))
        m.SetBit(62, "");

    // A replacement element 48 is applied before the prefix test and before signing, so both see
    // the new data.
    if (!newE48.empty()) m.SetBit(48, newE48);
    const std::string& e48 = m.GetBit(48);
    // Element 48 starting with "40", "52" or "7" also gets the location, whatever element 92 said.
    if (StartsWith(e48, "40") || StartsWith(e48, "52") || StartsWith(e48, "7"))
        m.SetBit(43, Location(session_.PPName));

    m.SetBit(61, session_.SessionToken);
    // Element 7 as the host sent it back: the payment repeats the inquiry's time stamps.
    Sign(m);
    if (!e120.empty()) m.SetBit(120, e120);
    if (!e46.empty()) m.SetBit(46, e46);
    if (!e121.empty()) m.SetBit(121, e121);
    return Pack(m, 1);
}

std::string TransactionEngine::Payment(std::string_view inquiryBody, Money amount,
                                       std::string_view e121, std::string_view e46,
                                       std::string_view e120, std::string_view processingCode,
                                       std::string_view newE48, const SendGate& gate) {
    // Cleared first, so the cut-off, refusal and gate exits all report that nothing left.
    lastRequestLeft_ = false;
    // Receipt sheets and other follow-ups move no money: a bill already paid gets them after
    // the cut-off too.
    if (processingCode != "170000" && !TransactionsOpen()) return {};
    TIsoAJN inquiry;
    inquiry.Unpack(inquiryBody);
    // The refusal is checked here so it can be logged and shown; PackPayment repeats the same
    // check silently.
    const std::string refusal = PaymentRefusal(inquiry, amount);
    if (!refusal.empty()) {
        log_.WriteActivityLog("[TRX] pembayaran tidak dikirim: " + refusal);
        ShowOperatorMessage(ui_, "U03:W-TR", 100, kPaymentNotSentText);
        return {};
    }
    const std::string packed =
        PackPayment(inquiryBody, amount, e121, e46, e120, processingCode, newE48);
    // The gate (the payment journal) sees the request's keys before anything leaves.
    if (!packed.empty() && gate && !gate(lastKeys_)) return {};
    // When the gate refuses, the result is empty and LastRequestLeft stays false.
    return SendProduct(packed, true);
}

// Nothing to pay against, or nothing sensible to pay: such a payment never goes out. A reply
// without element 7 is still paid (its signature covers the element as empty).
std::string TransactionEngine::PaymentRefusal(const TIsoAJN& inquiry, Money amount) {
    const std::string& mti = inquiry.GetBit(0);
    if (mti.size() != 4 || !IsAllDigits(mti)) return "data inquiry tidak ada";
    // Zero is accepted; only a negative amount is refused.
    if (amount < 0) return "nominal negatif";
    return {};
}

std::string TransactionEngine::BuildCustomRequest(std::string_view mti,
                                                  std::string_view processingCode, Money amount,
                                                  std::string_view e120, std::string_view e119,
                                                  std::string_view e48) {
    // Refuses negatives as PaymentRefusal does, but only logs; no operator message is shown.
    if (amount < 0) {
        log_.WriteActivityLog("[TRX] permintaan tidak dibentuk: nominal negatif");
        return {};
    }
    TIsoAJN m;
    m.SetBit(3, processingCode);
    m.SetBit(4, ZeroLeftPad(std::to_string(amount), 12));
    SetTimeElements(m, clock_.Now(), {7, 11, 12, 13});
    m.SetBit(18, session_.MerchantType);
    m.SetBit(32, config_.CaId);
    m.SetBit(35, session_.UserId);
    m.SetBit(37, NewReferenceNumber(12));
    m.SetBit(41, session_.TerminalId);
    m.SetBit(42, config_.IdPP);
    m.SetBit(43, Location(session_.PPName));
    m.SetBit(48, e48);
    // Signed directly over the caller's e48. Element 92 is set to "00", so a later PackPayment on
    // this body puts the location in 43.
    SyncSigner();
    m.SetBit(55, signer_.MessageSignature(m.GetBit(7), e48));
    m.SetBit(56, signer_.TerminalFingerprint());
    m.SetBit(61, session_.SessionToken);
    m.SetBit(92, "00");
    m.SetBit(119, e119);
    m.SetBit(120, e120);
    m.SetBit(127, "002");
    const std::string packed = Pack(m, 0, mti);
    // The first two characters of the packed text are cut, so the body reads like an inquiry reply
    // for Payment. A failed pack stays empty.
    return packed.size() > 2 ? packed.substr(2) : std::string();
}

// The common administrative body is signed before 61 and 70 are set. AdminRequest and
// ReportRequest both start from it.
TIsoAJN TransactionEngine::AdminMessage(std::string_view data, std::string_view code,
                                        const QDateTime& now) {
    TIsoAJN m;
    SetTimeElements(m, now, {7});
    m.SetBit(32, config_.CaId);
    m.SetBit(35, session_.UserId);
    m.SetBit(41, session_.TerminalId);
    m.SetBit(42, config_.IdPP);
    // Blank data would drop the element the signature covers: it goes as "." like no data.
    m.SetBit(48, Trim(data).empty() ? std::string_view(".") : data);
    Sign(m);
    m.SetBit(61, session_.SessionToken);
    m.SetBit(70, code);
    m.SetBit(127, "002");
    return m;
}

std::string TransactionEngine::AdminRequest(std::string_view data, std::string_view code,
                                            bool showProcessing) {
    TIsoAJN m = AdminMessage(data, code, clock_.Now());
    // Only AdminRequest adds the application version, after signing.
    m.SetBit(62, startup_.AppVersion);
    const std::string packed = Pack(m, 11);
    if (packed.empty()) return {};
    // Bypasses SendProduct: there is no cut-off check, no "ERROR" test, and LastRequestLeft is
    // untouched.
    return channel_.SendAndReceiveAlt(packed, showProcessing);
}

std::string TransactionEngine::ReportRequest(std::string_view data, std::string_view code) {
    const TIsoAJN m = AdminMessage(data, code, clock_.Now());
    const std::string packed = Pack(m, 11);
    if (packed.empty()) return {};
    std::string error;
    // ExchangeOnce gives nothing on failure and fills error, which is logged after the operator
    // has been told.
    std::optional<std::string> reply =
        channel_.ExchangeOnce(channelState_.AlternativeEndpoint, packed, true, &error);
    if (reply) return *reply;
    ShowOperatorMessage(ui_, "U03:W-TR", 99,
                        "Gagal Koneksi Ke Server Reporting\r\rUlangi sekali lagi !");
    log_.WriteActivityLog("[Conn S/W] " + error);
    return {};
}

AdminReply TransactionEngine::ReadAdminReply(std::string_view response, ReplyCheck check) {
    // Synced first, so the point and token checks compare against the current settings and
    // session.
    SyncSigner();
    return tago::ReadAdminReply(response, check, signer_, clock_.Now().date());
}

// "xx" + balance "|" threshold "|" QRIS balance + "xx". False, with nothing changed, when the
// balance is not an amount: a garbled reply must not show a wrong deposit.
bool TransactionEngine::ApplyBalance(const std::string& text) {
    // The inner text is split on "|". For example, "xx1.500.000|100.000|0xx" gives a balance of
    // 1500000, a threshold of 100000 and a QRIS balance of 0.
    const TExplodeArray parts = Explode("|", Copy(text, 3, static_cast<int>(text.size()) - 4));
    const std::optional<Money> balance = ReadAmount(parts[0]);
    const std::string thresholdText = parts.size() > 1 ? Trim(parts[1]) : std::string();
    const std::string qrisText = parts.size() > 2 ? Trim(parts[2]) : std::string();
    // A missing or blank threshold or QRIS field counts as 0, but a present unreadable one rejects
    // the whole reply.
    const std::optional<Money> threshold =
        thresholdText.empty() ? std::optional<Money>(0) : ReadAmount(thresholdText);
    const std::optional<Money> qris =
        qrisText.empty() ? std::optional<Money>(0) : ReadAmount(qrisText);
    if (!balance || !threshold || !qris) return false;
    // A negative deposit shows as none.
    session_.DepositBalance = std::max<Money>(*balance, 0);
    session_.QrisBalance = std::max<Money>(*qris, 0);
    // The warning compares against the clamped balance: a balance of -250 with a threshold of 100
    // shows 0 and warns.
    session_.LowBalanceWarning = *threshold > session_.DepositBalance;
    return true;
}

void TransactionEngine::ShowBalance() {
    if (balanceView_) balanceView_(session_);
}

void TransactionEngine::RefreshBalance() {
    TIsoAJN m;
    SetTimeElements(m, clock_.Now(), {7});
    m.SetBit(11, "000000");
    m.SetBit(32, config_.CaId);
    m.SetBit(35, session_.UserId);
    m.SetBit(41, session_.TerminalId);
    m.SetBit(42, config_.IdPP);
    m.SetBit(48, ".");
    m.SetBit(61, session_.SessionToken);
    Sign(m);
    m.SetBit(70, "200");
    m.SetBit(127, "002");
    const std::string packed = Pack(m, 11);
    // No cut-off check, so the balance can be asked for after payments close.
    const std::string response =
        packed.empty() ? std::string() : channel_.SendAndReceiveAlt(packed, true);

    TIsoAJN reply;
    // A short or empty response leaves the reply empty. Its code is then empty, so neither the
    // update nor the message below happens.
    if (response.size() > 2) reply.Unpack(std::string_view(response).substr(2));
    const std::string& code = reply.GetBit(39);
    const std::string& text = reply.GetBit(62);
    // Only a "00" touches the session; an unreadable "00" is logged and the old values stay.
    if (code == "00" && !ApplyBalance(text))
        log_.WriteActivityLog("[SALDO] balasan saldo tidak terbaca: saldo lama tetap");
    // A refusal or a failed exchange shows the stored values again.
    ShowBalance();
    // Code "17" shows element 62 to the operator, with each "|" turned into a line break.
    if (code == "17") ShowOperatorMessage(ui_, "U03:I-TR", 100, ReplaceAll(text, "|", "\r\n"));
}

}  // namespace tago
