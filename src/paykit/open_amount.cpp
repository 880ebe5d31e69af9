/*
 * Reads a bill's amounts from an inquiry reply and its column record, and checks typed cash
 * against the open-amount bounds. It also keeps the run-long inquiry guard in the session values.
 * InquiriesAllowed is asked before an inquiry, CountInquiry is called after one, and
 * ResetInquiryCount is called after a confirmed payment. Nothing here sets InquiriesAllowed back
 * to true, so once CountInquiry clears it, the block lasts for the rest of the run.
 */
#include "paykit/open_amount.h"

#include <algorithm>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "paykit/amounts.h"
#include "txn/column_record.h"

namespace tago {

std::optional<BillAmounts> ReadBillAmounts(OperatorUi& ui, const ProductReply& reply,
                                           const TColAJN& record, std::string_view area) {
    BillAmounts amounts;
    amounts.open = Trim(record.Language) != "0";
    const std::optional<Money> e4 = ParseWholeAmount(reply.Element(4));
    // The second text depends on the mode. When open, Reference2 becomes the minimum; otherwise
    // AdminFee becomes the fee. Either way it is parsed as strictly as element 4.
    const std::optional<Money> second =
        ParseWholeAmount(amounts.open ? record.Reference2 : record.AdminFee);
    // The minimum-above-maximum test applies only to open bills. For example, minimum 50000 with
    // element 4 at 40000 is refused, while equal values pass and allow exactly one amount.
    if (!e4 || !second || (amounts.open && *second > *e4)) {
        ShowOperatorMessage(ui, MessageCode(area, 'I'), 100, kAmountNotNumberText);
        return std::nullopt;
    }
    if (amounts.open) {
        amounts.minimum = *second;
        amounts.maximum = *e4;
    } else {
        amounts.fee = *second;
        amounts.total = *e4;
    }
    return amounts;
}

std::string OpenAmountBoundsText(Money minimum, Money maximum) {
    return "JUMLAH PEMBAYARAN \r\n MINIMAL    Rp " + SpaceLeftPad(FormatRupiah(minimum), 20) +
           "\r\n MAKSIMAL Rp " + SpaceLeftPad(FormatRupiah(maximum), 20);
}

bool CashWithinBounds(OperatorUi& ui, Money cash, const BillAmounts& amounts,
                      std::string_view area) {
    // Both ends are inclusive. With bounds 10000..50000, cash of 50000 passes and 50001 shows the
    // bounds.
    if (cash >= amounts.minimum && cash <= amounts.maximum) return true;
    ShowOperatorMessage(ui, MessageCode(area, 'I'), 100,
                        OpenAmountBoundsText(amounts.minimum, amounts.maximum));
    return false;
}

std::string InquiryBlockText(int limit) {
    return " LOKET DIBLOKIR DIKARENAKAN INQUIRY " + std::to_string(limit) +
           "X BERTURUT-TURUT TANPA ADA PEMBAYARAN,\r\n SILAHKAN TUTUP DAN BUKA KEMBALI APLIKASI "
           "UNTUK MEMBUKA BLOKIRNYA ";
}

int InquiryLimit(const AppContext& ctx) {
    const int limit = ctx.session.MaxInquiriesWithoutPayment;
    // A zero or negative host value falls back to 5.
    return limit > 0 ? limit : 5;
}

bool InquiriesAllowed(AppContext& ctx) {
    if (ctx.session.InquiriesAllowed) return true;
    ShowOperatorMessage(ctx.ui, "U02:I-TR", 100, InquiryBlockText(InquiryLimit(ctx)));
    return false;
}

void CountInquiry(AppContext& ctx) {
    const int limit = InquiryLimit(ctx);
    // The counter is clamped at the limit. With limit 5, the fifth call reaches 5, blocks, logs
    // and shows the message once. A sixth call stays at 5 and returns at the next line because
    // inquiries are already blocked.
    ctx.session.InquiryCounter = std::min(ctx.session.InquiryCounter + 1, limit);
    if (ctx.session.InquiryCounter < limit || !ctx.session.InquiriesAllowed) return;
    ctx.session.InquiriesAllowed = false;
    ctx.log.WriteActivityLog("[INQ] loket diblokir: " + std::to_string(limit) +
                             "x inquiry tanpa pembayaran");
    ShowOperatorMessage(ctx.ui, "U02:I-TR", 100, InquiryBlockText(limit));
}

void ResetInquiryCount(AppContext& ctx) {
    ctx.session.InquiryCounter = 0;
}

}  // namespace tago
