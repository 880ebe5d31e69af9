/*
 * Runs the demo host over TCP. One configuration port answers a single scrambled service-list
 * request per connection, and service entries 0 to kServiceEntries take framed requests, entry 0
 * being the administrative one. Bytes gather per socket in buffers_ until a whole frame is there.
 * Answer then unpacks it, checks its signature against the known operators and sessions, echoes
 * the request's elements into a reply, lets the dispatcher's handler fill it, applies at most one
 * fault and writes it back, possibly in pieces. Stop records the ports it closes so that Resume
 * reopens the same ones.
 */
#include "sim/demo_host.h"

#include "sim/data_table.h"

#include <fstream>

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "core/text.h"
#include "host/framing.h"
#include "host/iso_describe.h"
#include "host/signature.h"

namespace tago::sim {
namespace {

// The third digit goes up by one, wrapping at 9: "0200" becomes "0210" and "0800" becomes "0810";
// anything but four digits gives "9999".
std::string ReplyMti(const std::string& mti) {
    if (mti.size() != 4 || !IsAllDigits(mti)) return "9999";
    std::string out = mti;
    out[2] = static_cast<char>('0' + (out[2] - '0' + 1) % 10);
    return out;
}

// These requests are refused when they come without element 55: everything on the administrative
// entry, and "0200" and "0601" on the other entries.
bool NeedsSignature(const TIsoAJN& request, bool administrative) {
    const std::string& mti = request.GetBit(0);
    return administrative || mti == "0200" || mti == "0601";
}

}  // namespace

// Held by unique_ptr so its address stays fixed while listeners_ grows; the connection handlers
// keep a raw pointer to it.
struct DemoHost::Listener {
    QTcpServer server;
    int connections = 0;
    int exchanges = 0;
};

// A "0800" arriving on any product entry is answered "00", with the request's own elements echoed.
DemoHost::DemoHost(const HostProfile& profile, DemoHostOptions options, const Clock& clock)
    : profile_(profile), options_(std::move(options)), clock_(clock) {
    // Network information on a product endpoint: the host is there.
    dispatcher_.Add({"0800", "", "", Scope::Product},
                    [](const DemoRequest&, DemoReply& reply) { reply.message.SetBit(39, "00"); });
}

DemoHost::~DemoHost() {
    // The servers own their sockets, whose last signals still reach this object's maps.
    listeners_.clear();
    config_.reset();
}

bool DemoHost::Start(std::string* error) {
    const QHostAddress address(QString::fromStdString(options_.bindAddress));
    if (address.isNull()) {
        *error = "not an address: " + options_.bindAddress;
        return false;
    }
    config_ = std::make_unique<QTcpServer>();
    // A configPort of 0 lets the system choose a port, which ConfigPort reads back.
    if (!config_->listen(address, options_.configPort)) {
        *error = "configuration port: " + config_->errorString().toStdString();
        return false;
    }
    connect(config_.get(), &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = config_->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnConfigData(socket); });
            // The socket's buffer is dropped with the socket; deleteLater waits until signal
            // handling has returned.
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                buffers_.erase(socket);
                socket->deleteLater();
            });
        }
    });
    // The bound is inclusive, so kServiceEntries + 1 servers are opened.
    for (int entry = 0; entry <= kServiceEntries; ++entry) {
        auto listener = std::make_unique<Listener>();
        // A firstServicePort of 0 lets the system pick each port; otherwise entries take
        // consecutive ports from it.
        const quint16 port = options_.firstServicePort == 0
                                 ? 0
                                 : static_cast<quint16>(options_.firstServicePort + entry);
        if (!listener->server.listen(address, port)) {
            *error = "service entry " + std::to_string(entry) + ": " +
                     listener->server.errorString().toStdString();
            return false;
        }
        QTcpServer* server = &listener->server;
        Listener* counts = listener.get();
        connect(server, &QTcpServer::newConnection, this, [this, server, counts, entry] {
            while (QTcpSocket* socket = server->nextPendingConnection()) {
                ++counts->connections;
                connect(socket, &QTcpSocket::readyRead, this,
                        [this, socket, entry] { OnServiceData(socket, entry); });
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    buffers_.erase(socket);
                    socket->deleteLater();
                });
            }
        });
        listeners_.push_back(std::move(listener));
    }
    return true;
}

void DemoHost::Stop() {
    // Stopping twice keeps the ports of the first stop, since the second call returns at once.
    if (!config_ || !config_->isListening()) return;
    stoppedPorts_.clear();
    // Index 0 holds the configuration port and index i + 1 holds service entry i, as Resume and
    // ServicePort read them.
    stoppedPorts_.push_back(config_->serverPort());
    config_->close();
    for (auto& listener : listeners_) {
        stoppedPorts_.push_back(listener->server.serverPort());
        listener->server.close();
    }
}

