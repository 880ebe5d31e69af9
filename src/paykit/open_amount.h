// Bills with an open amount, and the electricity screens' inquiry guard.
//
// Open amount: where the inquiry reply's record says so (its Language column not "0"), the
// customer may pay any amount between a minimum (Reference2) and a maximum (element 4), and the
// screen pays the cash typed. Amount texts the host sends are read strictly: one that is not a
// whole number refuses the bill, so a bad minimum can never become 0 and let too little through.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"
#include "paykit/product_reply.h"

namespace tago {

class AppContext;
class OperatorUi;
class TColAJN;

struct BillAmounts {
    bool open = false;
    Money minimum = 0;  // open: Reference2
    Money maximum = 0;  // open: element 4
    Money fee = 0;      // not open: AdminFee
    Money total = 0;    // not open: element 4
};

inline constexpr std::string_view kAmountNotNumberText =
    "NOMINAL TAGIHAN DARI SERVER TIDAK SAH (BUKAN ANGKA).\r\nTRANSAKSI TIDAK DAPAT DIBAYAR.";

// The amounts of an inquiry reply whose element 48 is the column record; nothing (and the
// operator told, area ":I-TR" 100 kAmountNotNumberText) when one of the texts is not a whole
// amount or the minimum lies above the maximum.
std::optional<BillAmounts> ReadBillAmounts(OperatorUi& ui, const ProductReply& reply,
                                           const TColAJN& record,
                                           std::string_view area = kProductArea);

// "JUMLAH PEMBAYARAN " CR LF " MINIMAL    Rp " + the minimum blank-padded to 20 + CR LF
// + " MAKSIMAL Rp " + the maximum blank-padded to 20.
std::string OpenAmountBoundsText(Money minimum, Money maximum);

// Cash inside the bounds (both inclusive): true; otherwise the operator is told the bounds.
bool CashWithinBounds(OperatorUi& ui, Money cash, const BillAmounts& amounts,
                      std::string_view area = kProductArea);

// The inquiry guard of the electricity screens: inquiries in a row without a payment, held for
// the whole run in the session values and shared by those screens.
std::string InquiryBlockText(int limit);
int InquiryLimit(const AppContext& ctx);  // the host's limit, 5 when it gives none
// True while inquiries are allowed; otherwise the block message is shown.
bool InquiriesAllowed(AppContext& ctx);
// After a press of "&PROSES" that reached its end: one more, and at the limit the counter is
// blocked until the program starts again (the block message shown).
void CountInquiry(AppContext& ctx);
// A confirmed payment starts the count again.
void ResetInquiryCount(AppContext& ctx);

}  // namespace tago
