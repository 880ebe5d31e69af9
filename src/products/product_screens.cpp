/*
 * Maps each class name the console opens to a factory lambda that builds the screen from the
 * shared AppContext and a parent widget. Most names get their own screen class. The water/telecom
 * and single-bill entries register one shared screen class several times, each under the member's
 * screenName and bound to that member's description.
 */
#include "products/product_screens.h"

#include "products/pln_postpaid.h"
#include "products/pln_postpaid_detail.h"
#include "products/pln_prepaid.h"
#include "products/prepaid_credit.h"
#include "products/water_telecom.h"
#include "products/remittance.h"
#include "products/single_bill.h"
#include "products/topup.h"
#include "products/tv_donation.h"
#include "products/voucher_game.h"
#include "products/insurance.h"
#include "products/multi_finance.h"
#include "products/multi_payment.h"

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
    // Phone credit and data packages: the kind follows the console's menu item.
    registry.Add("Tf_praindosat", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_praindosat(ctx, parent);
    });
    registry.Add("Tf_VoucherGame", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_VoucherGame(ctx, parent);
    });
    // The loop variable is a pointer that each lambda copies, so every factory keeps the member it
    // was registered with after the loop ends.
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
    // Each lambda holds a reference into the sequence SingleBillMembers() returns, so those
    // elements must stay alive and in place for as long as the registry may call the factories.
    for (const SingleBillMember& member : SingleBillMembers())
        registry.Add(member.screenName, [&member](AppContext& ctx, QWidget* parent) -> QWidget* {
            return new SingleBillScreen(ctx, member, parent);
        });
    registry.Add("Tf_MultiFinance", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_MultiFinance(ctx, parent);
    });
    // Insurance: the panel follows the console's menu item.
    registry.Add("Tf_Asuransi", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_Asuransi(ctx, parent);
    });
    registry.Add("Tf_multipayment", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_multipayment(ctx, parent);
    });
}

}  // namespace tago
