// A machine with fixed hardware ids.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace tago::test {

// Stands in for Platform in tests with fixed answers. The hardware ids come from the public
// fields, and each getter returns its field by value, so a test can overwrite a field before
// calling.
class FakePlatform : public Platform {
  public:
    std::vector<BlockDeviceInfo> devices{{"DEMO SSD 256", "S1234", "FW01"},
                                         {"DEMO HDD 1T", "WX99", "CC43"}};
    std::vector<std::string> macs{"52-54-00-12-34-56", "52-54-00-AB-CD-EF"};
    std::string user = "kasir";

    std::vector<BlockDeviceInfo> BlockDevices() override { return devices; }
    std::vector<std::string> AdapterMacs() override { return macs; }
    std::string UserName() override { return user; }
    std::string VolumeSerialHex() override { return "1A2B3C4D"; }
    std::string ProgramFileName() override { return "tago-client"; }
    // Restart, exit, clock setting and shell open do nothing here. The two bool calls report
    // failure, and the printer and idle-time calls give empty results.
    void RestartProgram() override {}
    void ExitProgram(int) override {}
    bool SetLocalClock(const QDateTime&) override { return false; }
    bool ShellOpen(const std::string&) override { return false; }
    DefaultPrinterInfo DefaultPrinter() override { return {}; }
    std::optional<qint64> DesktopIdleMs() override { return std::nullopt; }
};

}  // namespace tago::test
