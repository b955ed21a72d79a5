// The learning-record database on the SQLite C API, and the program's connection to it.
#include "app/db.h"

#include "app/globals.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <sqlite3.h>

namespace {

constexpr char kSQLiteHeader[] = "SQLite format 3"; // followed by a NUL: 16 bytes in all

// The longest a read waits for another program (with the write-ahead journal only its checkpoints hold
// readers up). Writes do not wait while the window runs: what is refused is kept and written later.
// Opening waits longer: another instance may hold the file while it starts or ends.
constexpr int kBusyWaitMs = 100;
constexpr int kOpenBusyWaitMs = 2000;

// The journal of kept writes: a header, the journal's id, then the units.
constexpr char kJournalMagic[] = "velmora kept writes 1";
// The tb_rawdata row that names the last journal whose writes the database holds: written in the
// transaction that writes them, so that a journal left behind by a stop right after it is not written twice.
constexpr int kJournalMarkRow = -1;

// Results after which the same statement may well succeed later: another connection holds the lock, the
// disk is full, the file could not be read or written, or it was made read-only.
bool refusedForNow(int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_READONLY:
    case SQLITE_NOMEM:
        return true;
    default:
        return false;
    }
}

QString errorOf(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no database");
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

// Builds a complete new database at `path` from the schema.
bool writeSchemaDatabase(const QString& path, QString* error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // One transaction: one sync for all the tables instead of one each.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, Db::schemaSql(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, Db::indexSql(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && error)
        *error = errorOf(db);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// A temporary name beside `path`, for a file that is renamed into place once complete.
QString scratchName(const QString& path) {
    return path + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
}

// Creates the program's database at `dbPath` from the course template: a copy of an SQLite template, the
// built-in tables for any other template. Never replaces a file that appears meanwhile.
bool createFromTemplate(const QString& templatePath, const QString& dbPath) {
    if (!paths::fileExists(templatePath))
        return false;
    const QString tmp = scratchName(dbPath);
    QFile::remove(tmp);
    bool ok;
    if (Db::isSQLiteFile(templatePath)) {
        ok = QFile::copy(templatePath, tmp);
        // A template installed read-only would make every later write fail silently.
        ok = ok && QFile::setPermissions(tmp, QFile::permissions(tmp) | QFileDevice::ReadOwner |
                                                  QFileDevice::WriteOwner);
    } else {
        ok = writeSchemaDatabase(tmp, nullptr);
    }
    ok = ok && QFile::rename(tmp, dbPath);
    if (!ok)
        QFile::remove(tmp);
    else
        paths::giveToFolderOwner(dbPath);
    return ok;
}

// Kept writes are tried again from a timer of the user-interface thread, one try at a time, none of which
// waits for the lock: soon at first, then less often while the other program keeps it.
constexpr int kFirstRetryMs = 50;
constexpr int kLongestRetryMs = 2000;
constexpr int kExitBusyWaitMs = 3000;
std::atomic<bool> g_retryScheduled{false};
std::atomic<int> g_retryDelayMs{kFirstRetryMs};

void retryPendingWrites();

// May run on the update worker: the timer is started on the user-interface thread.
void scheduleRetry() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || g_retryScheduled.exchange(true))
        return;
    QMetaObject::invokeMethod(
        app, [app] { QTimer::singleShot(g_retryDelayMs.load(), app, retryPendingWrites); },
        Qt::QueuedConnection);
}

void retryPendingWrites() {
    g_retryScheduled = false;
    Db* db = Globals::s_pConnection;
    if (!db)
        return;
    if (db->writePending()) {
        g_retryDelayMs = kFirstRetryMs;
        return;
    }
    g_retryDelayMs = std::min(g_retryDelayMs.load() * 2, kLongestRetryMs);
    scheduleRetry();
}

// The program's one connection. It outlives every user: closing only drops its handle.
Db& connection() {
    static Db db;
    return db;
}

} // namespace

// --- Db --------------------------------------------------------------------------------------------------

