// The demo host: a real peer of the client on loopback. The configuration server answers the
// service list; one listener per service entry (entry 0 the administrative endpoint) answers
// framed, scrambled ISO 8583 through the dispatcher.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "core/clock.h"
#include "host/host_profile.h"
#include "host/service_list.h"
#include "sim/dispatcher.h"

class QTcpServer;
class QTcpSocket;

namespace tago::sim {

struct DemoHostOptions {
    std::string bindAddress = "127.0.0.1";
    quint16 configPort = 0;        // 0: ephemeral
    quint16 firstServicePort = 0;  // 0: every listener on an ephemeral port; else consecutive
    int seconds = 60;              // the time-out part of every endpoint it announces
    int serviceListEntries = kServiceEntries + 1;  // entries the service list carries
    int splitPauseMs = 30;                         // pause between the pieces of a split reply
    // Entries announced at another port of the same address (the demo's web and file servers)
    // instead of the host's own listener.
    std::map<int, int> announcedPorts = {};
};

class DemoHost : public QObject {
    Q_OBJECT
  public:
    DemoHost(const HostProfile& profile, DemoHostOptions options, const Clock& clock);
    ~DemoHost() override;

    // Opens the configuration port and the listeners; false with the reason when a port is taken.
    bool Start(std::string* error);
    // A host that goes down and comes back: Stop closes every port, Resume opens the same ports
    // again (false with the reason when one is taken meanwhile).
    void Stop();
    bool Resume(std::string* error);

    quint16 ConfigPort() const;
    quint16 ServicePort(int entry) const;
    // "address:port:seconds" of a listener, as the service list announces it.
    std::string EndpointOf(int entry) const;

    Dispatcher& Handlers() { return dispatcher_; }

    // Operators whose signatures the host can check: "IDPP|USERID|PASSWORD" lines.
    bool LoadOperators(const std::string& path, std::string* error);
    void AddOperator(const std::string& idPP, const std::string& userId,
                     const std::string& password);
    // A session the host issued; its token then verifies signatures of that operator.
    void AddSession(const std::string& idPP, const std::string& userId, const std::string& token);

    // Every following exchange misbehaves this way until set back to Fault::None.
    void SetFault(Fault fault) { fault_ = fault; }

    // One readable line per exchange (secrets masked).
    void SetLogSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

    int Connections(int entry) const;
    int Exchanges(int entry) const;
    int ServiceListRequests() const { return serviceListRequests_; }
    bool LastServiceListSigned() const { return lastServiceListSigned_; }
    // Bodies (MTI onwards, unscrambled) of every request received on the listeners.
    const std::vector<std::string>& ReceivedBodies() const { return received_; }

  private:
    struct Listener;
    struct Operator {
        std::string password;
        std::vector<std::string> tokens;
    };

    void OnConfigData(QTcpSocket* socket);
    void OnServiceData(QTcpSocket* socket, int entry);
    void Answer(QTcpSocket* socket, int entry, const std::string& body);
    void Write(QTcpSocket* socket, const std::string& bytes, Fault fault);
    bool SignatureValid(const TIsoAJN& request, std::string_view first) const;
    std::string ServiceListText() const;
    void Log(const std::string& line) const;

    const HostProfile& profile_;
    DemoHostOptions options_;
    const Clock& clock_;
    Dispatcher dispatcher_;
    std::unique_ptr<QTcpServer> config_;
    std::vector<std::unique_ptr<Listener>> listeners_;
    std::map<QTcpSocket*, std::string> buffers_;
    std::map<std::string, Operator> operators_;  // "IDPP|USERID"
    std::function<void(const std::string&)> sink_;
    Fault fault_ = Fault::None;
    int serviceListRequests_ = 0;
    bool lastServiceListSigned_ = false;
    std::vector<std::string> received_;
    std::vector<quint16> stoppedPorts_;  // while stopped: the configuration port, then entries
};

}  // namespace tago::sim
