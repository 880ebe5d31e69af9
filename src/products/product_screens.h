// The product screens this layer offers the console, by class name.
#pragma once

#include "context/screens.h"

namespace tago {

// Registers every product screen built so far, by the class name the console opens.
void RegisterProductScreens(ScreenRegistry& registry);

}  // namespace tago
