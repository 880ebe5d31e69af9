// The product screens this layer offers the console, by class name.
#pragma once

#include "context/screens.h"

namespace tago {

// Registers every product screen built so far ("Tf_pln_postpaidfm", "Tf_pdam",
// "Tf_Telkomunikasi").
void RegisterProductScreens(ScreenRegistry& registry);

}  // namespace tago
