// One libcurl transfer (HTTP or FTP), run on a worker thread while the calling thread keeps
// handling its events, so windows paint and in-process peers answer during the wait.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tago::net {

// Bytes moved so far and the expected total (0 when unknown); called on the calling thread.
using ProgressFn = std::function<void(std::int64_t done, std::int64_t total)>;

struct TransferRequest {
    std::string url;
    std::string protocols = "http";  // the schemes this request may use, e.g. "http,https"
    std::string user;                // FTP login
    std::string password;
    std::vector<std::string> headers;  // extra HTTP header lines
    std::string userAgent;
    std::string acceptEncoding;         // announced and decoded; empty: none
    const std::string* body = nullptr;  // HTTP POST body
    std::FILE* upload = nullptr;        // FTP upload source (replaces the remote file)
    std::int64_t uploadSize = -1;
    bool loginOnly = false;  // FTP: log in and change to the folder, move nothing
    int timeoutSeconds = 0;  // whole transfer; 0: no limit
    int connectTimeoutSeconds = 30;
    int stallSeconds = 0;  // give up when nothing moves for this long; 0: never
    ProgressFn progress;
};

struct TransferResult {
    bool ok = false;
    std::string error;  // short text for the logs; never holds the password
    long responseCode = 0;
};

// Receives the body in pieces on the worker thread; false aborts the transfer.
using SinkFn = std::function<bool(const char* data, std::size_t size)>;

TransferResult PerformTransfer(const TransferRequest& request, const SinkFn& sink);

// Runs work on a worker thread; meanwhile the calling thread (when it runs the application's
// event loop) handles events except user input, and calls tick every 100 ms.
void RunWhileEventsFlow(const std::function<void()>& work, const std::function<void()>& tick = {});

// Percent-encodes one path piece for a URL.
std::string UrlEscape(const std::string& piece);

}  // namespace tago::net