// While it lives, a refused write waits the connection's write wait instead of the readers' one.
class Db::WriteWait {
public:
    explicit WriteWait(const Db& db) : m_db(db.m_db) {
        if (m_db)
            sqlite3_busy_timeout(m_db, db.m_writeWaitMs);
    }
    ~WriteWait() {
        if (m_db)
            sqlite3_busy_timeout(m_db, kBusyWaitMs);
    }
    WriteWait(const WriteWait&) = delete;
    WriteWait& operator=(const WriteWait&) = delete;

private:
    sqlite3* m_db;
};

Db::Db() = default;

Db::~Db() {
    close();
}

bool Db::open(const QString& path, QString* error) {
    std::lock_guard lock(m_mutex);
    close();
    QString why;
    if (!paths::fileExists(path))
        why = QStringLiteral("%1 does not exist").arg(path);
    else if (!isSQLiteFile(path))
        why = QStringLiteral("%1 is not an SQLite database").arg(path);
    if (why.isEmpty()) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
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
            m_db = db;
            return true;
        }
        why = errorOf(db);
        sqlite3_close(db);
    }
    if (error)
        *error = why;
    return false;
}

void Db::close() {
    std::lock_guard lock(m_mutex);
    // What is still kept stays in the journal, for the next start.
    m_pending.clear();
    m_journal.clear();
    m_journalId.clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool Db::isOpen() const {
    std::lock_guard lock(m_mutex);
    return m_db != nullptr;
}

QString Db::path() const {
    std::lock_guard lock(m_mutex);
    const char* name = m_db ? sqlite3_db_filename(m_db, "main") : nullptr;
    return name ? QFile::decodeName(name) : QString();
}

bool Db::isWritable() const {
    std::lock_guard lock(m_mutex);
    return m_db && sqlite3_db_readonly(m_db, "main") == 0;
}

bool Db::createMissingTables(QString* error) {
    std::lock_guard lock(m_mutex);
    if (!m_db) {
        if (error)
            *error = errorOf(nullptr);
        return false;
    }
    int rc = sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(m_db, schemaSql(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        // A file from elsewhere gains the indexes once. One whose tables lack a column an index names
        // still opens: the reports are only slower on it.
        sqlite3_exec(m_db, indexSql(), nullptr, nullptr, nullptr);
        return true;
    }
    if (error)
        *error = errorOf(m_db);
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

Db::Outcome Db::run(const QString& statement, const QVariantList& values, QString* error) {
    std::lock_guard lock(m_mutex);
    QString why;
    int rc = SQLITE_ERROR;
    if (!m_db) {
        why = QStringLiteral("no database");
    } else {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = statement.toUtf8();
        rc = sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &stmt, nullptr);
        if (rc != SQLITE_OK) {
            why = errorOf(m_db);
        } else if (!bindValues(stmt, values, &why)) {
            rc = SQLITE_ERROR;
        } else {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE)
                why = errorOf(m_db);
        }
        sqlite3_finalize(stmt);
    }
    if (why.isEmpty())
        return Outcome::Done;
    if (error)
        *error = why;
    return m_db && refusedForNow(rc) ? Outcome::Refused : Outcome::Failed;
}

bool Db::exec(const QString& statement, const QVariantList& values, QString* error) {
    return run(statement, values, error) == Outcome::Done;
}

bool Db::write(const QString& statement, const QVariantList& values) {
    std::lock_guard lock(m_mutex);
    if (!m_db)
        return false;
    if (m_tx)
        return m_tx->add(statement, values);
    // Kept writes go first, and the retry writes them; trying this one now would only be refused again.
    if (!m_pending.empty()) {
        keep({{statement, values}});
        return true;
    }
    const WriteWait wait(*this);
    switch (run(statement, values)) {
    case Outcome::Done:
        return true;
    case Outcome::Refused:
        keep({{statement, values}});
        return true;
    case Outcome::Failed:
        break;
    }
    return false;
}

bool Db::writePending() {
    std::lock_guard lock(m_mutex);
    if (m_pending.empty())
        return true;
    if (!m_db || m_tx || !sqlite3_get_autocommit(m_db))
        return false;
    const WriteWait wait(*this);
    if (run(QStringLiteral("BEGIN IMMEDIATE")) != Outcome::Done)
        return false;
    // Each unit between a savepoint and its release: a statement that fails for good takes its whole unit
    // back, and the others go on.
    QStringList dropped;
    for (const Unit& unit : m_pending) {
        run(QStringLiteral("SAVEPOINT kept_unit"));
        for (const Statement& st : unit) {
            QString why;
            const Outcome done = run(st.sql, st.values, &why);
            if (done == Outcome::Refused) {
                exec(QStringLiteral("ROLLBACK"));
                return false;
            }
            if (done == Outcome::Failed) {
                exec(QStringLiteral("ROLLBACK TO kept_unit"));
                QStringList texts;
                for (const Statement& each : unit)
                    texts << sqlText(each.sql, each.values);
                dropped << QStringLiteral("%1 (%2)").arg(texts.join(QStringLiteral("; ")), why);
                break;
            }
        }
        run(QStringLiteral("RELEASE kept_unit"));
    }
    // The journal these writes came from is marked written with them.
    if (!m_journalId.isEmpty()) {
        run(QStringLiteral("DELETE FROM tb_rawdata WHERE f_id = ?"), {kJournalMarkRow});
        run(QStringLiteral("INSERT INTO tb_rawdata (f_id, f_data) VALUES (?, ?)"),
            {kJournalMarkRow, m_journalId});
    }
    QString why;
    const Outcome committed = run(QStringLiteral("COMMIT"), {}, &why);
    if (committed != Outcome::Done)
        exec(QStringLiteral("ROLLBACK"));
    // A commit that can never succeed must not hold back every later write.
    if (committed == Outcome::Refused)
        return false;
    if (committed == Outcome::Failed) {
        dropped.clear();
        for (const Unit& unit : m_pending)
            for (const Statement& each : unit)
                dropped << QStringLiteral("%1 (%2)").arg(sqlText(each.sql, each.values), why);
    }
    for (const QString& text : dropped)
        Globals::WriteLog(
            QStringLiteral("Kept learning records dropped, they can never be written: %1").arg(text));
    m_pending.clear();
    if (!m_journalId.isEmpty())
        QFile::remove(m_journal);
    m_journalId.clear();
    return committed == Outcome::Done;
}

bool Db::hasPending() const {
    std::lock_guard lock(m_mutex);
    return !m_pending.empty();
}

void Db::setPendingHandler(std::function<void()> handler) {
    std::lock_guard lock(m_mutex);
    m_onPending = std::move(handler);
}

void Db::setWriteWait(int ms) {
    std::lock_guard lock(m_mutex);
    m_writeWaitMs = ms;
}

void Db::keep(Unit unit) {
    if (unit.empty())
        return;
    m_pending.push_back(std::move(unit));
    saveJournal();
    if (m_onPending)
        m_onPending();
}

void Db::setJournal(const QString& path) {
    std::lock_guard lock(m_mutex);
    m_journal = path;
    m_journalId.clear();
    m_journalComplete = true;
}

bool Db::pendingInJournal() const {
    std::lock_guard lock(m_mutex);
    return m_pending.empty() || (!m_journal.isEmpty() && !m_journalId.isEmpty() && m_journalComplete);
}

void Db::saveJournal() {
    if (m_journal.isEmpty() || m_pending.empty())
        return;
    // A new id for every state of the list: the mark of an earlier state must not pass for this one.
    const QByteArray id = QUuid::createUuid().toRfc4122();
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << QByteArray(kJournalMagic) << id << quint32(m_pending.size());
        for (const Unit& unit : m_pending) {
            out << quint32(unit.size());
            for (const Statement& st : unit)
                out << st.sql << st.values;
        }
    }
    if (textfile::replaceBytes(m_journal, bytes, true)) {
        m_journalId = id;
        m_journalComplete = true;
        return;
    }
    // The journal on disk, if any, still holds the earlier units under its own id.
    if (m_journalComplete)
        Globals::WriteLog(QStringLiteral("Kept learning records not written to %1: they live in memory only")
                              .arg(m_journal));
    m_journalComplete = false;
}

