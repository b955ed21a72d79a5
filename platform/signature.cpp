// Ed25519 signature checks: OpenSSL libcrypto in the HTTP module, loaded by the first check.
#include "platform/signature.h"

#include "platform/modules/netbackend.h"

#include <QFile>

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
    // Without the library nothing counts as signed.
    NetBackend* net = netBackend();
    return net && net->verify(data, sig, publicKey);
}

bool verifyFile(const QString& path, const QString& sigPath, const QByteArray& publicKey) {
    QFile file(path), sig(sigPath);
    if (!file.open(QIODevice::ReadOnly) || !sig.open(QIODevice::ReadOnly) || file.size() > kMaxFile)
        return false;
    return verify(file.readAll(), sig.read(kSignatureSize + 1), publicKey);
}

} // namespace signature
