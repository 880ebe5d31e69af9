// A request as a counter sends it (packed and read back), answered in-process by the handler the
// demo host's dispatcher picks for it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "sim/dispatcher.h"

namespace tago::sim {

inline DemoReply AskHandlers(const Dispatcher& dispatcher,
                             const std::vector<std::pair<int, std::string>>& elements, int entry) {
    TIsoAJN request;
    for (const auto& [k, v] : elements)
        request.SetBit(k, v);
    request.Unpack(request.Pack(0, "0200").substr(2));
    DemoReply reply;
    const Handler* handler = dispatcher.Find(request, false);
    EXPECT_NE(handler, nullptr);
    if (handler != nullptr) (*handler)(DemoRequest{request, entry, false, true}, reply);
    return reply;
}

}  // namespace tago::sim
