// The FTP accounts of the report download and the photo upload, from the site profile.
#pragma once

#include <optional>
#include <string>

namespace tago {

class SiteProfile;

struct FtpLogin {
    std::string user;
    std::string password;
    std::string folder;  // "/name/": absolute, with both slashes
};

struct FtpAccounts {
    FtpLogin report;  // host's report files ("/reporting/")
    FtpLogin upload;  // photos ("/lakupandai/")
};

// [ftp] report_user, report_password, report_folder, upload_user, upload_password,
// upload_folder. Nothing, with the reason in *error, when a value is missing or malformed.
std::optional<FtpAccounts> LoadFtpAccounts(const SiteProfile& site, std::string* error);

// "/a/b/": starts and ends with "/", no "..", no backslash, no control characters.
bool IsFtpFolder(const std::string& folder);

}  // namespace tago
