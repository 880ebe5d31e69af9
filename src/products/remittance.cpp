/*
 * Remittance screen on the one-bill skeleton. The constructor fills the product box from the
 * remittance catalogue. Each product change, and the first show, points the channel at service
 * entry 64 and resets the bill. The inquiry reads its product code from the end of the chosen
 * entry.
 */
#include "products/remittance.h"

#include <QComboBox>

#include "context/app_context.h"
#include "paykit/product_steps.h"

namespace tago {
namespace {

OpenBillLooks RemittanceLooks() {
    OpenBillLooks looks;
    looks.objectName = "Tf_Remittance";
    looks.header = "PEMBAYARAN REMITTANCE";
    looks.numberCaption = "NO KONTRAK ";
    looks.digitsOnly = false;
    looks.shortestNumber = 3;
    looks.shortNumberText = "NO KONTRAK YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.";
    looks.productInResponseLog = false;
    looks.lenientFee = true;
    return looks;
}

}  // namespace

Tf_Remittance::Tf_Remittance(AppContext& ctx, QWidget* parent)
    : OpenBillScreen(ctx, RemittanceLooks(), parent) {
    // "NAME|CODE": the code stands as the entry's last six characters.
    for (const std::string& line : ctx_.catalogue.ListRemittance())
        cbxProduct->addItem(ToQString(ReplaceAll(line, "|", RepeatChar(' ', 150))));
    connect(cbxProduct, &QComboBox::currentIndexChanged, this, &Tf_Remittance::cbxProductChange);
}

void Tf_Remittance::showEvent(QShowEvent* event) {
    OpenBillScreen::showEvent(event);
    // Only the first show sends network info and selects the endpoint; later shows leave the state
    // as it is.
    if (shown_) return;
    shown_ = true;
    SendNetworkInfo();
    cbxProductChange();
}

void Tf_Remittance::cbxProductChange() {
    ctx_.channel.SelectEndpoint(
        ctx_.channelState.ServiceEndpoint[static_cast<std::size_t>(kEndpointEntry)]);
    SetOpenPaymentLabels(false);
    Reset();
}

std::string Tf_Remittance::InquiryProductCode() const {
    return Trim(ProductCodeOfEntry(ProductEntry()));
}

}  // namespace tago
