/*
 * Registers the product, report, collective and travel screens in the context's screen table, then
 * hooks travel completion, the console and the collective sync into that same context.
 */
#include "app/screen_wiring.h"

#include "collective/collective_screens.h"
#include "console/install.h"
#include "console/report_screens.h"
#include "context/app_context.h"
#include "context/collective_wiring.h"
#include "products/product_screens.h"
#include "travel/travel_insurance.h"
#include "travel/travel_screens.h"

namespace tago {

void RegisterScreens(AppContext& ctx) {
    RegisterProductScreens(ctx.screens);
    RegisterReportScreens(ctx.screens);
    RegisterCollectiveScreens(ctx.screens);
    RegisterTravelScreens(ctx.screens);
    RegisterTravelCompletion(ctx);
    InstallConsole(ctx);
    InstallCollectiveSync(ctx);
}

}  // namespace tago
