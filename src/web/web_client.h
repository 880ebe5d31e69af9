// The host's web and file services: the JSON catalogue over HTTP, report files and photo
// uploads over FTP, and plain downloads.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "web/ftp_accounts.h"
#include "web/web_types.h"

namespace tago {

class ActivityLog;

struct WebSetup {
    // Host and port of a service-list entry (kCatalogueEntry, kFileDownloadEntry, ...).
    std::function<HostAndPort(int entry)> endpoint;
    std::function<WebSession()> session;
    FtpAccounts ftp;
    BusyHooks busy;
    // HTTP: the whole request. FTP: the connection, and any stall of the transfer.
    int timeoutSeconds = 30;
};

// A plain file name: not empty, no "/", "\\" or "..", no control characters.
bool IsPlainBaseName(std::string_view name);

class WebClient {
  public:
    WebClient(WebSetup setup, const ActivityLog& log);

    // POSTs body to the catalogue service; the reply body, or empty on any failure (the
    // debug log gets path + " --> " + the error).
    std::string PostJson(const std::string& path, const std::string& body);

    // A report file the host prepared, by its plain name; empty on failure (one activity-log
    // line). The file passes through a private temporary file that is gone afterwards.
    std::string FetchReportFile(const std::string& name);

    // Uploads a local file under remoteName, replacing a file of that name; false on failure
    // (one activity-log line).
    bool UploadFile(const std::string& localPath, const std::string& remoteName);

    // GETs an http(s) URL and saves the body to file; false on failure (debug log). A failed
    // download leaves an existing file untouched.
    bool DownloadToFile(const std::string& url, const std::string& file);

    WebSession Session() const { return setup_.session ? setup_.session() : WebSession{}; }
    const BusyHooks& Busy() const { return setup_.busy; }

  private:
    HostAndPort Endpoint(int entry) const;

    WebSetup setup_;
    const ActivityLog& log_;
};

}  // namespace tago
