// HTTP downloads: libcurl in its module, loaded by the first request or session.
#include "platform/http.h"

#include "platform/modules/netbackend.h"

namespace http {
namespace {

std::atomic<int> g_stopped{0};

} // namespace

bool openSession() {
    return netBackend() != nullptr;
}

Result get(const QString& url, const Limits& limits, const std::function<bool(const char*, size_t)>& sink,
           const std::atomic<bool>* cancel) {
    NetBackend* net = netBackend();
    if (!net) {
        Result r;
        r.error = QStringLiteral("the HTTP library cannot be loaded");
        return r;
    }
    const Result r = net->get(url, limits, sink, cancel);
    if (r.stopped)
        ++g_stopped;
    return r;
}

int stoppedRequests() {
    return g_stopped;
}

} // namespace http
