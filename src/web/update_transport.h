// The update server's FTP service for the software update, and the reachability probe that
// chooses among its hosts.
#pragma once

#include <string>

#include "core/update/updater.h"

namespace tago {

class FtpUpdateTransport : public UpdateTransport {
  public:
    explicit FtpUpdateTransport(int timeoutSeconds = 30) : timeoutSeconds_(timeoutSeconds) {}

    bool Connect(const UpdateLogin& login, std::string* error) override;
    bool Download(const std::string& name, const std::string& localPath,
                  const UpdateProgressFn& progress, std::string* error) override;
    void Disconnect() override { connected_ = false; }

  private:
    std::string FolderUrl() const;

    int timeoutSeconds_;
    UpdateLogin login_;
    bool connected_ = false;
};

// True when a TCP connection to host:port opens within timeoutMs; always closes it again.
bool ProbeHost(const std::string& host, const std::string& port, int timeoutMs = 1500);

}  // namespace tago
