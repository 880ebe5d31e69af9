// Request signature (element 55), terminal fingerprint (element 56) and the two marks checked on
// administrative replies (elements 42 and 45).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QDate>

#include "host/host_profile.h"
#include "platform/platform.h"

namespace tago {

// Who signs: the payment point and, after login, the operator and the session.
struct SignerIdentity {
    std::string IdPP;
    std::string CaId;
    std::string UserId;
    std::string Password;      // as typed at login, lower case
    std::string SessionToken;  // element 61 of the login reply; empty before login
};

// 104 lower-case hex digits: SHA-1 of the short chain, then SHA-256 of the long one.
std::string MessageSignature(const SignatureKeys& keys, const SignerIdentity& who,
                             std::string_view first, std::string_view second);

// One physical drive as its descriptor tells it.
class THDDInfo {
  public:
    THDDInfo() = default;
    // From the platform's block-device list (which reports serials already decoded).
    THDDInfo(const std::vector<BlockDeviceInfo>& devices, int drive);

    bool Available() const { return available_; }
    const std::string& VendorId() const { return vendorId_; }
    const std::string& ProductId() const { return productId_; }
    const std::string& ProductRevision() const { return productRevision_; }
    const std::string& SerialNumber() const { return serial_; }

    // A descriptor's raw serial: hex pairs to bytes, then neighbouring bytes swapped; empty for
    // an odd length (or a pair that is not hex).
    static std::string DecodeSerial(std::string_view raw);

  private:
    bool available_ = false;
    std::string vendorId_;
    std::string productId_;
    std::string productRevision_;
    std::string serial_;
};

// Adapters + "#" + user + "#" + drives, before sealing. Drives are left out in debug mode.
// Whole entries are dropped from the end (drives first) so the sealed text stays within the
// element's 999 characters on machines with many adapters or drives.
std::string PlainFingerprint(Platform& platform, bool debugMode);
// The sealed fingerprint: EncryptText of the plain one under the settings pass phrase.
std::string TerminalFingerprint(Platform& platform, bool debugMode, std::string_view passPhrase);

bool ResponseFromThisPoint(std::string_view text, std::string_view idPP);
// MD5 (upper-case hex) of UserId + "ddmmyyyy" + CaId + DayTokenWord.
std::string DailyToken(const SignatureKeys& keys, const SignerIdentity& who, const QDate& today);
bool ResponseTokenValid(std::string_view text, const SignatureKeys& keys, const SignerIdentity& who,
                        const QDate& today);

// What a request needs from the signer, bundled for the layers that build requests.
class RequestSigner {
  public:
    RequestSigner(const SignatureKeys& keys, Platform& platform, std::string passPhrase,
                  bool debugMode)
        : keys_(keys),
          platform_(platform),
          passPhrase_(std::move(passPhrase)),
          debugMode_(debugMode) {}

    // The identity changes at login and logout; the session owner keeps it current.
    SignerIdentity& Identity() { return identity_; }
    const SignerIdentity& Identity() const { return identity_; }

    std::string MessageSignature(std::string_view first, std::string_view second) const {
        return tago::MessageSignature(keys_, identity_, first, second);
    }
    std::string TerminalFingerprint() const {
        return tago::TerminalFingerprint(platform_, debugMode_, passPhrase_);
    }
    bool ResponseFromThisPoint(std::string_view text) const {
        return tago::ResponseFromThisPoint(text, identity_.IdPP);
    }
    bool ResponseTokenValid(std::string_view text, const QDate& today) const {
        return tago::ResponseTokenValid(text, keys_, identity_, today);
    }

  private:
    const SignatureKeys& keys_;
    Platform& platform_;
    std::string passPhrase_;
    bool debugMode_;
    SignerIdentity identity_;
};

}  // namespace tago
