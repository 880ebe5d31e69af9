#include "console/report_screens.h"

#include "console/lap_multibiller_ftp.h"

namespace tago {

void RegisterReportScreens(ScreenRegistry& registry) {
    registry.Add("Tf_LapMultibillerFTP", [](AppContext& ctx, QWidget* parent) -> QWidget* {
        return new Tf_LapMultibillerFTP(ctx, parent);
    });
}

}  // namespace tago
