/*
 * Reads and writes the settings file. Each line holds one "KEY=value" setting, encrypted with
 * AES-256-ECB under the pass phrase, prefixed by the text's length and written as upper-case hex.
 * SaveConfig encrypts the kConfigKeys entries and writes them to a ".new" file synced to disk. It
 * then renames that file over the old one and calls LoadConfig, so the caller's config matches
 * what was stored. LoadConfig reads through ReadPlainLines, which decrypts each non-empty line and
 * turns down the whole file when any line fails the hex, block-size or WrittenWhole checks.
 */
#include "core/config_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <openssl/evp.h>

#include "core/operator_messages.h"
#include "core/text.h"
#include "platform/platform.h"

namespace tago {
namespace {

// Loops until the whole buffer is written, then fsyncs before closing, so true means the bytes
// reached the disk. Mode 0600 applies only when the file is created.
bool WriteSynced(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // EINTR repeats the same write. Any other error, or a write of zero bytes, ends the loop
        // as a failure.
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // close runs even after a failed write, so an opened descriptor is always closed.
    return ::close(fd) == 0 && ok;
}

}  // namespace

// CA-ID must stay at index 0, because LoadConfig skips it by position.
const std::array<ConfigKey, 14> kConfigKeys = {{
    {"CA-ID=", &ClientConfig::CaId},
    {"ID-PP=", &ClientConfig::IdPP},
    {"CONFIG-LINK=", &ClientConfig::ConfigLink},
    {"CONFIG-TYPE-PP=", &ClientConfig::ConfigTypePP},
    {"CONFIG-PAPER=", &ClientConfig::ConfigPaper},
    {"CONFIG-RECEIPT=", &ClientConfig::ConfigReceipt},
    {"CONFIG-TYPE-PRINTER=", &ClientConfig::ConfigTypePrinter},
    {"CONFIG-PRINTER=", &ClientConfig::ConfigPrinter},
    {"CONFIG-PDAM=", &ClientConfig::ConfigPdam},
    {"CONFIG-REFERRAL=", &ClientConfig::ConfigReferral},
    {"CONFIG-MODE-REPORT=", &ClientConfig::ConfigModeReport},
    {"CONFIG-CETAK-PLN=", &ClientConfig::ConfigCetakPLN},
    {"CONFIG-CETAK-BPJS=", &ClientConfig::ConfigCetakBPJS},
    {"CONFIG-CETAK-MULTIBILL=", &ClientConfig::ConfigCetakMultibill},
}};

namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The pass phrase as a 32-byte key: zero-padded, or cut when longer.
std::array<unsigned char, 32> CipherKey(std::string_view passPhrase) {
    std::array<unsigned char, 32> key{};
    for (size_t i = 0; i < passPhrase.size() && i < key.size(); ++i)
        key[i] = static_cast<unsigned char>(passPhrase[i]);
    return key;
}

// AES-256-ECB over whole blocks, no padding of its own.
std::string RunCipher(std::string_view blocks, std::string_view passPhrase, bool encrypt) {
    // An empty plain text pads to zero bytes, so its line is only the 8-digit length, and
    // decrypting such a line returns here.
    if (blocks.empty()) return {};
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto key = CipherKey(passPhrase);
    EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0);
    // Padding is off because EncryptText pads to whole 16-byte blocks and DecryptText requires
    // them. With padding on, encryption would add an extra block. ECB takes no IV.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    std::string out(blocks.size(), '\0');
    int written = 0;
    EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                     reinterpret_cast<const unsigned char*>(blocks.data()),
                     static_cast<int>(blocks.size()));
    // Only the bytes this single update produced are kept.
    out.resize(static_cast<size_t>(written));
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void SetError(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

// A line as every writer of this file leaves it: the text, zero padding up to the block, and
// the stored length equal to the text's. Bytes flipped into other valid hex garble a whole
// block, which shows as a length that does not match, bytes after the padding began, or control
// bytes in the text; such a line is not taken as settings (an empty "ID PP", a wrong link).
bool WrittenWhole(std::string_view hex, const std::string& plain, std::string* why) {
    // The first four bytes (eight hex digits) hold the length, least significant byte first, so
    // "05000000" reads as 5.
    std::uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) {
        const auto at = static_cast<std::size_t>(2 * i);
        const auto byte =
            static_cast<std::uint32_t>(HexValue(hex[at]) * 16 + HexValue(hex[at + 1]));
        stored |= byte << (8 * i);
    }
    // end is the length of the text before its first NUL, or the whole plain text when there is no
    // NUL.
    const std::size_t end = std::min(plain.find('\0'), plain.size());
    // Any non-NUL byte after the first NUL means the block did not decrypt to the zero padding.
    if (plain.find_first_not_of('\0', end) != std::string::npos) {
        *why = "damaged: text after the padding";
        return false;
    }
    if (stored != end) {
        *why = "damaged: stored length " + std::to_string(stored) + ", text " + std::to_string(end);
        return false;
    }
    for (std::size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(plain[i]);
        // Tab, CR and LF count as control bytes too, so a stored setting cannot hold them.
        if (c < 0x20 || c == 0x7F) {
            *why = "damaged: control bytes in the text";
            return false;
        }
    }
    return true;
}

}  // namespace

