// Conversion between the Chinese code page used on disk (GBK) and text in memory.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

namespace codepage {

// Decodes GBK bytes (read as GB18030, a superset, so no valid file ever fails) into text.
// Bytes that do not form a character become U+FFFD.
QString fromGbk(const QByteArray& bytes);
QString fromGbk(std::string_view bytes);
// The same for text read piece by piece: decodes the whole characters at the start of `bytes` and sets
// `used` to the bytes they took; a character cut off by the end of the piece is left for the next one.
QString fromGbkPrefix(std::string_view bytes, size_t* used);

// Encodes text as GBK; characters GBK cannot hold become '?'.
QByteArray toGbk(const QString& text);

// ASCII-only case conversion (A-Z <-> a-z); every other character is left alone.
QString asciiLower(QString text); // a temporary is lowered in place
QString asciiUpper(const QString& text);
std::string asciiLower(std::string_view text);

} // namespace codepage
