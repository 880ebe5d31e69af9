// The console's own screens that open in its work area by class name: the messages list
// ("Tf_Pesan") and the deposit ticket screen ("Tf_tiketdeposit").
#pragma once

#include "context/screens.h"

namespace tago {

void RegisterConsoleScreens(ScreenRegistry& registry);

}  // namespace tago
