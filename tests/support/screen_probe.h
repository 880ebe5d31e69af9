// Screen tests look at a screen the way the operator does: shown and active, its controls found
// by their names.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

namespace tago::test {

// Shows the screen as the console's work area does and waits until it is the active window.
inline void ShowActive(QWidget& screen) {
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
}

// The control of that name inside the screen; a failure (and nullptr) when there is none.
template <typename T>
T* Control(const QWidget& screen, const char* name) {
    T* widget = screen.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

}  // namespace tago::test
