// The collective tables and the host: a new collector ID, registering and unregistering
// collectors and members (administrative code "510"), pushing the local changes and replacing
// the tables by the host's list.
#pragma once

#include <string>
#include <string_view>

namespace tago {

class ActivityLog;
class CollectiveStore;
class OperatorUi;
class TransactionEngine;
class WebClient;
struct ClientConfig;

inline constexpr std::string_view kCollectiveCode = "510";
inline constexpr std::string_view kCollectiveListPath = "/list/kolektif/kolektifByMerchantID";

// Element 48 of the requests. Free texts (names, reserved_1) lose the host list's separators
// "+", "#" and "|", which would split the list when it comes back; every part is blank-filled
// or cut to its width, the product code goes as it is.
std::string CollectorIdRequest(std::string_view pcode, std::string_view merchantId);
std::string RegisterCollectorRequest(std::string_view id, std::string_view nama,
                                     std::string_view pcode);
std::string UnregisterCollectorRequest(std::string_view id, std::string_view pcode);
std::string RegisterMemberRequest(std::string_view idkolektor, std::string_view idpel,
                                  std::string_view nama, std::string_view pcode,
                                  std::string_view reserved_1);
std::string UnregisterMemberRequest(std::string_view idkolektor, std::string_view idpel,
                                    std::string_view pcode);

class CollectiveSync {
  public:
    CollectiveSync(CollectiveStore& store, TransactionEngine& engine, WebClient& web,
                   const ClientConfig& config, const ActivityLog& log, OperatorUi& ui);

    // The next free collector ID of a product: the merchant ID and a three-digit sequence
    // number. Empty when the host did not answer (the channel told the operator) or refused,
    // when the reply is not this payment point's of today (code "99"), or when the sequence is
    // used up; the operator is told the host's text. *responseCode gets the code judged.
    std::string NextCollectorId(std::string_view pcode, std::string* responseCode = nullptr);

    // At most three attempts each, up to the first "00". A member that could not be registered
    // or unregistered is told to the operator; a collector is not.
    bool RegisterCollectorAtHost(std::string_view id, std::string_view nama,
                                 std::string_view pcode);
    bool UnregisterCollectorAtHost(std::string_view id, std::string_view pcode);
    bool RegisterMemberAtHost(std::string_view idkolektor, std::string_view idpel,
                              std::string_view nama, std::string_view pcode,
                              std::string_view reserved_1);
    bool UnregisterMemberAtHost(std::string_view idkolektor, std::string_view idpel,
                                std::string_view pcode);

    // Registers added collectors and members (state 1, then 0), unregisters removed ones
    // (state 2, then gone): collectors first, then members. A record the host refused keeps its
    // state for the next push. Gives the number of records left pending.
    int PushCollectiveChanges();

    // The host's list by the report mode: "0" the catalogue service, "1" a report file the
    // host names; empty on any failure or another mode.
    std::string FetchHostList();

    // Push, then replace both tables by the host's list. An empty list leaves the tables as
    // they are (false).
    bool SyncCollective();

  private:
    bool Changed(const std::string& data);

    CollectiveStore& store_;
    TransactionEngine& engine_;
    WebClient& web_;
    const ClientConfig& config_;
    const ActivityLog& log_;
    OperatorUi& ui_;
};

}  // namespace tago
