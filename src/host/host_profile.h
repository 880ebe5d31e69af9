// The channel's deployment data, read from the site profile: scramble table, host lists and the
// signature constants. Never logged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/site_profile.h"

namespace tago {

struct SignatureKeys {
    std::string SigK1;         // 1 digit
    std::string SigK2;         // 4 digits
    std::string SigK3;         // 4 digits
    std::string SigK4;         // 6 lower-case letters
    std::string SigK5;         // 6 digits
    std::string SigK6;         // 1 digit
    std::string DayTokenWord;  // 9 lower-case letters
};

using HostList = std::array<std::string, 6>;

struct HostProfile {
    std::array<std::uint8_t, 256> ScrambleTable{};
    std::array<std::uint8_t, 256> UnscrambleTable{};  // the exact inverse
    HostList ProductionHosts;
    HostList RegionalHosts;
    HostList DebugHosts;
    SignatureKeys Signature;

    // Sections [host] and [signature]. Nothing, with the reason in *error, when a value is
    // missing or malformed (the reason never quotes a secret).
    static std::optional<HostProfile> FromSite(const SiteProfile& site, std::string* error);
};

}  // namespace tago
