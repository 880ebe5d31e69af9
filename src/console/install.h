// Hooks the console, the settings screen and the report window into the context, for main() to
// call once.
#pragma once

class QWidget;

namespace tago {

class AppContext;
struct ReportWindowSetup;

// Sets ctx.hooks.openConsole (the console, full screen and modal), ctx.hooks.createSettings and
// ctx.hooks.showReportWindow, and registers the console's own screens.
void InstallConsole(AppContext& ctx);

// The report window's printers and place for a screen of the console (from): the counter's raw
// sink and printer, over the console's work area with its menu column hidden.
ReportWindowSetup ReportWindowSetupFor(AppContext& ctx, QWidget* from);

}  // namespace tago
