/*
 * Builds a HostProfile from the [host] and [signature] sections of the site profile, checking each
 * value as it is read and giving up at the first bad one. The scramble table is parsed and
 * inverted first, then the three host lists in order, then the signature strings. Every failure
 * writes a reason to *error, so error must not be null, and the reason names the key and the
 * expected form but never the value read.
 */
#include "host/host_profile.h"

#include "core/text.h"

namespace tago {
namespace {

int HexNibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Requires the exact length, and every character a decimal digit when digits is set, otherwise a
// lower-case ASCII letter.
bool IsForm(const std::string& text, std::size_t length, bool digits) {
    if (text.size() != length) return false;
    for (char c : text) {
        if (digits ? (c < '0' || c > '9') : (c < 'a' || c > 'z')) return false;
    }
    return true;
}

// Needs exactly six comma-separated entries, each trimmed and then non-empty and free of colons:
// "a, b,c,d,e,f" passes, while five entries or an entry "a:1" fail.
bool ReadHostList(const SiteProfile& site, const char* key, HostList& list, std::string* error) {
    const TExplodeArray parts = Explode(",", site.Value("host", key));
    if (parts.size() != list.size()) {
        *error = std::string("[host] ") + key + " must name six hosts separated by commas";
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i] = Trim(parts[i]);
        if (list[i].empty() || list[i].find(':') != std::string::npos) {
            *error = std::string("[host] ") + key + ": entry " + std::to_string(i) +
                     " is empty or holds a colon";
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<HostProfile> HostProfile::FromSite(const SiteProfile& site, std::string* error) {
    HostProfile p;
    const std::string table = site.Value("host", "scramble_table");
    if (table.size() != 512) {
        *error = "[host] scramble_table must hold 512 hex digits";
        return std::nullopt;
    }
    std::array<bool, 256> seen{};
    for (std::size_t i = 0; i < 256; ++i) {
        const int hi = HexNibble(table[2 * i]);
        const int lo = HexNibble(table[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            *error = "[host] scramble_table holds a character that is not a hex digit";
            return std::nullopt;
        }
        // Two hex digits per byte, upper or lower case; if pair i reads 3A, byte i scrambles to
        // 0x3A and 0x3A unscrambles back to i.
        const auto value = static_cast<std::uint8_t>(hi * 16 + lo);
        // 256 entries with no repeat must use all 256 byte values, so this check also guarantees
        // that every UnscrambleTable slot gets written.
        if (seen[value]) {
            *error = "[host] scramble_table is not a permutation of the 256 byte values";
            return std::nullopt;
        }
        seen[value] = true;
        p.ScrambleTable[i] = value;
        p.UnscrambleTable[value] = static_cast<std::uint8_t>(i);
    }
    if (!ReadHostList(site, "production_hosts", p.ProductionHosts, error) ||
        !ReadHostList(site, "regional_hosts", p.RegionalHosts, error) ||
        !ReadHostList(site, "debug_hosts", p.DebugHosts, error))
        return std::nullopt;

    SignatureKeys& k = p.Signature;
    const struct {
        const char* key;
        std::string SignatureKeys::*field;
        std::size_t length;
        bool digits;
    } keys[] = {
        {"k1", &SignatureKeys::SigK1, 1, true},
        {"k2", &SignatureKeys::SigK2, 4, true},
        {"k3", &SignatureKeys::SigK3, 4, true},
        {"k4", &SignatureKeys::SigK4, 6, false},
        {"k5", &SignatureKeys::SigK5, 6, true},
        {"k6", &SignatureKeys::SigK6, 1, true},
        {"day_token_word", &SignatureKeys::DayTokenWord, 9, false},
    };
    for (const auto& key : keys) {
        // Each value is stored through its member pointer before it is checked; on failure the
        // partly filled profile is simply dropped.
        k.*key.field = site.Value("signature", key.key);
        if (!IsForm(k.*key.field, key.length, key.digits)) {
            *error = std::string("[signature] ") + key.key + " must be " +
                     std::to_string(key.length) +
                     (key.digits ? " decimal digits" : " lower-case letters");
            return std::nullopt;
        }
    }
    return p;
}

}  // namespace tago
