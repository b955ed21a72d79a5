// HTTP downloads for the update check, on libcurl: one GET at a time per caller, safe on worker threads.
#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

namespace http {

// Loads and initialises the library once for the whole run; false when it cannot be loaded or used.
bool openSession();

struct Limits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 60000;
    qint64 maxBytes = 1 << 20; // a longer body fails the request
};

struct Result {
    bool ok = false;      // a complete body with status 200
    long status = 0;      // the HTTP status, 0 when none arrived
    QString error;        // why it failed
    bool stopped = false; // it ended because `cancel` became true
};

// GETs `url` (http only) with the user agent "Agent-AutoUpdate", "Accept: */*" and no caching anywhere on
// the way, handing the body to `sink` in blocks of at most 16 KB. A sink that returns false, or `cancel`
// becoming true, ends the request as a failure. Redirects are not followed.
Result get(const QString& url, const Limits& limits, const std::function<bool(const char*, size_t)>& sink,
           const std::atomic<bool>* cancel = nullptr);

// How many requests of this run have ended because their `cancel` became true.
int stoppedRequests();

} // namespace http
