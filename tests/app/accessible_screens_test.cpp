// Every screen the console can open, as an assistive tool meets it: each control named, each
// choice box named by its caption with entries a tool can choose, each acting grid cell with an
// action, no hidden column in the tree, and no state said by colour alone.
#include <gtest/gtest.h>

#include <set>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "app/screen_wiring.h"
#include "console/console_actions.h"
#include "print/printer_sink_sim.h"
#include "support/demo_context.h"
#include "support/screen_probe.h"
#include "web/demo_ftp.h"
#include "web/demo_servers.h"
#include "web/web_types.h"

namespace tago {
namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

struct Probe {
    const char* what;
    std::vector<std::string> (*find)(QWidget&);
};

const Probe kProbes[] = {
    {"controls without a name", &test::UnnamedControls},
    {"choice boxes not named by their caption", &test::ChoosersNotByCaption},
    {"acting cells without an action", &test::CellsWithoutAction},
    {"states by colour alone", &test::StatesByColourOnly},
    {"hidden columns in the tree", &test::HiddenColumnsReported},
};

TEST(AccessibleScreensTest, EveryRegisteredScreenIsNamedChoosableAndSaysItsStates) {
    test::DemoHostContext demo;
    ASSERT_TRUE(demo.started) << demo.startError;
    test::DemoWebServer web;
    ASSERT_TRUE(web.Start());
    // Report screens fetch their lists from the file server when they open.
    test::DemoFtpServer ftp;
    ASSERT_TRUE(ftp.Start());
    AppContext& c = demo.ctx();
    demo.PrepareConsole();
    c.channelState.ServiceEndpoint[kCatalogueEntry] =
        "127.0.0.1:" + std::to_string(web.Port()) + ":5";
    c.channelState.ServiceEndpoint[kFileDownloadEntry] =
        "127.0.0.1:" + std::to_string(ftp.Port()) + ":5";
    c.session.DownloadToken = "dl-token-1";
    c.config.ConfigPaper = "0";
    c.config.ConfigTypePrinter = "LX-300+";
    c.startup.DotMatrixMode = true;
    c.UseRawSink(std::make_unique<test::PrinterSinkSimulator>());
    RegisterScreens(c);

    // Every screen the console's actions open.
    std::set<std::string> names;
    for (const ProductAction& action : ProductActions())
        if (c.screens.Find(action.screen) != nullptr) names.insert(action.screen);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);

        QPointer<QWidget> screen = (*c.screens.Find(name))(c, nullptr);
        ASSERT_NE(screen, nullptr);
        screen->show();
        QApplication::processEvents();
        if (screen) {
            for (const Probe& probe : kProbes)
                EXPECT_EQ(Joined(probe.find(*screen)), "") << probe.what;
        }
        delete screen.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        c.console.ProductCode.clear();
    }
}

}  // namespace
}  // namespace tago
