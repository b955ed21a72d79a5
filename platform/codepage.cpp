// GBK <-> UTF-8 through glibc iconv; the one place in the program that talks to iconv.
#include "platform/codepage.h"

#include <QList>
#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace codepage {
namespace {

// One conversion descriptor per direction and thread: opening one loads the code-page module, which costs
// far more than converting a file name or a line.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

// Runs one iconv conversion; on an unconvertible or invalid sequence, emits `replacement`
// (already in the target encoding) and skips `skip` input bytes.
QByteArray convert(const Converter& conv, const char* in, size_t inLen, const QByteArray& replacement,
                   size_t skip) {
    QByteArray out;
    if (!conv.valid())
        return out;
    iconv_t cd = conv.get();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out.reserve(static_cast<qsizetype>(inLen * 2 + 16));
    char buf[4096];
    char* src = const_cast<char*>(in);
    size_t left = inLen;
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof buf;
        size_t rc = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<qsizetype>(dst - buf));
        if (rc != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (truncated tail): replace and move on.
        out.append(replacement);
        size_t n = std::min(skip, left);
        src += n;
        left -= n;
    }
    char* dst = buf;
    size_t room = sizeof buf;
    iconv(cd, nullptr, nullptr, &dst, &room);
    out.append(buf, static_cast<qsizetype>(dst - buf));
    return out;
}

} // namespace

QString fromGbk(std::string_view bytes) {
    // Plain ASCII needs no conversion.
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    thread_local const Converter decoder("UTF-8", "GB18030");
    QByteArray utf8 = convert(decoder, bytes.data(), bytes.size(), QByteArray("\xEF\xBF\xBD"), 1);
    return QString::fromUtf8(utf8);
}

QString fromGbk(const QByteArray& bytes) {
    return fromGbk(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

QByteArray toGbk(const QString& text) {
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return text.toLatin1();
    // Convert from UTF-32 so that one unconvertible character is skipped as one unit.
    QList<uint> ucs = text.toUcs4();
    thread_local const Converter encoder("GBK", "UTF-32LE");
    return convert(encoder, reinterpret_cast<const char*>(ucs.constData()),
                   static_cast<size_t>(ucs.size()) * 4, QByteArray("?"), 4);
}

QString asciiLower(QString text) {
    // Branch-free and eight characters a step, so that the compiler does them at once: picture keys are
    // lowered by the thousand at start-up.
    const auto lower = [](char16_t c) { return char16_t(c + (char16_t(c - u'A') < 26 ? 32 : 0)); };
    char16_t* c = reinterpret_cast<char16_t*>(text.data());
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k)
            c[i + k] = lower(c[i + k]);
    for (; i < n; ++i)
        c[i] = lower(c[i]);
    return text;
}

QString asciiUpper(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 32);
    return out;
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

} // namespace codepage
