// A platform with fixed ids that records what the program asked of the machine.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace tago::test {

// Every query returns the public field of the same role, so a test sets up the machine it wants
// before the call; every action is only recorded, counted or appended in call order, and nothing
// reaches the real machine.
class FakePlatform : public Platform {
public:
    std::vector<BlockDeviceInfo> blockDevices{{"DEMO DISK 500", "SN0001", "1.0"}};
    std::vector<std::string> macs{"52-54-00-12-34-56"};
    std::string userName = "kasir";
    std::string volumeSerial = "1A2B3C4D";
    std::string programFileName = "/opt/tago/tago-client";
    DefaultPrinterInfo printer;  // none by default
    // Left empty, so DesktopIdleMs reports no idle time unless a test sets one.
    std::optional<qint64> idleMs;

    int restarts = 0;
    std::vector<std::string> started;  // StartProgram paths
    std::vector<int> exits;
    std::vector<QDateTime> clockSets;
    std::vector<std::string> opened;
    int printerProbes = 0;
    bool clockSetAllowed = true;  // false: the system refuses, as without the privilege

    std::vector<BlockDeviceInfo> BlockDevices() override { return blockDevices; }
    std::vector<std::string> AdapterMacs() override { return macs; }
    std::string UserName() override { return userName; }
    std::string VolumeSerialHex() override { return volumeSerial; }
    std::string ProgramFileName() override { return programFileName; }
    void RestartProgram() override { ++restarts; }
    void StartProgram(const std::string& path) override { started.push_back(path); }
    void ExitProgram(int code) override { exits.push_back(code); }
    // The requested time is recorded even when clockSetAllowed is false, so a test can see a
    // refused attempt as well as its result.
    bool SetLocalClock(const QDateTime& when) override {
        clockSets.push_back(when);
        return clockSetAllowed;
    }
    bool ShellOpen(const std::string& target) override {
        opened.push_back(target);
        return true;
    }
    // Each call counts as a probe, so a test can check how often the printer was looked up.
    DefaultPrinterInfo DefaultPrinter() override {
        ++printerProbes;
        return printer;
    }
    std::optional<qint64> DesktopIdleMs() override { return idleMs; }
};

}  // namespace tago::test
