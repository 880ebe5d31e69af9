// The seam to the operating system: what the program asks of the machine it runs on.
// Production uses LinuxPlatform; tests use a fake that records calls and returns fixed ids.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QDateTime>

#include "platform/printer_probe.h"

namespace tago {

struct BlockDeviceInfo {
    std::string model;
    std::string serial;
    std::string revision;
};

class Platform {
  public:
    virtual ~Platform() = default;

    // Hardware identity (terminal fingerprint and device key).
    virtual std::vector<BlockDeviceInfo> BlockDevices() = 0;
    virtual std::vector<std::string> AdapterMacs() = 0;  // physical adapters, "XX-XX-..." form
    virtual std::string UserName() = 0;
    // 8 upper-case hex digits identifying the volume that holds the working folder.
    virtual std::string VolumeSerialHex() = 0;

    // Process and machine.
    virtual std::string ProgramFileName() = 0;  // the running executable
    virtual void RestartProgram() = 0;          // start a new instance, then end this one
    // Starts the executable at path with this run's arguments and working folder, then ends
    // this one (the update starts its new build this way).
    virtual void StartProgram(const std::string& path) {
        (void)path;
        RestartProgram();
    }
    virtual void ExitProgram(int code) = 0;
    // Sets the machine's clock; false (logged by the caller) without the privilege.
    virtual bool SetLocalClock(const QDateTime& when) = 0;
    virtual bool ShellOpen(const std::string& target) = 0;

    virtual DefaultPrinterInfo DefaultPrinter() = 0;
    // Whole-desktop idle time where the platform tells it; nothing otherwise.
    virtual std::optional<qint64> DesktopIdleMs() = 0;
};

class LinuxPlatform : public Platform {
  public:
    std::vector<BlockDeviceInfo> BlockDevices() override;
    std::vector<std::string> AdapterMacs() override;
    std::string UserName() override;
    std::string VolumeSerialHex() override;
    std::string ProgramFileName() override;
    void RestartProgram() override;
    void StartProgram(const std::string& path) override;
    void ExitProgram(int code) override;
    bool SetLocalClock(const QDateTime& when) override;
    bool ShellOpen(const std::string& target) override;
    DefaultPrinterInfo DefaultPrinter() override { return ProbeDefaultPrinter(); }
    // From the X11 screen-saver extension when running on X11; nothing elsewhere (Wayland,
    // offscreen) or without the extension.
    std::optional<qint64> DesktopIdleMs() override;
};

}  // namespace tago
