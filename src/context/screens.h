// How screens of different layers reach each other without knowing each other: product screens
// register a factory under their class name; the console looks them up. Screens that another
// layer opens (the console after login, the lock screen, the logout confirmation, the updater,
// the settings screen) are hooks that main() fills.
#pragma once

#include <functional>
#include <map>
#include <string>

class QWidget;

namespace tago {

class AppContext;

// Creates a fresh instance of a screen inside parent.
using ScreenFactory = std::function<QWidget*(AppContext& context, QWidget* parent)>;

class ScreenRegistry {
  public:
    // className: the screen's class name, e.g. "Tf_pln_postpaidfm".
    void Add(const std::string& className, ScreenFactory factory) {
        factories_[className] = std::move(factory);
    }
    // Nothing when the screen is not built yet.
    const ScreenFactory* Find(const std::string& className) const {
        auto it = factories_.find(className);
        return it == factories_.end() ? nullptr : &it->second;
    }

  private:
    std::map<std::string, ScreenFactory> factories_;
};

struct ScreenHooks {
    // The main console, modal; returns when it closes.
    std::function<void(QWidget* parent)> openConsole;
    // The lock screen, modal; returns when the operator unlocked it.
    std::function<void(QWidget* parent)> openLock;
    // The exit confirmation: true when the operator confirmed leaving (the application ends).
    std::function<bool(QWidget* parent)> confirmLogout;
    // The software update window, modal.
    std::function<void(QWidget* parent)> openUpdater;
    // The settings screen inside a parent (work area or configuration-only console).
    std::function<QWidget*(QWidget* parent)> createSettings;
    // The collective member lists' synchronisation that the first idle lock runs when the
    // login asked for it.
    std::function<void()> syncCollectiveWhenIdle;
    // The operator's security settings, shown even when nothing is due; 2 means the
    // application must end.
    std::function<int(QWidget* parent)> checkSecurityLogin;
};

}  // namespace tago
