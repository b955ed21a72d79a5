// A small ini reader/writer: QSettings splits values at commas and does not know GBK, so it won't do.
#include "platform/profile.h"

#include "platform/codepage.h"
#include "platform/textfile.h"

#include <QFile>

namespace profile {
namespace {

bool sameName(const QString& a, const QString& b) {
    return codepage::asciiLower(a.trimmed()) == codepage::asciiLower(b.trimmed());
}

// The section name of a "[name]" line, or a null string when the line is no section header.
QString sectionOf(const QString& line) {
    QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return QString();
    int close = t.indexOf(QLatin1Char(']'));
    QString name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
    return name.isNull() ? QStringLiteral("") : name;
}

// Splits "key = value" at the first '='; false for lines without one.
bool splitPair(const QString& line, QString& key, QString& value) {
    int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
    return true;
}

// The lines of a file's bytes as textfile::readLines cuts them: at LF, without the CR of a CR LF
// and without a lone CR at the end.
QList<QByteArray> diskLines(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& l : lines) {
        for (int cr = 0; cr < 2 && l.endsWith('\r'); ++cr)
            l.chop(1);
    }
    return lines;
}

QString unquote(const QString& v) {
    if (v.size() >= 2) {
        QChar f = v.front(), l = v.back();
        if ((f == QLatin1Char('"') && l == QLatin1Char('"')) || (f == QLatin1Char('\'') && l == QLatin1Char('\'')))
            return v.mid(1, v.size() - 2);
    }
    return v;
}

// A value read as a leading decimal integer (sign allowed), 0 when it does not start with a number.
int leadingInt(const QString& v) {
    qsizetype i = 0;
    bool neg = false;
    if (i < v.size() && (v[i] == QLatin1Char('-') || v[i] == QLatin1Char('+'))) {
        neg = v[i] == QLatin1Char('-');
        ++i;
    }
    long long n = 0;
    for (; i < v.size() && v[i] >= QLatin1Char('0') && v[i] <= QLatin1Char('9'); ++i) {
        n = n * 10 + (v[i].unicode() - '0');
        if (n > 0xFFFFFFFFLL)
            n = 0xFFFFFFFFLL;
    }
    return static_cast<int>(static_cast<unsigned int>(neg ? -n : n));
}

} // namespace

Snapshot::Snapshot(const QString& file) {
    auto lines = textfile::readLines(file);
    if (!lines)
        return;
    QString section;
    bool inSection = false;
    for (const QString& line : *lines) {
        QString sec = sectionOf(line);
        if (!sec.isNull()) {
            inSection = true;
            section = codepage::asciiLower(sec.trimmed());
            continue;
        }
        if (!inSection)
            continue;
        QString k, v;
        if (splitPair(line, k, v))
            m_entries.push_back({section, codepage::asciiLower(k), unquote(v)});
    }
}

const Snapshot::Entry* Snapshot::find(const QString& section, const QString& key) const {
    const QString sec = codepage::asciiLower(section.trimmed());
    const QString k = codepage::asciiLower(key.trimmed());
    for (const Entry& e : m_entries)
        if (e.key == k && e.section == sec)
            return &e;
    return nullptr;
}

QString Snapshot::getString(const QString& section, const QString& key, const QString& def) const {
    const Entry* e = find(section, key);
    return e ? e->value : def;
}

int Snapshot::getInt(const QString& section, const QString& key, int def) const {
    const Entry* e = find(section, key);
    return e ? leadingInt(e->value) : def;
}

QString getString(const QString& section, const QString& key, const QString& def, const QString& file) {
    return Snapshot(file).getString(section, key, def);
}

int getInt(const QString& section, const QString& key, int def, const QString& file) {
    return Snapshot(file).getInt(section, key, def);
}

bool writeString(const QString& section, const QString& key, const QString& value, const QString& file) {
    // Lines are kept as the bytes they were read as and only the line set is encoded anew, so bytes
    // that are no valid GBK (a hand-edited file) survive in every other line.
    QList<QByteArray> raw;
    QFile in(file);
    if (in.open(QIODevice::ReadOnly))
        raw = diskLines(in.readAll());
    in.close();
    const QByteArray pair = codepage::toGbk(key + QLatin1Char('=') + value);
    int secStart = -1; // index of the section header
    int insertAt = -1; // after the last non-empty line of the section
    bool replaced = false;
    for (int i = 0; i < raw.size(); ++i) {
        const QString line = codepage::fromGbk(raw[i]);
        QString sec = sectionOf(line);
        if (!sec.isNull()) {
            if (secStart >= 0)
                break;
            if (sameName(sec, section)) {
                secStart = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (secStart < 0)
            continue;
        QString k, v;
        if (splitPair(line, k, v) && sameName(k, key)) {
            raw[i] = pair;
            replaced = true;
            break;
        }
        if (!line.trimmed().isEmpty())
            insertAt = i + 1;
    }
    if (!replaced && secStart < 0)
        raw << codepage::toGbk(QLatin1Char('[') + section + QLatin1Char(']')) << pair;
    else if (!replaced)
        raw.insert(insertAt, pair);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = raw.join("\r\n") + "\r\n";
    return out.write(bytes) == bytes.size();
}

} // namespace profile
