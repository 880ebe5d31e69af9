// The catalogue request body: one line of JSON in a fixed key order, without blanks.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "web/web_types.h"

namespace tago {

// value as a JSON string, quotes included. Quote, backslash and control characters are
// escaped; every other byte (Windows-1252 text included) passes unchanged.
std::string JsonString(std::string_view value);

using JsonPairs = std::vector<std::pair<std::string, std::string>>;

// {"rrn":rrn,"request":{"merchantID":IdPP,"accountID":UserId,"counterID":TerminalId,extra...}}
std::string CatalogueBody(std::string_view rrn, const WebSession& session,
                          const JsonPairs& extra = {});

}  // namespace tago
