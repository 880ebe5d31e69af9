// The product screens this layer offers the console, by class name.
#pragma once

#include "context/screens.h"

namespace tago {

// Registers every product screen built so far ("Tf_pln_postpaidfm", the one-bill screens
// "Tf_BPJSKesehatan", "Tf_BPJSKesehatanDenda", "Tf_PGN", "Tf_PBB", "Tf_Samsat").
void RegisterProductScreens(ScreenRegistry& registry);

}  // namespace tago