std::string EncryptText(std::string_view plain, std::string_view passPhrase) {
    // The length is that of the unpadded text, stored little-endian in 4 bytes. For example,
    // "ID-PP=123" (9 bytes) gives 09 00 00 00 and pads to one 16-byte block: 20 bytes, 40 hex
    // digits.
    const auto n = static_cast<std::uint32_t>(plain.size());
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((n >> (8 * i)) & 0xFFu);
    std::string padded(plain);
    if (padded.size() % 16 != 0) padded.append(16 - padded.size() % 16, '\0');
    bytes += RunCipher(padded, passPhrase, true);

    // Writes upper-case digits; HexValue reads either case back.
    static const char* const digits = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        hex += digits[b >> 4];
        hex += digits[b & 15u];
    }
    return hex;
}

std::optional<std::string> DecryptText(std::string_view hex, std::string_view passPhrase,
                                       std::string* error) {
    if (hex.size() % 2 != 0) {
        SetError(error, "odd number of hex digits");
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexValue(hex[i]);
        const int lo = HexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            SetError(error, "not a hex text");
            return std::nullopt;
        }
        bytes += static_cast<char>(hi * 16 + lo);
    }
    if (bytes.size() < 4) {
        SetError(error, "too short to hold the length");
        return std::nullopt;
    }
    // The length prefix is skipped here; WrittenWhole compares it with the decrypted text
    // afterwards.
    const std::string_view cipherText = std::string_view(bytes).substr(4);
    if (cipherText.size() % 16 != 0) {
        SetError(error, "Invalid buffer size for decryption");
        return std::nullopt;
    }
    return RunCipher(cipherText, passPhrase, false);
}

// Removes every NUL. In ReadPlainLines, WrittenWhole has already turned down lines with anything
// after the first NUL, so only trailing padding goes.
std::string StripNul(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '\0') out += c;
    return out;
}

bool ConfigStore::Exists() const {
    // Exists means readable: a file that is present but cannot be opened counts as missing.
    std::ifstream in(path_, std::ios::binary);
    return static_cast<bool>(in);
}

