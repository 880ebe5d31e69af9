/*
 * Implements the updater's transport over FTP by building net::TransferRequest values for
 * PerformTransfer, and adds a plain TCP reachability probe. Connect stores the login and clears
 * connected_. It then checks the credentials with a login-only request that changes to the folder,
 * and only success sets connected_, which Download requires. Download streams the named file into
 * localPath and deletes the partial file on any failure. timeoutSeconds_ bounds both the
 * connection and any stall.
 */
#include "web/update_transport.h"

#include <cstdio>

#include <QTcpSocket>

#include "core/text.h"
#include "web/transfer.h"

namespace tago {

std::string FtpUpdateTransport::FolderUrl() const {
    return "ftp://" + login_.host + ":" + login_.port + login_.folder;
}

bool FtpUpdateTransport::Connect(const UpdateLogin& login, std::string* error) {
    login_ = login;
    connected_ = false;
    net::TransferRequest request;
    request.url = FolderUrl();
    request.protocols = "ftp";
    request.user = login.user;
    request.password = login.password;
    request.loginOnly = true;
    request.connectTimeoutSeconds = timeoutSeconds_;
    request.stallSeconds = timeoutSeconds_;
    const net::TransferResult result =
        net::PerformTransfer(request, [](const char*, std::size_t) { return true; });
    if (!result.ok) {
        *error = result.error;
        return false;
    }
    connected_ = true;
    return true;
}

bool FtpUpdateTransport::Download(const std::string& name, const std::string& localPath,
                                  const UpdateProgressFn& progress, std::string* error) {
    if (!connected_) {
        *error = "not connected";
        return false;
    }
    std::FILE* file = std::fopen(localPath.c_str(), "wb");
    if (file == nullptr) {
        *error = "cannot write " + localPath;
        return false;
    }
    net::TransferRequest request;
    request.url = FolderUrl() + net::UrlEscape(name);
    request.protocols = "ftp";
    request.user = login_.user;
    request.password = login_.password;
    request.connectTimeoutSeconds = timeoutSeconds_;
    request.stallSeconds = timeoutSeconds_;
    request.progress = progress;
    const net::TransferResult result =
        net::PerformTransfer(request, [file](const char* data, std::size_t size) {
            return std::fwrite(data, 1, size, file) == size;
        });
    // The file is closed before the result is judged, so a buffered write error that only shows at
    // fclose also fails the download.
    const bool closed = std::fclose(file) == 0;
    if (!result.ok || !closed) {
        std::remove(localPath.c_str());
        *error = result.ok ? "cannot write " + localPath : result.error;
        return false;
    }
    return true;
}

bool ProbeHost(const std::string& host, const std::string& port, int timeoutMs) {
    const int number = ToIntOrZero(port);
    // A port outside 1..65535, including text that gives 0, is rejected before any socket is made.
    if (host.empty() || number <= 0 || number > 65535) return false;
    QTcpSocket socket;
    socket.connectToHost(QString::fromStdString(host), static_cast<quint16>(number));
    const bool connected = socket.waitForConnected(timeoutMs);
    // abort drops the connection at once, whether or not it opened.
    socket.abort();
    return connected;
}

}  // namespace tago
