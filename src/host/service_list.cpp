/*
 * Turns the configuration server's reply into endpoints: the reply is stripped to printable ASCII,
 * split at '#' into an address list and an entry list, and each entry is resolved against the
 * addresses by its leading digit.
 */
#include "host/service_list.h"

#include "core/text.h"

namespace tago {
namespace {

// A[d] + the entry without its first character, d being that first character as a digit.
bool ResolveEntry(const TExplodeArray& addresses, const std::string& entry, int number,
                  std::string* out, std::string* error) {
    if (entry.empty() || entry[0] < '0' || entry[0] > '9') {
        *error = "entry " + std::to_string(number) + " does not begin with an address index";
        return false;
    }
    // A single digit, so entries can refer only to addresses 0 to 9; with A1 = "beta:" the entry
    // "1443:20" gives "beta:443:20".
    const auto d = static_cast<std::size_t>(entry[0] - '0');
    if (d >= addresses.size()) {
        *error = "entry " + std::to_string(number) + " names address " + std::to_string(d) +
                 " of " + std::to_string(addresses.size());
        return false;
    }
    *out = addresses[d] + entry.substr(1);
    return true;
}

}  // namespace

std::string CleanServiceListReply(std::string_view unscrambled) {
    std::string out;
    out.reserve(unscrambled.size());
    for (char c : unscrambled) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b <= 126) out += c;
    }
    return out;
}

bool ApplyServiceList(std::string_view text, bool includeAlternative,
                      std::string& alternativeEndpoint, ServiceEndpoints& endpoints,
                      std::string* error) {
    // Parts after the second are ignored.
    const TExplodeArray parts = Explode("#", text);
    if (parts.size() < 2) {
        *error = "no entry list";
        return false;
    }
    const TExplodeArray addresses = Explode("$", parts[0]);
    const TExplodeArray entries = Explode("$", parts[1]);
    std::string endpoint;
    if (includeAlternative) {
        // The alternative endpoint is written before the list is checked, so it changes even when
        // a later entry fails.
        if (!ResolveEntry(addresses, entries[0], 0, &endpoint, error)) return false;
        alternativeEndpoint = endpoint;
    }
    // Entry k goes to endpoints[k], so endpoints[0] is never written here.
    for (int k = 1; k <= kServiceEntries; ++k) {
        if (static_cast<std::size_t>(k) >= entries.size()) {
            *error = "short list: " + std::to_string(entries.size()) + " entries";
            return false;
        }
        if (!ResolveEntry(addresses, entries[static_cast<std::size_t>(k)], k, &endpoint, error))
            return false;
        endpoints[static_cast<std::size_t>(k)] = endpoint;
    }
    return true;
}

}  // namespace tago
