// The payment report's requests (administrative code "509" on the report connection): the demo
// host names a report file of the demo FTP server for the choice lists ("001"), a day's payments
// ("003") and a month recap ("007"), or refuses a day it has no payments for. Which file answers
// comes from reports.txt; see sim/data/README.md.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "sim/dispatcher.h"

namespace tago::sim {

struct DemoReportEntry {
    std::string idPP;
    std::string kind;   // "001", "003" or "007"
    std::string day;    // "*" any day, else the day as an offset from today ("0", "-1", ...)
    std::string file;   // the file the host names; "-": the request is refused
    std::string text;   // the refusal's text (element 62), may be empty
};

class DemoReports {
  public:
    explicit DemoReports(const Clock& clock) : clock_(clock) {}

    // Reads reports.txt of a folder. False with the file and line in *error when it is missing
    // or malformed.
    bool Load(const std::string& folder, std::string* error);
    void Add(DemoReportEntry entry) { entries_.push_back(std::move(entry)); }

    void Register(Dispatcher& dispatcher);

    // Requests received per sub-function, and the last data (element 48) of each.
    int Requests(std::string_view subFunction) const;
    std::string LastData(std::string_view subFunction) const;

  private:
    void OnRequest(const DemoRequest& request, DemoReply& reply);

    const Clock& clock_;
    std::vector<DemoReportEntry> entries_;
    std::map<std::string, int> requests_;
    std::map<std::string, std::string> lastData_;
};

}  // namespace tago::sim
