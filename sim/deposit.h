// The demo host's deposit top-up: one pending ticket per payment point at most, asked for,
// created and cancelled with administrative code "637" ("GET-TIKET", "SET-TIKET|amount",
// "DEL-TIKET|total"), and the address of the deposit information picture (code "621", data
// "001"). Starting state in deposit_tickets.txt, see sim/data/README.md.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <QDateTime>

#include "core/clock.h"
#include "core/text.h"
#include "sim/dispatcher.h"

namespace tago::sim {

struct DemoTicket {
    Money amount = 0;
    int code = 0;  // the few rupiah added to the amount
    QDateTime requested;
    QDateTime deadline;
    Money Total() const { return amount + code; }
};

// How the host treats a payment point's ticket requests.
enum class DepositBehaviour {
    Ok,
    RefuseGet,          // "GET-TIKET" answers "05" with a text
    RefuseGetSilently,  // "05" without a text
    RefuseSet,          // "SET-TIKET" answers "05" with a text
    RefuseSetSilently,  // "05" without a text
    RefuseDelete,       // "DEL-TIKET" answers "05" with a text
    Forged,             // "00" replies without this payment point's day token
    BadTime,            // tickets carry times that are no dates
};

class DemoDeposit {
  public:
    // The fees of the four destination accounts the host sends with every ticket.
    static constexpr const char* kAccountFees = "0|2500|4000|6500";
    // A new ticket must be paid within this many minutes.
    static constexpr int kValidMinutes = 180;

    explicit DemoDeposit(const Clock& clock) : clock_(clock) {}

    // Reads deposit_tickets.txt of a folder. False with the file and line in *error when it is
    // missing or malformed.
    bool Load(const std::string& folder, std::string* error);
    // webBase: where the information picture is served ("http://host:port/"); DemoWebBase()
    // when empty.
    void Register(Dispatcher& dispatcher, std::string webBase = {});

    void SetBehaviour(const std::string& idPP, DepositBehaviour behaviour) {
        behaviours_[idPP] = behaviour;
    }
    // A pending ticket whose deadline is this many minutes from the host's now (negative: past).
    void SetPending(const std::string& idPP, Money amount, int code, int minutesLeft);
    void ClearPending(const std::string& idPP) { pending_.erase(idPP); }

    const DemoTicket* PendingOf(const std::string& idPP) const;
    int Created(const std::string& idPP) const;
    int Cancelled(const std::string& idPP) const;
    int InfoRequests() const { return infoRequests_; }

  private:
    void OnTicket(const DemoRequest& request, DemoReply& reply);
    std::string TicketText(const DemoTicket& ticket, bool badTime) const;
    DepositBehaviour BehaviourOf(const std::string& idPP) const;

    const Clock& clock_;
    std::map<std::string, DepositBehaviour> behaviours_;
    std::map<std::string, DemoTicket> pending_;
    std::map<std::string, int> created_;
    std::map<std::string, int> cancelled_;
    int nextCode_ = 0;
    int infoRequests_ = 0;
};

std::optional<DepositBehaviour> DepositBehaviourByName(std::string_view name);

}  // namespace tago::sim
