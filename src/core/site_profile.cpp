/*
 * Reads an INI-style site profile into a flat map keyed "section.key", then copies the [client]
 * keys into checked fields. Load reads the whole file and hands the text to Parse, putting the
 * path in front of any error. Parse rejects a malformed line or any [client] value that breaks its
 * rule, so a profile it returns has a valid partner code, pass phrase, log key, device key suffix
 * and clock switch. Value and Has give other layers raw access to the remaining keys.
 */
#include "core/site_profile.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/text.h"

namespace tago {
namespace {

// True only when every character is A to Z; an empty view also passes, so callers check the length
// first, as Parse does with size 3.
bool IsUpperLetters(std::string_view s) {
    for (char c : s)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

}  // namespace

// An empty TAGO_SITE counts as unset and falls back to the default name.
std::string SiteProfile::DefaultPath() {
    const char* env = std::getenv("TAGO_SITE");
    if (env != nullptr && *env != '\0') return env;
    return "site.ini";
}

// error must not be null: it is written on every failure path. Binary mode keeps CR characters,
// which Trim in Parse removes from each line.
std::optional<SiteProfile> SiteProfile::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "site profile \"" + path + "\" not found or not readable";
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    auto profile = Parse(buffer.str(), error);
    if (!profile) *error = "site profile \"" + path + "\": " + *error;
    return profile;
}

std::optional<SiteProfile> SiteProfile::Parse(std::string_view text, std::string* error) {
    SiteProfile profile;
    std::string section;
    int lineNumber = 0;
    // Lines are split on "\n" only; a trailing CR counts as a control character and is trimmed
    // away with the rest of the blanks.
    for (const std::string& raw : Explode("\n", text)) {
        ++lineNumber;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            // "[]" fails here, but "[ ]" passes and trims to an empty section, so the key lines
            // under it fail as lying outside a section.
            if (line.back() != ']' || line.size() < 3) {
                *error = "line " + std::to_string(lineNumber) + ": malformed section header";
                return std::nullopt;
            }
            section = Trim(line.substr(1, line.size() - 2));
            continue;
        }
        // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c"; an empty value
        // is allowed.
        const size_t eq = line.find('=');
        if (eq == std::string::npos || section.empty()) {
            *error =
                "line " + std::to_string(lineNumber) + ": expected key = value inside a section";
            return std::nullopt;
        }
        const std::string key = Trim(line.substr(0, eq));
        if (key.empty()) {
            *error = "line " + std::to_string(lineNumber) + ": empty key";
            return std::nullopt;
        }
        // A key repeated within a section overwrites the earlier value.
        profile.values_[section + "." + key] = Trim(line.substr(eq + 1));
    }

    // Missing keys read as empty and so fail the checks below; the checks run in order and only
    // the first failure is reported.
    profile.partnerCode_ = profile.Value("client", "partner_code");
    profile.configPassPhrase_ = profile.Value("client", "config_pass_phrase");
    profile.logKey_ = profile.Value("client", "log_key");
    if (profile.partnerCode_.size() != 3 || !IsUpperLetters(profile.partnerCode_)) {
        *error = "[client] partner_code must be three upper-case letters";
        return std::nullopt;
    }
    // The size is counted in bytes.
    if (profile.configPassPhrase_.empty() || profile.configPassPhrase_.size() > 32) {
        *error = "[client] config_pass_phrase must hold 1 to 32 characters";
        return std::nullopt;
    }
    if (!IsUsableScrambleKey(profile.logKey_)) {
        *error = "[client] log_key must be at least 16 distinct letters or digits";
        return std::nullopt;
    }
    profile.deviceKeySuffix_ = profile.Value("client", "device_key_suffix");
    if (profile.deviceKeySuffix_.size() != 13) {
        *error = "[client] device_key_suffix must hold 13 characters";
        return std::nullopt;
    }
    // Only lower-case "yes" or "no" is accepted.
    const std::string clock = profile.Value("client", "set_machine_clock");
    if (clock != "yes" && clock != "no") {
        *error = "[client] set_machine_clock must be yes or no";
        return std::nullopt;
    }
    profile.setsMachineClock_ = clock == "yes";
    return profile;
}

// An absent key and an empty value both give an empty string; Has tells them apart.
std::string SiteProfile::Value(std::string_view section, std::string_view key) const {
    std::string name(section);
    name += '.';
    name += key;
    auto it = values_.find(name);
    return it == values_.end() ? std::string() : it->second;
}

bool SiteProfile::Has(std::string_view section, std::string_view key) const {
    std::string name(section);
    name += '.';
    name += key;
    return values_.count(name) != 0;
}

}  // namespace tago
