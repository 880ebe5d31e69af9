#include "products/product_screens.h"

#include "products/pln_postpaid.h"
#include "products/water_telecom.h"

namespace tago {

void RegisterProductScreens(ScreenRegistry& registry) {
    registry.Add("Tf_pln_postpaidfm", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_pln_postpaidfm(ctx, parent);
    });
    for (const WaterTelecomMember* member : {&kWaterMember, &kTelecomMember})
        registry.Add(member->screenName, [member](AppContext& ctx, QWidget* parent) -> QWidget* {
            return new WaterTelecomScreen(ctx, *member, parent);
        });
}

}  // namespace tago
