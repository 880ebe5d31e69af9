// The collective subsystem's screens, registered by the class names the console's actions use.
#pragma once

#include "context/screens.h"

namespace tago {

void RegisterCollectiveScreens(ScreenRegistry& registry);

}  // namespace tago
