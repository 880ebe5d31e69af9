// A product screen on its real widgets next to the demo host and its catalogue service (a
// private copy of the demo catalogue a test may change), with the printer's jobs kept in memory.
#pragma once

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "print/printer_sink_sim.h"
#include "products/product_screens.h"
#include "support/demo_context.h"
#include "web/demo_servers.h"

namespace tago::test {

template <typename Screen>
class CatalogueScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(demo.started) << demo.startError;
        ASSERT_TRUE(web.Start());
        AppContext& c = demo.ctx();
        c.channelState.ServiceEndpoint[kCatalogueEntry] =
            "127.0.0.1:" + std::to_string(web.Port()) + ":5";
        c.session.DownloadToken = "dl-token-1";
        c.config.ConfigPaper = "0";
        c.config.ConfigTypePrinter = "LX-300+";
        c.startup.DotMatrixMode = true;
        auto sink = std::make_unique<PrinterSinkSimulator>();
        printer = sink.get();
        c.UseRawSink(std::move(sink));
        RegisterProductScreens(c.screens);
    }
    void TearDown() override { delete screen.data(); }

    // As the console opens it: its endpoint, a fresh instance shown (the last one closed).
    void Open(const char* className, int endpoint) {
        delete screen.data();
        AppContext& c = demo.ctx();
        c.channel.SelectEndpoint(c.channelState.ServiceEndpoint[static_cast<std::size_t>(endpoint)]);
        const ScreenFactory* factory = c.screens.Find(className);
        ASSERT_NE(factory, nullptr);
        screen = qobject_cast<Screen*>((*factory)(c, nullptr));
        ASSERT_NE(screen, nullptr);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.data()));
    }

    template <typename T>
    T* Find(const char* name) {
        T* widget = screen->template findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Every message the operator saw: code, number, text.
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const OperatorMessage& m : demo.ui.Messages())
            texts.push_back(m.code + ":" + std::to_string(m.number) + " " + m.text);
        return texts;
    }
    // What reached the demo host's prepaid sales: entry, processing code, [element 48], amount.
    std::vector<std::string> Seen() const {
        std::vector<std::string> seen;
        for (const sim::PrepaidSeen& s : demo.credit.Seen())
            seen.push_back(std::to_string(s.entry) + " " + s.processingCode + " [" + s.element48 +
                           "] " + std::to_string(s.amount));
        return seen;
    }
    Money Balance() const { return demo.products.BalanceOf("QAL0001")->balance; }

    DemoHostContext demo;
    DemoWebServer web;
    PrinterSinkSimulator* printer = nullptr;
    QPointer<Screen> screen;
};

}  // namespace tago::test
