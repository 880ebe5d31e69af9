// The collective tables' synchronisation that the main console runs once from its idle lock.
#pragma once

namespace tago {

class AppContext;

// When the login asked for it (SyncWhenIdle): clears the request, pushes the local changes,
// replaces the tables by the host's list and tells the host it is done ("009" of code "510",
// whose reply does not matter). False, with nothing sent, when it was not asked for.
bool SyncCollectiveIfEnabled(AppContext& context);

}  // namespace tago
