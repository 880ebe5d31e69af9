/*
 * Helpers for the login flow, with no state of their own. They build the fixed-layout request
 * strings for the host and parse host replies into version lists, grace days, price tables and
 * session fields. They also report the running system name and IPv4 address. Most builders join
 * space-padded fixed-width fields after a three-character prefix, so each width is part of the
 * host format. ApplyLoginFields copies the split login text into SessionState and ClientConfig by
 * fixed positions, so the order of the fields decides where each value lands.
 */
#include "session/login_rules.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QOperatingSystemVersion>
#include <QSysInfo>

#include "core/config_store.h"
#include "core/digest.h"
#include "core/update/release_info.h"

namespace tago {
std::string LowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

namespace {

std::string LastChars(std::string_view text, std::size_t count) {
    // A text shorter than count is kept whole; LastChars("3171", 2) gives "71".
    return std::string(text.size() <= count ? text : text.substr(text.size() - count));
}

bool IsTrue(std::string_view field) {
    // The field is compared after UpperCase with "TRUE".
    return UpperCase(field) == "TRUE";
}

// A whole-rupiah amount of a currency text ("2500", "2500.50", "-75"): the fraction rounds half
// away from zero. Nothing when it is not one.
std::optional<Money> CurrencyAmount(std::string_view text) {
    std::string plain = Trim(text);
    std::string_view rest = plain;
    bool negative = false;
    // One leading sign is taken off, and '+' only drops.
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    // Either '.' or ',' marks the fraction, and only the first fraction digit decides the
    // rounding. "2500.50" gives 2501, "2500.49" gives 2500, and "-75.5" rounds the magnitude to
    // 76, then negates it to -76.
    const std::size_t dot = rest.find_first_of(".,");
    const std::string_view whole = rest.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    // An empty whole part (".5"), more than 15 digits, or any non-digit, as in "12.3.4" where the
    // fraction "3.4" fails, gives nothing.
    if (whole.empty() || whole.size() > 15 || !IsAllDigits(whole)) return std::nullopt;
    if (!fraction.empty() && !IsAllDigits(fraction)) return std::nullopt;
    Money value = 0;
    for (char c : whole)
        value = value * 10 + (c - '0');
    if (!fraction.empty() && fraction[0] >= '5') ++value;
    return negative ? -value : value;
}

}  // namespace

bool IsSelfServicePartner(std::string_view caId) {
    // These are the five CA ids this test accepts.
    return caId == "QAL" || caId == "QBM" || caId == "QEK" || caId == "QFT" || caId == "QGV";
}

std::string LoginData(std::string_view user, std::string_view password, std::string_view version,
                      std::string_view address, std::string_view deviceKey, std::string_view idPP,
                      std::string_view systemName) {
    const std::string trimmedVersion = Trim(version);
    std::string data;
    for (std::string_view piece : {user, password, std::string_view(trimmedVersion), address,
                                   deviceKey, std::string_view("SOCKET"), idPP, systemName}) {
        data += piece;
        data += '|';
    }
    return data;
}

std::string WindowsVersionName(int major, int minor, int build) {
    if (major == 4 && minor == 0) return "Windows 95";
    if (major == 4 && minor == 10) return "Windows 98";
    if (major == 4 && minor == 90) return "Windows ME";
    if (major == 5 && minor == 0) return "Windows 2000";
    if (major == 5 && minor == 1) return "Windows XP";
    if (major == 6 && minor == 0) return "Windows Vista";
    if (major == 6 && minor == 1) return "Windows 7";
    if (major == 6 && minor == 2) return "Windows 8";
    if (major == 6 && minor == 3) return "Windows 8.1";
    // Version 10.0 is named Windows 11 only for build 22000 exactly; every other build is named
    // Windows 10.
    if (major == 10 && minor == 0) return build == 22000 ? "Windows 11" : "Windows 10";
    // A pair not listed above is named like "Unknown (Windows 6.4)".
    return "Unknown (Windows " + std::to_string(major) + "." + std::to_string(minor) + ")";
}

std::string RunningSystemName() {
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    if (os.type() == QOperatingSystemVersion::Windows)
        return WindowsVersionName(os.majorVersion(), os.minorVersion(), os.microVersion());
    // "6.1.0-18-amd64": the kernel's major and minor version.
    const TExplodeArray parts = Explode(".", QSysInfo::kernelVersion().toStdString());
    const int major = ToIntOrZero(parts[0]);
    // DigitsOnly strips the suffix, so "6.1.0-18-amd64" gives major 6 and minor 1, and the name
    // "Unknown (Windows 6.1)".
    const int minor = parts.size() > 1 ? ToIntOrZero(DigitsOnly(parts[1])) : 0;
    return "Unknown (Windows " + std::to_string(major) + "." + std::to_string(minor) + ")";
}

std::string LocalIpv4Address() {
    // The local host name is resolved and the last IPv4 address in the list is kept; the result is
    // empty when there is none.
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    std::string last;
    for (const QHostAddress& address : info.addresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            last = address.toString().toStdString();
    return last;
}

std::string LocationData(std::string_view province, std::string_view regency,
                         std::string_view district, std::string_view village,
                         std::string_view address) {
    // The region codes are cut to their last 2, 4, 6 and 8 characters and each is padded to 10. A
    // village code "3171010001" becomes "71010001". Newlines in the address become spaces.
    return SpaceRightPad(LastChars(province, 2), 10) + SpaceRightPad(LastChars(regency, 4), 10) +
           SpaceRightPad(LastChars(district, 6), 10) + SpaceRightPad(LastChars(village, 8), 10) +
           ReplaceAll(address, "\n", " ");
}

std::string ForgotPasswordData(std::string_view phone, std::string_view email,
                               std::string_view typePP) {
    // For inputs that fit their fields, the result is 3+20+50+1 = 74 characters.
    return "003" + SpaceRightPad(phone, 20) + SpaceRightPad(email, 50) + SpaceRightPad(typePP, 1);
}

std::string RegistrationData(std::string_view name, std::string_view phone, std::string_view email,
                             std::string_view partnerId, std::string_view referral) {
    // Name, partner ID and referral are uppercased. For inputs that fit, the result is
    // 3+30+20+40+10+10 = 113 characters.
    return "001" + SpaceRightPad(UpperCase(name), 30) + SpaceRightPad(phone, 20) +
           SpaceRightPad(email, 40) + SpaceRightPad(UpperCase(partnerId), 10) +
           SpaceRightPad(UpperCase(referral), 10);
}

std::string DeviceData(std::string_view deviceKey) {
    return "001" + std::string(deviceKey);
}

std::string PasswordDigestLower(std::string_view password) {
    // The uppercase hex digest is lowercased.
    return LowerCase(Md5HexUpper(password));
}

std::vector<std::string> AcceptedVersions(std::string_view list) {
    std::vector<std::string> versions;
    for (const std::string& entry : Explode("|", list)) {
        std::string version = Trim(entry);
        // Blank entries are dropped: "1.0.5| |1.0.6|" gives ["1.0.5", "1.0.6"].
        if (!version.empty()) versions.push_back(std::move(version));
    }
    return versions;
}

int CompareVersionTexts(std::string_view a, std::string_view b) {
    if (const std::optional<int> order = CompareVersions(Trim(a), Trim(b))) return *order;
    // When CompareVersions gives no order, the trimmed texts are compared as plain strings, and
    // the result is reduced to -1, 0 or 1.
    const int order = Trim(a).compare(Trim(b));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

bool VersionAccepted(const std::vector<std::string>& accepted, std::string_view version) {
    for (const std::string& entry : accepted)
        if (CompareVersionTexts(entry, version) == 0) return true;
    return false;
}

std::optional<int> GraceDaysLeft(std::string_view info, const QDate& today) {
    const TExplodeArray parts = Explode("|", info);
    // The info is "yyyy-MM-dd|1". It gives nothing unless the second field trims to "1" and the
    // date is valid.
    if (parts.size() < 2 || Trim(parts[1]) != "1") return std::nullopt;
    const QDate until = QDate::fromString(QString::fromStdString(Trim(parts[0])), "yyyy-MM-dd");
    if (!until.isValid()) return std::nullopt;
    // The days run from today to that date: a date 10 days ahead gives 10, and a past date gives a
    // negative number.
    return static_cast<int>(today.daysTo(until));
}

namespace {

std::string GraceText(std::string_view first, int days, std::string_view newest) {
    // This joins the opening line, the day count, the update request and the newest version, then
    // the thanks line.
    return std::string(first) + std::to_string(days) + " HARI\" lagi" + "\r\n" +
           "untuk dapat mengupdate dengan aplikasi versi terbaru" + "\r\n" + "(versi " +
           std::string(newest) + ")" + "\r\r\n" + "Terimakasih.";
}

}  // namespace

std::string GraceMessage(int days, std::string_view newest) {
    // It differs from GraceLogText only in its opening, which starts with a line break.
    return GraceText(
        "\r\nAplikasi yang anda pakai sudah expired (kadaluarsa) !!\r\r\nKami beri tenggang "
        "waktu \"",
        days, newest);
}

std::string GraceLogText(int days, std::string_view newest) {
    // The log form starts with the message number "100".
    return GraceText(
        "100 Aplikasi yang anda pakai sudah expired (kadaluarsa) !!\r\r\nKami beri tenggang "
        "waktu \"",
        days, newest);
}

std::vector<TMap> ParsePriceTable(std::string_view text) {
    std::vector<TMap> prices;
    const TExplodeArray pairs = Explode("|", text);
    // The piece after the final "|" is empty; a table without it keeps its last pair too.
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i + 1 == pairs.size() && pairs[i].empty()) break;
        // Each pair is split on ':' into code and amount, and a missing amount becomes an empty
        // string. "A1:2500|B2:3000|" gives {A1, 2500} and {B2, 3000}. Amounts stay text until
        // ProductPrice reads them.
        const TExplodeArray parts = Explode(":", pairs[i]);
        prices.push_back(TMap{parts[0], parts.size() > 1 ? parts[1] : std::string()});
    }
    return prices;
}

Money ProductPrice(const std::vector<TMap>& prices, std::string_view code) {
    // The search starts at the end, so with a duplicate code the later pair wins. A missing code
    // or an unreadable amount gives 0.
    for (auto it = prices.rbegin(); it != prices.rend(); ++it)
        if (it->Code == code) return CurrencyAmount(it->Amount).value_or(0);
    return 0;
}

std::string StripLoginText(std::string_view text) {
    // Texts of 5 characters or fewer give an empty string. A 10-character text keeps characters 2
    // to 6, which is 5 of them.
    if (text.size() <= 5) return {};
    return std::string(text.substr(2, text.size() - 5));
}

LoginFieldsResult ApplyLoginFields(const TExplodeArray& f, SessionState& s, ClientConfig& config) {
    // Both short-list results return before any field is assigned.
    if (f.size() < 2) return LoginFieldsResult::TooFewFields;
    if (Trim(f[0]).empty() || f.size() < static_cast<std::size_t>(kLoginFieldCount))
        return LoginFieldsResult::EmptyFirstField;
    s.MerchantType = "5111";
    // Only a field of digits is an amount.
    s.InsuranceValue =
        IsAllDigits(f[0]) && f[0].size() <= 15 ? CurrencyAmount(f[0]).value_or(0) : 0;
    s.MaxInquiriesWithoutPayment = ToIntOrZero(f[1]);
    // No limit, or one below nothing, is the default limit.
    if (s.MaxInquiriesWithoutPayment <= 0) s.MaxInquiriesWithoutPayment = 5;
    // Here only the exact lowercase "true" counts, while the fields read with IsTrue go through
    // UpperCase first.
    s.SyncWhenIdle = f[2] == "true";
    s.InsuranceDefault = IsTrue(f[3]);
    s.AdImages = f[4];
    s.PPCity = f[5];
    // A blank ID would leave the counter without one in its settings: the known one stays.
    if (!Trim(f[6]).empty()) config.IdPP = f[6];
    s.PPName = f[7];
    s.DepositBank = f[9];
    s.DepositAccountNo = f[10];
    s.DepositAccountName = f[11];
    s.MessagePartners = UpperCase(f[14]);
    s.TerminalId = f[15];
    s.DepositPopup = IsTrue(f[16]);
    s.BlockStatus = f[17];
    // A '#' in the block info becomes '|'.
    s.BlockInfo = ReplaceAll(f[18], "#", "|");
    s.PPKind2 = f[19] == "2";
    s.InfoPageUrl = Trim(f[22]);
    // ForgotPasswordData later pads this value into its one-character type field.
    config.ConfigTypePP = f[23];
    for (std::size_t k = 0; k < s.ProductFlags.size(); ++k)
        s.ProductFlags[k] = IsTrue(f[26 + k]);
    // This runs after every field is stored. "0" gives Applied, while "00" or "12a" give 0 and
    // count as BadInsurance.
    if (s.InsuranceValue == 0 && f[0] != "0") return LoginFieldsResult::BadInsurance;
    return LoginFieldsResult::Applied;
}

void ApplyInfoElement(std::string_view e63, SessionState& session) {
    // An element of 10 characters or fewer is ignored, and the previous key, link and caption
    // stay.
    if (e63.size() <= 10) return;
    const TExplodeArray pieces = Explode("|", e63);
    session.InfoKey = pieces[0];
    session.InfoLink = pieces.size() > 1 ? pieces[1] : std::string();
    session.InfoCaption = pieces.size() > 2 ? pieces[2] : std::string();
}

}  // namespace tago