std::optional<std::vector<std::string>> ConfigStore::ReadPlainLines(std::string* error) const {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        SetError(error, "cannot open " + path_);
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::vector<std::string> lines;
    int lineNumber = 0;
    // Line numbers in the errors count every raw line, blank ones included.
    for (const std::string& raw : Explode("\n", buffer.str())) {
        ++lineNumber;
        const std::string line = Trim(raw);
        if (line.empty()) continue;
        std::string why;
        auto plain = DecryptText(line, passPhrase_, &why);
        // A single bad line fails the whole read; no partial list is returned.
        if (!plain) {
            SetError(error, path_ + " line " + std::to_string(lineNumber) + ": " + why);
            return std::nullopt;
        }
        if (!WrittenWhole(line, *plain, &why)) {
            SetError(error, path_ + " line " + std::to_string(lineNumber) + ": " + why);
            return std::nullopt;
        }
        lines.push_back(StripNul(*plain));
    }
    return lines;
}

bool ConfigStore::LoadConfig(ClientConfig& config, std::string* error) const {
    auto lines = ReadPlainLines(error);
    if (!lines) return false;
    // Keys absent from the file keep the values config already held.
    ClientConfig loaded = config;
    for (const std::string& line : *lines) {
        const TExplodeArray parts = Explode("=", line);
        if (parts.size() < 2) continue;  // a line without "=" carries nothing
        // The key match is exact. Unknown keys are ignored, and for a repeated key the later line
        // wins.
        const std::string key = parts[0] + "=";
        for (size_t i = 1; i < kConfigKeys.size(); ++i) {  // never CA-ID: it comes from the build
            if (key == kConfigKeys[i].key) loaded.*(kConfigKeys[i].field) = parts[1];
        }
    }
    config = loaded;
    return true;
}

bool ConfigStore::SaveConfig(ClientConfig& config, std::string* error) const {
    std::string body;
    for (const ConfigKey& k : kConfigKeys) {
        // Each line's plain text is the key with its "=" followed by the value, e.g. "ID-PP=123".
        body += EncryptText(std::string(k.key) + config.*(k.field), passPhrase_);
        body += "\r\n";
    }
    // The temporary sits beside the file, so the rename stays within one filesystem.
    const std::string temporary = path_ + ".new";
    // On the disk before it replaces the old file: a full disk or a power cut leaves the old
    // settings, never an empty file.
    if (!WriteSynced(temporary, body)) {
        SetError(error, "cannot write " + temporary);
        std::remove(temporary.c_str());
        return false;
    }
    // The rename swaps the new contents in at a single step, leaving readers either the old file
    // or the new one.
    if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
        SetError(error, "cannot replace " + path_);
        std::remove(temporary.c_str());
        return false;
    }
    // Reading back checks that the new file decodes and makes config match it. A read-back failure
    // returns false even though the file was already replaced.
    return LoadConfig(config, error);
}

bool IsDotMatrixPrinter(Platform& platform) {
    return LooksLikeDotMatrix(platform.DefaultPrinter());
}

bool ImportLegacyConfig(ClientConfig& config, const ConfigStore& store, bool dotMatrixPrinter,
                        OperatorUi& ui, std::string* error) {
    // A partner code of any length other than 3 stops the import before anything is written.
    if (config.CaId.size() != 3) {
        ShowOperatorMessage(ui, "F19:I-TR", 100,
                            " SETTING APLIKASI TIDAK DITEMUKAN,\n\rSILAHKAN LAKUKAN INSTALL ULANG "
                            "APLIKASI ANDA ");
        SetError(error, "partner code unusable");
        return false;
    }
    // No legacy store here: every legacy value reads as empty, then gets its fix-up.
    config.IdPP.clear();
    config.ConfigLink.clear();
    config.ConfigTypePP.clear();
    config.ConfigPdam.clear();
    config.ConfigReferral.clear();
    // The paper, receipt and printer flags start at "0", and the printer type follows the probe.
    // The remaining keys keep whatever config already held.
    config.ConfigPaper = "0";
    config.ConfigReceipt = "0";
    config.ConfigTypePrinter = dotMatrixPrinter ? "LX-300+II" : "PRINTER_TINTA";
    config.ConfigPrinter = "0";
    return store.SaveConfig(config, error);
}

}  // namespace tago
