// HTTP downloads: libcurl in its module, loaded by the first request or session.
#include "platform/http.h"

#include "platform/modules/netbackend.h"

namespace http {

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
    return net->get(url, limits, sink, cancel);
}

} // namespace http