bool Db::replayJournal() {
    std::lock_guard lock(m_mutex);
    if (m_journal.isEmpty() || !m_db || !QFileInfo::exists(m_journal))
        return true;
    const std::optional<QByteArray> bytes = textfile::readBytes(m_journal);
    QByteArray magic, id;
    quint32 units = 0;
    std::vector<Unit> read;
    bool ok = bytes.has_value();
    if (ok) {
        QDataStream in(*bytes);
        in.setVersion(QDataStream::Qt_6_4);
        in >> magic >> id >> units;
        ok = in.status() == QDataStream::Ok && magic == kJournalMagic && !id.isEmpty();
        for (quint32 u = 0; ok && u < units; ++u) {
            quint32 count = 0;
            in >> count;
            Unit unit;
            for (quint32 i = 0; in.status() == QDataStream::Ok && i < count; ++i) {
                Statement st;
                in >> st.sql >> st.values;
                unit.push_back(std::move(st));
            }
            ok = in.status() == QDataStream::Ok;
            read.push_back(std::move(unit));
        }
    }
    if (!ok) {
        // Left in place: nothing of it can be told apart, and nothing of it is lost by waiting.
        Globals::WriteLog(
            QStringLiteral("Kept learning records of an earlier run unreadable in %1").arg(m_journal));
        return false;
    }
    {
        Db::Query mark(this, QStringLiteral("SELECT f_data FROM tb_rawdata WHERE f_id = ?"),
                       {kJournalMarkRow});
        if (mark.next() && mark.getBlob(0) == id) {
            // Written by the run that kept them, which stopped before it could remove the journal.
            QFile::remove(m_journal);
            return true;
        }
    }
    Globals::WriteLog(
        QStringLiteral("Writing %1 kept units of learning records of an earlier run").arg(read.size()));
    m_pending.insert(m_pending.begin(), std::make_move_iterator(read.begin()),
                     std::make_move_iterator(read.end()));
    m_journalId = id;
    m_journalComplete = m_pending.size() == read.size();
    // No window waits yet: another program's lock is given the time a start gives it.
    const int wait = m_writeWaitMs;
    m_writeWaitMs = kOpenBusyWaitMs;
    const bool written = writePending();
    m_writeWaitMs = wait;
    if (!written) {
        if (!m_journalComplete)
            saveJournal();
        if (m_onPending)
            m_onPending();
    }
    return written;
}

