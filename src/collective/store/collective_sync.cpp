/*
 * Builds the fixed-width requests for the collective sub-functions, sends them to the host through
 * the transaction engine, and runs a whole synchronisation. SyncCollective first makes sure both
 * local tables exist, then pushes every local record in state 1 or 2 to the host, and only then
 * fetches the host's list and loads it through CollectiveStore::LoadPayload. That order matters:
 * loading rewrites every record in state 0, so a local change not yet pushed would be lost. A
 * local record leaves its pending state only after the host has answered "00".
 */
#include "collective/store/collective_sync.h"

#include <vector>

#include "collective/store/collective_store.h"
#include "collective/store/collector_id.h"
#include "core/activity_log.h"
#include "core/config_store.h"
#include "core/operator_messages.h"
#include "core/text.h"
#include "txn/exchanges.h"
#include "web/json_body.h"
#include "web/web_client.h"

namespace tago {
namespace {

// Each change request is sent at most this many times, empty replies included.
constexpr int kAttempts = 3;
constexpr std::string_view kInfoCode = "U03:I-TR";
constexpr int kOwnText = 100;

// The sub-functions of code "510".
constexpr std::string_view kListFile = "001";
constexpr std::string_view kRegisterCollector = "002";
constexpr std::string_view kUnregisterCollector = "003";
constexpr std::string_view kRegisterMember = "004";
constexpr std::string_view kUnregisterMember = "005";
constexpr std::string_view kNextCollectorId = "008";

// Removes the three characters that split sections, records and fields in the host's list; applied
// only to free-text names and reserved_1.
std::string WithoutSeparators(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (c != '+' && c != '#' && c != '|') out += c;
    return out;
}

}  // namespace

std::string CollectorIdRequest(std::string_view pcode, std::string_view merchantId) {
    // "008", then product code, merchantId and "000", with no padding.
    return std::string(kNextCollectorId) + std::string(pcode) + std::string(merchantId) + "000";
}

std::string RegisterCollectorRequest(std::string_view id, std::string_view nama,
                                     std::string_view pcode) {
    // "002", product code, ID padded to 12 and cleaned name padded to 25; an ID "ABC" is followed
    // by nine blanks.
    return std::string(kRegisterCollector) + std::string(pcode) + SpaceRightPad(id, 12) +
           SpaceRightPad(WithoutSeparators(nama), 25);
}

std::string UnregisterCollectorRequest(std::string_view id, std::string_view pcode) {
    return std::string(kUnregisterCollector) + std::string(pcode) + SpaceRightPad(id, 12);
}

std::string RegisterMemberRequest(std::string_view idkolektor, std::string_view idpel,
                                  std::string_view nama, std::string_view pcode,
                                  std::string_view reserved_1) {
    // Widths after the product code are 12, 20, 30 and 32.
    return std::string(kRegisterMember) + std::string(pcode) + SpaceRightPad(idkolektor, 12) +
           SpaceRightPad(idpel, 20) + SpaceRightPad(WithoutSeparators(nama), 30) +
           SpaceRightPad(WithoutSeparators(reserved_1), 32);
}

std::string UnregisterMemberRequest(std::string_view idkolektor, std::string_view idpel,
                                    std::string_view pcode) {
    return std::string(kUnregisterMember) + std::string(pcode) + SpaceRightPad(idkolektor, 12) +
           SpaceRightPad(idpel, 20);
}

CollectiveSync::CollectiveSync(CollectiveStore& store, TransactionEngine& engine, WebClient& web,
                               const ClientConfig& config, const ActivityLog& log, OperatorUi& ui)
    : store_(store), engine_(engine), web_(web), config_(config), log_(log), ui_(ui) {}

std::string CollectiveSync::NextCollectorId(std::string_view pcode, std::string* responseCode) {
    // Cleared first, so an empty reply leaves no stale code behind.
    if (responseCode != nullptr) responseCode->clear();
    const std::string raw =
        engine_.AdminRequest(CollectorIdRequest(pcode, config_.IdPP), kCollectiveCode);
    if (raw.empty()) return {};
    // A reply that is not this payment point's of today, refusals included, reads as "99" with
    // the check's text.
    const AdminReply reply = engine_.ReadAdminReply(raw, ReplyCheck::EveryReply);
    if (responseCode != nullptr) *responseCode = reply.ResponseCode;
    if (reply.ResponseCode != "00") {
        ShowOperatorMessage(ui_, kInfoCode, kOwnText,
                            reply.CheckFailed ? reply.Text : reply.Message.GetBit(120));
        return {};
    }
    // Bit 120 of an accepted reply goes to CollectorIdAfter together with config_.IdPP.
    return CollectorIdAfter(config_.IdPP, reply.Message.GetBit(120), ui_);
}

// One request, repeated until the host answers "00" or the attempts are used up. The reply
// carries no proof of origin here; only its code counts.
bool CollectiveSync::Changed(const std::string& data) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string raw = engine_.AdminRequest(data, kCollectiveCode);
        // An empty reply uses up an attempt without being read.
        if (raw.empty()) continue;
        if (engine_.ReadAdminReply(raw, ReplyCheck::None).ResponseCode == "00") return true;
    }
    return false;
}

