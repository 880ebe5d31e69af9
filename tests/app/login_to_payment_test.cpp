// The whole counter as an operator meets it: log in at the login window, the console opens,
// "PLN POSTPAID" from its menu, inquire a customer, type the cash, confirm, and the bill is paid
// once with its receipt printed.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "console/menu_utama.h"
#include "core/text.h"
#include "core/ui/rupiah_edit.h"
#include "print/printer_sink_sim.h"
#include "products/pln_postpaid.h"
#include "products/product_screens.h"
#include "paykit/product_widgets.h"
#include "session/login_window.h"
#include "support/demo_context.h"

namespace tago {
namespace {

constexpr const char* kAgus = "531100000001";  // one month, see sim/data/pln_customers.txt

TEST(LoginToPayment, AnOperatorLogsInOpensPlnPostpaidAndPaysOneBill) {
    test::DemoHostContext demo;
    ASSERT_TRUE(demo.started) << demo.startError;
    AppContext& c = demo.ctx();
    c.session = SessionState{};  // nobody is logged in yet
    c.startup.DeviceKey = "0123456789ABCDEF0123456789ABCDEF";
    c.startup.AppVersion = "2.0.0.1";
    c.channelSettings.HostPort = std::to_string(demo.host->ConfigPort());
    c.channelSettings.ServerOrder = "01234";
    c.config.ConfigLink = "1";
    c.config.ConfigPaper = "0";
    c.config.ConfigTypePrinter = "PRINTER_TINTA";
    c.startup.DotMatrixMode = true;
    auto sink = std::make_unique<test::PrinterSinkSimulator>();
    test::PrinterSinkSimulator* printer = sink.get();
    c.UseRawSink(std::move(sink));
    RegisterProductScreens(c.screens);

    bool consoleOpened = false;
    bool screenShown = false;
    // The console as the login opens it, acted on while it shows.
    c.hooks.openConsole = [&](QWidget*) {
        consoleOpened = true;
        TF_MenuUtama console(c);
        console.execDialog = [](QDialog&) { return 0; };
        console.resize(1280, 800);
        console.show();
        console.RunAfterShow();
        console.RunAction("actPLNPostpaidFM");
        auto* screen = console.findChild<Tf_pln_postpaidfm*>();
        ASSERT_NE(screen, nullptr);
        screenShown = screen->isVisible();
        auto* field = screen->findChild<DigitsEdit*>("txtIdpel");
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, kAgus);
        QTest::keyClick(field, Qt::Key_Return);
        demo.ui.QueueAnswer(kResultYes);  // "U02:C-TR": pay now?
        demo.ui.QueueAnswer(kResultYes);  // and the insurance the demo login offers with it
        QTest::keyClicks(screen->findChild<TmmRupiahEdit*>("txtBayar"), "1000000");
        QTest::mouseClick(screen->findChild<QPushButton*>("btnBayar"), Qt::LeftButton);
    };

    TF_LoginUSER login(c);
    login.Conversation().localAddress = [] { return std::string("10.0.0.7"); };
    login.Conversation().systemName = [] { return std::string("Unknown (Windows 6.1)"); };
    login.show();
    login.txtUserID->clear();
    QTest::keyClicks(login.txtUserID, "kasir1");
    QTest::keyClick(login.txtUserID, Qt::Key_Return);
    QTest::keyClicks(login.txtPasswordID, "rahasia1");
    QTest::keyClick(login.txtPasswordID, Qt::Key_Return);

    ASSERT_TRUE(consoleOpened);
    EXPECT_TRUE(c.session.LoggedIn);
    EXPECT_TRUE(screenShown);
    // One payment, not repeated; its receipt printed; the operator told the run is done.
    EXPECT_EQ(demo.pln.Payments(), 2);  // the bill and the insurance bought with it
    EXPECT_EQ(demo.pln.DuplicatePayments(), 0);
    EXPECT_EQ(demo.products.DuplicatePayments(), 0);
    EXPECT_GE(printer->Jobs().size(), 1u);
    bool done = false;
    for (const OperatorMessage& m : demo.ui.Messages())
        done = done || m.text.find("TRANSAKSI SELESAI") != std::string::npos;
    EXPECT_TRUE(done);
    EXPECT_EQ(demo.ui.UnansweredConfirmations(), 0);
}

}  // namespace
}  // namespace tago
