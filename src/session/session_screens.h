// The session's screens that other layers open through the context's hooks.
#pragma once

namespace tago {

class AppContext;

// Fills the hooks of the lock screen, the exit confirmation, the password policy screen and the
// web page window.
void InstallSessionScreens(AppContext& context);

}  // namespace tago
