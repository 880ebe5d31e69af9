// A counter before login next to the in-process demo host, the login window over it, and the
// helpers the session tests share: typing, acting on modal windows while they show, and reading
// back the administrative requests the host received.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "host/iso8583.h"
#include "session/login_window.h"
#include "support/demo_context.h"

namespace tago::test {

inline constexpr const char* kDeviceKey = "0123456789ABCDEF0123456789ABCDEF";

// Runs action on the first visible top-level window of type T once it shows (the caller then
// opens it modally). Gives up after a long while, so a window that never comes fails the
// test's own checks instead of hanging it.
template <typename T>
void WhenShown(
    std::function<void(T*)> action, std::function<bool(T*)> ready = [](T*) { return true; }) {
    auto* timer = new QTimer;
    auto ticks = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, action, ready] {
        if (++*ticks > 6000) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* shown = qobject_cast<T*>(w);
            if (shown == nullptr || !shown->isVisible() || !ready(shown)) continue;
            timer->stop();
            timer->deleteLater();
            action(shown);
            return;
        }
    });
    timer->start();
}

inline void Type(QLineEdit* edit, const std::string& text) {
    edit->clear();
    QTest::keyClicks(edit, QString::fromStdString(text));
}

inline void Enter(QWidget* widget) {
    QTest::keyClick(widget, Qt::Key_Return);
}

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(demo.started) << demo.startError;
        ctx.session = SessionState{};
        ctx.startup.DeviceKey = kDeviceKey;
        ctx.startup.AppVersion = "2.0.0.1";
        ctx.hooks.openConsole = [this](QWidget* parent) {
            ++consoleOpens;
            loginVisibleAtConsole = parent != nullptr && parent->isVisible();
        };
        ctx.hooks.openUpdater = [this](QWidget*) { ++updaterOpens; };
    }

    std::unique_ptr<TF_LoginUSER> OpenLogin() {
        auto window = std::make_unique<TF_LoginUSER>(ctx);
        window->Conversation().localAddress = [] { return std::string("10.0.0.7"); };
        window->Conversation().systemName = [] { return std::string("Unknown (Windows 6.1)"); };
        window->show();
        return window;
    }

    // Operator code, Enter, password, Enter: the login as the operator does it.
    void LogIn(TF_LoginUSER& window, const std::string& user, const std::string& password) {
        Type(window.txtUserID, user);
        Enter(window.txtUserID);
        Type(window.txtPasswordID, password);
        Enter(window.txtPasswordID);
    }

  public:
    // The administrative requests the host received, in order.
    std::vector<TIsoAJN> Requests() const {
        std::vector<TIsoAJN> out;
        for (const std::string& body : demo.Received()) {
            TIsoAJN m;
            m.Unpack(body);
            if (m.GetBit(0) == "0800") out.push_back(m);
        }
        return out;
    }
    std::vector<std::string> Codes() const {
        std::vector<std::string> out;
        for (const TIsoAJN& m : Requests())
            out.push_back(m.GetBit(70));
        return out;
    }
    std::vector<TIsoAJN> RequestsOf(const std::string& code) const {
        std::vector<TIsoAJN> out;
        for (const TIsoAJN& m : Requests())
            if (m.GetBit(70) == code) out.push_back(m);
        return out;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const OperatorMessage& m : demo.ui.Messages())
            out.push_back(m.text);
        return out;
    }

  public:
    DemoHostContext demo;
    AppContext& ctx = demo.ctx();
    int consoleOpens = 0;
    int updaterOpens = 0;
    bool loginVisibleAtConsole = true;
};

}  // namespace tago::test
