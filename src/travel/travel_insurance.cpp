/*
 * Pays travel insurance for a ticket. BuyTravelInsurance pays one premium for each non-blank line
 * of the purchase list through PayOnce, while a ScopedEndpoint built from the insurance entry and
 * the purchase's returnEntry is held. KeepTravelSettleNote stores the purchase's fields in a
 * settle note under the "travel" step. RegisterTravelCompletion installs the handler for that
 * step, which reads the same fields back and calls BuyTravelInsurance. The note keys written in
 * one and read in the other must stay the same.
 */
#include "travel/travel_insurance.h"

#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "paykit/payment_outcome.h"
#include "paykit/product_steps.h"
#include "paykit/settle_payment.h"
#include "travel/train_records.h"

namespace tago {

void BuyTravelInsurance(AppContext& ctx, const TravelInsurance& purchase, std::string_view area) {
    const Money premium = ctx.session.InsuranceValue;
    // Nothing is bought when the premium is zero or less, or when the list is empty.
    if (premium <= 0 || purchase.list.empty()) return;
    const ScopedEndpoint insurance(
        ctx.channel,
        ctx.channelState.ServiceEndpoint[static_cast<std::size_t>(kInsuranceEndpointEntry)],
        ctx.channelState.ServiceEndpoint[static_cast<std::size_t>(purchase.returnEntry)]);
    const std::string data =
        TravelInsuranceData(purchase.ticketCode, premium, purchase.carrier, ctx.clock.Now());
    // One request body for every insured line: they share its reference number.
    const std::string body = ctx.engine.BuildCustomRequest("0200", kPaymentCode, 0, "", "", data);
    // element48 starts as the built data. Each replied line replaces it, so the next line's
    // request carries the previous reply's element 48.
    std::string element48 = data;
    for (const std::string& line : Explode("|", purchase.list)) {
        // Blank pieces, such as the one after a trailing "|", are skipped without a message.
        if (Trim(line).empty()) continue;
        // Without a request body, each non-blank line shows the trouble message and nothing is
        // paid.
        if (body.empty()) {
            ShowOperatorMessage(ctx.ui, MessageCode(area, 'I'), 100,
                                "TERJADI KENDALA SAAT PEMBELIAN ASURANSI");
            continue;
        }
        const std::vector<std::string> fields = InsuranceFields(line);
        PaymentAsk ask;
        ask.inquiryBody = body;
        ask.amount = premium;
        ask.e120 = line;
        ask.newE48 = element48;
        ask.productCode = purchase.productCode;
        // The customer is the ticket code, "/", and the line's second field. For a line with fewer
        // than two fields it ends at the "/".
        ask.customer = purchase.ticketCode + "/" + (fields.size() > 1 ? fields[1] : std::string());
        ask.screen = "asuransi " + purchase.carrier;
        const PaymentResult bought = PayOnce(ctx, ask, area);
        // A paid line prints its receipt, a refused line shows the host's element 62, and a line
        // not sent shows the trouble message unless it was held back. Any other outcome shows
        // nothing.
        if (bought.Paid())
            PrintReplyReceipt(ctx, bought.reply, bought.reply.Element(62),
                              Copy(bought.reply.Element(48), 1, 6));
        else if (bought.outcome == PaymentOutcome::Refused)
            ShowOperatorMessage(ctx.ui, MessageCode(area, 'I'), 100, bought.reply.Element(62));
        else if (bought.outcome == PaymentOutcome::NotSent && !bought.HeldBack())
            ShowOperatorMessage(ctx.ui, MessageCode(area, 'I'), 100,
                                "TERJADI KENDALA SAAT PEMBELIAN ASURANSI");
        if (bought.reply.replied) element48 = bought.reply.Element(48);
    }
}

namespace {

constexpr const char* kTravelStep = "travel";

std::string NoteValue(const std::map<std::string, std::string>& note, const char* key) {
    const auto it = note.find(key);
    return it == note.end() ? std::string() : it->second;
}

}  // namespace

void KeepTravelSettleNote(AppContext& ctx, std::string_view ticketProduct,
                          const TravelInsurance& purchase, std::string_view receiptShape,
                          bool ticketSheet) {
    // The return entry is stored as text and read back with ToIntOrZero by the completion below.
    SettleNote note{{kNoteReceipt, std::string(receiptShape)},
                    {kNoteStep, kTravelStep},
                    {"travel.list", purchase.list},
                    {"travel.code", purchase.ticketCode},
                    {"travel.carrier", purchase.carrier},
                    {"travel.product", purchase.productCode},
                    {"travel.entry", std::to_string(purchase.returnEntry)}};
    // The "ticket" sheet mark is added only when the caller asks for it.
    if (ticketSheet) note[kNoteSheets] = "ticket";
    KeepSettleNote(ctx, ticketProduct, purchase.ticketCode, note);
}

void RegisterTravelCompletion(AppContext& ctx) {
    // The handler captures ctx by reference, so ctx must outlive the hooks. Registering again
    // replaces the handler for "travel".
    ctx.hooks.completions[kTravelStep] = [&ctx](const std::string&,
                                                const std::map<std::string, std::string>& note) {
        const int entry = ToIntOrZero(NoteValue(note, "travel.entry"));
        // An entry that is missing or not a number reads as 0, and it is dropped along with any
        // entry past the end of the endpoint table. In those cases no insurance is bought.
        if (entry <= 0 || entry >= static_cast<int>(ctx.channelState.ServiceEndpoint.size()))
            return;
        BuyTravelInsurance(
            ctx,
            {NoteValue(note, "travel.list"), NoteValue(note, "travel.code"),
             NoteValue(note, "travel.carrier"), NoteValue(note, "travel.product"), entry},
            kProductArea);
    };
}

}  // namespace tago
