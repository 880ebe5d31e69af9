/*
 * Connects the console's windows to the application context. InstallConsole fills three hooks and
 * registers the console's screens, and ReportWindowSetupFor fits the report window to the
 * counter's printer and to the console's work area. Each hook keeps a reference to ctx, so ctx
 * must outlive every call to them.
 */
#include "console/install.h"

#include "console/console_screens.h"

#include "console/konfig_client.h"
#include "console/menu_utama.h"
#include "context/app_context.h"
#include "print/ui/report_window.h"

namespace tago {

ReportWindowSetup ReportWindowSetupFor(AppContext& ctx, QWidget* from) {
    ReportWindowSetup setup;
    setup.sink = ctx.rawSink.get();
    setup.rawQueue = ctx.printerProfile.rawQueue;
    // An empty raw queue falls back to the platform's default printer.
    setup.printerName =
        !setup.rawQueue.empty() ? setup.rawQueue : ctx.platform.DefaultPrinter().name;
    setup.inkFolder = ctx.printerProfile.inkFolder;
    setup.ui = &ctx.ui;
    setup.clock = &ctx.clock;
    setup.log = &ctx.log;
    setup.parent = from != nullptr ? from->window() : nullptr;
    // Over the console's work area: below its top panels, the console's full width once its
    // menu column is hidden.
    if (auto* console = qobject_cast<TF_MenuUtama*>(setup.parent)) {
        // The work area starts at the top of the middle panel, mapped into the console's
        // coordinates. On a console 768 high with that panel at y 120, the area is 648 high and as
        // wide as the console.
        const QPoint top = console->ptengah->mapTo(console, QPoint(0, 0));
        setup.area = QRect(console->mapToGlobal(QPoint(0, top.y())),
                           QSize(console->width(), console->height() - top.y()));
        QWidget* column = console->pkiri;
        // The report window shows or hides the console's left column through this.
        setup.menuColumn = [column](bool shown) { column->setVisible(shown); };
    }
    return setup;
}

void InstallConsole(AppContext& ctx) {
    RegisterConsoleScreens(ctx.screens);
    ctx.hooks.openConsole = [&ctx](QWidget* parent) {
        // The console lives on the stack, and exec blocks until it closes.
        TF_MenuUtama console(ctx, parent);
        console.FitToScreen();
        console.exec();
    };
    ctx.hooks.createSettings = [&ctx](QWidget* parent) -> QWidget* {
        return new Tf_konfigClient(ctx, parent);
    };
    ctx.hooks.showReportWindow = [&ctx](QWidget* from, const std::vector<std::string>& lines,
                                        const std::string& code) {
        ShowReportWindow(lines, code, ReportWindowSetupFor(ctx, from));
    };
}

}  // namespace tago
