// The journal of kept writes: the table of the program's statements, the file's format, and reading it as
// input from outside.
#include "app/journal.h"

#include "app/statements.h"
#include "platform/textfile.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QtEndian>
#include <algorithm>

namespace {

// Format 2 names statements by number; format 1 (earlier builds) held their SQL text.
constexpr char kMagic[] = "velmora kept writes 2";
constexpr char kMagicTextFormat[] = "velmora kept writes 1";

using statements::find;

// What one file, one unit and one statement may claim, checked before what they claim is read: a journal
// holds what the database refused during a run, far less than this, and a file that claims more is no
// journal of the program's. The writer keeps within the same bounds (see save()). A unit may hold every
// question's status of a course of 25 500 questions, saved in one transaction.
constexpr qint64 kMostBytes = qint64(4) << 20;
constexpr quint32 kMostStatements = 1 << 16;
constexpr quint32 kMostValues = 32;

// The number of a statement of the table as earlier builds wrote it, by its text; nullopt for any other.
std::optional<quint32> idOfText(const QString& sql) {
    for (const statements::Statement* k : statements::kAll)
        if (sql == QLatin1String(k->text))
            return k->id;
    return std::nullopt;
}

// None of the table's texts has a '?' inside a quoted text.
qsizetype valueCount(const statements::Statement& k) {
    return QByteArray(k.text).count('?');
}

// Values as Qt streams a QVariant (type number, null flag, value), read by hand: only the kinds the program
// binds are taken, so that no other type's reader (a container that reserves what its count claims, a
// picture) ever runs on the file's bytes. False when the value is of another kind or the bytes end.
template <typename T> QVariant take(QDataStream& in) {
    T v{};
    in >> v;
    return QVariant::fromValue(v);
}

bool readValue(QDataStream& in, QVariant* value) {
    quint32 type = 0;
    qint8 isNull = 0;
    in >> type >> isNull;
    switch (type) {
    case QMetaType::UnknownType:
        *value = QVariant();
        break;
    case QMetaType::Bool:
        *value = take<bool>(in);
        break;
    case QMetaType::Int:
        *value = take<qint32>(in);
        break;
    case QMetaType::UInt:
        *value = take<quint32>(in);
        break;
    case QMetaType::LongLong:
        *value = take<qint64>(in);
        break;
    case QMetaType::ULongLong:
        *value = take<quint64>(in);
        break;
    case QMetaType::Double:
        *value = take<double>(in);
        break;
    case QMetaType::QString:
        *value = take<QString>(in);
        break;
    case QMetaType::QByteArray:
        *value = take<QByteArray>(in);
        break;
    default:
        return false;
    }
    return in.status() == QDataStream::Ok;
}

bool readValues(QDataStream& in, QVariantList* values) {
    quint32 count = 0;
    in >> count;
    if (count > kMostValues)
        return false;
    // No room is made ahead: the count is only as good as the bytes that follow it.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QVariant v;
        if (!readValue(in, &v))
            return false;
        values->append(v);
    }
    return in.status() == QDataStream::Ok;
}

QString cut(const QString& text) {
    constexpr int kLongest = 300;
    return text.size() > kLongest ? text.left(kLongest) + QStringLiteral("…") : text;
}

void writeUnit(QDataStream& out, const Journal::Unit& unit) {
    out << quint32(unit.statements.size()) << unit.tries << unit.origin;
    for (const Journal::Statement& st : unit.statements)
        out << st.id << st.values;
}

// Whether the reader takes the unit by its counts (its bytes are counted with the file's).
bool withinCounts(const Journal::Unit& unit) {
    return unit.statements.size() <= kMostStatements &&
           std::all_of(unit.statements.begin(), unit.statements.end(), [](const Journal::Statement& st) {
               return st.values.size() <= qsizetype(kMostValues);
           });
}

// The file's bytes for the longest run of `units` from the first that the reader takes whole; `held` tells
// how many that is. The units left out are the newest: the reader replays the file's units in order, and the
// database's mark of what it holds counts them from the first, so the file must hold them as the list does.
QByteArray encodeWithin(const QByteArray& id, const std::vector<Journal::Unit>& units, size_t* held) {
    QByteArray bytes;
    qsizetype countAt = 0, end = 0;
    size_t n = 0;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << QByteArray(kMagic) << id;
        countAt = bytes.size();
        out << quint32(0);
        end = bytes.size();
        for (const Journal::Unit& unit : units) {
            if (!withinCounts(unit))
                break;
            writeUnit(out, unit);
            if (bytes.size() > kMostBytes)
                break;
            end = bytes.size();
            ++n;
        }
    }
    bytes.truncate(end);
    qToBigEndian<quint32>(quint32(n), bytes.data() + countAt);
    *held = n;
    return bytes;
}

// The name an unreadable journal is moved to: one no start reads, and no clean-up of leftovers removes.
QString asideName(const QString& path, int n) {
    return n == 1 ? path + QStringLiteral(".unreadable") : path + QStringLiteral(".unreadable-%1").arg(n);
}

} // namespace

