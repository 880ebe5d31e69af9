// The configuration server's answer: which host, port and time-out serve each product family.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tago {

// Endpoints are "host:port:seconds". Entry k (1 to 67) of ServiceEndpoint serves product family
// k; entry 0 of the list is the administrative (alternative) endpoint.
inline constexpr int kServiceEntries = 67;
using ServiceEndpoints = std::array<std::string, kServiceEntries + 1>;  // [0] unused

// Unscrambled reply -> the text the list is read from: CR and LF removed, only characters 32
// to 126 kept.
std::string CleanServiceListReply(std::string_view unscrambled);

// Reads the cleaned text ("A0$A1...#B0$B1$...") into the endpoints. Entries are written in order;
// at the first garbled or missing entry it stops, says why in *error and returns false, leaving
// that entry and the rest as they were.
bool ApplyServiceList(std::string_view text, bool includeAlternative,
                      std::string& alternativeEndpoint, ServiceEndpoints& endpoints,
                      std::string* error);

}  // namespace tago
