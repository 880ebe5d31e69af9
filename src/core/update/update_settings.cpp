/*
 * Builds the update settings from the [update] section of the site profile, choosing the keys by
 * partner code and debug mode. It checks every value before returning them. Validation stops at
 * the first problem and writes one reason into *error, so error must point to a string. The
 * Ed25519 public key is decoded from hex into the raw 32 bytes that the signature check needs.
 */
#include "core/update/update_settings.h"

#include "core/site_profile.h"
#include "core/text.h"

namespace tago {

std::optional<std::string> Ed25519KeyFromHex(std::string_view hex) {
    // Exactly 64 digits, two per byte; the even length also keeps hex[i + 1] within range.
    if (hex.size() != 64) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string key;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = nibble(hex[i]);
        const int low = nibble(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // Example: the pair "1f" gives 1 * 16 + 15 = 31.
        key += static_cast<char>(high * 16 + low);
    }
    return key;
}

std::optional<UpdateSettings> LoadUpdateSettings(const SiteProfile& site, std::string_view caId,
                                                 bool debugMode, std::string* error) {
    // Case is ignored: "qrn" and "QRN" pick the same keys.
    const std::string partner = UpperCase(caId);
    const bool regional = partner == "QRN";
    UpdateSettings settings;
    settings.port = site.Value("update", regional ? "port_QRN" : "port");
    // The regional partner's hosts take precedence over debug mode; debugMode only matters for
    // other partners.
    const std::string hostsKey = regional ? "hosts_QRN" : debugMode ? "hosts_debug" : "hosts";
    for (const std::string& host : Explode(",", site.Value("update", hostsKey))) {
        const std::string trimmed = Trim(host);
        // Blank entries such as "a,,b" are dropped, and hosts after the fifth are ignored.
        if (!trimmed.empty() && settings.hosts.size() < 5) settings.hosts.push_back(trimmed);
    }
    // The presence of user_<CAID> alone switches folder, user and password all to their suffixed
    // keys, e.g. folder_QBM and password_QBM for caId "qbm".
    const bool own = !partner.empty() && site.Has("update", "user_" + partner);
    const std::string suffix = own ? "_" + partner : "";
    settings.folder = site.Value("update", "folder" + suffix);
    settings.user = site.Value("update", "user" + suffix);
    settings.password = site.Value("update", "password" + suffix);

    const int port = ToIntOrZero(settings.port);
    // Digits only and 1 to 65535: "0", "-21", "21a" and an empty value all fail.
    if (!IsAllDigits(settings.port) || port <= 0 || port > 65535) {
        *error = "[update] port must be a port number";
        return std::nullopt;
    }
    if (settings.hosts.empty()) {
        *error = "[update] " + hostsKey + " must name the update servers";
        return std::nullopt;
    }
    // "/" alone, a folder missing either slash, or one containing ".." is rejected.
    if (settings.folder.size() < 2 || settings.folder.front() != '/' ||
        settings.folder.back() != '/' || settings.folder.find("..") != std::string::npos) {
        *error = "[update] folder" + suffix + " must be a folder such as /name/";
        return std::nullopt;
    }
    if (settings.user.empty() || settings.password.empty()) {
        *error = "[update] user" + suffix + " and password" + suffix + " must be set";
        return std::nullopt;
    }
    auto key = Ed25519KeyFromHex(site.Value("update", "public_key"));
    if (!key) {
        *error = "[update] public_key must be 64 hex digits (an Ed25519 public key)";
        return std::nullopt;
    }
    settings.publicKey = *key;
    return settings;
}

}  // namespace tago
