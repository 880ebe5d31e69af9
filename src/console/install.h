// Hooks the console and the settings screen into the context, for main() to call once.
#pragma once

namespace tago {

class AppContext;

// Sets ctx.hooks.openConsole (the console, full screen and modal) and ctx.hooks.createSettings,
// and registers the console's own screens.
void InstallConsole(AppContext& ctx);

}  // namespace tago
