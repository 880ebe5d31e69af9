// How screens of different layers reach each other without knowing each other: product screens
// register a factory under their class name; the console looks them up. Screens that another
// layer opens (the console after login, the lock screen, the logout confirmation, the updater,
// the settings screen) are hooks that main() fills.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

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

// A screen of the console's work area that must not be left as it stands (a travel booking
// waiting for its payment): the console asks it before it opens another screen or ends, and
// keeps it shown when it says why not.
class WorkAreaScreen {
  public:
    virtual ~WorkAreaScreen() = default;
    // Empty: the screen may be left; otherwise what the operator is told.
    virtual std::string LeaveRefusal() const = 0;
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
    // The password policy check with its screen, for the operator's own request (forceShow):
    // 1 nothing to do, 2 refused (the caller ends the application), 3 failed or left unchanged.
    std::function<int(QWidget* parent, bool forceShow)> checkSecurityLogin;
    // The web page window, modal at the given place; it then moves on to the session's
    // information page when there is one.
    std::function<void(QWidget* parent, const std::string& address, int left, int top, int width,
                       int height)>
        openWebPage;
    // The shared report window over the console's work area, modal: the lines, titled with
    // the code ("01"); from is the screen that asks. Returns when the window is closed.
    std::function<void(QWidget* from, const std::vector<std::string>& lines,
                       const std::string& code)>
        showReportWindow;
    // Steps that complete a payment found paid after its outcome was unknown, under the name
    // its note gives ("travel"): called with the host's transaction message (MTI first) and the
    // note's keys. The layer that owns the step registers it.
    std::map<std::string, std::function<void(const std::string& message,
                                             const std::map<std::string, std::string>& note)>>
        completions;
};

}  // namespace tago