bool Db::isSQLiteFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(sizeof kSQLiteHeader) == QByteArray(kSQLiteHeader, sizeof kSQLiteHeader);
}

bool Db::createTemplate(const QString& path, QString* error) {
    QDir().mkpath(QFileInfo(path).path());
    const QString tmp = scratchName(path);
    QFile::remove(tmp);
    if (!writeSchemaDatabase(tmp, error)) {
        QFile::remove(tmp);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(tmp).toStdString(), QFile::encodeName(path).toStdString(), ec);
    if (ec) {
        if (error)
            *error = QString::fromStdString(ec.message());
        QFile::remove(tmp);
        return false;
    }
    return true;
}

QString Db::sqlText(const QString& statement, const QVariantList& values) {
    QString out;
    qsizetype next = 0;
    bool quoted = false;
    for (QChar c : statement) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (c != QLatin1Char('?') || quoted || next >= values.size()) {
            out += c;
            continue;
        }
        const QVariant& v = values[next++];
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            out += QStringLiteral("NULL");
            break;
        case QMetaType::QByteArray:
            out += QStringLiteral("X'") + QString::fromLatin1(v.toByteArray().toHex().toUpper()) +
                   QLatin1Char('\'');
            break;
        case QMetaType::QString: {
            QString text = v.toString();
            text.replace(QLatin1Char('\''), QStringLiteral("''"));
            out += QLatin1Char('\'') + text + QLatin1Char('\'');
            break;
        }
        case QMetaType::Float:
        case QMetaType::Double:
            out += QString::number(v.toDouble(), 'g', 17);
            break;
        default:
            out += QString::number(v.toLongLong());
            break;
        }
    }
    return out;
}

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
        fail(errorOf(db->m_db));
        return;
    }
    QString why;
    if (!bindValues(m_stmt, values, &why))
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
        fail(errorOf(sqlite3_db_handle(m_stmt)));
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

