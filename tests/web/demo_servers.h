// The demo host's file and web servers for tests, both on 127.0.0.1 ephemeral ports.
#pragma once

#include <memory>
#include <string>

#include "sim/web/catalogue_server.h"
#include "web/demo_ftp.h"

namespace tago::test {

class DemoWebServer {
  public:
    DemoWebServer() {
        CopyTree(QString::fromStdString(SourcePath("sim/data/catalogue")), data_.path());
        server_ = std::make_unique<sim::CatalogueServer>(data_.path().toStdString());
    }
    bool Start() { return server_->Listen(0); }
    int Port() const { return server_->Port(); }
    std::string Data() const { return data_.path().toStdString(); }
    sim::CatalogueServer& Server() { return *server_; }

  private:
    QTemporaryDir data_;
    std::unique_ptr<sim::CatalogueServer> server_;
};

}  // namespace tago::test
