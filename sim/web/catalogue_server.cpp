/*
 * Serves files from a data folder over a minimal HTTP listener. Each connection's bytes are
 * buffered in pending_ until the head and a body of Content-Length bytes have arrived. Lookup maps
 * a GET path to a file, and a POST with a token header and a JSON identity body to a .txt file
 * picked by a body value. Answer writes one response, gzipped when enabled and accepted, closes
 * the connection and appends the request to requests_, which RequestCount and LastRequest search.
 * One request is answered per connection.
 */
#include "sim/web/catalogue_server.h"

#include <zlib.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

namespace tago::sim {
namespace {

// 1 MiB limit for both a head still being buffered and the declared Content-Length.
constexpr qsizetype kMaxRequest = 1 << 20;

// Besides the status line, this text also becomes the body of every non-200 reply.
const char* ReasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        default:
            return "Error";
    }
}

// The type comes only from the path's suffix, so a path without one is sent as text/plain.
QByteArray ContentTypeOf(const std::string& path) {
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (suffix == "jpg" || suffix == "jpeg") return "image/jpeg";
    if (suffix == "png") return "image/png";
    if (suffix == "html" || suffix == "htm") return "text/html";
    return "text/plain";
}

// Every segment must start with a letter, digit or underscore, and ".." may not occur anywhere.
// "/a/b.txt" passes, while "/", "/a/" and "/a/../b" fail.
bool SafePath(const std::string& path) {
    static const QRegularExpression pattern("^(/[A-Za-z0-9_][A-Za-z0-9_.-]*)+$");
    return path.find("..") == std::string::npos &&
           pattern.match(QString::fromStdString(path)).hasMatch();
}

// Only 1 to 64 letters, digits, '_' or '-' are allowed, so a value cannot add a directory or a
// suffix to the file path.
bool SafeValue(const QString& value) {
    static const QRegularExpression pattern("^[A-Za-z0-9_-]{1,64}$");
    return pattern.match(value).hasMatch();
}

// A directory or a file that cannot be opened gives found false and an empty array.
QByteArray ReadAll(const QString& path, bool* found) {
    QFile file(path);
    *found = QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
    return *found ? file.readAll() : QByteArray();
}

}  // namespace

// A window of 15+16 makes zlib write a gzip wrapper. The output buffer is sized from deflateBound
// so that one Z_FINISH call completes, and an empty array is returned when it does not.
QByteArray Gzip(const QByteArray& plain) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return {};
    QByteArray out(
        static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(plain.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

CatalogueServer::CatalogueServer(std::string dataFolder, QObject* parent)
    : QObject(parent), dataFolder_(std::move(dataFolder)), server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, &CatalogueServer::OnConnection);
}

bool CatalogueServer::Listen(quint16 port, const QHostAddress& address) {
    return server_->listen(address, port);
}

quint16 CatalogueServer::Port() const {
    return server_->serverPort();
}

int CatalogueServer::RequestCount(const std::string& path) const {
    int count = 0;
    for (const Request& request : requests_)
        if (request.path == path) ++count;
    return count;
}

const CatalogueServer::Request* CatalogueServer::LastRequest(const std::string& path) const {
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
        if (it->path == path) return &*it;
    return nullptr;
}

void CatalogueServer::OnConnection() {
    // Drains every connection waiting; on disconnect the buffer is dropped and the socket deleted
    // later from the event loop.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        pending_[socket] = {};
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnData(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            pending_.erase(socket);
            socket->deleteLater();
        });
    }
}

