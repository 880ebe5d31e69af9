/*
 * Registers the two report screens under their class names. Each factory builds its screen from
 * the context inside the parent it is given.
 */
#include "console/report_screens.h"

#include "console/lap_multibiller_ftp.h"
#include "console/unknown_payments.h"

namespace tago {

void RegisterReportScreens(ScreenRegistry& registry) {
    registry.Add("Tf_LapMultibillerFTP", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_LapMultibillerFTP(ctx, parent);
    });
    registry.Add(std::string(kUnknownPaymentsScreen),
                 [](AppContext& ctx, QWidget* parent) -> QWidget* {
                     return new Tf_StatusPembayaran(ctx, parent);
                 });
}

}  // namespace tago
