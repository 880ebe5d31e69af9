// The electricity screens as the console opens them: "PLN PREPAID", "PLN NONTAGLIS", the second
// "PLN POSTPAID" and the "TOKEN PLN" shortcut, each on its mode and endpoint, and a token bought
// from the shortcut's screen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "console/menu_utama.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/product_widgets.h"
#include "print/printer_sink_sim.h"
#include "products/pln_postpaid_detail.h"
#include "products/pln_prepaid.h"
#include "products/product_screens.h"
#include "support/demo_context.h"

namespace tago {
namespace {

// Starts a demo host, points the channel settings at its config port, and installs a dot-matrix
// printer simulator whose jobs the tests count. It registers the product screens and shows the
// console at 1366x768, with every dialog answered by 0.
class ElectricityFromTheConsole : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(demo.started) << demo.startError;
        AppContext& c = demo.ctx();
        c.channelSettings.HostPort = std::to_string(demo.host->ConfigPort());
        c.channelSettings.ServerOrder = "01234";
        c.config.ConfigLink = "1";
        c.config.ConfigPaper = "0";
        c.config.ConfigTypePrinter = "LX-300+";
        c.startup.DotMatrixMode = true;
        c.session.BlockStatus = "0";
        c.session.BlockInfo = "1|5";
        auto sink = std::make_unique<test::PrinterSinkSimulator>();
        // The raw pointer is taken before the sink moves into the context, which then owns it; the
        // tests read printed jobs through this pointer.
        printer = sink.get();
        c.UseRawSink(std::move(sink));
        RegisterProductScreens(c.screens);
        console = std::make_unique<TF_MenuUtama>(c);
        // Dialogs run through execDialog return 0 at once instead of waiting for a user.
        console->execDialog = [](QDialog&) { return 0; };
        console->resize(1366, 768);
        console->show();
        console->RunAfterShow();
    }
    void Click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    // The channel's current port, compared with the port of a service entry after each screen
    // opens.
    std::string Port() { return demo.ctx().channelState.CurrentPort; }
    std::string PortOf(int entry) const { return std::to_string(demo.host->ServicePort(entry)); }

    test::DemoHostContext demo;
    test::PrinterSinkSimulator* printer = nullptr;
    std::unique_ptr<TF_MenuUtama> console;
};

TEST_F(ElectricityFromTheConsole, MenuItemsAndTheShortcutOpenTheirModesAndEndpoints) {
    const struct {
        int item;  // of "LISTRIK PLN"
        const char* screen;
        const char* mode;
        // The service-list entry whose port the channel must be on once the item has opened its
        // screen.
        int entry;
    } items[] = {
        {1, "TF_plnprepaidfm", "1", 2},
        {2, "TF_plnprepaidfm", "2", 3},
        {3, "Tf_pln_postpaidfmDetail", "", 1},
    };
    for (const auto& i : items) {
        Click(console->BarHeader("mnPLN"));
        // The first click may collapse a bar left open by the previous pass; a second click then
        // reopens it, so the item can be clicked either way.
        if (!console->BarExpanded("mnPLN")) Click(console->BarHeader("mnPLN"));
        Click(console->MenuItem("mnPLN", i.item));
        QWidget* screen = console->VisibleScreen();
        ASSERT_NE(screen, nullptr) << i.item;
        EXPECT_EQ(screen->objectName().toStdString(), i.screen) << i.item;
        EXPECT_EQ(Port(), PortOf(i.entry)) << i.item;
        // Only the prepaid screen has a mode; the postpaid detail row leaves mode empty, and it is
        // not checked.
        if (auto* prepaid = qobject_cast<TF_plnprepaidfm*>(screen)) {
            EXPECT_EQ(prepaid->Mode(), i.mode);
        }
        // Inside the work area of a 1366x768 display.
        EXPECT_LE(screen->width(), console->pUtama->width()) << i.item;
        EXPECT_LE(screen->y() + screen->height(), console->pUtama->height()) << i.item;
    }

    // "TOKEN PLN": a token bought on the token endpoint.
    Click(console->imgMenu[0]);
    auto* prepaid = qobject_cast<TF_plnprepaidfm*>(console->VisibleScreen());
    ASSERT_NE(prepaid, nullptr);
    EXPECT_EQ(prepaid->Mode(), "1");
    EXPECT_EQ(demo.ctx().console.ProductCode, "100302");
    EXPECT_EQ(Port(), PortOf(2));
    EXPECT_EQ(FromQString(prepaid->findChild<QLabel*>("lblHeader")->text()),
              " PEMBELIAN PLN (PREPAID PLN) ");
    auto* number = prepaid->findChild<DigitsEdit*>("txtNoMeterSmart");
    // Return submits the meter number before the amount is typed.
    QTest::keyClicks(number, "14200000001");
    QTest::keyClick(number, Qt::Key_Return);
    QTest::keyClicks(prepaid->findChild<TmmRupiahEdit*>("txtBayarPrepaid"), "25000");
    // Queued before the click, so the confirmation raised by the pay button takes this yes answer
    // instead of blocking.
    demo.ui.QueueAnswer(kResultYes);
    QTest::mouseClick(prepaid->findChild<QPushButton*>("buBayarSmart"), Qt::LeftButton);
    // The ledger is read under the customer id "532200000001", not the typed meter number. One
    // payment, one print job and no unanswered confirmation together show that the purchase ran
    // exactly once.
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("532200000001"), 1);
    EXPECT_EQ(printer->Jobs().size(), 1u);
    EXPECT_EQ(demo.ui.Last().text, "\r\nTRANSAKSI SELESAI\r\n");
    EXPECT_EQ(demo.ui.UnansweredConfirmations(), 0);
}

}  // namespace
}  // namespace tago
