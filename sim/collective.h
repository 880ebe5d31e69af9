// What the demo host keeps of each payment point's collectors and members, and its answers to the
// collective requests (administrative code "510"): the list as a report file ("001"), register
// and unregister ("002" to "005"), the next collector ID ("008") and the end of an idle
// synchronisation ("009"). The same lists are served as files by the demo catalogue service and
// the demo FTP server; see sim/data/README.md.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sim/dispatcher.h"

namespace tago::sim {

struct DemoCollector {
    std::string idPP;
    std::string id;
    std::string nama;
    std::string pcode;
    bool operator==(const DemoCollector&) const = default;
};

struct DemoMember {
    std::string idkolektor;
    std::string idpel;
    std::string nama;
    std::string pcode;
    std::string reserved;
    bool operator==(const DemoMember&) const = default;
};

class DemoCollective {
  public:
    static constexpr int kEveryChange = -1;

    // Reads collective_collectors.txt and collective_members.txt of a folder. False with the
    // file and line in *error when one is missing or malformed.
    bool Load(const std::string& folder, std::string* error);
    void AddCollector(DemoCollector collector);
    void AddMember(DemoMember member);

    void Register(Dispatcher& dispatcher);

    // The next `times` register or unregister requests ("002" to "005") are refused with "05";
    // kEveryChange refuses all of them, 0 none.
    void FailChanges(int times) { failures_ = times; }
    // The collector ID replies ("008") carry no valid day token.
    void ForgeIdReplies(bool on) { forgeIdReplies_ = on; }
    // The collector ID requests ("008") are refused with "05" and a text in element 120.
    void RefuseIdRequests(bool on) { refuseIdRequests_ = on; }
    // The last sequence number used by a payment point; the next ID request answers it. Without
    // this it is the highest of the point's collector IDs (merchant ID + three digits), or 0.
    void SetLastSequence(const std::string& idPP, int last) { lastSequence_[idPP] = last; }
    int LastSequence(const std::string& idPP) const;
    // Where "001" writes the point's current list before naming it (the reporting folder of the
    // FTP server). Empty: the file is only named, as committed under sim/data/ftp/reporting.
    void SetReportFolder(std::string folder) { reportFolder_ = std::move(folder); }

    // The list of a payment point as the host sends it: "id|nama|pcode#"..., "+",
    // "idkolektor|idpel|nama|pcode|reserved#"...
    std::string ListOf(const std::string& idPP) const;
    static std::string ReportFileName(const std::string& idPP);

    std::vector<DemoCollector> CollectorsOf(const std::string& idPP) const;
    std::vector<DemoMember> MembersOf(const std::string& idPP) const;
    // Requests received per sub-function ("001" ... "009").
    int Requests(std::string_view subFunction) const;

  private:
    void OnRequest(const DemoRequest& request, DemoReply& reply);
    bool Refused(DemoReply& reply);
    const DemoCollector* FindCollector(const std::string& id) const;

    std::vector<DemoCollector> collectors_;
    std::vector<DemoMember> members_;
    std::set<std::string> points_;  // payment points that have a list, even an empty one
    std::map<std::string, int> lastSequence_;
    std::map<std::string, int> requests_;
    std::string reportFolder_;
    int failures_ = 0;
    bool forgeIdReplies_ = false;
    bool refuseIdRequests_ = false;
};

}  // namespace tago::sim
