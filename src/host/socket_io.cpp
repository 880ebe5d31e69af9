/*
 * Gives the user-interface thread blocking-looking connect, write and read steps on a QTcpSocket,
 * each built on WaitUntil, which ends when the step's test holds, its timer fires or the socket
 * becomes unconnected. ConnectWithin must succeed before WriteAllWithin and the reads. The reads
 * take only the bytes they need, so bytes after a frame or line stay buffered for the next read.
 */
#include "host/socket_io.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

namespace tago {
namespace {

enum class Wait { Done, TimedOut, Closed };

// Runs a local event loop until done() holds, the time runs out, or the socket is gone. With
// idle set, every arrival of data starts the time again.
template <typename Done>
Wait WaitUntil(QTcpSocket& socket, int timeoutMs, Done done, bool idle = false) {
    // Tested first because bytes already buffered raise no new readyRead, so the loop could
    // otherwise end only at the time-out.
    if (done()) return Wait::Done;
    // An unconnected socket emits nothing more, so waiting would only run out the timer.
    if (socket.state() == QAbstractSocket::UnconnectedState) return Wait::Closed;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    const int period = timeoutMs > 0 ? timeoutMs : kFallbackTimeoutMs;
    auto check = [&] {
        if (done() || socket.state() == QAbstractSocket::UnconnectedState) loop.quit();
    };
    auto arrived = [&] {
        // In idle mode the single-shot timer restarts at each arrival, so the limit measures
        // silence rather than the whole read.
        if (idle) timer.start(period);
        check();
    };
    // Kept so they can be cut after the loop, because the lambdas capture locals by reference and
    // the socket outlives them.
    const QMetaObject::Connection links[] = {
        QObject::connect(&socket, &QTcpSocket::connected, &loop, check),
        QObject::connect(&socket, &QTcpSocket::readyRead, &loop, arrived),
        QObject::connect(&socket, &QTcpSocket::bytesWritten, &loop, check),
        QObject::connect(&socket, &QTcpSocket::disconnected, &loop, check),
        QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, check),
        QObject::connect(&socket, &QTcpSocket::stateChanged, &loop, check),
    };
    timer.start(period);
    loop.exec();
    for (const auto& link : links)
        QObject::disconnect(link);
    // Tested again so that a step which completed as the timer fired counts as done.
    if (done()) return Wait::Done;
    return timedOut ? Wait::TimedOut : Wait::Closed;
}

std::string SocketError(const QTcpSocket& socket, const char* fallback) {
    // When there is no specific error, as with a peer that simply closed, the caller's own text is
    // used.
    if (socket.error() == QAbstractSocket::UnknownSocketError) return fallback;
    return socket.errorString().toStdString();
}

}  // namespace

bool ConnectWithin(QTcpSocket& socket, const std::string& host, int port, int timeoutMs,
                   std::string* error) {
    // Checked before the cast to quint16, which would turn 70000 into 4464.
    if (port <= 0 || port > 65535) {
        *error = "Invalid port " + std::to_string(port) + ".";
        return false;
    }
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
    const Wait result = WaitUntil(
        socket, timeoutMs, [&] { return socket.state() == QAbstractSocket::ConnectedState; });
    if (result == Wait::Done) return true;
    if (result == Wait::TimedOut) {
        // Stops the pending attempt so the socket is unconnected again.
        socket.abort();
        *error = "Connect timed out.";
    } else {
        *error = SocketError(socket, "Connection failed.");
    }
    return false;
}

bool WriteAllWithin(QTcpSocket& socket, std::string_view bytes, int timeoutMs, std::string* error) {
    // write only queues bytes in the socket's buffer, so a short count or -1 is a failure.
    if (socket.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        *error = SocketError(socket, "Write failed.");
        return false;
    }
    // Done once the buffer has been handed to the system; the peer's receipt is not awaited.
    const Wait result = WaitUntil(socket, timeoutMs, [&] { return socket.bytesToWrite() == 0; });
    if (result == Wait::Done) return true;
    *error = result == Wait::TimedOut ? "Write timed out." : SocketError(socket, "Write failed.");
    return false;
}

bool ReadFrameWithin(QTcpSocket& socket, int timeoutMs, std::string* frame, std::string* error) {
    frame->clear();
    // The announced length counts the two header bytes: 0x01 0x2C announces 300, so 298 bytes
    // follow it.
    long wanted = 2;  // the header first, then what it announces
    auto take = [&] {
        while (static_cast<long>(frame->size()) < wanted && socket.bytesAvailable() > 0) {
            // Asks only for the missing count, so a following frame's bytes stay buffered.
            const QByteArray chunk =
                socket.read(static_cast<qint64>(wanted - static_cast<long>(frame->size())));
            if (chunk.isEmpty()) break;
            frame->append(chunk.constData(), static_cast<size_t>(chunk.size()));
            if (wanted == 2 && frame->size() == 2) {
                wanted = static_cast<unsigned char>((*frame)[0]) * 256 +
                         static_cast<unsigned char>((*frame)[1]);
                // A length of 0 or 1 cannot hold its own header; ending the wait here lets the
                // Done branch reject it.
                if (wanted < 2) return true;  // garbled: judged below
            }
        }
        return static_cast<long>(frame->size()) >= wanted;
    };
    // One timer covers the whole reply, so a peer that trickles bytes cannot hold us forever.
    const Wait result = WaitUntil(socket, timeoutMs, take);
    if (result == Wait::Done) {
        if (wanted < 2) {
            *error = "Garbled length header.";
            return false;
        }
        return true;
    }
    if (result == Wait::TimedOut) {
        *error = frame->empty() ? "Read timed out." : "Read timed out with the reply incomplete.";
    } else {
        *error = frame->empty() ? "Connection closed gracefully."
                                : "Connection closed with the reply incomplete.";
    }
    return false;
}

bool ReadUntilCrLf(QTcpSocket& socket, int idleMs, std::string* bytes, std::string* error) {
    bytes->clear();
    bool sawCr = false;
    bool complete = false;
    auto take = [&] {
        char c;
        // Reads one byte at a time so that reading stops right after the line feed; sawCr stays
        // set, so "A\rB\n" completes too.
        while (!complete && socket.getChar(&c)) {
            bytes->push_back(c);
            if (c == '\r') sawCr = true;
            if (c == '\n' && sawCr) complete = true;
        }
        return complete;
    };
    const Wait result = WaitUntil(socket, idleMs, take, true);
    if (result == Wait::Done) return true;
    *error = result == Wait::TimedOut ? "Read timed out." : "Connection closed gracefully.";
    return false;
}

}  // namespace tago
