// The report screens of the console's "LAPORAN" bar, registered by class name.
#pragma once

#include "context/screens.h"

namespace tago {

void RegisterReportScreens(ScreenRegistry& registry);

}  // namespace tago
