// The console's menu: the bars with their items and actions, and how the host's menu rights
// show, hide and enable them. No widgets here, so the rules are tested on their own.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tago {

struct MenuItemDef {
    std::string caption;
    std::string action;  // empty: the item runs nothing
    int tag = 0;
    std::string hint;
    // Shown and enabled whatever the menu rights say, and reading no place of them: the
    // client's own items, which the host's rights string does not know.
    bool always = false;
};

struct MenuBarDef {
    std::string name;  // the bar's control name, e.g. "mnPLN"
    std::string caption;
    int tag = 0;    // 1 to 14
    int group = 0;  // position of its group in the menu rights
    // Transaction bars enable their "1" items only while the counter is not blocked.
    bool transaction = false;
    std::vector<MenuItemDef> items;
};

// The fourteen bars in their order on the screen.
const std::vector<MenuBarDef>& ConsoleMenuBars();
const MenuBarDef* FindMenuBar(std::string_view name);

inline constexpr int kMenuRightsGroups = 15;  // groups 0 to 14
inline constexpr int kShortcutGroup = 13;
inline constexpr int kShortcutPictures = 7;

enum class BarVisibility { Keep, Show, Hide };

struct ItemRights {
    bool visible = false;
    bool enabled = false;
};

struct BarRights {
    BarVisibility visibility = BarVisibility::Keep;
    bool enabled = true;  // the bar as a whole (only the multi-payment bar is ever disabled)
    std::vector<ItemRights> items;
};

struct MenuRights {
    bool ok = false;  // false: the rights cannot be applied and the application must end
    std::vector<BarRights> bars;  // in ConsoleMenuBars() order
    std::string reportOption = "2";
    bool shortcutStrip = false;
    // Per shortcut picture: shown or hidden; nothing leaves the picture as it was.
    std::array<std::optional<bool>, kShortcutPictures> shortcuts{};
};

// The rights string applied to the bars. A product screen in the work area (or a product code
// still set) keeps the shortcut pictures hidden.
MenuRights CekMenuUtama(std::string_view rights, bool transactionMenusEnabled,
                        bool productScreenPresent);

// The message shown when the rights cannot be applied.
inline constexpr std::string_view kMenuRightsFailedText =
    "\r\nSAAT INI APLIKASI SEDANG DISETTING SECARA OTOMATIS,MOHON TUNGGU 5 MENIT";

// The standard low-balance notice.
inline constexpr std::string_view kLowBalanceNotice =
    "PEMBERITAHUAN :\rPlafon Anda sudah mencapai Limit Minimum.\rSegera lakukan penyetoran hasil "
    "Transaksi Untuk Menambah Plafon\r\rTerima Kasih";

// The block text of a version grace period ("1|days|newest"); empty when there is none.
std::string VersionGraceText(std::string_view versionGrace);

}  // namespace tago
