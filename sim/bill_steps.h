// Steps the demo host's bill families share: the handler a family takes a route over from,
// handing on what is not its own, a refusal, and the debit of the payment point's deposit.
#pragma once

#include <string>

#include "core/text.h"
#include "sim/dispatcher.h"

namespace tago::sim {

class DemoProducts;

// The three product routes of a bill family ("0200" inquiries, payments and follow-ups), taken
// over from the handlers that had them before; what is not the family's goes on to those.
struct BillRoutes {
    Handler inquiryBefore;
    Handler paymentBefore;
    Handler followUpBefore;
    void Take(Dispatcher& dispatcher, Handler inquiry, Handler payment, Handler followUp);
};

// The product handler that had the route ("0200" with this processing code) before.
Handler HandlerBefore(const Dispatcher& dispatcher, const char* mti, const char* processingCode);
// A request for a customer this family does not know goes on to the handler before it, or is
// answered "14" when there is none.
void PassOn(const Handler& before, const DemoRequest& in, DemoReply& out);
// Element 39 = code, 62 = the text, 63 empty.
void Refuse(DemoReply& out, const char* code, const std::string& text);
// Lowers the deposit of the request's payment point (element 42) by the amount; "51" when it
// has none or too little.
bool DebitDeposit(DemoProducts& products, const DemoRequest& in, Money amount, DemoReply& out);

// The price of a bundled insurance purchase: its record of 171 characters (the price at 74 to
// 85) and element 4 agreeing on an amount above 0; -1 otherwise.
Money InsurancePurchasePrice(const DemoRequest& in);
// The policy receipt of a bundled insurance bought with a bill of the family ("LISTRIK").
std::string InsurancePolicy(const std::string& family, const DemoRequest& in, Money price);

}  // namespace tago::sim
