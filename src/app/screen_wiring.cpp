#include "app/screen_wiring.h"

#include "console/install.h"
#include "context/app_context.h"
#include "context/collective_wiring.h"
#include "products/product_screens.h"
#include "travel/travel_screens.h"

namespace tago {

void RegisterScreens(AppContext& ctx) {
    RegisterProductScreens(ctx.screens);
    RegisterTravelScreens(ctx.screens);
    InstallConsole(ctx);
    InstallCollectiveSync(ctx);
}

}  // namespace tago
