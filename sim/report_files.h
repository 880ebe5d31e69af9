// Report files the demo host names on request: the collector list of a payment point (code
// "643", data "ALL"). The files themselves are served by the demo FTP server.
#pragma once

#include "sim/dispatcher.h"

namespace tago::sim {

void RegisterReportFiles(Dispatcher& dispatcher);

}  // namespace tago::sim
