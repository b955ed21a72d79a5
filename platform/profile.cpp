// A small ini reader/writer: QSettings splits values at commas and does not know GBK, so it won't do.
#include "platform/profile.h"

#include "platform/ascii.h"
#include "platform/codepage.h"
#include "platform/textfile.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace profile {
namespace {

std::function<void(const QString&)>& logSink() {
    static std::function<void(const QString&)> sink;
    return sink;
}

// Size, times and identity of a file; a file that is rewritten changes at least one of them, except
// when it keeps its size and is rewritten within the clock tick of the time stamp (see cachedSnapshot).
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    quint64 inode = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& file) {
    struct stat st {};
    FileStamp stamp;
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = st.st_size;
    stamp.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.inode = st.st_ino;
    return stamp;
}

// The file's bytes: none for a file that is not there; nullopt for one that is there and could not be read
// whole (the file layer tells of one refused, this of any other failure): its keys are then unknown, which
// is not the same as none.
// A file whose reads keep failing is told of once, until a read of it works again. The set is never
// destroyed: the settings may be written by the close that runs in exit().
std::optional<QByteArray> fileBytes(const QString& file) {
    static std::mutex toldMutex;
    static auto* told = new QSet<QString>;
    int error = 0;
    std::optional<QByteArray> bytes = textfile::readBytes(file, &error, kMaxFileBytes);
    std::lock_guard lock(toldMutex);
    if (bytes || error == ENOENT) {
        told->remove(file);
        return bytes.value_or(QByteArray());
    }
    if (error != EFBIG && error != EPERM && logSink() && !told->contains(file)) {
        told->insert(file);
        logSink()(QStringLiteral("%1: cannot be read (%2); its values are not read, and it is not rewritten")
                      .arg(file, QString::fromLocal8Bit(std::strerror(error))));
    }
    return std::nullopt;
}

struct CacheEntry {
    FileStamp stamp;
    qint64 parsedAtNs = 0;
    std::shared_ptr<const Snapshot> snapshot;
};

std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}

QHash<QString, CacheEntry>& cache() {
    static QHash<QString, CacheEntry> entries;
    return entries;
}

// A file changed within this time before it was parsed may change again without its time stamp
// moving (the stamp follows a coarse clock): such a parse is not trusted for later reads.
constexpr qint64 kStampSettleNs = 2'000'000'000;

std::shared_ptr<const Snapshot> cachedSnapshot(const QString& file) {
    const FileStamp stamp = stampOf(file);
    std::lock_guard lock(cacheMutex());
    auto it = cache().find(file);
    if (it != cache().end() && it->stamp == stamp && it->parsedAtNs - stamp.mtimeNs >= kStampSettleNs)
        return it->snapshot;
    CacheEntry entry;
    entry.stamp = stamp;
    entry.parsedAtNs = QDateTime::currentMSecsSinceEpoch() * 1000000;
    entry.snapshot = std::make_shared<const Snapshot>(file);
    cache().insert(file, entry);
    return entry.snapshot;
}

void forget(const QString& file) {
    std::lock_guard lock(cacheMutex());
    cache().remove(file);
}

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
        if ((f == QLatin1Char('"') && l == QLatin1Char('"')) ||
            (f == QLatin1Char('\'') && l == QLatin1Char('\'')))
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
    for (; i < v.size() && isAsciiDigit(v[i]); ++i) {
        n = n * 10 + (v[i].unicode() - '0');
        if (n > 0xFFFFFFFFLL)
            n = 0xFFFFFFFFLL;
    }
    return static_cast<int>(static_cast<unsigned int>(neg ? -n : n));
}

} // namespace

void setLogSink(std::function<void(const QString&)> sink) {
    logSink() = std::move(sink);
}

Snapshot::Snapshot(const QString& file) {
    const std::optional<QByteArray> bytes = fileBytes(file);
    if (!bytes)
        return;
    QString section;
    bool inSection = false;
    for (const QByteArray& raw : diskLines(*bytes)) {
        const QString line = codepage::fromGbk(raw);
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

QStringList Snapshot::keys(const QString& section) const {
    const QString sec = codepage::asciiLower(section.trimmed());
    QStringList out;
    for (const Entry& e : m_entries)
        if (e.section == sec)
            out << e.key;
    return out;
}

QString getString(const QString& section, const QString& key, const QString& def, const QString& file) {
    return cachedSnapshot(file)->getString(section, key, def);
}

int getInt(const QString& section, const QString& key, int def, const QString& file) {
    return cachedSnapshot(file)->getInt(section, key, def);
}

bool writeString(const QString& section, const QString& key, const QString& value, const QString& file) {
    // Lines are kept as the bytes they were read as and only the line set is encoded anew, so bytes
    // that are no valid GBK (a hand-edited file) survive in every other line.
    // A file that could not be read is not written: what it holds would be lost.
    forget(file);
    const std::optional<QByteArray> bytes = fileBytes(file);
    if (!bytes)
        return false;
    QList<QByteArray> raw = diskLines(*bytes);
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
    // A full disk must not cost the learner the settings already on file.
    const bool written = textfile::replaceBytes(file, raw.join("\r\n") + "\r\n", true);
    forget(file);
    return written;
}

} // namespace profile
