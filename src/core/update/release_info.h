// The update server's description file "cvs.ini", the comparison of version texts, and the
// check of a published build's detached signature.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tago {

struct ReleaseInfo {
    std::string version = "0.0.0.0";
    std::string info = "no New Version Available..!";
    std::string file = "nothing";
};

// Section "application", keys "version", "info" and "file" (names in any case); a key that is
// absent keeps its default.
ReleaseInfo ParseCvsIni(std::string_view text);

// Versions are numbers joined by "."; a missing part counts as 0. Negative, zero or positive
// like a comparison; nothing when either is not such a text.
std::optional<int> CompareVersions(std::string_view a, std::string_view b);

// Ed25519 over the whole data; publicKey holds the 32 raw key bytes, signature 64 bytes.
bool VerifyDetachedSignature(std::string_view data, std::string_view signature,
                             std::string_view publicKey);

}  // namespace tago
