// The menu rights as the console applies them: which bars and items show, which are enabled.
#include <gtest/gtest.h>

#include "console/menu_rights.h"

namespace tago {
namespace {

// Fifteen groups with g at position `group` and a harmless "1" elsewhere.
std::string Rights(int group, const std::string& g) {
    std::string out;
    for (int i = 0; i < kMenuRightsGroups; ++i)
        out += (i == 0 ? "" : ",") + (i == group ? g : std::string("1"));
    return out;
}

std::size_t BarIndex(const std::string& name) {
    const auto& bars = ConsoleMenuBars();
    for (std::size_t i = 0; i < bars.size(); ++i)
        if (bars[i].name == name) return i;
    ADD_FAILURE() << name;
    return 0;
}

const BarRights& Bar(const MenuRights& r, const std::string& name) {
    return r.bars[BarIndex(name)];
}

// Visible and enabled of each item, as "VE", "V-" or "--".
std::string Items(const BarRights& bar) {
    std::string out;
    for (const ItemRights& item : bar.items)
        out += std::string(item.visible ? "V" : "-") + (item.enabled ? "E" : "-") + " ";
    return out;
}

TEST(MenuRightsTest, BarsFollowTheirGroups) {
    struct Case {
        const char* bar;
        int group;
        const char* rights;
        bool blocked;
        BarVisibility visibility;
        const char* items;
    };
    const Case cases[] = {
        // "1" shows and enables, "0" shows disabled, anything else hides.
        {"mnPLN", 0, "11110", false, BarVisibility::Show, "VE VE VE VE V- "},
        {"mnPLN", 0, "000", false, BarVisibility::Hide, "V- V- V- -- -- "},
        {"mnPLN", 0, "2", false, BarVisibility::Show, "-- -- -- -- -- "},
        {"mnPLN", 0, "", false, BarVisibility::Hide, "-- -- -- -- -- "},
        // A blocked counter disables transaction items only.
        {"mnPLN", 0, "11111", true, BarVisibility::Show, "V- V- V- V- V- "},
        {"mnBPJS", 7, "111", true, BarVisibility::Show, "V- V- V- "},
        {"mnSetting", 5, "11111", true, BarVisibility::Show, "VE VE VE VE VE "},
        // Reports and utilities are only ever hidden by a zero, never shown. The client's own
        // last report item (the unknown payments) reads no place of the rights.
        {"mnLaporan", 2, "00112", true, BarVisibility::Keep, "V- V- VE VE VE "},
        {"mnLaporan", 2, "0000", false, BarVisibility::Hide, "V- V- V- V- VE "},
        {"mnUtility", 3, "1111111111", true, BarVisibility::Keep, "VE VE VE VE VE VE VE VE VE VE "},
        // The multibiller group is read as its first fifteen characters and the rest.
        {"mnMultibil", 1, "0000000000000001", false, BarVisibility::Show,
         "V- V- V- V- V- V- V- V- V- V- V- V- V- V- V- VE "},
        {"mnMultibil", 1, "0000000000000000", false, BarVisibility::Hide,
         "V- V- V- V- V- V- V- V- V- V- V- V- V- V- V- V- "},
        {"mnMultibil", 1, "1000000000000002", false, BarVisibility::Show,
         "VE V- V- V- V- V- V- V- V- V- V- V- V- V- V- -- "},
        {"mnDeposit", 14, "01", false, BarVisibility::Show, "V- VE "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bar) + " " + c.rights);
        const MenuRights r = CekMenuUtama(Rights(c.group, c.rights), !c.blocked, false);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(Bar(r, c.bar).visibility, c.visibility);
        EXPECT_EQ(Items(Bar(r, c.bar)), c.items);
    }
}

TEST(MenuRightsTest, ReportOptionIsTheCharacterAfterTheReportItems) {
    EXPECT_EQ(CekMenuUtama(Rights(2, "00113"), true, false).reportOption, "3");
    EXPECT_EQ(CekMenuUtama(Rights(2, "00111"), true, false).reportOption, "1");
    EXPECT_EQ(CekMenuUtama(Rights(2, "0011"), true, false).reportOption, "2");
}

TEST(MenuRightsTest, MultiPaymentIsEnabledOnlyByExactlyOne) {
    const struct {
        const char* group;
        bool blocked;
        bool enabled;
        BarVisibility visibility;
    } cases[] = {{"1", false, true, BarVisibility::Show},
                 {"11", false, false, BarVisibility::Show},
                 {"01", false, false, BarVisibility::Show},
                 {"1", true, false, BarVisibility::Show},
                 {"0", false, false, BarVisibility::Hide}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        const MenuRights r = CekMenuUtama(Rights(8, c.group), !c.blocked, false);
        EXPECT_EQ(Bar(r, "mnMultiPayment").enabled, c.enabled);
        EXPECT_EQ(Bar(r, "mnMultiPayment").visibility, c.visibility);
    }
}

TEST(MenuRightsTest, ShortcutPicturesFollowGroupThirteen) {
    MenuRights r = CekMenuUtama(Rights(kShortcutGroup, "1010101"), true, false);
    EXPECT_TRUE(r.shortcutStrip);
    for (int n = 0; n < kShortcutPictures; ++n)
        EXPECT_EQ(r.shortcuts[static_cast<std::size_t>(n)], std::optional<bool>(n % 2 == 0));

    // Characters beyond the group leave their pictures as they were.
    r = CekMenuUtama(Rights(kShortcutGroup, "11"), true, false);
    EXPECT_EQ(r.shortcuts[1], std::optional<bool>(true));
    EXPECT_FALSE(r.shortcuts[2].has_value());

    // A product screen in the work area, even a hidden one, keeps them all hidden.
    r = CekMenuUtama(Rights(kShortcutGroup, "1111111"), true, true);
    EXPECT_FALSE(r.shortcutStrip);
    for (const auto& shown : r.shortcuts)
        EXPECT_EQ(shown, std::optional<bool>(false));

    r = CekMenuUtama(Rights(kShortcutGroup, "0000000"), true, false);
    EXPECT_FALSE(r.shortcutStrip);
}

TEST(MenuRightsTest, TooFewGroupsCannotBeApplied) {
    std::string fourteen = "1";
    for (int i = 1; i < kMenuRightsGroups - 1; ++i)
        fourteen += ",1";
    EXPECT_FALSE(CekMenuUtama(fourteen, true, false).ok);
    EXPECT_TRUE(CekMenuUtama(fourteen + ",1", true, false).ok);
    EXPECT_TRUE(CekMenuUtama(fourteen + ",1,1", true, false).ok);
    EXPECT_FALSE(CekMenuUtama("", true, false).ok);
}

TEST(MenuRightsTest, VersionGraceNamesDaysAndVersion) {
    EXPECT_EQ(VersionGraceText("1|7|2.0.0.15"),
              " Tenggang waktu penggantian\r\n Aplikasi \"7 HARI\" lagi!!\r\n Rekomendasi "
              "Aplikasi :\r\n [ versi 2.0.0.15 ]");
    EXPECT_EQ(VersionGraceText(""), "");
    EXPECT_EQ(VersionGraceText("0|7|2.0.0.15"), "");
}

}  // namespace
}  // namespace tago
