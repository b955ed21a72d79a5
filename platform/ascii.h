// ASCII-only character classes and case conversion: names and typed answers fold A-Z <-> a-z and nothing
// else, never a full-width or other letter, whatever the locale says.
#pragma once

#include <QChar>

constexpr bool isAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
constexpr bool isAsciiHexDigit(char16_t c) {
    return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
constexpr bool isAsciiUpper(char16_t c) {
    return c >= u'A' && c <= u'Z';
}
constexpr bool isAsciiLower(char16_t c) {
    return c >= u'a' && c <= u'z';
}
constexpr bool isAsciiLetter(char16_t c) {
    return isAsciiUpper(c) || isAsciiLower(c);
}
constexpr bool isAsciiLetterOrDigit(char16_t c) {
    return isAsciiLetter(c) || isAsciiDigit(c);
}

// Without a branch, so that a loop over many characters is done several at once.
constexpr char16_t toAsciiLower(char16_t c) {
    return char16_t(c + (char16_t(c - u'A') < 26 ? 32 : 0));
}
constexpr char16_t toAsciiUpper(char16_t c) {
    return isAsciiLower(c) ? char16_t(c - 32) : c;
}

// Bytes: those from 0x80 up are no ASCII character and stay as they are.
constexpr bool isAsciiDigit(char c) {
    return isAsciiDigit(char16_t(static_cast<unsigned char>(c)));
}
constexpr bool isAsciiLetterOrDigit(char c) {
    return isAsciiLetterOrDigit(char16_t(static_cast<unsigned char>(c)));
}
constexpr char toAsciiLower(char c) {
    return isAsciiUpper(char16_t(static_cast<unsigned char>(c))) ? char(c + 32) : c;
}

constexpr bool isAsciiDigit(QChar c) {
    return isAsciiDigit(c.unicode());
}
constexpr bool isAsciiUpper(QChar c) {
    return isAsciiUpper(c.unicode());
}
constexpr bool isAsciiHexDigit(QChar c) {
    return isAsciiHexDigit(c.unicode());
}
constexpr bool isAsciiLetter(QChar c) {
    return isAsciiLetter(c.unicode());
}
constexpr bool isAsciiLetterOrDigit(QChar c) {
    return isAsciiLetterOrDigit(c.unicode());
}
