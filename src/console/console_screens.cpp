/*
 * Registers the console's two work-area screens in the registry under their class names, each with
 * a factory that builds the widget on the given context and parent.
 */
#include "console/console_screens.h"

#include "console/console_actions.h"
#include "console/deposit_screens.h"
#include "console/messages_screens.h"

namespace tago {

void RegisterConsoleScreens(ScreenRegistry& registry) {
    registry.Add(std::string(kMessagesScreen), [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_Pesan(ctx, parent);
    });
    registry.Add("Tf_tiketdeposit", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_tiketdeposit(ctx, parent);
    });
}

}  // namespace tago
