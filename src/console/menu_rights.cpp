/*
 * Holds the console's fixed menu table and applies a comma-separated rights string to it.
 * CekMenuUtama walks the bars in table order, each reading the group its index names. A zero group
 * hides the bar, and the group's characters, one per item not marked always, decide whether each
 * item is visible and whether it is enabled. It also takes the report option from the LAPORAN
 * group and the shortcut flags from the shortcut group. It sets ok only when the string has enough
 * groups. VersionGraceText builds the operator notice for a version grace period.
 */
#include "console/menu_rights.h"

#include "core/operator_messages.h"
#include "core/text.h"

namespace tago {

const std::vector<MenuBarDef>& ConsoleMenuBars() {
    // Built once on first call and kept for the program's life, so FindMenuBar's pointers stay
    // valid. The order of a bar's items is the order in which CekMenuUtama reads that bar's rights
    // characters.
    static const std::vector<MenuBarDef> bars = {
        {"mnPLN",
         "LISTRIK PLN",
         1,
         0,
         true,
         {{"PLN POSTPAID", "actPLNPostpaidFM", 0, ""},
          {"PLN PREPAID", "actPLNPrepaidFM", 1, ""},
          {"PLN NONTAGLIS", "actPLNNonTaglisFM", 2, ""},
          {"PLN POSTPAID", "actPLNPostpaidFMDetail", 0, ""},
          {"BAYAR MUDAH PLN", "actBayarMudahPLN", 0, ""}}},
        {"mnMultibil",
         "MULTIBILLER",
         2,
         1,
         true,
         {{"PDAM", "actPDAM", 0, ""},
          {"PULSA PRABAYAR", "actPulsaPrabayar", 1, ""},
          {"PAKET DATA", "actPulsaPrabayar", 2, ""},
          {"CICILAN / MULTI FINANCE", "actMultiFinance", 0, ""},
          {"TELEKOMUNIKASI", "actTelkomunikasi", 0, ""},
          {"UANG ELEKTRONIK", "actEmoney", 0, ""},
          {"VOUCHER GAME", "actVoucherGame", 0, ""},
          {"INTERNET & TELEVISI", "actTelevisi", 0, ""},
          {"P G N", "actPGN", 0, ""},
          {"REGISTRASI /MULTIFINANCE", "actRegistrasiFinance", 0, ""},
          {"PAJAK BUMI & BANGUNAN", "actPajak", 0, ""},
          {"SAMSAT DIGITAL NASIONAL", "actSamsat", 0, ""},
          {"STREAMING", "actStreaming", 0, ""},
          {"QR CODE", "actqrCode", 0, ""},
          {"BAYAR MUDAH MULTIBILL", "actBayarMudahMB", 0, ""},
          {" ", "actNothing", 0, ""}}},
        {"mnLaporan",
         "LAPORAN",
         3,
         2,
         false,
         {{" ", "", 0, ""},
          {" ", "", 0, ""},
          {"PELUNASAN", "actRekapMultibillFTP", 0, ""},
          {"PELUNASAN VIA WEB", "actWebReport", 0, ""},
          {"STATUS PEMBAYARAN TIDAK DIKETAHUI", "actStatusPembayaran", 0, "", true}}},
        {"mnUtility",
         "UTILITY",
         4,
         3,
         false,
         {{"CETAK ULANG", "acCekPelunasan", 0, ""},
          {"SPANDUK", "acIklan", 0, "klik untuk download spanduk"},
          {"PENGUNCIAN SISTEM", "acLockSistem", 0, ""},
          {"SETTING KEAMANAN", "acGantiPass", 0, ""},
          {"UPDATE SISTEM", "acUpdateSistem", 0, ""},
          {"REFRESH", "acRefreshBlokPP", 0, ""},
          {"LAPORAN SETORAN", "actSetorUangFtp", 0, ""},
          {"UPGRADE LOKET", "actUpgradeLoket", 0, ""},
          {"TIKET DEPOSIT", "actTicketDeposit", 0, ""},
          {"SYARAT & KETENTUAN", "act_sk", 0, ""}}},
        {"mnKolektif",
         "DAFTAR TAGIHAN",
         5,
         4,
         true,
         {{"PLN POSTPAID", "actKolektif", 0, ""},
          {"MULTIBILLER", "actKolektifPdam", 0, ""},
          {"BPJS KESEHATAN", "actKolektifBpjsKes", 0, ""},
          {"BPJS KETENAGAKERJAAN", "", 0, ""}}},
        {"mnSetting",
         "SETTING KONEKSI",
         6,
         5,
         false,
         {{"KONFIGURASI PP", "acKonfig", 0, ""},
          {"KONEKSI 1", "actKoneksi1", 0, ""},
          {"KONEKSI 2", "actKoneksi2", 0, ""},
          {"KONEKSI 3", "actKoneksi3", 0, ""},
          {"KONEKSI 4", "actKoneksi4", 0, ""}}},
        {"mnRegistrasi",
         "PROFIL",
         7,
         6,
         true,
         {{"LARIS MOBILE", "actRegisterMobile", 0, ""}, {"EDIT PROFIL", "actgantiProfil", 0, ""}}},
        {"mnBPJS",
         "B P J S",
         8,
         7,
         true,
         {{"BPJS KESEHATAN", "actBPJSKesehatan", 0, ""},
          {"BPJS KESEHATAN ( DENDA )", "actBPJSKesDenda", 0, ""},
          {"BAYAR MUDAH BPJS KES", "actBayarMudahBPJS", 0, ""}}},
        {"mnMultiPayment", "MULTIPAYMENT", 9, 8, false, {}},
        {"mnLakuPandai",
         "TRANSFER DANA",
         10,
         9,
         true,
         {{"TRANSFER BANK", "actLPTransfer", 0, ""}, {"REMITTANCE", "actRemittance", 0, ""}}},
        {"mnTiket",
         "TIKET DAN HOTEL",
         11,
         10,
         true,
         {{"TIKET PESAWAT", "actTiketPesawat", 0, ""},
          {"TIKET KERETA API", "actKAISeat", 0, ""},
          {"TIKET BUS", "actRedBus", 0, ""},
          {"TIKET KAPAL LAUT", "actPelni", 0, ""}}},
        {"mnAsuransi",
         "ASURANSI",
         12,
         11,
         true,
         {{"DEMAM BERDARAH", "actAsuransi", 2, ""},
          {"TIPUS", "actAsuransi", 3, ""},
          {"PROTEKU (KEBAKARAN)", "actAsuransi", 1, ""},
          {"MOTOLITE", "actAsuransi", 4, ""},
          {"KECELAKAAN DIRI", "actAsuransi", 5, ""},
          {"MUDIK", "actAsuransi", 6, ""},
          {" ", "actNothing", 0, ""}}},
        {"mnZakat", "ZAKAT / DONASI", 13, 12, true, {{"ZAKAT & DONASI", "actDonasi", 0, ""}}},
        {"mnDeposit",
         "TOP UP PLAFON",
         14,
         14,
         true,
         {{"BANK TRANSFER", "actTicketDeposit", 0, ""},
          {"VIRTUAL ACCOUNT", "actVirtualAccount", 0, ""}}},
    };
    return bars;
}

// Linear search by exact name; returns nullptr when no bar has that name.
const MenuBarDef* FindMenuBar(std::string_view name) {
    for (const MenuBarDef& bar : ConsoleMenuBars())
        if (bar.name == name) return &bar;
    return nullptr;
}

MenuRights CekMenuUtama(std::string_view rights, bool transactionMenusEnabled,
                        bool productScreenPresent) {
    MenuRights out;
    // A string with too few groups returns out before ok is set to true.
    const TExplodeArray groups = Explode(",", rights);
    // Every bar reads its group; a string that does not reach the last one is not applied.
    if (static_cast<int>(groups.size()) < kMenuRightsGroups) return out;

    for (const MenuBarDef& bar : ConsoleMenuBars()) {
        const std::string& g = groups[static_cast<std::size_t>(bar.group)];
        BarRights rightsOfBar;
        bool nonZero = ParseRupiah(g) != 0;
        // Multibiller counts as non-zero when either Copy(g, 1, 15) or Copy(g, 16, size) parses to
        // non-zero.
        if (bar.name == "mnMultibil")
            nonZero = ParseRupiah(Copy(g, 1, 15)) != 0 ||
                      ParseRupiah(Copy(g, 16, static_cast<int>(g.size()))) != 0;
        if (!nonZero)
            rightsOfBar.visibility = BarVisibility::Hide;
        else if (bar.name == "mnLaporan" || bar.name == "mnUtility")
            rightsOfBar.visibility = BarVisibility::Keep;
        else
            rightsOfBar.visibility = BarVisibility::Show;

        std::size_t place = 0;  // of the next item the rights speak of
        for (const MenuItemDef& def : bar.items) {
            ItemRights item;
            // Items marked always are visible and enabled whatever the string says, and they take
            // no character.
            if (def.always) {
                item.visible = item.enabled = true;
                rightsOfBar.items.push_back(item);
                continue;
            }
            const std::size_t i = place++;
            const char c = i < g.size() ? g[i] : '\0';
            // For a transaction bar with transaction menus on, "1101" makes items 0, 1 and 3
            // visible and enabled and item 2 visible only. Any other character, or none past the
            // group's end, leaves the item default-constructed.
            if (c == '1') {
                item.visible = true;
                // On transaction bars, '1' enables the item only while transactionMenusEnabled is
                // true.
                item.enabled = bar.transaction ? transactionMenusEnabled : true;
            } else if (c == '0') {
                item.visible = true;
            }
            rightsOfBar.items.push_back(item);
        }
        if (bar.name == "mnLaporan")
            out.reportOption = place < g.size() ? std::string(1, g[place]) : std::string("2");
        // MULTIPAYMENT, which has no items, is enabled only for a group of exactly "1" while
        // transaction menus are on.
        if (bar.name == "mnMultiPayment") rightsOfBar.enabled = transactionMenusEnabled && g == "1";
        out.bars.push_back(std::move(rightsOfBar));
    }

    const std::string& shortcuts = groups[kShortcutGroup];
    // The shortcut strip needs a non-zero shortcut group and no product screen. Picture n is on
    // when character n is '1', and pictures past the string's end are left untouched.
    if (ParseRupiah(shortcuts) != 0 && !productScreenPresent) {
        out.shortcutStrip = true;
        for (int n = 0; n < kShortcutPictures; ++n)
            if (static_cast<std::size_t>(n) < shortcuts.size())
                out.shortcuts[static_cast<std::size_t>(n)] =
                    shortcuts[static_cast<std::size_t>(n)] == '1';
    } else {
        // Without the strip, every shortcut is off.
        out.shortcuts.fill(false);
    }
    out.ok = true;
    return out;
}

std::string VersionGraceText(std::string_view versionGrace) {
    // Empty unless the text starts with '1'; otherwise the days left and the recommended version
    // come from pipe fields 2 and 3.
    if (versionGrace.empty() || versionGrace[0] != '1') return {};
    return std::string(" Tenggang waktu penggantian\r\n Aplikasi \"") + PipeField(versionGrace, 2) +
           " HARI\" lagi!!" + "\r\n" + " Rekomendasi Aplikasi :" + "\r\n" + " [ versi " +
           PipeField(versionGrace, 3) + " ]";
}

}  // namespace tago
