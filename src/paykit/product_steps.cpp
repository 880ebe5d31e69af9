/*
 * Carries out the steps a product screen takes around a payment: the inquiry and its judgement,
 * the cash check, confirmations, a reply's receipt, further receipt sheets and add-on insurance
 * paid through PayOnce. Exchanges go through ctx.engine, messages through ctx.ui under a code
 * built from the caller's area, and exchanges leave activity log lines in ctx.log.
 * FetchFurtherSheets repeats the zero-amount exchange of FetchSheet and QueryOnce for each sheet,
 * and BuyAddOnInsurance builds its request with InsuranceRecord before handing it to PayOnce.
 * ProductEntry and ProductCodeOfEntry write and read the combo-box entries that end in the
 * six-character product code.
 */
#include "paykit/product_steps.h"

#include <algorithm>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"

namespace tago {

InquiryResult InquiryStep(AppContext& ctx, const InquiryAsk& ask, bool showRefusal,
                          std::string_view area) {
    InquiryResult result;
    const std::string response =
        ctx.engine.Inquiry(ask.customerData, ask.productCode, ask.e121, ask.e120);
    const bool detail = ask.style == InquiryStyle::Detail;
    // An empty response is the no-reply case: the operator is told, no reply log line is written,
    // and ok stays false.
    if (response.empty()) {
        const std::string text =
            ask.noReplyText.empty() ? std::string(kInquiryTroubleText) : ask.noReplyText;
        if (detail)
            ShowOperatorMessage(ctx.ui, MessageCode(area, 'I'), 100, text);
        else
            ShowOperatorMessage(ctx.ui, MessageCode(area, 'W'), 99, text);
        return result;
    }
    result.reply = ReadReply(response);
    const ProductReply& r = result.reply;
    // A caller's resultLog takes precedence over the style; e.g. List style with logId "id.123
    // pc.100" logs "Inquiry id.123 pc.100 Resp 0.0210 3.380000 39.00".
    ctx.log.WriteActivityLog(!ask.resultLog.empty() ? ask.resultLog + ResponseKeys(r)
                             : detail
                                 ? "Inquiry Resp " + ask.logId + " 0." + r.Mti() + " 3." +
                                       r.Element(3) + " 4." + r.Element(4) + " 39." + r.Element(39)
                                 : "Inquiry " + ask.logId + " Resp" + ResponseKeys(r));
    result.ok = Succeeded(r, kInquiryCode);
    // With showRefusal false the caller gets the reply and must tell the operator itself.
    if (!result.ok && showRefusal)
        ShowHostText(ctx.ui, r.Element(62), kInquiryTroubleText, ask.refusalShape, area);
    return result;
}

bool CashCovers(OperatorUi& ui, Money cash, Money total, std::string_view totalText,
                std::string_view area) {
    // Equal amounts count as covered: cash 50000 against a total of 50000 returns true with no
    // message.
    if (cash >= total) return true;
    // Zero cash means nothing was typed and gets its own message; any smaller non-zero amount
    // shows catalogue 13 with totalText.
    if (cash == 0)
        ShowOperatorMessage(ui, MessageCode(area, 'I'), 100, "ANDA BELUM MEMASUKAN RUPIAH BAYAR");
    else
        ShowOperatorMessage(ui, MessageCode(area, 'I'), 13, totalText);
    return false;
}

std::string PaymentTroubleText(std::string_view number) {
    return "Ada kegagalan proses pelunasan, untuk Idpel: " + std::string(number) +
           "\r\r\nSilahkan coba ulangi sekali lagi !\r\nAtau konfirmasikan no.IDPEL yang gagal "
           "ke petugas  !!";
}

bool ConfirmedBesideFields(OperatorUi& ui, std::string_view text, const QWidget& screen,
                           std::string_view area) {
    QRect fields;
    // Unites the global rectangles of every visible line edit, combo box and date-time edit under
    // the screen, so the question can stand outside them; with no visible input the rectangle
    // stays null.
    for (const QWidget* w : screen.findChildren<QWidget*>()) {
        const bool input = qobject_cast<const QLineEdit*>(w) != nullptr ||
                           qobject_cast<const QComboBox*>(w) != nullptr ||
                           qobject_cast<const QDateTimeEdit*>(w) != nullptr;
        if (input && w->isVisible())
            fields = fields.united(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    }
    // Only kResultYes counts as confirmed.
    return ShowOperatorMessageBeside(ui, MessageCode(area, 'C'), 100, text, fields) == kResultYes;
}

bool Confirmed(OperatorUi& ui, std::string_view text, std::string_view area) {
    return ShowOperatorMessage(ui, MessageCode(area, 'C'), 100, text) == kResultYes;
}

std::string InsuranceConfirmText(int customers, std::string_view family, Money total) {
    return "Yakin Akan melakukan transaksi Pembelian Asuransi:\r\n\r\nUntuk " +
           std::to_string(customers) + " Pelanggan " + std::string(family) + "\r\nNominal  " +
           FormatRupiah(total) + "\r\n";
}

bool PrintReplyReceipt(AppContext& ctx, const ProductReply& reply, std::string_view text,
                       std::string_view productCode) {
    // Elements 11 and 37 travel with the receipt so the print can be checked against this reply.
    return ctx.PrintReceipt(text, "ASLI", reply.Element(11), reply.Element(37), productCode);
}

ProductReply QueryOnce(AppContext& ctx, std::string_view body, std::string_view processingCode,
                       std::string_view e120, std::string_view newE48) {
    // Amount 0 means the exchange moves no money; the body and processing code decide what it
    // asks.
    return ReadReply(ctx.engine.Payment(body, 0, {}, {}, e120, processingCode, newE48));
}

ProductReply FetchSheet(AppContext& ctx, std::string_view inquiryBody, int k,
                        std::string_view element48) {
    // k goes into element 120 as decimal text, e.g. sheet 2 sends "2".
    return QueryOnce(ctx, inquiryBody, kFollowUpCode, std::to_string(k), element48);
}

void FetchFurtherSheets(AppContext& ctx, const FurtherSheets& run, std::string_view area) {
    // An empty resultLog selects the step's own log lines, keyed by product code and customer.
    const bool ownLog = run.resultLog.empty();
    const std::string prefix = ownLog ? "Payment L pc." + run.productCode + " id." + run.customer
                                      : "Payment L id." + run.customer;
    std::string element48 = run.element48;
    // Sheet 0 is the payment reply itself, so only sheets 1 to sheets - 1 are asked for; with
    // sheets of 1 nothing is sent.
    for (int k = 1; k < run.sheets; ++k) {
        ctx.log.WriteActivityLog(prefix + " 3." + std::string(kFollowUpCode) + " L." +
                                 std::to_string(k));
        const ProductReply sheet = FetchSheet(ctx, run.inquiryBody, k, element48);
        // withStub takes precedence over with121 when both are set.
        const std::string text = run.withStub  ? ReceiptWithStub(sheet)
                                 : run.with121 ? sheet.Element(62) + sheet.Element(121)
                                               : sheet.Element(62);
        // The host answers a good sheet with the payment's processing code.
        if (Succeeded(sheet, kPaymentCode)) {
            if (run.print)
                PrintReplyReceipt(ctx, sheet, text,
                                  run.codeFromReply ? Copy(sheet.Element(48), 1, 6)
                                                    : run.productCode);
            if (run.refreshBalance) ctx.engine.RefreshBalance();
            // Only a good sheet with a non-empty element 48 replaces the chained value, so a
            // refused sheet leaves the next request on the last good one.
            if (run.chainElement48 && !sheet.Element(48).empty()) element48 = sheet.Element(48);
        } else {
            // The stub marker is removed before the text is shown; failureText appears only when
            // nothing but blanks is left of the shaped text.
            ShowHostText(ctx.ui, text,
                         run.failureText.empty() ? "Ada kegagalan proses pelunasan"
                                                 : run.failureText,
                         {true, run.refusalBreaks}, area);
        }
        // The closing log line is written for good and refused sheets alike.
        ctx.log.WriteActivityLog(ownLog ? prefix + " 39." + sheet.Element(39)
                                        : run.resultLog + ResponseKeys(sheet));
    }
}

std::string InsuranceRecord(const AddOnInsurance& purchase, const QDateTime& now) {
    // Fields when each fits its width: code 6, "0", customer 20, "0" and "1", a 14-character
    // timestamp, name 30, price 12, twelve zeros; that makes 97 characters, plus a reference of 74
    // gives 171 or of 72 gives 169.
    return SpaceRightPad(purchase.productCode, 6) + "0" + SpaceRightPad(purchase.customer, 20) +
           "0" + "1" + now.toString("ddMMyyyyHHmmss").toStdString() +
           SpaceRightPad(purchase.name, 30) + ZeroLeftPad(std::to_string(purchase.price), 12) +
           RepeatChar('0', 12) + SpaceRightPad(purchase.referenceText, purchase.referenceWidth);
}

PaymentOutcome BuyAddOnInsurance(AppContext& ctx, const AddOnInsurance& purchase,
                                 std::string_view area) {
    // A zero or negative price is logged and returns NotSent before any endpoint switch or
    // exchange.
    if (purchase.price <= 0) {
        ctx.log.WriteActivityLog("Payment pc.asbak id." + purchase.customer +
                                 " tanpa harga: tidak dibeli");
        return PaymentOutcome::NotSent;
    }
    ctx.log.WriteActivityLog(purchase.logLine.empty() ? "Payment pc.asbak id." + purchase.customer
                                                      : purchase.logLine);
    // insuranceEndpoint lives until the function returns, so every return below, the early NotSent
    // included, passes through its destruction.
    ScopedEndpoint insuranceEndpoint(
        ctx.channel,
        ctx.channelState.ServiceEndpoint[static_cast<std::size_t>(kInsuranceEndpointEntry)],
        purchase.returnEndpoint);
    // Without a holder, the name, three fixed placeholders and the customer are joined with "<*>".
    const std::string holder =
        !purchase.holder.empty()
            ? purchase.holder
            : purchase.name + "<*>ALAMAT-BUNDLING<*>NO-KTP-BUNDLING<*>NO-HP-BUNDLING<*>" +
                  purchase.customer;
    const std::string request =
        ctx.engine.BuildCustomRequest("0200", kPaymentCode, purchase.price, holder, "",
                                      InsuranceRecord(purchase, ctx.clock.Now()));
    // An empty built request returns NotSent without paying.
    if (request.empty()) return PaymentOutcome::NotSent;
    PaymentAsk ask;
    ask.inquiryBody = request;
    ask.amount = purchase.price;
    ask.productCode = purchase.productCode;
    ask.customer = purchase.customer;
    ask.screen = "asuransi " + purchase.referenceText;
    const PaymentResult result = PayOnce(ctx, ask, area);
    // Only Paid prints and only Refused shows a text here; Unknown and NotSent return with no
    // message from this function.
    if (result.outcome == PaymentOutcome::Paid)
        PrintReplyReceipt(ctx, result.reply, result.reply.Element(62),
                          Copy(result.reply.Element(48), 1, 6));
    else if (result.outcome == PaymentOutcome::Refused)
        ShowOperatorMessage(ctx.ui, MessageCode(area, 'I'), 100,
                            result.reply.Element(62).empty() && !purchase.emptyRefusalText.empty()
                                ? purchase.emptyRefusalText
                                : result.reply.Element(62));
    return result.outcome;
}

std::string ProductEntry(std::string_view name, std::string_view code, int blanks) {
    // Entries carry up to 600 blanks: more than the padding helpers' run.
    return std::string(name) + std::string(static_cast<std::size_t>(std::max(blanks, 0)), ' ') +
           std::string(code);
}

std::string ProductCodeOfEntry(std::string_view entry) {
    // An entry of six characters or fewer is returned whole; for "NAME" + blanks + "100001" the
    // result is "100001".
    return std::string(entry.size() > 6 ? entry.substr(entry.size() - 6) : entry);
}

}  // namespace tago