bool DemoHost::Resume(std::string* error) {
    // Without a recorded stop for every server there is nothing to reopen, which counts as
    // success.
    if (stoppedPorts_.size() != listeners_.size() + 1) return true;
    const QHostAddress address(QString::fromStdString(options_.bindAddress));
    if (!config_->listen(address, stoppedPorts_[0])) {
        *error = "configuration port: " + config_->errorString().toStdString();
        return false;
    }
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        QTcpServer& server = listeners_[i]->server;
        if (!server.listen(address, stoppedPorts_[i + 1])) {
            *error =
                "service entry " + std::to_string(i) + ": " + server.errorString().toStdString();
            return false;
        }
    }
    // Cleared only when every server listens again, so after a failure the recorded ports are
    // still reported.
    stoppedPorts_.clear();
    return true;
}

quint16 DemoHost::ConfigPort() const {
    // A closed server reports port 0, so while stopped the recorded ports are reported instead.
    if (!stoppedPorts_.empty()) return stoppedPorts_[0];
    return config_ ? config_->serverPort() : 0;
}

quint16 DemoHost::ServicePort(int entry) const {
    if (entry < 0 || static_cast<std::size_t>(entry) >= listeners_.size()) return 0;
    if (!stoppedPorts_.empty()) return stoppedPorts_[static_cast<std::size_t>(entry) + 1];
    return listeners_[static_cast<std::size_t>(entry)]->server.serverPort();
}

std::string DemoHost::EndpointOf(int entry) const {
    return options_.bindAddress + ":" + std::to_string(ServicePort(entry)) + ":" +
           std::to_string(options_.seconds);
}

int DemoHost::Connections(int entry) const {
    if (entry < 0 || static_cast<std::size_t>(entry) >= listeners_.size()) return 0;
    return listeners_[static_cast<std::size_t>(entry)]->connections;
}

int DemoHost::Exchanges(int entry) const {
    if (entry < 0 || static_cast<std::size_t>(entry) >= listeners_.size()) return 0;
    return listeners_[static_cast<std::size_t>(entry)]->exchanges;
}

bool DemoHost::LoadOperators(const std::string& path, std::string* error) {
    // Three fields per line; the password may be empty, but the payment point and the user may
    // not.
    return ReadTable(path, 3, error, [this](const TExplodeArray& fields, std::string* why) {
        if (fields[0].empty() || fields[1].empty()) {
            *why = "expected IDPP|USERID|PASSWORD";
            return false;
        }
        AddOperator(fields[0], fields[1], fields[2]);
        return true;
    });
}

void DemoHost::AddOperator(const std::string& idPP, const std::string& userId,
                           const std::string& password) {
    // Keyed by payment point and user joined with "|"; adding again replaces the password and
    // keeps the sessions.
    operators_[idPP + "|" + userId].password = password;
}

void DemoHost::AddSession(const std::string& idPP, const std::string& userId,
                          const std::string& token) {
    // A session for an unknown operator creates one with an empty password.
    operators_[idPP + "|" + userId].tokens.push_back(token);
}

bool DemoHost::SignatureValid(const TIsoAJN& request, std::string_view first) const {
    if (!request.IsPresent(55)) return false;
    const std::string& sent = request.GetBit(55);
    SignerIdentity who;
    who.IdPP = Trim(request.GetBit(42));
    who.CaId = request.GetBit(32);
    // Before login nothing but the payment point is known.
    if (sent == MessageSignature(profile_.Signature, who, first, request.GetBit(48))) return true;
    // Requests that carry no operator (the service list after login): every known session.
    const bool named = request.IsPresent(35);
    for (const auto& [key, op] : operators_) {
        const TExplodeArray parts = Explode("|", key);
        // Only operators of the request's payment point are tried, and only the user in element 35
        // when that element is present.
        if (parts[0] != who.IdPP) continue;
        if (named && parts[1] != request.GetBit(35)) continue;
        who.UserId = parts[1];
        who.Password = op.password;
        std::vector<std::string> tokens = op.tokens;
        // A token in element 61 replaces the stored ones, and an empty token is always tried last,
        // covering a signature made without a session.
        if (request.IsPresent(61)) tokens = {request.GetBit(61)};
        tokens.push_back("");
        for (const std::string& token : tokens) {
            who.SessionToken = token;
            if (sent == MessageSignature(profile_.Signature, who, first, request.GetBit(48)))
                return true;
        }
    }
    return false;
}

