// The per-installation settings (ClientConfig) and the sealed file apps.cfg that keeps them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tago {

class OperatorUi;
class Platform;

struct ClientConfig {
    std::string CaId;
    std::string IdPP;
    std::string ConfigLink;
    std::string ConfigTypePP;
    std::string ConfigPaper;
    std::string ConfigReceipt;
    std::string ConfigTypePrinter;
    std::string ConfigPrinter;
    std::string ConfigPdam;
    std::string ConfigReferral;
    std::string ConfigModeReport;
    std::string ConfigCetakPLN;
    std::string ConfigCetakBPJS;
    std::string ConfigCetakMultibill;

    bool operator==(const ClientConfig&) const = default;
};

struct ConfigKey {
    const char* key;  // as written in the file, "=" included
    std::string ClientConfig::*field;
};
// The fourteen keys in the order the file is written.
extern const std::array<ConfigKey, 14> kConfigKeys;

// The settings-file cipher: AES-256-ECB under the site's pass phrase, length-prefixed, hex.
std::string EncryptText(std::string_view plain, std::string_view passPhrase);
// Nothing when the text is not hex, too short, or not whole 16-byte blocks (*error says which).
std::optional<std::string> DecryptText(std::string_view hex, std::string_view passPhrase,
                                       std::string* error = nullptr);
std::string StripNul(std::string_view text);

class ConfigStore {
  public:
    ConfigStore(std::string path, std::string passPhrase)
        : path_(std::move(path)), passPhrase_(std::move(passPhrase)) {}

    const std::string& Path() const { return path_; }
    bool Exists() const;

    // Reads the file into config. A file that cannot be decoded leaves config untouched and
    // returns false with the reason in *error.
    bool LoadConfig(ClientConfig& config, std::string* error = nullptr) const;
    // Writes all fourteen lines (through a temporary file renamed over the old one), then reads
    // the file back into config. False, with the reason, when writing or reading back fails.
    bool SaveConfig(ClientConfig& config, std::string* error = nullptr) const;

    // The lines of the file in clear, in the file's order ("KEY=value").
    std::optional<std::vector<std::string>> ReadPlainLines(std::string* error) const;

  private:
    std::string path_;
    std::string passPhrase_;
};

// The printer probe: the default printer is a raw queue or an ESC/P dot-matrix model.
bool IsDotMatrixPrinter(Platform& platform);

// What the legacy import does on a platform without the old registry store: the fix-ups of
// the legacy values applied to empty values, then SaveConfig. dotMatrixPrinter is the printer
// probe's answer. False when the partner code is unusable (the operator has been told and the
// application must end) or the file cannot be written.
bool ImportLegacyConfig(ClientConfig& config, const ConfigStore& store, bool dotMatrixPrinter,
                        OperatorUi& ui, std::string* error = nullptr);

}  // namespace tago
