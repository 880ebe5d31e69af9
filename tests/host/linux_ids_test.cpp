// The Linux hardware ids behind the fingerprint: stable and in the adapter form.
#include <gtest/gtest.h>

#include <regex>

#include "platform/platform.h"

namespace tago {
namespace {

TEST(LinuxPlatformIds, StableAndWellFormed) {
    LinuxPlatform machine;
    const auto macs = machine.AdapterMacs();
    EXPECT_EQ(machine.AdapterMacs(), macs);
    const std::regex form("([0-9A-F]{2}-){5}[0-9A-F]{2}");
    for (const std::string& mac : macs)
        EXPECT_TRUE(std::regex_match(mac, form)) << mac;

    const auto devices = machine.BlockDevices();
    const auto again = machine.BlockDevices();
    ASSERT_EQ(again.size(), devices.size());
    for (size_t i = 0; i < devices.size(); ++i) {
        EXPECT_EQ(again[i].model, devices[i].model);
        EXPECT_EQ(again[i].serial, devices[i].serial);
        EXPECT_EQ(again[i].revision, devices[i].revision);
    }
}

}  // namespace
}  // namespace tago
