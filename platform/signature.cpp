// Ed25519 signature checks on OpenSSL libcrypto.
#include "platform/signature.h"

#include <QFile>
#include <memory>
#include <openssl/evp.h>

namespace signature {

namespace {
constexpr int kKeySize = 32;
constexpr int kSignatureSize = 64;
// Big enough for any updater the check downloads.
constexpr qint64 kMaxFile = qint64(256) << 20;
} // namespace

QByteArray publicKeyFromText(const QString& text) {
    const auto decoded =
        QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kKeySize)
        return QByteArray();
    return decoded.decoded;
}

bool verify(const QByteArray& data, const QByteArray& sig, const QByteArray& publicKey) {
    if (publicKey.size() != kKeySize || sig.size() != kSignatureSize)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(publicKey.constData()), kKeySize),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig.constData()),
                            kSignatureSize, reinterpret_cast<const unsigned char*>(data.constData()),
                            size_t(data.size())) == 1;
}

bool verifyFile(const QString& path, const QString& sigPath, const QByteArray& publicKey) {
    QFile file(path), sig(sigPath);
    if (!file.open(QIODevice::ReadOnly) || !sig.open(QIODevice::ReadOnly) || file.size() > kMaxFile)
        return false;
    return verify(file.readAll(), sig.read(kSignatureSize + 1), publicKey);
}

} // namespace signature
