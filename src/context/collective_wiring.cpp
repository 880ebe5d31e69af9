/*
 * Points the idle-lock hook at the context's collective sync; the lambda holds context by
 * reference, so context must outlive the hook.
 */
#include "context/collective_wiring.h"

#include "context/app_context.h"

namespace tago {

void InstallCollectiveSync(AppContext& context) {
    context.hooks.syncCollectiveWhenIdle = [&context] { context.collectiveSync.SyncCollective(); };
}

}  // namespace tago
