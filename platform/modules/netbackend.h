// What the update check needs of libcurl and OpenSSL, built into the module "velmora_net" so that those
// libraries are loaded only when an update is first checked for.
#pragma once

#include "platform/http.h"
#include "platform/module.h"

class NetBackend {
public:
    virtual ~NetBackend() = default;
    // As http::get.
    virtual http::Result get(const QString& url, const http::Limits& limits,
                             const std::function<bool(const char*, size_t)>& sink,
                             const std::atomic<bool>* cancel) = 0;
    // As signature::verify, the sizes already checked.
    virtual bool verify(const QByteArray& data, const QByteArray& sig, const QByteArray& publicKey) = 0;
};

// The module's entry point: its one backend, with the HTTP library initialised; null when it cannot be.
extern "C" {
using NetBackendEntry = NetBackend* (*)();
}

// The module's backend, loaded on first use; null when the module cannot be loaded or its libraries used.
inline NetBackend* netBackend() {
    auto entry = reinterpret_cast<NetBackendEntry>(module::entry("velmora_net", "velmora_net_backend"));
    return entry ? entry() : nullptr;
}
