#include "products/product_screens.h"

#include "products/pln_postpaid.h"
#include "products/remittance.h"

namespace tago {

void RegisterProductScreens(ScreenRegistry& registry) {
    registry.Add("Tf_pln_postpaidfm", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_pln_postpaidfm(ctx, parent);
    });
    registry.Add("Tf_Remittance", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_Remittance(ctx, parent);
    });
}

}  // namespace tago
