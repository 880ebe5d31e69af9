#include "console/install.h"

#include "console/console_screens.h"

#include "console/konfig_client.h"
#include "console/menu_utama.h"
#include "context/app_context.h"

namespace tago {

void InstallConsole(AppContext& ctx) {
    RegisterConsoleScreens(ctx.screens);
    ctx.hooks.openConsole = [&ctx](QWidget* parent) {
        TF_MenuUtama console(ctx, parent);
        console.setWindowState(Qt::WindowMaximized);
        console.exec();
    };
    ctx.hooks.createSettings = [&ctx](QWidget* parent) -> QWidget* {
        return new Tf_konfigClient(ctx, parent);
    };
}

}  // namespace tago
