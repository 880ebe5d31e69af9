#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "host/ui/busy_window.h"

namespace tago {
namespace {

TEST(BarAnimation, SweepsRightThenBack) {
    BarAnimation bar(100);  // step 2
    struct {
        int steps;
        int c, b, phase;
    } trace[] = {
        {1, 0, 2, 0},     {49, 0, 100, 0},   // b reaches w, not past it
        {1, 0, 100, 1},                      // passes w: clamped, phase 1
        {49, 98, 100, 1}, {1, 100, 100, 2},  // c reaches b
        {49, 2, 100, 2},  {1, 0, 100, 3},    // c falls below 1
        {49, 0, 2, 3},    {1, 0, 0, 0},      // b falls below 1: round again
    };
    for (const auto& t : trace) {
        for (int i = 0; i < t.steps; ++i)
            bar.Step();
        EXPECT_EQ(bar.c, t.c);
        EXPECT_EQ(bar.b, t.b);
        EXPECT_EQ(bar.phase, t.phase);
    }
}

TEST(BarAnimation, NarrowAreaStaysEmpty) {
    BarAnimation bar(49);
    for (int i = 0; i < 10; ++i)
        bar.Step();
    EXPECT_EQ(bar.b - bar.c, 0);
}

TEST(BusyWindow, ApplicationModalWhileShown) {
    TF_ProsesThread window;
    EXPECT_FALSE(window.isVisible());
    window.ShowBusy();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(QApplication::activeModalWidget(), &window);
    EXPECT_EQ(window.size(), QSize(158, 64));
    EXPECT_NE(window.findChild<QLabel*>()->text().indexOf("Sedang Proses ..."), -1);
    window.HideBusy();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The seconds left of the wait's time limit, rounded up; none without a limit. A nested wait
// keeps the outer count.
TEST(BusyWindow, CountsTheSecondsOfTheTimeLimit) {
    TF_ProsesThread window;
    window.SetTimeLimit(5000);
    window.ShowBusy();
    EXPECT_EQ(window.SecondsLeft(), 5);
    window.SetTimeLimit(60000);
    window.ShowBusy();
    EXPECT_EQ(window.SecondsLeft(), 5);
    window.HideBusy();
    window.HideBusy();
    window.SetTimeLimit(0);
    window.ShowBusy();
    EXPECT_EQ(window.SecondsLeft(), 0);
    window.HideBusy();
}

}  // namespace
}  // namespace tago
