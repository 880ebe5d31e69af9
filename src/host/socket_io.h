// Blocking-looking socket steps for the user-interface thread: each waits in a local event loop
// (windows keep painting) with its own timer. Failures come back as false plus an error text.
#pragma once

#include <string>
#include <string_view>

class QTcpSocket;

namespace tago {

// A time-out of zero or less would end every wait at once; it stands for this instead.
inline constexpr int kFallbackTimeoutMs = 60000;

bool ConnectWithin(QTcpSocket& socket, const std::string& host, int port, int timeoutMs,
                   std::string* error);
bool WriteAllWithin(QTcpSocket& socket, std::string_view bytes, int timeoutMs, std::string* error);
// One framed reply: the two length bytes, then bytes until the length they announce is reached
// (over as many TCP segments as it takes). Bytes past the frame are left unread.
bool ReadFrameWithin(QTcpSocket& socket, int timeoutMs, std::string* frame, std::string* error);
// Bytes until a line feed arrives after a carriage return has been seen, or until no byte came
// for idleMs or the peer closed; *bytes holds everything read either way. False on the last two.
bool ReadUntilCrLf(QTcpSocket& socket, int idleMs, std::string* bytes, std::string* error);

}  // namespace tago
