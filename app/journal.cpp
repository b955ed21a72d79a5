// The journal of kept writes: the table of the program's statements, the file's format, and reading it as
// input from outside.
#include "app/journal.h"

#include "app/db.h"
#include "platform/textfile.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

// Format 2 names statements by number; format 1 (earlier builds) held their SQL text.
constexpr char kMagic[] = "velmora kept writes 2";
constexpr char kMagicTextFormat[] = "velmora kept writes 1";

// The statements the program writes through the kept writes, exactly as it writes them. A number once given
// stays with its statement in every later build: journals of earlier runs name them.
struct Known {
    quint32 id;
    const char* name;
    const char* sql;
};
constexpr Known kStatements[] = {
    {1, "attempt",
     "INSERT INTO tb_op_tm (f_userid, f_sessionid, f_opid, f_kmid, f_zjid, f_zsdid, f_id, f_start, f_end, "
     "f_jifen, f_result) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)"},
    {2, "step",
     "INSERT INTO tb_op_tm_detail (f_userid, f_sessionid, f_opid, f_id, f_fmindex, f_method) VALUES "
     "(?, ?, ?, ?, ?, ?)"},
    {3, "method",
     "INSERT INTO tb_st_tmmethod (f_userid, f_kmid, f_id, f_fmindex, f_method) VALUES (?, ?, ?, ?, ?)"},
    {4, "question status",
     "INSERT OR REPLACE INTO tb_st_tm (f_userid, f_kmid, f_zjid, f_zsdid, f_id, f_status) VALUES (?, ?, ?, "
     "?, ?, "
     "?)"},
    {5, "question status change",
     "UPDATE tb_st_tm SET f_status = ? WHERE f_kmid = ? AND f_id = ? AND f_userid = ?"},
    {6, "lesson status removal", "DELETE FROM tb_st_video WHERE f_filename = ?"},
    {7, "lesson status",
     "INSERT INTO tb_st_video (f_userid, f_kmid, f_zjid, f_zsdid, f_filename, f_lastchange, f_timeused, "
     "f_startpos, f_endpos, f_status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"},
    {8, "paper result change",
     "UPDATE tb_st_test SET f_lastchange = ?, f_timeused = ?, f_score = ? WHERE f_userid = ? AND f_kmid = ? "
     "AND "
     "f_id = ?"},
    {9, "paper result",
     "INSERT OR REPLACE INTO tb_st_test (f_userid, f_kmid, f_id, f_lastchange, f_timeused, f_score) VALUES "
     "(?, ?, "
     "?, ?, ?, ?)"},
    {10, "exam",
     "INSERT INTO tb_op_test (f_sessionid, f_opid, f_kmid, f_userid, f_id, f_start, f_end, f_score, f_jifen) "
     "VALUES (?, ?, 1000, ?, ?, ?, ?, ?, 1)"},
    {11, "random paper item",
     "INSERT INTO tb_randomtest (f_kmid, f_testid, f_tmindex, f_tmid, f_jifen) VALUES (?, ?, ?, ?, 1)"},
    {12, "lesson viewing",
     "INSERT INTO tb_op_video (f_userid, f_sessionid, f_opid, f_kmid, f_zjid, f_zsdid, f_filename, "
     "f_startpos, "
     "f_endpos, f_start, f_end, f_jifen, f_result, f_desc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, "
     "'play "
     "video')"},
    {13, "run",
     "INSERT INTO tb_op_login (f_sessionid, f_kmid, f_userid, f_start, f_end, f_jifen) VALUES (?, ?, ?, "
     "?, ?, 1)"},
    {14, "instance row removal", "DELETE FROM tb_rawdata WHERE f_id = 0"},
    {15, "instance row", "INSERT INTO tb_rawdata (f_id, f_data) VALUES (0, ?)"},
    {16, "updater version removal", "DELETE FROM tb_localversion WHERE f_filename = ?"},
    {17, "updater version", "INSERT INTO tb_localversion (f_filename, f_path, f_version) VALUES (?, ?, ?)"},
};

const Known* find(quint32 id) {
    for (const Known& k : kStatements)
        if (k.id == id)
            return &k;
    return nullptr;
}

// None of the table's texts has a '?' inside a quoted text.
qsizetype valueCount(const Known& k) {
    return QByteArray(k.sql).count('?');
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

// The name an unreadable journal is moved to: one no start reads, and no clean-up of leftovers removes.
QString asideName(const QString& path, int n) {
    return n == 1 ? path + QStringLiteral(".unreadable") : path + QStringLiteral(".unreadable-%1").arg(n);
}

} // namespace

std::optional<quint32> Journal::idOf(const QString& sql) {
    for (const Known& k : kStatements)
        if (sql == QLatin1String(k.sql))
            return k.id;
    return std::nullopt;
}

QString Journal::sqlOf(quint32 id) {
    const Known* k = find(id);
    return k ? QString::fromLatin1(k->sql) : QString();
}

QString Journal::describe(const Unit& unit) {
    QStringList parts;
    for (const Statement& st : unit.statements) {
        const Known* k = find(st.id);
        parts << (k ? QStringLiteral("%1: %2").arg(QLatin1String(k->name),
                                                   Db::sqlText(sqlOf(st.id), st.values))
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
    for (const Unit& unit : units) {
        out << quint32(unit.statements.size()) << unit.tries << unit.origin;
        for (const Statement& st : unit.statements)
            out << st.id << st.values;
    }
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
    const std::optional<QByteArray> bytes = textfile::readBytes(m_path);
    QByteArray magic, id;
    quint32 units = 0;
    bool ok = bytes.has_value();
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
                const Known* k = nullptr;
                if (byNumber) {
                    k = find(st.id);
                    if (!k)
                        foreign << QStringLiteral("statement number %1").arg(st.id);
                } else if (const std::optional<quint32> known = idOf(sql)) {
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

bool Journal::save(const std::vector<Unit>& units) {
    if (m_path.isEmpty() || m_unread)
        return false;
    if (units.empty()) {
        remove();
        return true;
    }
    // A new id for every state of the list: the mark of an earlier state must not pass for this one.
    const QByteArray id = QUuid::createUuid().toRfc4122();
    if (textfile::replaceBytes(m_path, encode(id, units), true)) {
        m_id = id;
        m_current = true;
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
