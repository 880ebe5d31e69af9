#include "products/product_screens.h"

#include "products/pln_postpaid.h"
#include "products/single_bill.h"

namespace tago {

void RegisterProductScreens(ScreenRegistry& registry) {
    registry.Add("Tf_pln_postpaidfm", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_pln_postpaidfm(ctx, parent);
    });
    for (const SingleBillMember& member : SingleBillMembers())
        registry.Add(member.screenName, [&member](AppContext& ctx, QWidget* parent) -> QWidget* {
            return new SingleBillScreen(ctx, member, parent);
        });
}

}  // namespace tago
