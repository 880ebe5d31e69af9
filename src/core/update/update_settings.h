// Where updates come from: the update server's hosts, port and account of this partner, and
// the public key that signs published builds. All of it lives in the site profile.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tago {

class SiteProfile;

struct UpdateSettings {
    std::string port;
    std::vector<std::string> hosts;  // candidates in probing order (at most five)
    std::string folder;              // "/name/" on the server
    std::string user;
    std::string password;
    std::string publicKey;  // 32 raw bytes of the Ed25519 key that signs builds
};

// [update]: port / port_QRN; hosts / hosts_QRN / hosts_debug (comma-separated); folder, user,
// password, or folder_<CAID>, user_<CAID>, password_<CAID> for a partner with its own account;
// public_key (64 hex digits). Nothing, with the reason in *error, when something is missing.
std::optional<UpdateSettings> LoadUpdateSettings(const SiteProfile& site, std::string_view caId,
                                                 bool debugMode, std::string* error);

// 32 raw bytes from 64 hex digits; nothing for anything else.
std::optional<std::string> Ed25519KeyFromHex(std::string_view hex);

}  // namespace tago
