/*
 * Parses the update server's cvs.ini, compares dotted version texts, and checks an Ed25519
 * detached signature with OpenSSL. The updater reads release.version from ParseCvsIni and orders
 * it against the running version with CompareVersions. It then verifies a downloaded build against
 * its signature bytes and the configured 32-byte key.
 */
#include "core/update/release_info.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <openssl/evp.h>

#include "core/text.h"

namespace tago {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // ASCII-only lowering; bytes outside A to Z are left as they are.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::optional<std::vector<std::uint64_t>> VersionParts(std::string_view text) {
    std::vector<std::uint64_t> parts;
    for (const std::string& part : Explode(".", Trim(text))) {
        // Parts are capped at 18 digits so stoull never overflows a 64-bit value; an empty part
        // such as in "1..2", or a sign or letter, makes the whole text invalid.
        if (part.empty() || part.size() > 18 || !IsAllDigits(part)) return std::nullopt;
        parts.push_back(std::stoull(part));
    }
    return parts;
}

}  // namespace

ReleaseInfo ParseCvsIni(std::string_view text) {
    ReleaseInfo release;
    bool inSection = false;
    for (const std::string& raw : Explode("\n", text)) {
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // Any section header resets inSection, so keys after a later section are ignored; a
            // header without "]" also ends the section.
            inSection = close != std::string::npos &&
                        Lower(Trim(line.substr(1, close - 1))) == "application";
            continue;
        }
        const size_t eq = line.find('=');
        // Keys before the first header, or lines without "=", are skipped.
        if (!inSection || eq == std::string::npos) continue;
        const std::string key = Lower(Trim(line.substr(0, eq)));
        std::string value = Trim(line.substr(eq + 1));
        // One surrounding pair of double quotes is dropped: "\"1.2.3\"" gives 1.2.3.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // A repeated key overwrites the earlier value, so the last one wins.
        if (key == "version")
            release.version = value;
        else if (key == "info")
            release.info = value;
        else if (key == "file")
            release.file = value;
    }
    return release;
}

std::optional<int> CompareVersions(std::string_view a, std::string_view b) {
    const auto left = VersionParts(a);
    const auto right = VersionParts(b);
    if (!left || !right) return std::nullopt;
    // The shorter list is padded with zeros: "1.2" against "1.2.0" gives 0, and "1.10" against
    // "1.9" gives 1 because parts compare as numbers, not text.
    const size_t count = std::max(left->size(), right->size());
    for (size_t i = 0; i < count; ++i) {
        const std::uint64_t x = i < left->size() ? (*left)[i] : 0;
        const std::uint64_t y = i < right->size() ? (*right)[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool VerifyDetachedSignature(std::string_view data, std::string_view signature,
                             std::string_view publicKey) {
    // Wrong lengths are rejected before any OpenSSL call.
    if (signature.size() != 64 || publicKey.size() != 32) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(publicKey.data()),
                                    publicKey.size()),
        &EVP_PKEY_free);
    if (!key) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
    // Ed25519 takes no separate digest, so the digest argument is null and the one-shot
    // EVP_DigestVerify covers the whole data.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(data.data()),
                            data.size()) == 1;
}

}  // namespace tago
