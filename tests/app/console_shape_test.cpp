// The console keeps its shape: every screen its actions open, once closed, leaves the console's
// own controls (the shortcut row, the information panel with "INFO LAIN", the bottom strip)
// exactly as they were before it opened. On the way, no screen shows a toolkit's own button text.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTcpServer>

#include "app/screen_wiring.h"
#include "console/console_actions.h"
#include "console/menu_utama.h"
#include "print/printer_sink_sim.h"
#include "support/demo_context.h"

namespace tago {
namespace {

// Every named control of the console's work area that shows, with where it lies.
std::vector<std::string> VisibleControls(const TF_MenuUtama& console) {
    std::vector<std::string> shown;
    for (QWidget* w : console.pUtama->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || !w->isVisible()) continue;
        const QRect r = w->geometry();
        shown.push_back(w->objectName().toStdString() + " " + std::to_string(r.x()) + "," +
                        std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
                        std::to_string(r.height()));
    }
    std::sort(shown.begin(), shown.end());
    return shown;
}

// Button texts a toolkit puts on its standard buttons: a cashier never reads them on our
// screens (the texts the program's documents quote, such as "&OK" or "C&lose", are ours).
const std::set<std::string> kToolkitButtonTexts = {"OK",
                                                   "Cancel",
                                                   "&Cancel",
                                                   "Yes",
                                                   "&Yes",
                                                   "No",
                                                   "&No",
                                                   "Apply",
                                                   "&Apply",
                                                   "Save",
                                                   "&Save",
                                                   "Open",
                                                   "&Open",
                                                   "Help",
                                                   "Abort",
                                                   "Retry",
                                                   "Ignore",
                                                   "Discard",
                                                   "Reset",
                                                   "Close",
                                                   "Restore Defaults",
                                                   "Yes to All",
                                                   "No to All",
                                                   "Save All",
                                                   "Show Details...",
                                                   "Hide Details..."};

std::vector<std::string> ToolkitTexts(const QWidget& screen) {
    std::vector<std::string> found;
    for (const QAbstractButton* b : screen.findChildren<QAbstractButton*>()) {
        const std::string text = b->text().toStdString();
        if (kToolkitButtonTexts.count(text) != 0)
            found.push_back(b->objectName().toStdString() + " \"" + text + "\"");
    }
    return found;
}

// A port nobody listens on: bound, then released.
quint16 ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

TEST(ConsoleShapeTest, ClosingAnyScreenGivesTheConsoleBackAsItWas) {
    test::DemoHostContext demo;
    ASSERT_TRUE(demo.started) << demo.startError;
    AppContext& c = demo.ctx();
    demo.PrepareConsole();
    c.session.AutoLogoffMinutes = 10;
    c.UseRawSink(std::make_unique<test::PrinterSinkSimulator>());
    // No catalogue web service: screens that read their lists there open with empty lists at
    // once (their shape is what counts here, not their lists).
    c.channelState.ServiceEndpoint[67] = "127.0.0.1:" + std::to_string(ClosedPort()) + ":5";
    RegisterScreens(c);
    TF_MenuUtama console(c);
    console.execDialog = [](QDialog&) { return 0; };
    console.resize(1366, 768);
    console.show();
    console.RunAfterShow();
    Settle();
    const std::vector<std::string> before = VisibleControls(console);
    ASSERT_FALSE(before.empty());

    // Every registered screen with TAGO_ALL_SCREENS set (several minutes: some screens wait
    // out their page or list time-outs here); otherwise the ones that once broke the console's
    // shape and a screen of each kind that hides a strip.
    const bool all = qEnvironmentVariableIsSet("TAGO_ALL_SCREENS");
    const std::set<std::string> kChosen = {"actPDAM",         "mnMultiPayment", "actAsuransi",
                                           "acCekPelunasan",  "actKolektif",    "actBayarMudahPLN",
                                           "actPLNPostpaidFM"};
    for (const ProductAction& action : ProductActions()) {
        if (action.screen == kSettingsScreen || c.screens.Find(action.screen) == nullptr) continue;
        if (!all && kChosen.count(action.action) == 0) continue;
        SCOPED_TRACE(action.action + " " + action.screen);
        console.RunAction(action.action);
        Settle();
        QWidget* screen = console.Screen(action.screen);
        if (screen == nullptr) continue;  // refused before it opened (a notice, a right)
        EXPECT_EQ(ToolkitTexts(*screen), std::vector<std::string>{});
        QPointer<QWidget> open(screen);
        screen->close();
        Settle();
        if (open) delete open.data();  // a screen that only hides on close goes all the same
        Settle();
        EXPECT_EQ(VisibleControls(console), before);
    }
}

}  // namespace
}  // namespace tago
