// Routes a request to its handler by MTI, processing code (3) and network code (70). Later
// features add handlers; the core stays as it is.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/iso8583.h"
#include "sim/faults.h"

namespace tago::sim {

enum class Scope { Any, Product, Administrative };

struct DemoRequest {
    const TIsoAJN& message;
    int entry;            // service-list entry of the listener (0: the administrative one)
    bool administrative;  // came in on the alternative endpoint
    bool signatureValid;  // element 55 matched (true when absent and not required)
};

struct DemoReply {
    TIsoAJN message;  // starts as the request's elements without 55, 56 and 61
    std::string mti;  // starts as the request's MTI + 10
    Fault fault = Fault::None;
    // An administrative reply that is not this payment point's of today (no valid day token in
    // element 45), as a forged one would be.
    bool forged = false;
    // The handler set elements 42 and 45 itself (an administrative reply otherwise gets the
    // request's payment point and today's token).
    bool keepMarks = false;
    // Set by the debit of a payment: called with the finished reply (MTI first) when it says
    // "00", before any fault decides what becomes of its delivery.
    std::function<void(const std::string& message)> carried;
};

using Handler = std::function<void(const DemoRequest&, DemoReply&)>;

struct Route {
    std::string mti;             // empty: any
    std::string processingCode;  // empty: any
    std::string code70;          // empty: any
    Scope scope = Scope::Any;
    // The handler is called even when the signature failed and judges signatureValid itself.
    bool ownSignatureCheck = false;
};

class Dispatcher {
  public:
    void Add(Route route, Handler handler);
    // The handler whose route matches with the most keys named; the latest added among equals.
    // Nothing when no route matches.
    const Handler* Find(const TIsoAJN& request, bool administrative) const;
    // The same with its route.
    const std::pair<Route, Handler>* FindEntry(const TIsoAJN& request, bool administrative) const;
    // The handler a product request of this MTI and processing code reaches now (empty when
    // none): a family that takes the route over keeps it to pass on what is not its own.
    Handler ProductHandler(std::string_view mti, std::string_view processingCode) const;

  private:
    std::vector<std::pair<Route, Handler>> routes_;
};

// The three product routes of "0200" (inquiry "380000", payment "180000", follow-up "170000")
// that a family takes over; it keeps the handlers that had them before and passes on what is
// not its own.
struct ProductRoutes {
    Handler inquiry;
    Handler payment;
    Handler followUp;
};
// Puts the family's handlers on the three routes; the earlier ones come back.
ProductRoutes TakeProductRoutes(Dispatcher& dispatcher, ProductRoutes handlers);
// Lets the earlier handler answer, or refuses with "14" when there is none.
void PassOn(const Handler& before, const DemoRequest& in, DemoReply& out);

}  // namespace tago::sim
