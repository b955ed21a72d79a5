// The SQLite wrapper: files, statements with bound values, busy waits, and the rows a Db::Query reads.
#include "app/sqlite.h"

#include "app/db.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

#include <QFile>
#include <sqlite3.h>

namespace sqlite {

namespace {

constexpr char kSQLiteHeader[] = "SQLite format 3"; // followed by a NUL: 16 bytes in all

// What a result says of the statement's chances later: another connection holds the lock (it will let go);
// the disk is full, the file could not be read or written, or was made read-only (it may clear, or not);
// or the statement itself is at fault.
Outcome outcomeOf(int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        return Outcome::Busy;
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_NOMEM:
        return Outcome::Refused;
    default:
        return Outcome::Failed;
    }
}

bool bindValues(sqlite3_stmt* stmt, const QVariantList& values, QString* error) {
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != values.size()) {
        *error = QStringLiteral("the statement takes %1 values, %2 given").arg(expected).arg(values.size());
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        const int n = i + 1;
        int rc = SQLITE_OK;
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            rc = sqlite3_bind_null(stmt, n);
            break;
        case QMetaType::Bool:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(stmt, n, v.toLongLong());
            break;
        case QMetaType::Float:
        case QMetaType::Double:
            rc = sqlite3_bind_double(stmt, n, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            // An empty blob stays a blob: binding a null pointer would store NULL.
            rc = bytes.isEmpty()
                     ? sqlite3_bind_zeroblob(stmt, n, 0)
                     : sqlite3_bind_blob(stmt, n, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = v.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, n, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errstr(rc));
            return false;
        }
    }
    return true;
}

} // namespace

bool isDatabaseHeader(const QByteArray& bytes) {
    return bytes.startsWith(QByteArray(kSQLiteHeader, sizeof kSQLiteHeader));
}

bool isDatabaseFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(sizeof kSQLiteHeader) == QByteArray(kSQLiteHeader, sizeof kSQLiteHeader);
}

sqlite3* openFile(const QString& path, QString* error) {
    QString why;
    if (!paths::fileExists(path))
        why = QStringLiteral("%1 does not exist").arg(path);
    else if (!isDatabaseFile(path))
        why = QStringLiteral("%1 is not an SQLite database").arg(path);
    if (why.isEmpty()) {
        sqlite3* db = nullptr;
        int rc =
            sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
        // Another instance may hold the file for a moment while it starts (its journal setting below
        // takes the file for itself) or ends.
        if (rc == SQLITE_OK)
            sqlite3_busy_timeout(db, kOpenBusyWaitMs);
        // A damaged file can pass the header check; reading the table list finds out.
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            // Write-ahead journal, synced at checkpoints only: a commit is an append to the journal
            // without a wait for the disk. A killed program loses nothing committed; a power cut can
            // roll back the last commits but never damages the file. A file that cannot change its
            // journal keeps the one it has.
            sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
            sqlite3_busy_timeout(db, kBusyWaitMs);
            return db;
        }
        why = errorOf(db);
        sqlite3_close(db);
    }
    if (error)
        *error = why;
    return nullptr;
}

void closeFile(sqlite3* db) {
    sqlite3_close_v2(db);
}

bool createFile(const QString& path, std::initializer_list<const char*> scripts, QString* error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // No rollback journal beside it, which a kill would leave behind. One transaction: one sync for all the
    // tables instead of one each.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const char* script : scripts)
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, script, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && error)
        *error = errorOf(db);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

QString fileName(sqlite3* db) {
    const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
    return name ? QFile::decodeName(name) : QString();
}

bool isReadOnly(sqlite3* db) {
    return sqlite3_db_readonly(db, "main") != 0;
}

bool inTransaction(sqlite3* db) {
    return sqlite3_get_autocommit(db) == 0;
}

QString errorOf(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no database");
}

