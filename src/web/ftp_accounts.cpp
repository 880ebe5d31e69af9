/*
 * Reads the report and upload FTP logins from the [ftp] section of the site profile and checks
 * that each has a user, a password and a well-formed folder.
 */
#include "web/ftp_accounts.h"

#include "core/site_profile.h"

namespace tago {

// "/reporting/" passes, while "/", "//", "reporting/" and "/a/../b/" fail, as does any folder
// holding a byte below 0x20 or 0x7F.
bool IsFtpFolder(const std::string& folder) {
    if (folder.size() < 2 || folder.front() != '/' || folder.back() != '/') return false;
    if (folder.find("..") != std::string::npos || folder.find("//") != std::string::npos)
        return false;
    for (char c : folder)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7F) return false;
    return true;
}

namespace {

// error must not be null and is written only on failure; the keys read are use + "_user",
// "_password" and "_folder".
std::optional<FtpLogin> ReadLogin(const SiteProfile& site, const std::string& use,
                                  std::string* error) {
    FtpLogin login{site.Value("ftp", use + "_user"), site.Value("ftp", use + "_password"),
                   site.Value("ftp", use + "_folder")};
    if (login.user.empty() || login.password.empty()) {
        *error = "[ftp] " + use + "_user and " + use + "_password must be set";
        return std::nullopt;
    }
    if (!IsFtpFolder(login.folder)) {
        *error = "[ftp] " + use + "_folder must be an absolute folder such as /name/";
        return std::nullopt;
    }
    return login;
}

}  // namespace

// The report login is checked first, so when both logins are bad the report's error is the one
// returned.
std::optional<FtpAccounts> LoadFtpAccounts(const SiteProfile& site, std::string* error) {
    auto report = ReadLogin(site, "report", error);
    if (!report) return std::nullopt;
    auto upload = ReadLogin(site, "upload", error);
    if (!upload) return std::nullopt;
    return FtpAccounts{*report, *upload};
}

}  // namespace tago
