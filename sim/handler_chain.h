// Families of the demo host that take over a route from the handlers registered before them:
// what is not their own goes on to the handler that had the route (PassOn, in dispatcher.h).
#pragma once

#include <string>
#include <string_view>

#include "sim/dispatcher.h"

namespace tago::sim {

// The product handler that has the route now (nothing when none has).
inline Handler HandlerBefore(const Dispatcher& dispatcher, std::string_view mti,
                             std::string_view processingCode) {
    TIsoAJN probe;
    probe.SetBit(0, mti);
    probe.SetBit(3, processingCode);
    const Handler* handler = dispatcher.Find(probe, false);
    return handler != nullptr ? *handler : Handler();
}

// A refusal: the code and the text, no stub.
inline void Refuse(DemoReply& out, std::string_view code, const std::string& text) {
    out.message.SetBit(39, code);
    out.message.SetBit(62, text);
    out.message.SetBit(63, "");
}

}  // namespace tago::sim
