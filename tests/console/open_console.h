// The main console on a 1366 x 768 display, against the demo host, ready for a menu action: its
// modal windows answered at once, the service list fetched.
#pragma once

#include <memory>

#include "console/menu_utama.h"
#include "support/demo_context.h"

namespace tago::test {

inline std::unique_ptr<TF_MenuUtama> OpenConsole(DemoHostContext& demo) {
    demo.PrepareConsole();
    auto console = std::make_unique<TF_MenuUtama>(demo.ctx());
    console->execDialog = [](QDialog&) { return 0; };
    console->resize(1366, 768);
    console->show();
    console->RunAfterShow();
    return console;
}

}  // namespace tago::test
