/*
 * Builds the values the terminal uses to identify itself to the host: a per-message signature from
 * two hash chains over the signer identity and the SignatureKeys constants, a daily token, and a
 * terminal fingerprint gathered from network adapters, the user name and disk drives, then
 * encrypted with a pass phrase.
 */
#include "host/signature.h"

#include <algorithm>

#include "core/config_store.h"
#include "core/digest.h"
#include "core/text.h"

namespace tago {
namespace {

// The longest plain text whose sealed hex form fits an LLLVAR element: 8 + 2 * 480 = 968.
constexpr std::size_t kMaxPlainFingerprint = 480;

std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

int Nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Join(const std::vector<std::string>& parts, std::size_t count, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out += sep;
        out += parts[i];
    }
    return out;
}

}  // namespace

std::string MessageSignature(const SignatureKeys& keys, const SignerIdentity& who,
                             std::string_view first, std::string_view second) {
    // The password digest is lower-cased and reversed before it enters both chains; every piece's
    // place in the chains fixes the result, so any reordering changes the signature.
    std::string p = ToLower(Md5HexUpper(who.Password));
    std::reverse(p.begin(), p.end());
    std::string longChain = who.SessionToken + keys.SigK1 + who.IdPP + keys.SigK2 + who.UserId +
                            keys.SigK3 + p + keys.SigK4;
    longChain += first;
    longChain += keys.SigK5;
    longChain += second;
    std::string shortChain = who.IdPP + keys.SigK6;
    shortChain += first;
    shortChain += p + keys.SigK1 + who.UserId;
    // The result is the SHA-1 hex of the short chain followed directly by the SHA-256 hex of the
    // long chain.
    return Sha1Hex(shortChain) + Sha256Hex(longChain);
}

THDDInfo::THDDInfo(const std::vector<BlockDeviceInfo>& devices, int drive) {
    // A drive number outside the list returns before the info is marked available.
    if (drive < 0 || static_cast<std::size_t>(drive) >= devices.size()) return;
    const BlockDeviceInfo& d = devices[static_cast<std::size_t>(drive)];
    available_ = true;
    productId_ = d.model;
    productRevision_ = d.revision;
    serial_ = d.serial;
}

std::string THDDInfo::DecodeSerial(std::string_view raw) {
    // Odd length or any non-hex digit gives an empty string; otherwise each byte pair is swapped,
    // so "41424344" decodes to "ABCD" and comes back as "BADC", with an odd last byte left in
    // place.
    if (raw.size() % 2 != 0) return {};
    std::string bytes;
    bytes.reserve(raw.size() / 2);
    for (std::size_t i = 0; i < raw.size(); i += 2) {
        const int hi = Nibble(raw[i]);
        const int lo = Nibble(raw[i + 1]);
        if (hi < 0 || lo < 0) return {};
        bytes += static_cast<char>(hi * 16 + lo);
    }
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}

std::string PlainFingerprint(Platform& platform, bool debugMode) {
    const std::vector<std::string> macs = platform.AdapterMacs();
    std::vector<std::string> drives;
    if (!debugMode) {
        const std::vector<BlockDeviceInfo> devices = platform.BlockDevices();
        // Only drive slots 0 to 9 are tried, and debug mode leaves the drive list empty.
        for (int n = 0; n < 10; ++n) {
            const THDDInfo info(devices, n);
            if (!info.Available()) continue;
            drives.push_back(info.ProductId() + "|" + info.SerialNumber() + "|" +
                             info.ProductRevision() + "#");
        }
    }
    const std::string user = platform.UserName();
    std::size_t macCount = macs.size();
    std::size_t driveCount = drives.size();
    // Shrinks until the text fits kMaxPlainFingerprint: drives are dropped from the end first,
    // then MACs, and with neither left the text is cut at 480 characters.
    for (;;) {
        std::string plain =
            Join(macs, macCount, " / ") + "#" + user + "#" + Join(drives, driveCount, "");
        if (plain.size() <= kMaxPlainFingerprint) return plain;
        if (driveCount > 0) {
            --driveCount;
        } else if (macCount > 0) {
            --macCount;
        } else {
            plain.resize(kMaxPlainFingerprint);
            return plain;
        }
    }
}

std::string TerminalFingerprint(Platform& platform, bool debugMode, std::string_view passPhrase) {
    return EncryptText(PlainFingerprint(platform, debugMode), passPhrase);
}

bool ResponseFromThisPoint(std::string_view text, std::string_view idPP) {
    return Trim(text) == idPP;
}

std::string DailyToken(const SignatureKeys& keys, const SignerIdentity& who, const QDate& today) {
    // The date is written as two-digit day, two-digit month and four-digit year, with no
    // separators.
    return Md5HexUpper(who.UserId + today.toString("ddMMyyyy").toStdString() + who.CaId +
                       keys.DayTokenWord);
}

bool ResponseTokenValid(std::string_view text, const SignatureKeys& keys, const SignerIdentity& who,
                        const QDate& today) {
    // Compared exactly, without trimming or case folding.
    return text == DailyToken(keys, who, today);
}

}  // namespace tago