void CatalogueServer::OnData(QTcpSocket* socket) {
    auto it = pending_.find(socket);
    if (it == pending_.end()) return;
    QByteArray& buffer = it->second;
    buffer += socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (buffer.size() > kMaxRequest) socket->abort();
        return;
    }
    Request request;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    // Lines are split on '\n' and trimmed, which also removes the '\r'. A header name is
    // lowercased, and a repeated name keeps its last value.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0).toStdString();
    request.path = first.value(1).toStdString();
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0) continue;
        const std::string name = lines[i].left(colon).trimmed().toLower().toStdString();
        const std::string value = lines[i].mid(colon + 1).trimmed().toStdString();
        request.headers[name] = value;
        // A missing or unreadable Content-Length counts as 0, so such a request is answered once
        // the head is complete.
        if (name == "content-length") length = QByteArray::fromStdString(value).toLongLong();
    }
    if (length < 0 || length > kMaxRequest) {
        socket->abort();
        return;
    }
    if (buffer.size() < headEnd + 4 + length) return;  // the body is still coming
    request.body = buffer.mid(headEnd + 4, length).toStdString();
    // The buffer is removed before answering, so further bytes on the socket are ignored.
    pending_.erase(it);
    Answer(socket, std::move(request));
}

QByteArray CatalogueServer::Lookup(Request& request) const {
    // The status is set before each check so that an early return reports the failed check: 404
    // for the path, 401 for the token and 400 for the body.
    request.status = 404;
    if (!SafePath(request.path)) return {};
    const QString base = QString::fromStdString(dataFolder_ + request.path);
    bool found = false;
    if (request.method == "GET") {
        QByteArray bytes = ReadAll(base, &found);
        if (found) request.status = 200;
        return bytes;
    }
    if (request.method != "POST") return {};

    // The client's checks: its token, a JSON body with the three identity keys.
    request.status = 401;
    const auto token = request.headers.find("token");
    if (token == request.headers.end() || token->second.empty()) return {};
    request.status = 400;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body));
    const QJsonObject inner = document.object().value("request").toObject();
    if (!document.isObject() || !document.object().value("rrn").isString() ||
        !inner.value("merchantID").isString() || !inner.value("accountID").isString() ||
        !inner.value("counterID").isString())
        return {};
    // The value that picks the file: "param" where the request has one, else the first other
    // key (keys come sorted, so "begin" of a reprint list would otherwise win).
    QString extra = inner.value("param").toString();
    // A value that is not a string reads as empty, so the loop moves on to the next key.
    for (auto it = inner.begin(); extra.isEmpty() && it != inner.end(); ++it)
        if (it.key() != "merchantID" && it.key() != "accountID" && it.key() != "counterID")
            extra = it.value().toString();
    request.status = 404;
    QByteArray bytes;
    // For "/bills", a body with no extra value reads bills.txt. An extra "abc" reads
    // bills/abc.txt, and bills/_other.txt is used when that file is missing or the value fails
    // SafeValue.
    if (extra.isEmpty()) {
        bytes = ReadAll(base + ".txt", &found);
    } else {
        if (SafeValue(extra)) bytes = ReadAll(base + "/" + extra + ".txt", &found);
        if (!found) bytes = ReadAll(base + "/_other.txt", &found);
    }
    if (found) request.status = 200;
    return bytes;
}

void CatalogueServer::Answer(QTcpSocket* socket, Request request) {
    QByteArray body = Lookup(request);
    if (request.status != 200) body = ReasonOf(request.status);
    const auto accept = request.headers.find("accept-encoding");
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(request.status) + " " + ReasonOf(request.status) +
        "\r\nContent-Type: " + ContentTypeOf(request.path) + "\r\nConnection: close\r\n";
    // Only 200 replies are compressed, and only when gzip_ is set and accept-encoding contains
    // "gzip".
    if (gzip_ && request.status == 200 && accept != request.headers.end() &&
        accept->second.find("gzip") != std::string::npos) {
        body = Gzip(body);
        request.gzipped = true;
        head += "Content-Encoding: gzip\r\n";
    }
    // The length is taken after compression, so it counts the bytes actually sent.
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    socket->write(head + body);
    socket->disconnectFromHost();
    // The request is stored with its final status and gzip flag after the reply has been written.
    requests_.push_back(std::move(request));
}

}  // namespace tago::sim