std::string DemoHost::ServiceListText() const {
    std::string text = options_.bindAddress + "#";
    for (int entry = 0; entry < options_.serviceListEntries && entry <= kServiceEntries; ++entry) {
        if (entry > 0) text += "$";
        const auto announced = options_.announcedPorts.find(entry);
        // announcedPorts lets the list name a port other than the one the entry listens on.
        const int port =
            announced != options_.announcedPorts.end() ? announced->second : ServicePort(entry);
        text += "0:" + std::to_string(port) + ":" + std::to_string(options_.seconds);
    }
    return text;
}

void DemoHost::OnConfigData(QTcpSocket* socket) {
    std::string& buffer = buffers_[socket];
    const QByteArray chunk = socket->readAll();
    buffer.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
    if (buffer.size() < 2) return;
    // The service-list request is scrambled header and all.
    const std::string plain = Unscramble(buffer, profile_.UnscrambleTable);
    // The length counts the two header bytes, hence the body taken from offset 2 with length
    // wanted - 2.
    const int wanted = HeaderLength(plain);
    if (wanted < 2) {
        Log("config: garbled length, closing");
        socket->abort();
        return;
    }
    if (plain.size() < static_cast<std::size_t>(wanted)) return;
    TIsoAJN request;
    request.Unpack(std::string_view(plain).substr(2, static_cast<std::size_t>(wanted) - 2));
    ++serviceListRequests_;
    // The request counts as signed only when element 56 is also present.
    lastServiceListSigned_ = SignatureValid(request, "") && request.IsPresent(56);
    Log("config: service list for " + Trim(request.GetBit(42)) + " version " + request.GetBit(48) +
        (lastServiceListSigned_ ? ", signature ok" : ", signature NOT VALID"));
    // Bytes after the first frame are dropped: the connection serves one request and is closed
    // after the reply.
    buffer.clear();
    socket->write(
        QByteArray::fromStdString(Scramble(ServiceListText() + "\r\n", profile_.ScrambleTable)));
    socket->disconnectFromHost();
}

void DemoHost::OnServiceData(QTcpSocket* socket, int entry) {
    std::string& buffer = buffers_[socket];
    const QByteArray chunk = socket->readAll();
    buffer.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
    // Several frames may arrive in one read, or one frame over several reads; the loop answers
    // each whole frame and keeps the rest.
    while (buffer.size() >= 2) {
        const int wanted = HeaderLength(buffer);
        if (wanted < 2) {
            Log("entry " + std::to_string(entry) + ": garbled length, closing");
            buffers_.erase(socket);
            socket->abort();
            return;
        }
        if (buffer.size() < static_cast<std::size_t>(wanted)) return;
        // On service entries only the body is scrambled; the two-byte length header is read as it
        // came.
        const std::string body =
            Unscramble(std::string_view(buffer).substr(2, static_cast<std::size_t>(wanted) - 2),
                       profile_.UnscrambleTable);
        // The frame leaves the buffer before Answer runs, because Answer may erase this socket's
        // buffer, which the reference above points into.
        buffer.erase(0, static_cast<std::size_t>(wanted));
        Answer(socket, entry, body);
        if (buffers_.count(socket) == 0) return;  // closed by a fault
    }
}

