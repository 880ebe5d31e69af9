/*
 * Serves the deposit ticket routes for each payment point, keyed by the trimmed element 42. Load
 * seeds behaviours and pending tickets from a table. Register adds the two administrative "0800"
 * routes, and OnTicket answers GET, SET and DEL against pending_. A ticket past its deadline is
 * removed only when its payment point next asks, and the created_ and cancelled_ counters never go
 * down.
 */
#include "sim/deposit.h"

#include <memory>

#include "sim/console.h"
#include "sim/data_table.h"

namespace tago::sim {
namespace {

// Set amounts must be at least this and an exact multiple of it: 300000 is accepted, while 250000
// or 50000 get "13".
constexpr Money kStep = 100000;

// Element 39 carries the response code and element 62 the text. Callers write "return
// Answer(...)", which is legal because both return void.
void Answer(DemoReply& reply, std::string_view code, std::string_view text) {
    reply.message.SetBit(39, std::string(code));
    reply.message.SetBit(62, std::string(text));
}

std::string Timestamp(const QDateTime& time) {
    return time.toString("yyyy-MM-dd hh:mm:ss").toStdString();
}

}  // namespace

// Names match exactly and are case-sensitive. An unknown name gives nullopt, which Load reports as
// a malformed line.
std::optional<DepositBehaviour> DepositBehaviourByName(std::string_view name) {
    static const std::map<std::string_view, DepositBehaviour> names = {
        {"ok", DepositBehaviour::Ok},
        {"refuse-get", DepositBehaviour::RefuseGet},
        {"refuse-get-silently", DepositBehaviour::RefuseGetSilently},
        {"refuse-set", DepositBehaviour::RefuseSet},
        {"refuse-set-silently", DepositBehaviour::RefuseSetSilently},
        {"refuse-del", DepositBehaviour::RefuseDelete},
        {"forged", DepositBehaviour::Forged},
        {"bad-time", DepositBehaviour::BadTime},
    };
    const auto it = names.find(name);
    if (it == names.end()) return std::nullopt;
    return it->second;
}

bool DemoDeposit::Load(const std::string& folder, std::string* error) {
    // A slash is appended unless the folder is empty or already ends in one, so an empty folder
    // reads the file by its bare name.
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    return ReadTable(base + "deposit_tickets.txt", 5, error,
                     [this](const TExplodeArray& f, std::string* why) {
                         const auto behaviour = DepositBehaviourByName(f[1]);
                         if (f[0].empty() || !behaviour) {
                             *why = "a payment point and a known behaviour";
                             return false;
                         }
                         // The behaviour is stored before the pending fields are checked, so a row
                         // that later fails still changes it. A repeated payment point keeps its
                         // last row.
                         behaviours_[f[0]] = *behaviour;
                         // An empty amount field means no pending ticket, and the code and minutes
                         // fields are then not checked.
                         if (f[2].empty()) return true;
                         Money amount = 0;
                         // A non-numeric code becomes 0 and so fails the "code < 1" test.
                         const int code = ToIntOrZero(f[3]);
                         if (!ReadMoney(f[2], false, &amount) || code < 1 ||
                             !IsAllDigits(f[4]) || f[4].empty()) {
                             *why = "a pending amount, a code above 0 and minutes left";
                             return false;
                         }
                         SetPending(f[0], amount, code, ToIntOrZero(f[4]));
                         return true;
                     });
}

void DemoDeposit::SetPending(const std::string& idPP, Money amount, int code, int minutesLeft) {
    // The requested time is set five minutes before now. A negative minutesLeft gives a past
    // deadline, and OnTicket drops that ticket on the next request.
    const QDateTime now = clock_.Now();
    pending_[idPP] = {amount, code, now.addSecs(-60 * 5),
                      now.addSecs(static_cast<qint64>(minutesLeft) * 60)};
}

// The pointer refers into pending_, so it dangles once the ticket is erased by ClearPending, by
// expiry or by "DEL-TIKET".
const DemoTicket* DemoDeposit::PendingOf(const std::string& idPP) const {
    const auto it = pending_.find(idPP);
    return it == pending_.end() ? nullptr : &it->second;
}

int DemoDeposit::Created(const std::string& idPP) const {
    const auto it = created_.find(idPP);
    return it == created_.end() ? 0 : it->second;
}

int DemoDeposit::Cancelled(const std::string& idPP) const {
    const auto it = cancelled_.find(idPP);
    return it == cancelled_.end() ? 0 : it->second;
}

// Payment points without a configured behaviour are treated as Ok.
DepositBehaviour DemoDeposit::BehaviourOf(const std::string& idPP) const {
    const auto it = behaviours_.find(idPP);
    return it == behaviours_.end() ? DepositBehaviour::Ok : it->second;
}

// The fields are code|amount|total|TRANSFER BANK|requested|deadline followed by the four fees. For
// example, amount 500000 with code 437 starts "437|500000|500437|...". With badTime both times
// become fixed strings that are not valid times.
std::string DemoDeposit::TicketText(const DemoTicket& ticket, bool badTime) const {
    return std::to_string(ticket.code) + "|" + std::to_string(ticket.amount) + "|" +
           std::to_string(ticket.Total()) + "|TRANSFER BANK|" +
           (badTime ? std::string("2024-02-30 25:61:00") : Timestamp(ticket.requested)) + "|" +
           (badTime ? std::string("BESOK SIANG") : Timestamp(ticket.deadline)) + "|" +
           kAccountFees;
}

void DemoDeposit::Register(Dispatcher& dispatcher, std::string webBase) {
    dispatcher.Add({"0800", "", "637", Scope::Administrative},
                   [this](const DemoRequest& in, DemoReply& out) { OnTicket(in, out); });
    // The web base is fixed once here and shared by the handler's copies.
    auto base = std::make_shared<std::string>(webBase.empty() ? DemoWebBase() : webBase);
    dispatcher.Add({"0800", "", "621", Scope::Administrative},
                   [this, base](const DemoRequest& in, DemoReply& out) {
                       // Every "621" request is counted, including ones with unknown data.
                       ++infoRequests_;
                       if (Trim(in.message.GetBit(48)) != "001")
                           return Answer(out, "12", "PERMINTAAN TIDAK DIKENAL");
                       Answer(out, "00", *base + "banner/deposit-info.jpg");
                   });
}

void DemoDeposit::OnTicket(const DemoRequest& in, DemoReply& out) {
    const std::string idPP = Trim(in.message.GetBit(42));
    const std::string& data = in.message.GetBit(48);
    const DepositBehaviour behaviour = BehaviourOf(idPP);
    // The forged flag is set on every reply to this payment point, refusals included.
    out.forged = behaviour == DepositBehaviour::Forged;
    const bool badTime = behaviour == DepositBehaviour::BadTime;
    const QDateTime now = clock_.Now();
    // A ticket past its deadline is gone.
    if (auto it = pending_.find(idPP); it != pending_.end() && it->second.deadline < now)
        pending_.erase(it);
    // The lookup runs after expiry, so an expired ticket answers "19" to GET and no longer blocks
    // a new SET.
    const DemoTicket* pending = PendingOf(idPP);

    if (data == "GET-TIKET") {
        if (behaviour == DepositBehaviour::RefuseGet)
            return Answer(out, "05", "LAYANAN TIKET DEPOSIT SEDANG GANGGUAN");
        if (behaviour == DepositBehaviour::RefuseGetSilently) return Answer(out, "05", "");
        if (pending == nullptr) return Answer(out, "19", "TIDAK ADA TIKET");
        return Answer(out, "00", TicketText(*pending, badTime));
    }
    // Only exactly two "|"-separated parts can match SET or DEL. Anything else, including
    // "GET-TIKET" with extra text, gets "12".
    const TExplodeArray parts = Explode("|", data);
    if (parts.size() == 2 && parts[0] == "SET-TIKET") {
        if (behaviour == DepositBehaviour::RefuseSet)
            return Answer(out, "05", "TOP UP PLAFON SEMENTARA DITUTUP");
        if (behaviour == DepositBehaviour::RefuseSetSilently) return Answer(out, "05", "");
        Money amount = 0;
        if (!ReadMoney(parts[1], false, &amount) || amount < kStep || amount % kStep != 0)
            return Answer(out, "13", "NOMINAL TOP UP TIDAK VALID");
        // A payment point may hold at most one pending ticket.
        if (pending != nullptr) return Answer(out, "94", "MASIH ADA TIKET YANG MENGGANTUNG");
        // Three digits that change with every ticket.
        nextCode_ = (nextCode_ + 1) % 900;
        const DemoTicket ticket{amount, 100 + (nextCode_ * 337) % 900, now,
                                now.addSecs(60 * kValidMinutes)};
        pending_[idPP] = ticket;
        // Only accepted SETs are counted.
        ++created_[idPP];
        return Answer(out, "00", TicketText(ticket, badTime));
    }
    if (parts.size() == 2 && parts[0] == "DEL-TIKET") {
        // Refusal is checked before the pending lookup, so it answers even when no ticket exists.
        if (behaviour == DepositBehaviour::RefuseDelete)
            return Answer(out, "05", "TIKET SEDANG DIPROSES, TIDAK DAPAT DIBATALKAN");
        if (pending == nullptr) return Answer(out, "14", "TIKET TIDAK DITEMUKAN");
        // The total must be the exact decimal text: for ticket 500000+437 only "500437" is
        // accepted, and "0500437" is refused.
        if (parts[1] != std::to_string(pending->Total()))
            return Answer(out, "14", "TOTAL TIKET TIDAK SESUAI");
        pending_.erase(idPP);
        ++cancelled_[idPP];
        return Answer(out, "00", "TIKET DEPOSIT BERHASIL DIBATALKAN");
    }
    Answer(out, "12", "PERMINTAAN TIKET TIDAK DIKENAL");
}

}  // namespace tago::sim
