// Every screen the console's actions name is one the client can open, or one of the few not
// built yet: a misspelt class name can no longer turn a menu item into "MENU BELUM TERSEDIA"
// without anybody noticing.
#include <gtest/gtest.h>

#include <set>

#include "app/screen_wiring.h"
#include "console/console_actions.h"
#include "support/demo_context.h"

namespace tago {
namespace {

// Screens not built yet. Remove a name when its screen registers.
const std::set<std::string> kNotBuiltYet = {
    "TF_Outstanding",
    "Tf_RegistrasiMobile",
    "Tf_SavingAccount",
    "Tf_BankTransfer",
    "Tf_EditProfile",
    "Tf_redBus",
    "Tf_upgradeLoket",
    "Tf_pelni",
    "Tf_RegistrasiFinance",
    "Tf_qrcode",
    "Tf_virtualAccount",
};

TEST(RegisteredScreensTest, EveryActionOpensARegisteredScreenOrOneNotBuiltYet) {
    test::TestContext t;
    AppContext& c = t.ctx();
    RegisterScreens(c);
    std::set<std::string> named;
    for (const ProductAction& action : ProductActions()) {
        named.insert(action.screen);
        const bool registered =
            action.screen == kSettingsScreen || c.screens.Find(action.screen) != nullptr;
        EXPECT_NE(registered, kNotBuiltYet.count(action.screen) == 1)
            << action.action << " opens " << action.screen
            << (registered ? ": registered, take it off the list" : ": not registered");
    }
    // The list names only screens the console opens.
    for (const std::string& screen : kNotBuiltYet)
        EXPECT_EQ(named.count(screen), 1u) << screen;
}

}  // namespace
}  // namespace tago
