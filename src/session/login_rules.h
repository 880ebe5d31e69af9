// The texts the operator session sends and the rules by which it reads the host's answers:
// plain functions without windows or connections.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QDate>

#include "core/text.h"
#include "txn/session_state.h"

namespace tago {

struct ClientConfig;

// ASCII letters to lower case (the counterpart of UpperCase).
std::string LowerCase(std::string_view text);

// Partners whose counters may register themselves and reset a forgotten password.
bool IsSelfServicePartner(std::string_view caId);

// user|password|version|address|devicekey|SOCKET|idpp|system|
std::string LoginData(std::string_view user, std::string_view password, std::string_view version,
                      std::string_view address, std::string_view deviceKey, std::string_view idPP,
                      std::string_view systemName);

// The system name of the login data: "Windows 95" ... "Windows 11" by major, minor and build;
// "Unknown (Windows M.N)" for every other version.
std::string WindowsVersionName(int major, int minor, int build);
// The name of the running system by that rule. Linux is none of the named versions, so it gives
// the fallback text with the kernel's major and minor version.
std::string RunningSystemName();
// The last IPv4 address the system's name resolution gives for this computer's host name, dotted;
// empty when there is none.
std::string LocalIpv4Address();

// Four region codes (the last 2, 4, 6 and 8 characters of the chosen items, each padded to 10)
// followed by the address with every line feed turned into a blank.
std::string LocationData(std::string_view province, std::string_view regency,
                         std::string_view district, std::string_view village,
                         std::string_view address);
// "003", phone padded to 20, e-mail padded to 50, type padded to 1.
std::string ForgotPasswordData(std::string_view phone, std::string_view email,
                               std::string_view typePP);
// "001", name (upper case) 30, phone 20, e-mail 40, partner ID (upper case) 10, referral (upper
// case) 10: 113 characters.
std::string RegistrationData(std::string_view name, std::string_view phone, std::string_view email,
                             std::string_view partnerId, std::string_view referral);
// "001" + device key (613 and 622 begin alike).
std::string DeviceData(std::string_view deviceKey);
// MD5 of the password as 32 lower-case hex digits (the new-device request).
std::string PasswordDigestLower(std::string_view password);

// The accepted versions of a version-check answer ("|"-separated, blank entries dropped).
std::vector<std::string> AcceptedVersions(std::string_view list);
// Versions compare by their dotted parts as numbers; texts that are no version compare as
// texts.
int CompareVersionTexts(std::string_view a, std::string_view b);
bool VersionAccepted(const std::vector<std::string>& accepted, std::string_view version);

// The grace information of element 60: "yyyy-mm-dd|flag". Nothing when the flag is not "1" or
// the date is no date; otherwise the days left (negative once past).
std::optional<int> GraceDaysLeft(std::string_view info, const QDate& today);
std::string GraceMessage(int days, std::string_view newest);
std::string GraceLogText(int days, std::string_view newest);
inline constexpr std::string_view kNotRecommendedText =
    "\r\nAplikasi yang anda pakai tidak direkomendasikan !!!\r\r\nSilahkan untuk mengupdate "
    "versi client terbaru.\r\nTerimakasih.";

// The price table of a "626" answer: "code:amount|" pairs.
std::vector<TMap> ParsePriceTable(std::string_view text);
// The amount of the last entry with the code, rounded to whole rupiah; 0 when absent.
Money ProductPrice(const std::vector<TMap>& prices, std::string_view code);

// Element 62 of the login answer without its 2 leading and 3 trailing characters.
std::string StripLoginText(std::string_view text);

// How a login answer's field list was read.
enum class LoginFieldsResult {
    Applied,
    TooFewFields,     // fewer than two
    EmptyFirstField,  // field 0 blank, or fewer fields than the session reads
    BadInsurance,     // field 0 is not a number while not "0"
};
// The login fields: the session and the configuration's IdPP and ConfigTypePP. Nothing is
// changed unless the answer is whole (every field up to 32 present).
LoginFieldsResult ApplyLoginFields(const TExplodeArray& fields, SessionState& session,
                                   ClientConfig& config);
inline constexpr int kLoginFieldCount = 33;

// The low-balance notice the console shows to a payment point of the partners' second kind,
// which tops its deposit up itself rather than handing in the day's takings.
inline constexpr std::string_view kPartnerLowBalanceNotice =
    "PEMBERITAHUAN :\rPlafon Anda sudah mencapai Limit Minimum.\rSegera lakukan Top Up Plafon "
    "Untuk Dapat Bertransaksi Kembali\r\rTerima Kasih";

// The information pieces of element 63 (more than 10 characters): key, link, caption.
void ApplyInfoElement(std::string_view e63, SessionState& session);

}  // namespace tago
