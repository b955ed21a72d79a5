// Detached Ed25519 signatures (OpenSSL libcrypto), for programs the update check installs and starts.
#pragma once

#include <QByteArray>
#include <QString>

namespace signature {

// The 32-byte public key from its configuration text (base64); empty when the text is not such a key.
QByteArray publicKeyFromText(const QString& text);

// True when `sig` (64 bytes) is an Ed25519 signature of `data` by the holder of `publicKey` (32 bytes).
bool verify(const QByteArray& data, const QByteArray& sig, const QByteArray& publicKey);

// True when the file at `path` exists and `sigPath` holds its valid signature.
bool verifyFile(const QString& path, const QString& sigPath, const QByteArray& publicKey);

} // namespace signature
