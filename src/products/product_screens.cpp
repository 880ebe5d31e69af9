#include "products/product_screens.h"

#include "products/pln_postpaid.h"
#include "products/pln_postpaid_detail.h"
#include "products/pln_prepaid.h"

namespace tago {

void RegisterProductScreens(ScreenRegistry& registry) {
    registry.Add("Tf_pln_postpaidfm", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_pln_postpaidfm(ctx, parent);
    });
    registry.Add("Tf_pln_postpaidfmDetail", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_pln_postpaidfmDetail(ctx, parent);
    });
    registry.Add("TF_plnprepaidfm", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new TF_plnprepaidfm(ctx, parent);
    });
}

}  // namespace tago
