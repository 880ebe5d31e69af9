#include "products/product_screens.h"

#include "products/pln_postpaid.h"

namespace tago {

void RegisterProductScreens(ScreenRegistry& registry) {
    registry.Add("Tf_pln_postpaidfm", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_pln_postpaidfm(ctx, parent);
    });
}

}  // namespace tago
