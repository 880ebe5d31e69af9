/*
 * Registers the session's screens as callbacks on the context's hooks. Each lambda captures ctx by
 * reference, so the context must outlive the hooks. The security check reads the session's user
 * and password at call time, not at install time.
 */
#include "session/session_screens.h"

#include "context/app_context.h"
#include "core/text.h"
#include "session/lock_screen.h"
#include "session/security_login.h"
#include "session/web_browser.h"

namespace tago {

void InstallSessionScreens(AppContext& ctx) {
    ctx.hooks.openLock = [&ctx](QWidget* parent) { LockScreen(ctx, parent); };
    ctx.hooks.confirmLogout = [&ctx](QWidget* parent) { return ConfirmExit(ctx, parent); };
    ctx.hooks.checkSecurityLogin = [&ctx](QWidget* parent, bool forceShow) {
        return CheckSecurityLogin(ctx, ctx.session.UserId, ctx.session.Password, forceShow, parent);
    };
    ctx.hooks.openWebPage = [&ctx](QWidget* parent, const std::string& address, int left, int top,
                                   int width, int height) {
        // An empty address opens no window. Otherwise the dialog is sized before exec, and its
        // showEvent lays out the view to that size.
        if (address.empty()) return;
        Tf_WebBrowser browser(ctx, parent);
        browser.setGeometry(left, top, width, height);
        browser.Navigate(address);
        browser.exec();
    };
}

}  // namespace tago
