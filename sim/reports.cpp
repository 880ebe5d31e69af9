/*
 * Answers the report request routed as administrative code "509". Load fills an ordered list of
 * entries from reports.txt. OnRequest picks the first entry whose payment point, sub-function and
 * day fit the request, and either names that entry's file or refuses. Every request is counted and
 * its element 48 is kept per sub-function, unknown ones included, for Requests and LastData to
 * read back.
 */
#include "sim/reports.h"

#include "sim/data_table.h"

namespace tago::sim {
namespace {

// Accepts "*" or an optional minus followed by one to three digits, so "-1", "0" and "-365" pass
// while "+1", "-" and "1000" fail.
bool IsDayOffset(const std::string& day) {
    if (day == "*") return true;
    std::string_view digits = day;
    if (!digits.empty() && digits[0] == '-') digits.remove_prefix(1);
    return !digits.empty() && digits.size() <= 3 && IsAllDigits(digits);
}

}  // namespace

bool DemoReports::Load(const std::string& folder, std::string* error) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    return ReadTable(base + "reports.txt", 5, error,
                     [this](const TExplodeArray& f, std::string* why) {
                         DemoReportEntry entry{f[0], f[1], f[2], f[3], f[4]};
                         if (entry.kind != "001" && entry.kind != "003" && entry.kind != "007")
                             return *why = "kind 001, 003 or 007", false;
                         if (!IsDayOffset(entry.day))
                             return *why = "day \"*\" or an offset such as -1", false;
                         if (entry.file.empty()) return *why = "file name or \"-\"", false;
                         // Entries stay in file order and OnRequest stops at the first match, so
                         // an earlier line shadows a later one for the same point, kind and day.
                         entries_.push_back(std::move(entry));
                         return true;
                     });
}

void DemoReports::Register(Dispatcher& dispatcher) {
    dispatcher.Add({"0800", "", "509", Scope::Administrative},
                   [this](const DemoRequest& in, DemoReply& out) { OnRequest(in, out); });
}

int DemoReports::Requests(std::string_view subFunction) const {
    const auto it = requests_.find(std::string(subFunction));
    return it == requests_.end() ? 0 : it->second;
}

std::string DemoReports::LastData(std::string_view subFunction) const {
    const auto it = lastData_.find(std::string(subFunction));
    return it == lastData_.end() ? std::string() : it->second;
}

void DemoReports::OnRequest(const DemoRequest& request, DemoReply& reply) {
    const std::string data = request.message.GetBit(48);
    const std::string kind = Copy(data, 1, 3);
    // Counted before the kind is checked, so unknown sub-functions show up in Requests and
    // LastData too.
    ++requests_[kind];
    lastData_[kind] = data;
    if (kind != "001" && kind != "003" && kind != "007") {
        reply.message.SetBit(39, "12");
        reply.message.SetBit(62, "PERMINTAAN LAPORAN TIDAK DIKENAL");
        return;
    }
    // "003" and "007" carry the settlement date (yyyy-mm-dd) right after the sub-function.
    const QDate date = QDate::fromString(QString::fromStdString(Copy(data, 4, 10)), "yyyy-MM-dd");
    const QDate today = clock_.Now().date();
    const std::string idPP = Trim(request.message.GetBit(42));
    for (const DemoReportEntry& entry : entries_) {
        if (entry.idPP != idPP || entry.kind != kind) continue;
        // A dated entry never matches "001". For "003" and "007" it needs a readable date equal to
        // today plus the offset: with day "-1" only a request dated yesterday matches, and one
        // dated today moves on to later entries.
        if (entry.day != "*" &&
            (kind == "001" || !date.isValid() || date != today.addDays(std::stoi(entry.day))))
            continue;
        if (entry.file == "-") {
            reply.message.SetBit(39, "14");
            reply.message.SetBit(62, entry.text);
        } else {
            reply.message.SetBit(39, "00");
            reply.message.SetBit(62, entry.file);
        }
        return;
    }
    reply.message.SetBit(39, "14");
    reply.message.SetBit(62, "DATA LAPORAN TIDAK DITEMUKAN");
}

}  // namespace tago::sim