// --- Transaction -----------------------------------------------------------------------------------------

Db::Transaction::Transaction(Db* db) : m_db(db) {
    if (!db)
        return;
    m_lock = std::unique_lock(db->m_mutex);
    if (!db->m_db || db->m_tx || !sqlite3_get_autocommit(db->m_db))
        return;
    // Writes kept from before go first: while there are any, this unit is only collected and kept after
    // them. IMMEDIATE takes the write lock now, so a refusal comes before any statement has run.
    if (db->m_pending.empty()) {
        const WriteWait wait(*db);
        const Outcome begun = db->run(QStringLiteral("BEGIN IMMEDIATE"));
        if (begun == Outcome::Failed)
            return;
        m_live = begun == Outcome::Done;
    }
    m_active = true;
    db->m_tx = this;
}

Db::Transaction::~Transaction() {
    if (m_active && m_live)
        m_db->exec(QStringLiteral("ROLLBACK"));
    end();
}

void Db::Transaction::end() {
    if (m_active)
        m_db->m_tx = nullptr;
    m_active = false;
    m_live = false;
}

bool Db::Transaction::add(const QString& statement, const QVariantList& values) {
    if (m_live) {
        switch (m_db->run(statement, values)) {
        case Outcome::Done:
            break;
        case Outcome::Failed:
            return false;
        case Outcome::Refused:
            // What ran so far is undone and the whole unit is written later.
            m_db->exec(QStringLiteral("ROLLBACK"));
            m_live = false;
            break;
        }
    }
    m_unit.push_back({statement, values});
    return true;
}

bool Db::Transaction::commit() {
    if (!m_active)
        return true;
    if (m_live) {
        const Outcome committed = m_db->run(QStringLiteral("COMMIT"));
        if (committed != Outcome::Done)
            m_db->exec(QStringLiteral("ROLLBACK"));
        if (committed != Outcome::Refused) {
            end();
            return committed == Outcome::Done;
        }
    }
    end();
    m_db->keep(std::move(m_unit));
    return true;
}

// --- Globals ---------------------------------------------------------------------------------------------

void Globals::OpenConnection() {
    CloseConnection();
    // Without the program folder every name below would land in the file-system root.
    if (s_strAppPath.isEmpty()) {
        WriteLog(QStringLiteral("打开题库oprecord.mdb失败"));
        return;
    }
    const QString dbPath = paths::resolve(s_strAppPath, QStringLiteral("oprecord.mdb")).value_or(QString());
    const QString templatePath =
        paths::resolve(s_strAppPath, QStringLiteral("dat\\tmdb\\0001.dat")).value_or(QString());
    // Anything already there under the name, even a damaged file, is left as it is.
    if (!QFileInfo::exists(dbPath))
        createFromTemplate(templatePath, dbPath);
    // A database that takes no writes would lose every status, attempt and login row without a word:
    // it counts as one that failed to open. A file without the tables gets them.
    if (!connection().open(dbPath) || !connection().isWritable() || !connection().createMissingTables()) {
        connection().close();
        WriteLog(QStringLiteral("打开题库oprecord.mdb失败"));
        return;
    }
    connection().setPendingHandler(scheduleRetry);
    connection().setJournal(dbPath + QStringLiteral(".pending"));
    s_pConnection = &connection();
}

void Globals::CloseConnection() {
    s_pConnection = nullptr;
    connection().close();
}

bool Globals::ExecuteSQL(const QString& statement, const QVariantList& values) {
    Db* db = s_pConnection;
    return db && db->write(statement, values);
}

bool Globals::WritePendingRecords() {
    Db* db = s_pConnection;
    if (!db || !db->hasPending())
        return true;
    // The window is gone by now: waiting a little for another program to let go costs the learner nothing.
    db->setWriteWait(kExitBusyWaitMs);
    const bool written = db->writePending();
    db->setWriteWait(0);
    return written;
}