void DemoHost::Answer(QTcpSocket* socket, int entry, const std::string& body) {
    received_.push_back(body);
    ++listeners_[static_cast<std::size_t>(entry)]->exchanges;
    TIsoAJN request;
    request.Unpack(body);
    const bool administrative = entry == 0;
    // On service entries the signature is checked over element 7; the configuration request is
    // checked with an empty value in its place.
    const bool signatureValid = request.IsPresent(55) ? SignatureValid(request, request.GetBit(7))
                                                      : !NeedsSignature(request, administrative);

    DemoReply reply;
    // The reply starts as a copy of the request's elements other than 55, 56 and 61, so handlers
    // only set what differs.
    for (int k = 2; k <= TIso8583::MaxBit; ++k)
        if (request.IsPresent(k) && k != 55 && k != 56 && k != 61)
            reply.message.SetBit(k, request.GetBit(k));
    reply.mti = ReplyMti(request.GetBit(0));
    const DemoRequest in{request, entry, administrative, signatureValid};
    const auto* route = dispatcher_.FindEntry(request, administrative);
    // A route with ownSignatureCheck still runs when the signature is invalid, with signatureValid
    // passed to it in DemoRequest.
    if (!signatureValid && !(route != nullptr && route->first.ownSignatureCheck)) {
        reply.message.SetBit(39, "63");
        reply.message.SetBit(62, "TANDA TANGAN PESAN TIDAK SAH");
    } else if (route != nullptr) {
        route->second(in, reply);
    } else {
        reply.message.SetBit(39, "12");
        reply.message.SetBit(62, "TRANSAKSI TIDAK DIKENAL OLEH DEMO HOST");
    }
    // Administrative replies carry the payment point in element 42 and the day's token in element
    // 45, unless a handler set keepMarks; forged replies get 32 zeros instead of the token.
    if (administrative && !reply.keepMarks) {
        SignerIdentity who;
        who.IdPP = Trim(request.GetBit(42));
        who.CaId = request.GetBit(32);
        who.UserId = request.GetBit(35);
        reply.message.SetBit(42, who.IdPP);
        reply.message.SetBit(45, reply.forged
                                     ? std::string(32, '0')
                                     : DailyToken(profile_.Signature, who, clock_.Now().date()));
    }

    // What the host carried out is kept as it was, however its reply fares on the way back.
    if (reply.carried && reply.message.GetBit(39) == "00") {
        // Only successful replies are reported, before any fault below changes the code or drops
        // the reply; the callback gets the packed message without its two-byte length.
        const std::string kept = reply.message.Pack(0, reply.mti);
        if (kept.size() > 2) reply.carried(kept.substr(2));
    }

    // Only one fault applies, taken in this order: the host-wide setting, then one named by
    // element 48, then the handler's own.
    Fault fault = fault_;
    if (fault == Fault::None) fault = FaultOfElement48(request.GetBit(48));
    if (fault == Fault::None) fault = reply.fault;
    switch (fault) {
        case Fault::RefuseWithText:
            reply.message.SetBit(39, "05");
            reply.message.SetBit(62, "TRANSAKSI DITOLAK OLEH DEMO HOST");
            break;
        case Fault::RefuseWithoutText:
            reply.message.SetBit(39, "05");
            reply.message.SetBit(62, "");
            break;
        case Fault::WrongMti:
            // A "0210" reply goes out as "0810", and any other reply MTI goes out as "0210".
            reply.mti = reply.mti == "0210" ? "0810" : "0210";
            break;
        case Fault::WrongProcessingCode:
            reply.message.SetBit(3, "999999");
            break;
        default:
            break;
    }

    TIsoAJN logged;
    logged.Unpack(body);
    std::string line = "entry " + std::to_string(entry) + ": " + SummaryLine(logged) +
                       (signatureValid ? "" : " signature NOT VALID");
    // Silence sends nothing but keeps the connection open.
    if (fault == Fault::Silence) {
        Log(line + " -> (silence)");
        return;
    }
    if (fault == Fault::CloseWithoutReply) {
        Log(line + " -> (closed)");
        buffers_.erase(socket);
        socket->abort();
        return;
    }
    const std::string packed = reply.message.Pack(0, reply.mti);
    TIsoAJN answer;
    // The packed reply is decoded back so the log shows what is really sent, faults included.
    answer.Unpack(std::string_view(packed).substr(std::min<std::size_t>(2, packed.size())));
    Log(line + " -> " + SummaryLine(answer));
    if (packed.size() < 2) {
        socket->abort();
        return;
    }
    std::string frame = packed.substr(0, 2) + Scramble(packed.substr(2), profile_.ScrambleTable);
    // The header bytes are set to 0 and 1 after scrambling, so only the length is altered.
    if (fault == Fault::GarbledLength) frame[0] = 0, frame[1] = 1;
    Write(socket, frame, fault);
}

void DemoHost::Write(QTcpSocket* socket, const std::string& bytes, Fault fault) {
    if (fault != Fault::SplitReply || bytes.size() < 3) {
        socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
        return;
    }
    // Three pieces: the first byte of the header alone, then the rest in two halves.
    const std::size_t cut = 1 + (bytes.size() - 1) / 2;
    const std::string pieces[] = {bytes.substr(0, 1), bytes.substr(1, cut - 1), bytes.substr(cut)};
    QPointer<QTcpSocket> guarded(socket);
    for (int i = 0; i < 3; ++i) {
        // The pieces leave at 0, splitPauseMs and twice splitPauseMs; QPointer skips any piece
        // whose socket was deleted or disconnected in the meantime.
        QTimer::singleShot(i * options_.splitPauseMs, this, [guarded, piece = pieces[i]] {
            if (guarded && guarded->state() == QAbstractSocket::ConnectedState) {
                guarded->write(piece.data(), static_cast<qint64>(piece.size()));
                guarded->flush();
            }
        });
    }
}

void DemoHost::Log(const std::string& line) const {
    // Without a sink set, log lines are dropped.
    if (sink_) sink_(line);
}

}  // namespace tago::sim
