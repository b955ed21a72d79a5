// Text-mode file helpers: the code page and line-end conversions live here and nowhere else.
#include "platform/textfile.h"

#include "platform/codepage.h"

#include <QFile>
#include <QSaveFile>

namespace textfile {

QByteArray toDisk(const QString& text) {
    QByteArray gbk = codepage::toGbk(text);
    QByteArray out;
    out.reserve(gbk.size() + gbk.size() / 16 + 4);
    for (char c : gbk) {
        if (c == '\n')
            out.append('\r');
        out.append(c);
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
