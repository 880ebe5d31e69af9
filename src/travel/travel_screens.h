// The travel screens this layer offers the console, by class name.
#pragma once

#include "context/screens.h"

namespace tago {

// Registers "Tf_kaiBaru", the timetable: the booking, seat map, insurance and payment screens
// open from it with the booking they work on.
void RegisterTravelScreens(ScreenRegistry& registry);

}  // namespace tago
