/*
 * Implements WebClient on top of net::PerformTransfer, plus helpers that parse service-list
 * endpoints and vet remote file names. Each public transfer opens a BusyScope for its whole
 * duration and fills a TransferRequest with the shared timeout. The three service calls look up
 * their host through the setup's endpoint callback, while DownloadToFile takes a full URL.
 * PostJson and DownloadToFile collect the body in memory and write failures to the debug log.
 * FetchReportFile and UploadFile use FTP with the report or upload account and write one
 * activity-log line per failure.
 */
#include "web/web_client.h"

#include <cstdio>
#include <memory>

#include <QSaveFile>
#include <QString>

#include "core/activity_log.h"
#include "core/text.h"
#include "web/transfer.h"

namespace tago {
namespace {

// Deleter for FilePtr, so fclose runs on every return path, including the early fail() returns.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string FtpUrl(const HostAndPort& at, const std::string& folder, const std::string& name) {
    return "ftp://" + at.host + ":" + std::to_string(at.port) + folder + net::UrlEscape(name);
}

}  // namespace

HostAndPort HostAndPortOf(std::string_view endpoint) {
    const TExplodeArray parts = Explode(":", endpoint);
    HostAndPort at;
    at.host = Trim(parts[0]);
    if (parts.size() > 1) {
        const std::string port = Trim(parts[1]);
        // At most five digits are converted, so the int cannot overflow. "host:8080:5" gives port
        // 8080, while "host:123456" or "host:x" leave port at 0.
        if (IsAllDigits(port) && port.size() <= 5) at.port = ToIntOrZero(port);
    }
    return at;
}

bool IsPlainBaseName(std::string_view name) {
    // Any ".." substring is refused, so "a..b" fails as well as "../x".
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Both separators, bytes below 0x20 and DEL are refused; bytes from 0x80 up pass, so
        // non-ASCII names are accepted.
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

WebClient::WebClient(WebSetup setup, const ActivityLog& log)
    : setup_(std::move(setup)), log_(log) {}

HostAndPort WebClient::Endpoint(int entry) const {
    // Without an endpoint callback, the result has an empty host and port 0, which every caller
    // treats as no address.
    return setup_.endpoint ? setup_.endpoint(entry) : HostAndPort{};
}

std::string WebClient::PostJson(const std::string& path, const std::string& body) {
    BusyScope busy(setup_.busy);
    const HostAndPort at = Endpoint(kCatalogueEntry);
    // Read once, so the token, version and id in the headers all come from one call of the session
    // callback.
    const WebSession session = Session();
    std::string reply;
    net::TransferResult result;
    if (at.host.empty() || at.port <= 0) {
        result.error = "no address for the catalogue service";
    } else {
        net::TransferRequest request;
        request.url = "http://" + at.host + ":" + std::to_string(at.port) + path;
        request.protocols = "http";
        // An "Expect:" header with no value stops libcurl from sending Expect: 100-continue with
        // the POST body.
        request.headers = {"token: " + session.DownloadToken, "Accept: */*",
                           "Content-Type: application/json", "Expect:"};
        request.userAgent = "Client Versi " + session.AppVersion + " @ " + session.CaId;
        request.acceptEncoding = "gzip, deflate";
        // Points at the caller's string, which lives until the synchronous PerformTransfer
        // returns.
        request.body = &body;
        request.timeoutSeconds = setup_.timeoutSeconds;
        request.connectTimeoutSeconds = setup_.timeoutSeconds;
        result = net::PerformTransfer(request, [&reply](const char* data, std::size_t size) {
            reply.append(data, size);
            return true;
        });
    }
    if (!result.ok) {
        log_.WriteDebugLog(path + " --> " + result.error);
        // A failed transfer and an empty reply both return an empty string.
        return {};
    }
    return reply;
}

std::string WebClient::FetchReportFile(const std::string& name) {
    BusyScope busy(setup_.busy);
    auto fail = [this](const std::string& error) {
        log_.WriteActivityLog("Gagal mendownload dari FTP @" + error);
        return std::string();
    };
    if (!IsPlainBaseName(name)) return fail("refused file name \"" + name + "\"");
    const HostAndPort at = Endpoint(kFileDownloadEntry);
    if (at.host.empty() || at.port <= 0) return fail("no address for the file server");

    // An unnamed file of this process only: it disappears when closed, whatever happens.
    FilePtr file(std::tmpfile());
    if (!file) return fail("no temporary file");
    net::TransferRequest request;
    request.url = FtpUrl(at, setup_.ftp.report.folder, name);
    request.protocols = "ftp";
    request.user = setup_.ftp.report.user;
    request.password = setup_.ftp.report.password;
    request.connectTimeoutSeconds = setup_.timeoutSeconds;
    // This is a stall limit rather than a total time limit, so a large file may take longer than
    // timeoutSeconds as long as data keeps moving.
    request.stallSeconds = setup_.timeoutSeconds;
    std::FILE* sink = file.get();
    const net::TransferResult result =
        net::PerformTransfer(request, [sink](const char* data, std::size_t size) {
            // A short write returns false, which aborts the transfer.
            return std::fwrite(data, 1, size, sink) == size;
        });
    if (!result.ok) return fail(result.error);

    std::string text;
    // Goes back to the start to read what the sink wrote; rewind also clears the stream's error
    // and end-of-file flags.
    std::rewind(sink);
    char buffer[16384];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, sink)) > 0)
        text.append(buffer, got);
    // fread stops on both end of file and error; ferror tells them apart, so a read fault is not
    // returned as shortened text.
    if (std::ferror(sink)) return fail("the downloaded file could not be read");
    return text;
}