bool runScript(sqlite3* db, const char* script) {
    return sqlite3_exec(db, script, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Outcome run(sqlite3* db, const QString& statement, const QVariantList& values, QString* error) {
    QString why;
    int rc = SQLITE_ERROR;
    if (!db) {
        why = QStringLiteral("no database");
    } else {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = statement.toUtf8();
        rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
        if (rc != SQLITE_OK) {
            why = errorOf(db);
        } else if (!bindValues(stmt, values, &why)) {
            rc = SQLITE_ERROR;
        } else {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE)
                why = errorOf(db);
        }
        sqlite3_finalize(stmt);
    }
    if (why.isEmpty())
        return Outcome::Done;
    if (error)
        *error = why;
    return db ? outcomeOf(rc) : Outcome::Failed;
}

BusyWait::BusyWait(sqlite3* db, int ms) : m_db(db) {
    if (m_db)
        sqlite3_busy_timeout(m_db, ms);
}

BusyWait::~BusyWait() {
    if (m_db)
        sqlite3_busy_timeout(m_db, kBusyWaitMs);
}

} // namespace sqlite

// --- Query -----------------------------------------------------------------------------------------------

Db::Query::Query(Db* db, const QString& statement, const QVariantList& values) {
    if (!db)
        return;
    m_lock = std::unique_lock(db->m_mutex);
    m_errorBox = db->m_errorBoxes;
    if (!db->m_db) {
        m_lock.unlock();
        return;
    }
    const QByteArray sql = statement.toUtf8();
    if (sqlite3_prepare_v2(db->m_db, sql.constData(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
        fail(sqlite::errorOf(db->m_db));
        return;
    }
    QString why;
    if (!sqlite::bindValues(m_stmt, values, &why))
        fail(why);
}

Db::Query::~Query() {
    finish();
}

bool Db::Query::next() {
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_onRow = true;
        return true;
    }
    if (rc == SQLITE_DONE)
        finish();
    else
        fail(sqlite::errorOf(sqlite3_db_handle(m_stmt)));
    return false;
}

void Db::Query::finish() {
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    m_onRow = false;
    if (m_lock.owns_lock())
        m_lock.unlock();
}

void Db::Query::fail(const QString& error) {
    m_error = error.isEmpty() ? QStringLiteral("database error") : error;
    // The other thread may go on while the box is open.
    finish();
    if (m_errorBox)
        messageBox(nullptr, m_error);
}

int Db::Query::column(const char* name) const {
    if (!m_onRow)
        return -1;
    const int n = sqlite3_column_count(m_stmt);
    for (int i = 0; i < n; ++i)
        if (qstricmp(sqlite3_column_name(m_stmt, i), name) == 0)
            return i;
    return -1;
}

bool Db::Query::isNull(int col) const {
    return !m_onRow || col < 0 || col >= sqlite3_column_count(m_stmt) ||
           sqlite3_column_type(m_stmt, col) == SQLITE_NULL;
}

int Db::Query::getInt(int col) const {
    return isNull(col) ? 0 : sqlite3_column_int(m_stmt, col);
}

qint64 Db::Query::getInt64(int col) const {
    return isNull(col) ? 0 : sqlite3_column_int64(m_stmt, col);
}

double Db::Query::getDouble(int col) const {
    return isNull(col) ? 0.0 : sqlite3_column_double(m_stmt, col);
}

QString Db::Query::getText(int col) const {
    if (isNull(col))
        return QString();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, col));
}

QByteArray Db::Query::getBlob(int col) const {
    if (isNull(col))
        return QByteArray();
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, col));
    return QByteArray(data, sqlite3_column_bytes(m_stmt, col));
}

bool Db::Query::isNull(const char* name) const {
    return isNull(column(name));
}
int Db::Query::getInt(const char* name) const {
    return getInt(column(name));
}
qint64 Db::Query::getInt64(const char* name) const {
    return getInt64(column(name));
}
double Db::Query::getDouble(const char* name) const {
    return getDouble(column(name));
}
QString Db::Query::getText(const char* name) const {
    return getText(column(name));
}
QByteArray Db::Query::getBlob(const char* name) const {
    return getBlob(column(name));
}
