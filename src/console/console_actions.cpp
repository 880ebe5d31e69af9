/*
 * Keeps a fixed table that links each console action name to the screen it opens, with its product
 * code, notice and endpoint numbers and deposit flag. FindProductAction looks an action up in that
 * table by name.
 */
#include "console/console_actions.h"

namespace tago {

// Built once on the first call as a function-local static and then shared, so returned references
// and pointers stay valid for the rest of the run. Action names are unique, so list order never
// decides a lookup. Several actions share a screen. For example, actPLNPrepaidFM and
// actPLNNonTaglisFM both open TF_plnprepaidfm, with endpoints 0 and 3. Seven entries have the
// deposit check off, among them the settings and messages screens.
const std::vector<ProductAction>& ProductActions() {
    // action, screen, product code, notice, endpoint, deposit check
    static const std::vector<ProductAction> actions = {
        {"actPLNPostpaidFM", "Tf_pln_postpaidfm", "100301", 1, 1, true},
        // The notice and endpoint of the prepaid screen depend on the item chosen.
        {"actPLNPrepaidFM", "TF_plnprepaidfm", "", 0, 0, true},
        {"actPLNNonTaglisFM", "TF_plnprepaidfm", "", 0, 3, true},
        {"actPLNPostpaidFMDetail", "Tf_pln_postpaidfmDetail", "", 0, 1, true},
        {"actTelkomunikasi", "Tf_Telkomunikasi", "520011", 0, 4, true},
        {"actPDAM", "Tf_pdam", "400011", 0, 5, true},
        {"actKolektif", "Tf_Kolektif", "100301", 0, 0, true},
        {"actBayarMudahPLN", "Tf_PaymentKolektifPLN", "100301", 0, 0, true},
        {"actMultiFinance", "Tf_MultiFinance", "", 3, 9, true},
        {"actPulsaPrabayar", "Tf_praindosat", "", 0, 11, true},
        {"actTelevisi", "Tf_Televisi", "", 0, 0, true},
        {"actRekapMultibillFTP", "Tf_LapMultibillerFTP", "", 0, 0, true},
        {"actKolektifPdam", "Tf_KolektifPDAM", "400011", 0, 0, true},
        {"actBayarMudahMB", "Tf_PaymentKolektifMB", "MULTIBILL", 0, 0, true},
        {"actKAISeat", "Tf_kaiBaru", "KERETA", 0, 13, true},
        {"actSetorUangFtp", "TF_Outstanding", "", 0, 0, true},
        {"actRegisterMobile", "Tf_RegistrasiMobile", "", 0, 0, true},
        {"actVoucherGame", "Tf_VoucherGame", "", 0, 27, true},
        {"actTiketPesawat", "Tf_pesawat", "PESAWAT", 0, 26, true},
        {"actAsuransi", "Tf_Asuransi", "", 0, 37, true},
        {"actBPJSKesehatan", "Tf_BPJSKesehatan", "", 0, 33, true},
        {"mnMultiPayment", "Tf_multipayment", "MULTIPAYMENT", 0, 0, true},
        {"actKolektifBpjsKes", "Tf_KolektifBPJSKes", "900001", 0, 0, true},
        {"actBayarMudahBPJS", "Tf_PaymentKolektifBPJSKes", "900001", 0, 0, true},
        {"actLPSavingAccount", "Tf_SavingAccount", "", 0, 36, true},
        {"actLPTransfer", "Tf_BankTransfer", "", 0, 36, true},
        {"actgantiProfil", "Tf_EditProfile", "", 0, 0, false},
        {"actDonasi", "Tf_Donasi", "", 0, 65, true},
        {"actRedBus", "Tf_redBus", "REDBUS", 0, 20, true},
        {"actEmoney", "Tf_EMoney", "", 0, 0, true},
        {"actUpgradeLoket", "Tf_upgradeLoket", "", 0, 0, false},
        {"actPelni", "Tf_pelni", "", 0, 34, true},
        {"actRegistrasiFinance", "Tf_RegistrasiFinance", "", 0, 32, true},
        {"actPajak", "Tf_PBB", "", 0, 43, true},
        {"actSamsat", "Tf_Samsat", "", 0, 44, true},
        {"actStreaming", "Tf_Streaming", "", 0, 0, true},
        {"actqrCode", "Tf_qrcode", "", 0, 63, true},
        {"actRemittance", "Tf_Remittance", "", 0, 64, true},
        {"actTicketDeposit", "Tf_tiketdeposit", "", 0, 0, false},
        {"actVirtualAccount", "Tf_virtualAccount", "", 0, 0, false},
        {"actBPJSKesDenda", "Tf_BPJSKesehatanDenda", "", 0, 33, true},
        {"actPGN", "Tf_PGN", "", 0, 66, true},
        {"acCekPelunasan", "TF_cekpelunasan", "", 0, 0, true},
        {"actStatusPembayaran", "Tf_StatusPembayaran", "", 0, 0, false},
        {"acKonfig", std::string(kSettingsScreen), "", 0, 0, false},
        {"imgPesan", std::string(kMessagesScreen), "", 0, 0, false},
    };
    return actions;
}

// Linear, exact and case-sensitive match on the action name. Returns a pointer into the static
// table, or nullptr for a name the table does not list.
const ProductAction* FindProductAction(std::string_view action) {
    for (const ProductAction& a : ProductActions())
        if (a.action == action) return &a;
    return nullptr;
}

}  // namespace tago
