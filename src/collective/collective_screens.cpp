/*
 * Makes the collective screens constructible by class name: the reprint-check screen, plus a group
 * screen and a batch screen for each collective kind, registered under that kind's `groupClass`
 * and `batchClass`. Each factory captures its kind by value, so one screen class serves all three
 * kinds.
 */
#include "collective/collective_screens.h"

#include "collective/cekpelunasan.h"
#include "collective/collective_batch.h"
#include "collective/collective_group.h"

namespace tago {

void RegisterCollectiveScreens(ScreenRegistry& registry) {
    registry.Add("TF_cekpelunasan", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new TF_cekpelunasan(ctx, parent);
    });
    // The collectives' group and batch screens, one class each with the kind's table.
    for (const CollectiveKind kind :
         {CollectiveKind::Electricity, CollectiveKind::MultiBiller, CollectiveKind::Bpjs}) {
        // The variant's class names become the registry keys, so they must differ across kinds.
        const CollectiveVariant& variant = VariantOf(kind);
        registry.Add(variant.groupClass, [kind](AppContext& ctx, QWidget* parent) -> QWidget* {
            return new CollectiveGroupScreen(ctx, kind, parent);
        });
        registry.Add(variant.batchClass, [kind](AppContext& ctx, QWidget* parent) -> QWidget* {
            return new CollectiveBatchScreen(ctx, kind, parent);
        });
    }
}

}  // namespace tago