bool WebClient::UploadFile(const std::string& localPath, const std::string& remoteName) {
    BusyScope busy(setup_.busy);
    auto fail = [this](const std::string& error) {
        log_.WriteActivityLog("Gagal upload dari FTP @" + error);
        return false;
    };
    if (!IsPlainBaseName(remoteName)) return fail("refused file name \"" + remoteName + "\"");
    const HostAndPort at = Endpoint(kFileUploadEntry);
    if (at.host.empty() || at.port <= 0) return fail("no address for the file server");
    FilePtr file(std::fopen(localPath.c_str(), "rb"));
    if (!file) return fail("cannot read \"" + localPath + "\"");
    // Seeking to the end makes ftell return the size in bytes. The rewind comes before the size
    // check, so the upload always starts at offset 0.
    std::fseek(file.get(), 0, SEEK_END);
    const long size = std::ftell(file.get());
    std::rewind(file.get());
    // ftell returns -1 when the size cannot be found.
    if (size < 0) return fail("cannot read \"" + localPath + "\"");

    net::TransferRequest request;
    request.url = FtpUrl(at, setup_.ftp.upload.folder, remoteName);
    request.protocols = "ftp";
    request.user = setup_.ftp.upload.user;
    request.password = setup_.ftp.upload.password;
    request.upload = file.get();
    request.uploadSize = size;
    request.connectTimeoutSeconds = setup_.timeoutSeconds;
    request.stallSeconds = setup_.timeoutSeconds;
    const net::TransferResult result =
        net::PerformTransfer(request, [](const char*, std::size_t) { return true; });
    if (!result.ok) return fail(result.error);
    return true;
}

bool WebClient::DownloadToFile(const std::string& url, const std::string& file) {
    BusyScope busy(setup_.busy);
    std::string body;
    net::TransferRequest request;
    request.url = url;
    // Limits this request to http and https, whatever scheme the caller's URL names.
    request.protocols = "http,https";
    request.timeoutSeconds = setup_.timeoutSeconds;
    request.connectTimeoutSeconds = setup_.timeoutSeconds;
    net::TransferResult result =
        net::PerformTransfer(request, [&body](const char* data, std::size_t size) {
            body.append(data, size);
            return true;
        });
    if (result.ok) {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves any existing file as it was.
        QSaveFile out(QString::fromLocal8Bit(file.c_str()));
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(body.data(), static_cast<qint64>(body.size())) !=
                static_cast<qint64>(body.size()) ||
            !out.commit()) {
            // The write failure is folded into result, so the single log line below covers both
            // kinds of failure.
            result.ok = false;
            result.error = "cannot write \"" + file + "\"";
        }
    }
    if (!result.ok) log_.WriteDebugLog(url + " --> " + result.error);
    return result.ok;
}

}  // namespace tago
