// Small system services other features call: setting the machine's clock from the host's time
// and opening a web page in the system's browser. Both go through the Platform seam.
#pragma once

#include <string_view>

namespace tago {

class ActivityLog;
class Platform;
class SiteProfile;

// Sets the machine's local time, only where the site profile allows it (set_machine_clock).
// False, with a log line, when the switch is off, a component is out of range (negative or
// 65536 and above) or names no real date and time, or the system refuses (no privilege).
bool SetLocalClock(Platform& platform, const SiteProfile& site, const ActivityLog& log, int year,
                   int month, int day, int hour, int minute, int second, int millisecond);

// An http or https address with a host: the only kind the client opens for the host.
bool IsWebAddress(std::string_view address);

// Opens a web address in the system's browser. Only http and https addresses are opened: the
// addresses come from the host, and nothing it sends may start a program or open a local file.
bool ShellOpen(Platform& platform, const ActivityLog& log, std::string_view address);

}  // namespace tago
