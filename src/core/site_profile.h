// The site profile: deployment data and secrets that never live in source (site.ini).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tago {

class SiteProfile {
  public:
    // Where the profile is read from: $TAGO_SITE when set, else "site.ini" in the working folder.
    static std::string DefaultPath();

    // Reads and checks a profile. On failure returns nothing and says why in *error.
    static std::optional<SiteProfile> Load(const std::string& path, std::string* error);
    static std::optional<SiteProfile> Parse(std::string_view text, std::string* error);

    // Raw access for the keys a layer owns: "section.key"; empty when absent.
    std::string Value(std::string_view section, std::string_view key) const;
    bool Has(std::string_view section, std::string_view key) const;

    // The build's three-letter partner code ("CA-ID").
    const std::string& PartnerCode() const { return partnerCode_; }
    // Pass phrase of the settings-file cipher (at most 32 bytes).
    const std::string& ConfigPassPhrase() const { return configPassPhrase_; }
    // Key of the activity-log scrambler (16 distinct letters).
    const std::string& LogKey() const { return logKey_; }
    // Fixed 13-character suffix of the device key.
    const std::string& DeviceKeySuffix() const { return deviceKeySuffix_; }
    // Whether the client may set the machine's clock from the host's time.
    bool SetsMachineClock() const { return setsMachineClock_; }

  private:
    std::map<std::string, std::string, std::less<>> values_;  // "section.key" -> value
    std::string partnerCode_;
    std::string configPassPhrase_;
    std::string logKey_;
    std::string deviceKeySuffix_;
    bool setsMachineClock_ = false;
};

}  // namespace tago
