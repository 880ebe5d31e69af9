#include "collective/collective_screens.h"

#include "collective/cekpelunasan.h"

namespace tago {

void RegisterCollectiveScreens(ScreenRegistry& registry) {
    registry.Add("TF_cekpelunasan", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new TF_cekpelunasan(ctx, parent);
    });
}

}  // namespace tago
