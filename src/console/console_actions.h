// What each console action opens and prepares: the screen class that a layer registers in the
// context's screen registry, the product code, the product notice and the service-list entry
// the channel is pointed at first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tago {

struct ProductAction {
    std::string action;       // e.g. "actPDAM"
    std::string screen;       // the screen's class name, e.g. "Tf_pdam"
    std::string productCode;  // set before opening when not empty
    int notice = 0;           // product notice kind shown first (1 or 3), 0: none
    int endpoint = 0;         // service-list entry selected first, 0: none
    bool depositCheck = true;
};

// Every action that opens a screen in the work area.
const std::vector<ProductAction>& ProductActions();
const ProductAction* FindProductAction(std::string_view action);

// The class name of the settings screen and of the messages screen.
inline constexpr std::string_view kSettingsScreen = "Tf_konfigClient";
inline constexpr std::string_view kMessagesScreen = "Tf_Pesan";
inline constexpr std::string_view kDepositPopupScreen = "Tf_PopUpDeposit";

inline constexpr std::string_view kMenuNotReadyText = "MENU BELUM TERSEDIA";
inline constexpr std::string_view kNotAllowedText =
    "ANDA TIDAK DIPERBOLEHKAN UNTUK MENGAKSES MENU INI";

}  // namespace tago
