// What the demo host tells the main console: the status refresh (code "501": the host's clock,
// parameters, deposit deadline and menu rights), the information text and unread messages
// ("504"), the deposit check ("500"), the connection report ("642"), the idle-lock report
// ("510" "009"), the product notices ("630") and the terms address ("641").
#pragma once

#include <string>

#include "core/clock.h"
#include "sim/dispatcher.h"

namespace tago::sim {

// Every group of the console's menu open, the report option "2", all seven shortcuts.
inline constexpr const char* kDemoMenuRights =
    "11111,1111111111111112,00112,1111111111,1110,11111,11,111,1,11,1111,1111112,1,1111111,11";

struct DemoConsoleData {
    std::string menuRights = kDemoMenuRights;
    // "#"-separated parameters of the status refresh.
    std::string parameters = "1#0#10#1#1#0111#1#0#11#1";
    // Deposit deadline in days from the host's today, sent as "ddmmyy".
    int deadlineDays = 1;
    std::string infoText =
        "<b>SELAMAT DATANG DI TAGO CLIENT DEMO</b> - semua transaksi di sini hanya latihan.";
    int unreadMessages = 2;
    std::string shortfall = "0";  // the outstanding deposit the deposit check reports
    std::string depositId = "SETOR-0001";
    // Where the notice pictures and the terms page are served (the demo web service's base,
    // ending in "/"); DemoWebBase() when empty.
    std::string webBase;
};

// "http://127.0.0.1:<port>/" of the demo web service: $TAGO_DEMO_WEB_PORT, else 22680.
std::string DemoWebBase();

// Registers the console's answers. Registering again replaces them (the latest wins). A "510"
// handler registered before keeps answering every other sub-function.
void RegisterConsole(Dispatcher& dispatcher, const Clock& clock, DemoConsoleData data = {});

}  // namespace tago::sim
