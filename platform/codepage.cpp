// GBK <-> UTF-8 through glibc iconv; the one place in the program that talks to iconv.
#include "platform/codepage.h"

#include "platform/ascii.h"

#include <QList>
#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <memory>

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
// (already in the target encoding) and skips `skip` input bytes. With `used`, a sequence cut off by the end
// of the input is left unconverted and `used` tells how far the conversion got.
QByteArray convert(const Converter& conv, const char* in, size_t inLen, const QByteArray& replacement,
                   size_t skip, size_t* used = nullptr) {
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
        if (errno == EINVAL && used)
            break;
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
    if (used)
        *used = inLen - left;
    return out;
}

bool isAscii(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

const Converter& gbkDecoder() {
    thread_local const Converter decoder("UTF-8", "GB18030");
    return decoder;
}

QString slowFromGbk(std::string_view bytes) {
    QByteArray utf8 = convert(gbkDecoder(), bytes.data(), bytes.size(), QByteArray("\xEF\xBF\xBD"), 1);
    return QString::fromUtf8(utf8);
}

// Two-byte characters, the whole of a course's Chinese text, decoded from a table of the lead and trail
// bytes that iconv fills once per character and thread. A code iconv does not turn into one character of
// the basic plane is marked, and text holding one is converted whole by iconv, as is text with four-byte
// or stray bytes: the table gives what iconv gives.
constexpr char16_t kNotLookedUp = 0;
constexpr char16_t kByIconv = 1; // a control character, never the value of a two-byte code
constexpr int kTrails = 0xFF - 0x40;

char16_t lookUpPair(uchar lead, uchar trail) {
    const Converter& conv = gbkDecoder();
    if (!conv.valid())
        return kByIconv;
    iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
    char in[2] = {char(lead), char(trail)};
    char out[8];
    char* src = in;
    char* dst = out;
    size_t left = sizeof in;
    size_t room = sizeof out;
    if (iconv(conv.get(), &src, &left, &dst, &room) == static_cast<size_t>(-1) || left != 0)
        return kByIconv;
    const QString c = QString::fromUtf8(out, dst - out);
    if (c.size() != 1 || c[0].isSurrogate() || c[0].unicode() <= kByIconv)
        return kByIconv;
    return c[0].unicode();
}

} // namespace

QString fromGbk(std::string_view bytes) {
    // Plain ASCII needs no conversion.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    thread_local std::unique_ptr<char16_t[]> table;
    if (!table)
        table = std::make_unique<char16_t[]>((0xFF - 0x81) * kTrails);
    const auto* in = reinterpret_cast<const uchar*>(bytes.data());
    const size_t n = bytes.size();
    // Sized to the characters, not the bytes: catalogue texts are kept by the ten thousand, and every page
    // of memory a new process touches costs.
    size_t chars = 0;
    for (size_t i = 0; i < n; ++i, ++chars)
        if (in[i] >= 0x80)
            ++i;
    QString out(static_cast<qsizetype>(chars), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (size_t i = 0; i < n; ++i) {
        const uchar b = in[i];
        if (b < 0x80) {
            *dst++ = b;
            continue;
        }
        if (b == 0x80 || b == 0xFF || i + 1 == n || in[i + 1] < 0x40 || in[i + 1] == 0x7F ||
            in[i + 1] == 0xFF)
            return slowFromGbk(bytes);
        char16_t& c = table[(b - 0x81) * kTrails + (in[i + 1] - 0x40)];
        if (c == kNotLookedUp)
            c = lookUpPair(b, in[i + 1]);
        if (c == kByIconv)
            return slowFromGbk(bytes);
        *dst++ = c;
        ++i;
    }
    out.truncate(dst - reinterpret_cast<const char16_t*>(out.constData()));
    return out;
}

QString fromGbkPrefix(std::string_view bytes, size_t* used) {
    *used = bytes.size();
    if (isAscii(bytes))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QByteArray utf8 = convert(gbkDecoder(), bytes.data(), bytes.size(), QByteArray("\xEF\xBF\xBD"), 1, used);
    return QString::fromUtf8(utf8);
}

QString fromGbk(const QByteArray& bytes) {
    return fromGbk(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

namespace {

// The GBK bytes of one character of the basic plane: up to two bytes, and their count in the top byte.
// 0 means not looked up yet.
using GbkCode = quint32;

GbkCode lookUpGbk(char32_t c) {
    // UCS-4 is built into the C library; UTF-32 would load a module of its own.
    thread_local const Converter encoder("GBK", "UCS-4LE");
    QByteArray bytes = convert(encoder, reinterpret_cast<const char*>(&c), sizeof c, QByteArray("?"), 4);
    if (bytes.isEmpty() || bytes.size() > 2)
        bytes = "?";
    GbkCode code = GbkCode(bytes.size()) << 24;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        code |= GbkCode(quint8(bytes[i])) << (8 * i);
    return code;
}

} // namespace

QByteArray toGbk(const QString& text) {
    // Pages are mostly markup: ASCII is copied, every other character is looked up once per thread in a
    // table of the basic plane, and only its first sight goes through iconv.
    thread_local std::unique_ptr<GbkCode[]> table;
    const char16_t* in = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    QByteArray out(n * 2, Qt::Uninitialized);
    char* dst = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            *dst++ = char(c);
            continue;
        }
        if (QChar::isSurrogate(c)) {
            // Nothing beyond the basic plane has a GBK form; a pair is one character.
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1]))
                ++i;
            *dst++ = '?';
            continue;
        }
        if (!table)
            table = std::make_unique<GbkCode[]>(0x10000);
        GbkCode& code = table[c];
        if (code == 0)
            code = lookUpGbk(c);
        *dst++ = char(code & 0xFF);
        if ((code >> 24) == 2)
            *dst++ = char((code >> 8) & 0xFF);
    }
    out.truncate(dst - out.data());
    return out;
}

QString asciiLower(QString text) {
    // Branch-free and eight characters a step, so that the compiler does them at once: picture keys are
    // lowered by the thousand at start-up.
    char16_t* c = reinterpret_cast<char16_t*>(text.data());
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k)
            c[i + k] = toAsciiLower(c[i + k]);
    for (; i < n; ++i)
        c[i] = toAsciiLower(c[i]);
    return text;
}

QString asciiUpper(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        c = QChar(toAsciiUpper(c.unicode()));
    return out;
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = toAsciiLower(c);
    return out;
}

} // namespace codepage
