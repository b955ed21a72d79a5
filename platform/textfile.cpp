// Text-mode file helpers: the code page and line-end conversions live here and nowhere else.
#include "platform/textfile.h"

#include "platform/codepage.h"

#include <QFile>
#include <QSaveFile>
#include <cstring>

namespace textfile {

QByteArray toDisk(const QString& text) {
    const QByteArray gbk = codepage::toGbk(text);
    const qsizetype lines = gbk.count('\n');
    if (lines == 0)
        return gbk;
    QByteArray out(gbk.size() + lines, Qt::Uninitialized);
    char* dst = out.data();
    const char* src = gbk.constData();
    const char* const end = src + gbk.size();
    while (src < end) {
        const char* eol = static_cast<const char*>(memchr(src, '\n', size_t(end - src)));
        const char* stop = eol ? eol : end;
        memcpy(dst, src, size_t(stop - src));
        dst += stop - src;
        src = stop;
        if (eol) {
            *dst++ = '\r';
            *dst++ = '\n';
            ++src;
        }
    }
    return out;
}

QString fromDisk(const QByteArray& bytes) {
    QByteArray in;
    in.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        in.append(bytes[i]);
    }
    return codepage::fromGbk(in);
}

std::optional<QString> read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fromDisk(f.readAll());
}

std::optional<QStringList> readLines(const QString& path) {
    auto text = read(path);
    if (!text)
        return std::nullopt;
    QStringList lines = text->split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // A lone CR (old files) still ends a line's content.
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

bool write(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray data = toDisk(text);
    return f.write(data) == data.size();
}

bool writeAtomic(const QString& path, const QString& text) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray data = toDisk(text);
    if (f.write(data) != data.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool append(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QByteArray data = toDisk(text);
    return f.write(data) == data.size();
}

} // namespace textfile