QString Journal::describe(const Unit& unit) {
    QStringList parts;
    for (const Statement& st : unit.statements) {
        const statements::Statement* k = find(st.id);
        parts << (k ? QStringLiteral("%1: %2").arg(QLatin1String(k->name),
                                                   statements::logText(k->sql(), st.values))
                    : QStringLiteral("statement %1").arg(st.id));
    }
    return parts.join(QStringLiteral("; "));
}

Journal::Journal(const QString& path) : m_path(path) {
    m_unread = !path.isEmpty() && QFileInfo::exists(path);
}

QByteArray Journal::encode(const QByteArray& id, const std::vector<Unit>& units) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << QByteArray(kMagic) << id << quint32(units.size());
    for (const Unit& unit : units)
        writeUnit(out, unit);
    return bytes;
}

Journal::Contents Journal::read() {
    Contents out;
    if (m_path.isEmpty())
        return out;
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink()) {
        m_unread = false;
        return out;
    }
    if (info.isDir()) {
        // Not a journal, and nothing the program made: it stays, and no journal is kept this run.
        out.state = Contents::State::Unusable;
        return out;
    }
    // A file larger than any journal is set aside unread.
    const std::optional<QByteArray> bytes =
        info.size() > kMostBytes ? std::nullopt : textfile::readBytes(m_path, nullptr, kMostBytes);
    QByteArray magic, id;
    quint32 units = 0;
    bool ok = bytes.has_value() && bytes->size() <= kMostBytes;
    if (ok) {
        QDataStream in(*bytes);
        in.setVersion(QDataStream::Qt_6_4);
        in >> magic;
        const bool byNumber = magic == kMagic;
        in >> id >> units;
        ok = in.status() == QDataStream::Ok && (byNumber || magic == kMagicTextFormat) && !id.isEmpty();
        for (quint32 u = 0; ok && u < units; ++u) {
            quint32 count = 0;
            Unit unit;
            in >> count;
            if (count > kMostStatements) {
                ok = false;
                break;
            }
            if (byNumber)
                in >> unit.tries >> unit.origin;
            // Units of this file may have been written by the run that saved it last.
            if (unit.origin.isEmpty())
                unit.origin = id;
            QStringList foreign;
            for (quint32 i = 0; in.status() == QDataStream::Ok && i < count; ++i) {
                Statement st;
                QString sql;
                if (byNumber)
                    in >> st.id;
                else
                    in >> sql;
                if (!readValues(in, &st.values)) {
                    ok = false;
                    break;
                }
                const statements::Statement* k = nullptr;
                if (byNumber) {
                    k = find(st.id);
                    if (!k)
                        foreign << QStringLiteral("statement number %1").arg(st.id);
                } else if (const std::optional<quint32> known = idOfText(sql)) {
                    st.id = *known;
                    k = find(st.id);
                } else {
                    foreign << cut(sql);
                }
                if (k && st.values.size() != valueCount(*k))
                    foreign << QStringLiteral("%1 with %2 values")
                                   .arg(QLatin1String(k->name))
                                   .arg(st.values.size());
                unit.statements.push_back(std::move(st));
            }
            ok = ok && in.status() == QDataStream::Ok;
            if (!ok)
                break;
            if (!foreign.isEmpty())
                out.refused << foreign.join(QStringLiteral("; "));
            else if (!unit.statements.empty())
                out.units.push_back(std::move(unit));
        }
    }
    if (ok) {
        m_unread = false;
        m_id = id;
        m_current = true;
        out.state = Contents::State::Read;
        return out;
    }
    out.units.clear();
    out.refused.clear();
    for (int n = 1; n <= 100; ++n) {
        const QString aside = asideName(m_path, n);
        if (textfile::renameWithoutReplacing(m_path, aside)) {
            m_unread = false;
            out.state = Contents::State::SetAside;
            out.setAsideAs = aside;
            return out;
        }
        if (!QFileInfo::exists(aside) && !QFileInfo(aside).isSymLink())
            break; // the rename failed for another reason than the name
    }
    out.state = Contents::State::Unusable;
    return out;
}

bool Journal::save(const std::vector<Unit>& units, size_t* held) {
    if (held)
        *held = 0;
    if (m_path.isEmpty() || m_unread)
        return false;
    if (units.empty()) {
        remove();
        return true;
    }
    // A new id for every state of the list: the mark of an earlier state must not pass for this one.
    const QByteArray id = QUuid::createUuid().toRfc4122();
    size_t within = 0;
    if (textfile::replaceBytes(m_path, encodeWithin(id, units, &within), true)) {
        m_id = id;
        m_current = within == units.size();
        if (held)
            *held = within;
        return true;
    }
    m_current = false;
    return false;
}

void Journal::remove() {
    if (m_path.isEmpty() || m_unread)
        return;
    if (!m_id.isEmpty())
        QFile::remove(m_path);
    m_id.clear();
    m_current = true;
}
