#include "products/product_screens.h"

#include "products/pln_postpaid.h"
#include "products/water_telecom.h"
#include "products/remittance.h"
#include "products/topup.h"
#include "products/tv_donation.h"

namespace tago {

void RegisterProductScreens(ScreenRegistry& registry) {
    registry.Add("Tf_pln_postpaidfm", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_pln_postpaidfm(ctx, parent);
    });
    for (const WaterTelecomMember* member : {&kWaterMember, &kTelecomMember})
        registry.Add(member->screenName, [member](AppContext& ctx, QWidget* parent) -> QWidget* {
            return new WaterTelecomScreen(ctx, *member, parent);
        });
    registry.Add("Tf_Remittance", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_Remittance(ctx, parent);
    });
    registry.Add("Tf_EMoney", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_EMoney(ctx, parent);
    });
    registry.Add("Tf_Streaming", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_Streaming(ctx, parent);
    });
    registry.Add("Tf_Televisi", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_Televisi(ctx, parent);
    });
    registry.Add("Tf_Donasi", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_Donasi(ctx, parent);
    });
}

}  // namespace tago
