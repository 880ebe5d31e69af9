// The product screens this layer offers the console, by class name.
#pragma once

#include "context/screens.h"

namespace tago {

// Registers every product screen built so far ("Tf_pln_postpaidfm", "Tf_praindosat",
// "Tf_VoucherGame").
void RegisterProductScreens(ScreenRegistry& registry);

}  // namespace tago
