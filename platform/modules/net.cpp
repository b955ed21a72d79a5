// HTTP downloads on libcurl and Ed25519 signature checks on OpenSSL libcrypto, loaded as a module of their
// own.
#include "platform/modules/netbackend.h"

#include <curl/curl.h>
#include <memory>
#include <openssl/evp.h>

namespace {

// Downloads a URL over plain HTTP into a caller's sink and checks Ed25519 signatures, behind the
// NetBackend interface the module exports. Each call to get builds its own libcurl handle. A
// Transfer on get's stack is handed to both libcurl callbacks, which count bytes against maxBytes,
// pass each chunk to the sink and poll the cancel flag. The outcome becomes an http::Result that
// is ok only when the transfer finished within its limits and answered status 200.
struct Transfer {
    const std::function<bool(const char*, size_t)>* sink;
    const std::atomic<bool>* cancel;
    qint64 maxBytes;
    qint64 received = 0;
    bool tooLong = false;
};

// Counts the bytes before handing them on. With maxBytes 100, a first 64-byte chunk goes to the
// sink; a second brings received to 128, sets tooLong and returns 0, so the sink never gets it.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->received += qint64(n);
    if (t->received > t->maxBytes) {
        t->tooLong = true;
        return 0;
    }
    // Returning fewer bytes than offered makes libcurl end the transfer with an error.
    return (*t->sink)(data, n) ? n : 0;
}

// A nonzero return makes curl_easy_perform end with CURLE_ABORTED_BY_CALLBACK, which get reports
// as stopped; a null cancel flag never stops the transfer.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* t = static_cast<Transfer*>(user);
    return t->cancel && t->cancel->load() ? 1 : 0;
}

class CurlBackend final : public NetBackend {
public:
    http::Result get(const QString& url, const http::Limits& limits,
                     const std::function<bool(const char*, size_t)>& sink,
                     const std::atomic<bool>* cancel) override {
        http::Result r;
        CURL* curl = curl_easy_init();
        if (!curl) {
            r.error = QStringLiteral("no HTTP handle");
            return r;
        }
        // Outlives curl_easy_perform, so both callbacks may point at it.
        Transfer t{&sink, cancel, limits.maxBytes};
        curl_slist* headers = nullptr;
        headers = curl_slist_append(headers, "Accept: */*");
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
        headers = curl_slist_append(headers, "Pragma: no-cache");
        const QByteArray u = url.toUtf8();
        curl_easy_setopt(curl, CURLOPT_URL, u.constData());
        // Only http URLs are fetched, and redirects are not followed, so a 3xx answer ends as an
        // HTTP status error.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "Agent-AutoUpdate");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        // Worker threads: no signals for timeouts.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 16384L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
        // libcurl refuses an answer whose announced length is over the limit before its body
        // arrives; onBody still guards answers that announce none.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
        // Progress callbacks run only with this set to 0; without it the cancel flag is never
        // polled.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

        const CURLcode rc = curl_easy_perform(curl);
        r.stopped = rc == CURLE_ABORTED_BY_CALLBACK;
        // Read even after a failure; it is 0 when no answer arrived.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
        // The limit is named first, because the refusal in onBody otherwise surfaces as libcurl's
        // generic write error.
        if (t.tooLong || rc == CURLE_FILESIZE_EXCEEDED)
            r.error = QStringLiteral("the answer is longer than %1 bytes").arg(limits.maxBytes);
        else if (rc != CURLE_OK)
            r.error = QString::fromUtf8(curl_easy_strerror(rc));
        else if (r.status != 200)
            r.error = QStringLiteral("HTTP status %1").arg(r.status);
        // Follows from error alone: a cancelled transfer is both stopped and not ok.
        r.ok = r.error.isEmpty();
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        return r;
    }

    // Any failure, including a key libcrypto will not take as raw Ed25519, answers false. Ed25519
    // is verified in one pass over the whole message, hence no digest given to the init.
    bool verify(const QByteArray& data, const QByteArray& sig, const QByteArray& publicKey) override {
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
            EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                        reinterpret_cast<const unsigned char*>(publicKey.constData()),
                                        size_t(publicKey.size())),
            &EVP_PKEY_free);
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
            return false;
        return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig.constData()),
                                size_t(sig.size()), reinterpret_cast<const unsigned char*>(data.constData()),
                                size_t(data.size())) == 1;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT const char* velmora_module_interface() {
    return VELMORA_MODULE_INTERFACE;
}

extern "C" Q_DECL_EXPORT NetBackend* velmora_net_backend() {
    // Initialised once for the whole run, on whichever thread asks first. Never destroyed: an update check
    // may still be downloading on its thread while the process exits.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    // Made even when initialisation failed, but then never handed out: callers get null instead.
    static CurlBackend* const backend = new CurlBackend;
    return initialised ? backend : nullptr;
}
