// The travel insurance bought after a ticket is paid, the same for trains and flights: one
// request body for every insured line (so they share its reference number), one purchase per
// line on the insurance endpoint, each receipt printed or its refusal shown; a failed purchase
// never undoes the ticket.
#pragma once

#include <string>
#include <string_view>

#include "core/text.h"

namespace tago {

class AppContext;

struct TravelInsurance {
    std::string list;         // the insured lines, each ending in "|"
    std::string ticketCode;   // booking code, or a flight's payment code
    std::string carrier;      // "KERETA API II", "PESAWAT TERBANG"
    std::string productCode;  // of the journal
    int returnEntry = 0;      // the service-list entry selected again afterwards
};

// Buys the insurance of every insured line once; nothing when the premium is not above 0.
void BuyTravelInsurance(AppContext& ctx, const TravelInsurance& purchase, std::string_view area);

// After a ticket payment whose outcome is unknown: keeps what it waits for (the ticket's receipt
// as receiptShape says, its further sheet when ticketSheet, the insurance lines accepted) for the
// settling of the payment. ticketProduct and ticketCode name the payment in the journal.
void KeepTravelSettleNote(AppContext& ctx, std::string_view ticketProduct,
                          const TravelInsurance& purchase, std::string_view receiptShape,
                          bool ticketSheet);
// The step that buys a settled ticket's insurance, under the note's name "travel".
void RegisterTravelCompletion(AppContext& ctx);

}  // namespace tago
