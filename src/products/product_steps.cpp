/*
 * Shared steps of the product screens: checking the cash against the total, asking for
 * confirmation, looking up a price in the session, printing a reply's receipt, fetching the
 * further sheets of a multi-sheet payment and buying the bundled add-on insurance.
 * BuyAddOnInsurance switches the host channel to the insurance service entry and relies on
 * EndpointReturn to switch it back on every exit. ProductEntry and ProductCodeOfEntry work as a
 * pair: the code appended to the end of a box entry is read back as its last six characters.
 */
#include "products/product_steps.h"

#include <algorithm>

#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"

namespace tago {

bool CashCovers(OperatorUi& ui, Money cash, Money total, std::string_view totalText) {
    // Zero cash gets its own message. Any other shortfall shows totalText, so the caller supplies
    // the wording of the total.
    if (cash >= total) return true;
    if (cash == 0)
        ShowOperatorMessage(ui, "U02:I-TR", 100, "ANDA BELUM MEMASUKAN RUPIAH BAYAR");
    else
        ShowOperatorMessage(ui, "U02:I-TR", 13, totalText);
    return false;
}

bool Confirmed(OperatorUi& ui, std::string_view text) {
    return ShowOperatorMessage(ui, "U02:C-TR", 100, text) == kResultYes;
}

std::string InsuranceConfirmText(int customers, std::string_view family, Money total) {
    return "Yakin Akan melakukan transaksi Pembelian Asuransi:\r\n\r\nUntuk " +
           std::to_string(customers) + " Pelanggan " + std::string(family) + "\r\nNominal  " +
           FormatRupiah(total) + "\r\n";
}

Money PriceOf(const SessionState& session, std::string_view productCode) {
    for (const TMap& entry : session.ProductPrices)
        if (Trim(entry.Code) == productCode) return std::max<Money>(ParseRupiah(entry.Amount), 0);
    return 0;
}

bool PrintReplyReceipt(AppContext& ctx, const ProductReply& reply, std::string_view text,
                       std::string_view productCode) {
    return ctx.PrintReceipt(text, "ASLI", reply.Element(11), reply.Element(37), productCode);
}

ProductReply FetchSheet(AppContext& ctx, std::string_view inquiryBody, int k,
                        std::string_view element48) {
    return ReadReply(
        ctx.engine.Payment(inquiryBody, 0, {}, {}, std::to_string(k), kFollowUpCode, element48));
}

void FetchFurtherSheets(AppContext& ctx, const FurtherSheets& run) {
    const std::string prefix = "Payment L pc." + run.productCode + " id." + run.customer;
    // k starts at 1, so a run with 0 or 1 sheets fetches nothing; with sheets = 3 it asks for k =
    // 1 and k = 2.
    for (int k = 1; k < run.sheets; ++k) {
        ctx.log.WriteActivityLog(prefix + " 3." + std::string(kFollowUpCode) + " L." +
                                 std::to_string(k));
        const ProductReply sheet = FetchSheet(ctx, run.inquiryBody, k, run.element48);
        const std::string text = run.withStub ? ReceiptWithStub(sheet) : sheet.Element(62);
        // The host answers a good sheet with the payment's processing code.
        if (Succeeded(sheet, kPaymentCode))
            PrintReplyReceipt(ctx, sheet, text, run.productCode);
        else
            ShowHostText(ctx.ui, text, "Ada kegagalan proses pelunasan",
                         {true, LineBreaks::CrShiftOut});
        // This line is logged for every sheet, printed or refused; a refused sheet does not stop
        // the loop.
        ctx.log.WriteActivityLog(prefix + " 39." + sheet.Element(39));
    }
}

std::string InsuranceRecord(const AddOnInsurance& purchase, const QDateTime& now) {
    return SpaceRightPad(purchase.productCode, 6) + "0" + SpaceRightPad(purchase.customer, 20) +
           "0" + "1" + now.toString("ddMMyyyyHHmmss").toStdString() +
           SpaceRightPad(purchase.name, 30) + ZeroLeftPad(std::to_string(purchase.price), 12) +
           RepeatChar('0', 12) + SpaceRightPad(purchase.referenceText, 74);
}

namespace {

// Puts the channel back on the screen's endpoint however the purchase ends.
class EndpointReturn {
  public:
    EndpointReturn(HostChannel& channel, std::string endpoint)
        : channel_(channel), endpoint_(std::move(endpoint)) {}
    // The destructor runs on every path out of BuyAddOnInsurance, including the early returns
    // after an empty request or no reply.
    ~EndpointReturn() { channel_.SelectEndpoint(endpoint_); }
    EndpointReturn(const EndpointReturn&) = delete;
    EndpointReturn& operator=(const EndpointReturn&) = delete;

  private:
    HostChannel& channel_;
    std::string endpoint_;
};

}  // namespace

void BuyAddOnInsurance(AppContext& ctx, const AddOnInsurance& purchase) {
    ctx.log.WriteActivityLog("Payment pc.asbak id." + purchase.customer);
    // The guard is built before the switch, so the channel returns to purchase.returnEndpoint even
    // when the request cannot be built.
    EndpointReturn back(ctx.channel, purchase.returnEndpoint);
    ctx.channel.SelectEndpoint(
        ctx.channelState.ServiceEndpoint[static_cast<std::size_t>(kInsuranceEndpointEntry)]);
    const std::string holder = purchase.name +
                               "<*>ALAMAT-BUNDLING<*>NO-KTP-BUNDLING<*>NO-HP-BUNDLING<*>" +
                               purchase.customer;
    const std::string request =
        ctx.engine.BuildCustomRequest("0200", kPaymentCode, purchase.price, holder, "",
                                      InsuranceRecord(purchase, ctx.clock.Now()));
    // An empty request ends the purchase with no message shown.
    if (request.empty()) return;
    const ProductReply reply =
        ReadReply(ctx.engine.Payment(request, purchase.price, {}, {}, {}, kPaymentCode, {}));
    if (!reply.replied) return;
    // Only response code "00" prints. The receipt's product code is taken from the start of
    // element 48; any other code shows element 62 as the message.
    if (reply.Element(39) == "00")
        PrintReplyReceipt(ctx, reply, reply.Element(62), Copy(reply.Element(48), 1, 6));
    else
        ShowOperatorMessage(ctx.ui, "U02:I-TR", 100, reply.Element(62));
}

std::string ProductEntry(std::string_view name, std::string_view code, int blanks) {
    return std::string(name) + RepeatChar(' ', blanks) + std::string(code);
}

std::string ProductCodeOfEntry(std::string_view entry) {
    // Entries of six characters or fewer come back whole. Example: "PULSA" plus 200 blanks plus
    // "123456" gives "123456".
    return std::string(entry.size() > 6 ? entry.substr(entry.size() - 6) : entry);
}

}  // namespace tago
