/*
 * Runs each libcurl transfer on a worker thread while the calling GUI thread keeps its event loop
 * running, and passes progress back to the caller. PerformTransfer shares a Progress pair with
 * Perform: libcurl's callback writes it on the worker thread, and a 100 ms timer on the GUI thread
 * reads it. request.progress is called only when the numbers change. Received bytes go straight to
 * the caller's sink, and a sink that refuses them ends the transfer.
 */
#include "web/transfer.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace tago::net {
namespace {

// curl_global_init must run once, before any other libcurl call; call_once also covers first calls
// from several threads at the same time.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Atomic because the worker thread writes these values while the GUI thread's timer reads them.
struct Progress {
    std::atomic<std::int64_t> done{0};
    std::atomic<std::int64_t> total{0};
};

struct WriteState {
    const SinkFn* sink;
    bool failed = false;
};

// Returning fewer bytes than were given makes libcurl abort with a write error; failed lets
// Perform report that as a storage failure instead.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<WriteState*>(user);
    const size_t bytes = size * count;
    if (!(*state->sink)(data, bytes)) {
        state->failed = true;
        return 0;
    }
    return bytes;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
               curl_off_t ulNow) {
    auto* progress = static_cast<Progress*>(user);
    // Upload numbers take priority whenever any upload is reported, and otherwise the download
    // numbers are used; returning 0 lets the transfer go on.
    if (ulTotal > 0 || ulNow > 0) {
        progress->done = ulNow;
        progress->total = ulTotal;
    } else {
        progress->done = dlNow;
        progress->total = dlTotal;
    }
    return 0;
}

TransferResult Perform(const TransferRequest& request, const SinkFn& sink, Progress& progress) {
    TransferResult result;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        result.error = "transfer could not start";
        return result;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    WriteState state{&sink};
    curl_slist* headers = nullptr;
    for (const std::string& line : request.headers)
        headers = curl_slist_append(headers, line.c_str());

    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, request.protocols.c_str());
    // No signals are used for timeouts or name lookups, as libcurl requires when it runs outside
    // the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Redirects are not followed, and with FAILONERROR an HTTP status of 400 or above counts as a
    // failed transfer.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT,
                     static_cast<long>(request.connectTimeoutSeconds));
    if (request.timeoutSeconds > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(request.timeoutSeconds));
    // The transfer aborts when less than 1 byte per second moves for stallSeconds seconds; a value
    // of zero or less leaves this check off, as it does for the overall timeout above.
    if (request.stallSeconds > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stallSeconds));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progress);
    if (!request.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, request.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, request.password.c_str());
    }
    if (headers != nullptr) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (!request.userAgent.empty())
        curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.c_str());
    if (!request.acceptEncoding.empty())
        curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, request.acceptEncoding.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    // POSTFIELDS does not copy the data, so request.body is read during curl_easy_perform; the
    // explicit size sends it exactly as stored, zero bytes included.
    if (request.body != nullptr) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body->size()));
    }
    // With no read function set, libcurl's default reader treats READDATA as a FILE*; a negative
    // uploadSize leaves the size unknown.
    if (request.upload != nullptr) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READDATA, request.upload);
        if (request.uploadSize >= 0)
            curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE,
                             static_cast<curl_off_t>(request.uploadSize));
    }
    // loginOnly asks for no body, so no content is transferred.
    if (request.loginOnly) curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);

    const CURLcode code = curl_easy_perform(curl);
    // The response code is read even after a failure, so an HTTP error status still reaches the
    // caller.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.responseCode);
    if (code == CURLE_OK) {
        result.ok = true;
    } else if (state.failed) {
        result.error = "the received data could not be stored";
    } else {
        // libcurl's detailed text is preferred; the generic text for the code is used when the
        // error buffer stayed empty.
        result.error = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace

TransferResult PerformTransfer(const TransferRequest& request, const SinkFn& sink) {
    GlobalInit();
    Progress progress;
    TransferResult result;
    // -1 differs from any real count, so the first tick always reports, even 0 of 0.
    std::int64_t shownDone = -1;
    std::int64_t shownTotal = -1;
    auto report = [&] {
        if (!request.progress) return;
        const std::int64_t done = progress.done;
        const std::int64_t total = progress.total;
        if (done == shownDone && total == shownTotal) return;
        shownDone = done;
        shownTotal = total;
        request.progress(done, total);
    };
    RunWhileEventsFlow([&] { result = Perform(request, sink, progress); }, report);
    // A final report after the worker has finished passes on the last numbers, which the timer may
    // have missed.
    report();
    return result;
}

void RunWhileEventsFlow(const std::function<void()>& work, const std::function<void()>& tick) {
    QCoreApplication* app = QCoreApplication::instance();
    // With no application object, or when called off its thread, the work runs inline and tick is
    // never called.
    if (app == nullptr || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    QEventLoop loop;
    QTimer timer;
    if (tick) {
        QObject::connect(&timer, &QTimer::timeout, &timer, tick);
        timer.start(100);
    }
    std::thread worker([&] {
        work();
        // Queued: reaches the loop even when it has not started yet.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Timers, repaints and the queued quit are handled, but keyboard and mouse input is held back
    // until the transfer ends.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop returns only after work has finished, so the references the lambda captured stay
    // valid up to this join.
    worker.join();
}

// Percent-encodes every byte except letters, digits and "-._~": "a b/c" becomes "a%20b%2Fc". The
// result is empty when libcurl returns nothing.
std::string UrlEscape(const std::string& piece) {
    GlobalInit();
    char* escaped = curl_easy_escape(nullptr, piece.data(), static_cast<int>(piece.size()));
    if (escaped == nullptr) return {};
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

}  // namespace tago::net