bool CollectiveSync::RegisterCollectorAtHost(std::string_view id, std::string_view nama,
                                             std::string_view pcode) {
    return Changed(RegisterCollectorRequest(id, nama, pcode));
}

bool CollectiveSync::UnregisterCollectorAtHost(std::string_view id, std::string_view pcode) {
    return Changed(UnregisterCollectorRequest(id, pcode));
}

bool CollectiveSync::RegisterMemberAtHost(std::string_view idkolektor, std::string_view idpel,
                                          std::string_view nama, std::string_view pcode,
                                          std::string_view reserved_1) {
    // Only the member requests tell the operator of a failure; collector requests fail silently.
    if (Changed(RegisterMemberRequest(idkolektor, idpel, nama, pcode, reserved_1))) return true;
    ShowOperatorMessage(ui_, kInfoCode, kOwnText,
                        "SINKRONISASI ANGGOTA KOLEKTIF " + std::string(idpel) + " GAGAL.");
    return false;
}

bool CollectiveSync::UnregisterMemberAtHost(std::string_view idkolektor, std::string_view idpel,
                                            std::string_view pcode) {
    // Without a customer the request would name none.
    if (Trim(idpel).empty()) return false;
    if (Changed(UnregisterMemberRequest(idkolektor, idpel, pcode))) return true;
    ShowOperatorMessage(ui_, kInfoCode, kOwnText,
                        "SINKRONISASI ANGGOTA KOLEKTIF " + std::string(idpel) + " GAGAL.");
    return false;
}

int CollectiveSync::PushCollectiveChanges() {
    // Each pass works on the records as they were before it began. The records are read whole,
    // not as joined rows, so a separator inside a name cannot shift the fields.
    auto collectorsIn = [this](int status) {
        std::vector<CollectorRecord> out;
        for (CollectorRecord& c : store_.Collectors())
            if (c.status == status) out.push_back(std::move(c));
        return out;
    };
    auto membersIn = [this](int status) {
        std::vector<MemberRecord> out;
        for (MemberRecord& m : store_.Members())
            if (m.status == status) out.push_back(std::move(m));
        return out;
    };
    int pending = 0;
    // Collector passes run before member passes; a state 1 record becomes 0 only after a "00"
    // reply, and a failed request leaves it pending.
    for (const CollectorRecord& c : collectorsIn(kStatusAdded)) {
        if (RegisterCollectorAtHost(c.id, c.nama, c.pcode))
            store_.SetCollectorStatus(c.id, kStatusInStep);
        else
            ++pending;
    }
    for (const CollectorRecord& c : collectorsIn(kStatusRemoved)) {
        // The local record is removed only after a confirmed unregistration; the store's result is
        // not checked.
        if (UnregisterCollectorAtHost(c.id, c.pcode))
            store_.RemoveCollector(c.id);
        else
            ++pending;
    }
    for (const MemberRecord& m : membersIn(kStatusAdded)) {
        if (RegisterMemberAtHost(m.idkolektor, m.idpel, m.nama, m.pcode, m.reserved_1))
            store_.SetMemberStatus(m.idkolektor, m.idpel, m.pcode, kStatusInStep);
        else
            ++pending;
    }
    // Members set to state 2 along with their collector by MarkCollectorDeleted are unregistered
    // here; a member with a blank idpel stays pending on every push.
    for (const MemberRecord& m : membersIn(kStatusRemoved)) {
        if (UnregisterMemberAtHost(m.idkolektor, m.idpel, m.pcode))
            store_.RemoveMember(m.idkolektor, m.idpel, m.pcode);
        else
            ++pending;
    }
    // Count of records still pending after this push; zero when everything went through.
    return pending;
}

std::string CollectiveSync::FetchHostList() {
    // Mode "0" posts a JSON request; mode "1" asks the host for a report file name and downloads
    // it; any other mode gives an empty list.
    if (config_.ConfigModeReport == "0")
        return web_.PostJson(std::string(kCollectiveListPath),
                             CatalogueBody(NewReferenceNumber(12), web_.Session()));
    if (config_.ConfigModeReport != "1") return {};
    const std::string raw = engine_.ReportRequest(kListFile, kCollectiveCode);
    if (Trim(raw).empty()) return {};
    const AdminReply reply = engine_.ReadAdminReply(raw, ReplyCheck::None);
    if (reply.ResponseCode != "00") return {};
    // The trimmed reply text names the file to fetch.
    return web_.FetchReportFile(Trim(reply.Text));
}

bool CollectiveSync::SyncCollective() {
    log_.WriteActivityLog("processing Kolektif");
    // Scoped over the whole synchronisation, from the push to the load.
    BusyScope busy(web_.Busy());
    // Both results are ignored here; the push runs even when a table could not be created.
    store_.CreateTablesIfMissing();
    PushCollectiveChanges();
    const std::string payload = FetchHostList();
    // Without a list the local tables stay as the push left them.
    if (Trim(payload).empty()) return false;
    return store_.LoadPayload(payload);
}

}  // namespace tago
