// The collective tables' synchronisation that the main console runs once from its idle lock.
#pragma once

namespace tago {

class AppContext;

// The idle lock's synchronisation of the collective lists: the console clears the login's
// flag and sends the notice itself; the hook runs the sync between the two.
void InstallCollectiveSync(AppContext& context);

}  // namespace tago
