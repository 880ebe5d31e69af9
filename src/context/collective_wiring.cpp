#include "context/collective_wiring.h"

#include "context/app_context.h"

namespace tago {

bool SyncCollectiveIfEnabled(AppContext& context) {
    if (!context.session.SyncWhenIdle) return false;
    // Once per login, whatever the outcome.
    context.session.SyncWhenIdle = false;
    context.collectiveSync.SyncCollective();
    context.engine.AdminRequest("009", kCollectiveCode);
    return true;
}

}  // namespace tago
