// One product request through a dispatcher as the demo host routes it: the elements packed and
// unpacked as a real request is, on a service entry, with a valid signature.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sim/dispatcher.h"

namespace tago::sim {

using Elements = std::vector<std::pair<int, std::string>>;

inline DemoReply Ask(const Dispatcher& dispatcher, const Elements& elements, int entry) {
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
