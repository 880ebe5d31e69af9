#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/platform.h"

namespace tago {
namespace {

// Under X11 the screen-saver extension tells the desktop's idle time; elsewhere (offscreen,
// Wayland) the platform says nothing and the console counts its own input.
TEST(DesktopIdleTime, OnlyUnderX11) {
    LinuxPlatform platform;
    const std::optional<qint64> idle = platform.DesktopIdleMs();
    if (QGuiApplication::platformName() == "xcb") {
        ASSERT_TRUE(idle.has_value());
        EXPECT_GE(*idle, 0);
    } else {
        EXPECT_FALSE(idle.has_value());
    }
}

}  // namespace
}  // namespace tago
