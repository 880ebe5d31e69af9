// The demo host's catalogue web service: JSON requests over HTTP on loopback, answered from
// files under a data folder, and plain GETs for banner pictures and pages.
//
// POST <path> answers <data>/<path>.txt; when the request carries a key beyond merchantID,
// accountID and counterID, it answers <data>/<path>/<value>.txt instead (or
// <data>/<path>/_other.txt when there is no file for that value). GET <path> answers
// <data>/<path>. Replies are gzipped for clients that accept it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <QByteArray>
#include <QHostAddress>
#include <QObject>

class QTcpServer;
class QTcpSocket;

namespace tago::sim {

class CatalogueServer : public QObject {
    Q_OBJECT
  public:
    struct Request {
        std::string method;
        std::string path;
        std::string body;
        std::map<std::string, std::string> headers;  // names in lower case
        int status = 0;
        bool gzipped = false;
    };

    explicit CatalogueServer(std::string dataFolder, QObject* parent = nullptr);

    // Port 0 picks a free one.
    bool Listen(quint16 port = 0, const QHostAddress& address = QHostAddress::LocalHost);
    quint16 Port() const;

    void SetGzip(bool on) { gzip_ = on; }

    int RequestCount(const std::string& path) const;
    int TotalRequests() const { return static_cast<int>(requests_.size()); }
    const std::vector<Request>& Requests() const { return requests_; }
    const Request* LastRequest(const std::string& path) const;

  private:
    void OnConnection();
    void OnData(QTcpSocket* socket);
    void Answer(QTcpSocket* socket, Request request);
    QByteArray Lookup(Request& request) const;

    std::string dataFolder_;
    QTcpServer* server_;
    std::map<QTcpSocket*, QByteArray> pending_;
    std::vector<Request> requests_;
    bool gzip_ = true;
};

// gzip container (RFC 1952) around the deflated bytes.
QByteArray Gzip(const QByteArray& plain);

}  // namespace tago::sim
