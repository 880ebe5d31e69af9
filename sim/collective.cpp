/*
 * Simulates the host's collective administration for the demo host. Load reads a collectors table
 * and then a members table into vectors. Register attaches one handler for administrative 0800
 * messages, which picks its work by the sub-function at the start of element 48 and answers with
 * element 39 and sometimes 62 or 120. Handlers add, replace and erase collectors and members in
 * place and update a per-point last sequence number and a count of requests per sub-function.
 * failures_, refuseIdRequests_, forgeIdReplies_ and reportFolder_ change which answers go out.
 */
#include "sim/collective.h"

#include "sim/data_table.h"

#include <algorithm>
#include <fstream>

#include "core/text.h"

namespace tago::sim {
namespace {

// Collector IDs are 12 characters both in the files and in element 48; product codes are 6.
constexpr int kIdWidth = 12;
constexpr int kProductWidth = 6;

// The collective lists' rows judge themselves: an empty reason accepts the line.
template <typename Row>
bool ReadRows(const std::string& path, std::size_t fields, std::string* error, Row row) {
    return ReadTable(path, fields, error, [&row](const TExplodeArray& f, std::string* why) {
        *why = row(f);
        return why->empty();
    });
}

// Element 62 is set only when there is text, so answers such as the "009" reply carry only the
// code.
void Answer(DemoReply& reply, std::string_view code, std::string_view text = {}) {
    reply.message.SetBit(39, std::string(code));
    if (!text.empty()) reply.message.SetBit(62, std::string(text));
}

}  // namespace

bool DemoCollective::Load(const std::string& folder, std::string* error) {
    // Adds a trailing slash unless the folder is empty or already ends with one. An empty folder
    // gives a path relative to the working directory.
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const bool collectors =
        ReadRows(base + "collective_collectors.txt", 4, error, [this](const TExplodeArray& f) {
            if (f[0].empty()) return std::string("empty IdPP");
            if (f[1].size() != kIdWidth) return std::string("collector ID of 12 characters");
            if (f[2].empty() || f[3].size() != kProductWidth)
                return std::string("a name and a product code of 6 characters");
            // Duplicates are rejected here, so after Load each ID has exactly one collector for
            // FindCollector to find.
            if (FindCollector(f[1]) != nullptr) return std::string("collector listed twice");
            AddCollector({f[0], f[1], f[2], f[3]});
            return std::string();
        });
    // Members are not read when the collectors fail, because each member's check needs the full
    // collector list.
    if (!collectors) return false;
    return ReadRows(base + "collective_members.txt", 5, error, [this](const TExplodeArray& f) {
        if (FindCollector(f[0]) == nullptr) return std::string("unknown collector");
        if (f[1].empty() || f[1].size() > 20 || f[3].size() != kProductWidth)
            return std::string("customer of 1 to 20 characters and a product code of 6");
        AddMember({f[0], f[1], f[2], f[3], f[4]});
        return std::string();
    });
}

void DemoCollective::AddCollector(DemoCollector collector) {
    // points_ only grows. Removing a collector with "003" leaves its point here, so "001" still
    // answers for a point that has no collectors left.
    points_.insert(collector.idPP);
    collectors_.push_back(std::move(collector));
}

void DemoCollective::AddMember(DemoMember member) {
    members_.push_back(std::move(member));
}

void DemoCollective::Register(Dispatcher& dispatcher) {
    // The handler captures this, so the object must stay alive for as long as the dispatcher may
    // call it.
    dispatcher.Add({"0800", "", "510", Scope::Administrative},
                   [this](const DemoRequest& in, DemoReply& out) { OnRequest(in, out); });
}

// Once "002" has stored a number for the point, that number wins. Otherwise this scans the point's
// collectors whose ID is the point's ID plus three digits: for point "PP0000123", IDs ending 004
// and 011 give 11; none gives 0.
int DemoCollective::LastSequence(const std::string& idPP) const {
    if (const auto it = lastSequence_.find(idPP); it != lastSequence_.end()) return it->second;
    int last = 0;
    for (const DemoCollector& c : collectors_) {
        if (c.idPP != idPP || c.id.compare(0, idPP.size(), idPP) != 0) continue;
        const std::string tail = c.id.substr(idPP.size());
        if (tail.size() == 3 && IsAllDigits(tail)) last = std::max(last, ToIntOrZero(tail));
    }
    return last;
}

std::string DemoCollective::ReportFileName(const std::string& idPP) {
    return "KOLEKTIF_" + idPP + ".txt";
}

std::vector<DemoCollector> DemoCollective::CollectorsOf(const std::string& idPP) const {
    std::vector<DemoCollector> out;
    for (const DemoCollector& c : collectors_)
        if (c.idPP == idPP) out.push_back(c);
    return out;
}

std::vector<DemoMember> DemoCollective::MembersOf(const std::string& idPP) const {
    // A member belongs to the payment point of its collector; once the collector is gone, to
    // the point whose merchant ID begins the collector's ID.
    std::vector<DemoMember> out;
    // FindCollector is a linear search for every member, so the cost grows with members times
    // collectors.
    for (const DemoMember& m : members_) {
        const DemoCollector* owner = FindCollector(m.idkolektor);
        // Example: a member of a removed collector "QAL000100003" goes to point "QAL0001", because
        // the point's ID begins the collector's ID.
        if (owner != nullptr ? owner->idPP == idPP
                             : m.idkolektor.compare(0, idPP.size(), idPP) == 0)
            out.push_back(m);
    }
    return out;
}

// Each collector is "id|name|product#", then a single "+", then each member with five fields and
// "#". One collector and no members gives "...#+".
std::string DemoCollective::ListOf(const std::string& idPP) const {
    std::string list;
    for (const DemoCollector& c : CollectorsOf(idPP))
        list += c.id + "|" + c.nama + "|" + c.pcode + "#";
    list += "+";
    for (const DemoMember& m : MembersOf(idPP))
        list +=
            m.idkolektor + "|" + m.idpel + "|" + m.nama + "|" + m.pcode + "|" + m.reserved + "#";
    return list;
}

int DemoCollective::Requests(std::string_view subFunction) const {
    const auto it = requests_.find(std::string(subFunction));
    return it == requests_.end() ? 0 : it->second;
}

const DemoCollector* DemoCollective::FindCollector(const std::string& id) const {
    for (const DemoCollector& c : collectors_)
        if (c.id == id) return &c;
    return nullptr;
}

// A failures_ of 0 refuses nothing. A positive value refuses that many requests, counting down. A
// negative value is never changed, so it refuses every request.
bool DemoCollective::Refused(DemoReply& reply) {
    if (failures_ == 0) return false;
    if (failures_ > 0) --failures_;
    Answer(reply, "05", "PROSES DATA KOLEKTIF GAGAL (DEMO)");
    return true;
}

// Element 48: the sub-function, the product code (six characters) and fixed-width fields.
void DemoCollective::OnRequest(const DemoRequest& in, DemoReply& out) {
    const std::string& data = in.message.GetBit(48);
    const std::string point = Trim(in.message.GetBit(42));
    // Copy positions start at 1: the sub-function is 1 to 3, the product 4 to 9, and fixed fields
    // begin at 10.
    const std::string sub = Copy(data, 1, 3);
    const std::string pcode = Copy(data, 4, kProductWidth);
    // Counted before any check, so requests with a bad format are counted too.
    ++requests_[sub];
    auto field = [&data](int position, int width) { return Trim(Copy(data, position, width)); };
    // Answers "30" and returns false when element 48 is not exactly the given length.
    auto sized = [&data, &out](std::size_t length) {
        if (data.size() == length) return true;
        Answer(out, "30", "FORMAT DATA KOLEKTIF SALAH");
        return false;
    };

    if (sub == "001") {
        if (points_.count(point) == 0) return Answer(out, "14", "DATA KOLEKTIF TIDAK DITEMUKAN");
        const std::string name = ReportFileName(point);
        // The report is written, replacing any older file, only when a report folder is set.
        // Either way the reply names the file in element 62.
        if (!reportFolder_.empty()) {
            std::ofstream file(reportFolder_ + "/" + name, std::ios::binary | std::ios::trunc);
            file << ListOf(point);
            if (!file) return Answer(out, "96", "FILE LAPORAN TIDAK DAPAT DIBUAT");
        }
        return Answer(out, "00", name);
    }
    if (sub == "008") {
        // "008" + product + merchant ID + "000"
        if (data.size() != 3 + kProductWidth + point.size() + 3 ||
            Copy(data, 4 + kProductWidth, static_cast<int>(point.size())) != point ||
            data.compare(data.size() - 3, 3, "000") != 0)
            return Answer(out, "30", "FORMAT DATA KOLEKTIF SALAH");
        // Set before the refusal check, so refused replies are marked as forged too.
        out.forged = forgeIdReplies_;
        if (refuseIdRequests_) {
            Answer(out, "05");
            out.message.SetBit(120, "ID KOLEKTOR TIDAK DAPAT DIBUAT (DEMO)");
            return;
        }
        Answer(out, "00");
        // 120 carries the last sequence used, while "002" sends the next one (last + 1).
        out.message.SetBit(120, std::to_string(LastSequence(point)));
        return;
    }
    if (sub == "009") return Answer(out, "00");
    if (sub == "002") {
        // 3 + 6 + 12 + 25 = 46 characters. Refused comes after the size check, so a malformed
        // request never uses up a planned failure.
        if (!sized(3 + 6 + 12 + 25)) return;
        if (Refused(out)) return;
        const std::string id = field(10, 12);
        // field trims its value, so an ID with trailing spaces fails this width check.
        if (id.size() != kIdWidth) return Answer(out, "30", "ID KOLEKTOR TIDAK VALID");
        const DemoCollector* known = FindCollector(id);
        if (known != nullptr && known->idPP != point)
            return Answer(out, "13", "ID KOLEKTOR MILIK PAYMENT POINT LAIN");
        // Adding an ID that already exists replaces that collector with the new name and product
        // and moves it to the end of the list.
        std::erase_if(collectors_, [&id](const DemoCollector& c) { return c.id == id; });
        AddCollector({point, id, field(22, 25), pcode});
        // Sequence numbers are kept only for IDs made of the point's ID followed by digits:
        // "QAL000100005" at point "QAL0001" gives 5. The stored value never decreases.
        if (id.compare(0, point.size(), point) == 0 && IsAllDigits(id.substr(point.size())))
            lastSequence_[point] =
                std::max(LastSequence(point), ToIntOrZero(id.substr(point.size())));
        // 120: the sequence number the counter offers for its next collector.
        out.message.SetBit(120, std::to_string(LastSequence(point) + 1));
        return Answer(out, "00");
    }
    if (sub == "003") {
        // 3 + 6 + 12 = 21 characters.
        if (!sized(3 + 6 + 12)) return;
        if (Refused(out)) return;
        const std::string id = field(10, 12);
        const DemoCollector* known = FindCollector(id);
        if (known != nullptr && known->idPP != point)
            return Answer(out, "13", "ID KOLEKTOR MILIK PAYMENT POINT LAIN");
        // Removing what is already gone succeeds: the counter repeats removals it is unsure of.
        std::erase_if(collectors_, [&id](const DemoCollector& c) { return c.id == id; });
        return Answer(out, "00");
    }
    if (sub == "004") {
        // 3 + 6 + 12 + 20 + 30 + 32 = 103 characters: collector, customer, name and reserved
        // field.
        if (!sized(3 + 6 + 12 + 20 + 30 + 32)) return;
        if (Refused(out)) return;
        const std::string idkolektor = field(10, 12);
        const std::string idpel = field(22, 20);
        const DemoCollector* owner = FindCollector(idkolektor);
        if (owner == nullptr || owner->idPP != point)
            return Answer(out, "14", "KOLEKTOR TIDAK TERDAFTAR");
        if (idpel.empty()) return Answer(out, "30", "ID PELANGGAN KOSONG");
        // A member with the same collector, customer and product is replaced instead of added
        // twice.
        std::erase_if(members_, [&](const DemoMember& m) {
            return m.idkolektor == idkolektor && m.idpel == idpel && m.pcode == pcode;
        });
        AddMember({idkolektor, idpel, field(42, 30), pcode, field(72, 32)});
        return Answer(out, "00");
    }
    if (sub == "005") {
        // 3 + 6 + 12 + 20 = 41 characters.
        if (!sized(3 + 6 + 12 + 20)) return;
        if (Refused(out)) return;
        const std::string idkolektor = field(10, 12);
        const std::string idpel = field(22, 20);
        const DemoCollector* owner = FindCollector(idkolektor);
        // Unlike "004", an unknown collector is accepted here, so members of a collector that is
        // gone can still be removed.
        if (owner != nullptr && owner->idPP != point)
            return Answer(out, "14", "KOLEKTOR TIDAK TERDAFTAR");
        std::erase_if(members_, [&](const DemoMember& m) {
            return m.idkolektor == idkolektor && m.idpel == idpel && m.pcode == pcode;
        });
        return Answer(out, "00");
    }
    // Any other sub-function gets "12".
    Answer(out, "12", "PERMINTAAN KOLEKTIF TIDAK DIKENAL");
}

}  // namespace tago::sim
