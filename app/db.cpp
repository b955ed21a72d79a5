// The learning records' policy over the SQLite wrapper: writes the database refuses kept, journalled and
// retried, transactions written as whole units, the database created from the course's template, and the
// program's connection.
#include "app/db.h"

#include "app/globals.h"
#include "app/sqlite.h"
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

namespace {

// The journal of kept writes: a header, the journal's id, then the units.
constexpr char kJournalMagic[] = "velmora kept writes 1";
// The tb_rawdata row that names the last journal whose writes the database holds: written in the
// transaction that writes them, so that a journal left behind by a stop right after it is not written twice.
constexpr int kJournalMarkRow = -1;

// Fills the new file of `file` with a database: the built-in tables, or a copy of an SQLite template.
bool fillDatabase(textfile::Replacement& file, const QString& templatePath, QString* error) {
    if (!file.isOpen()) {
        if (error)
            *error = QStringLiteral("no new file can be made beside it");
        return false;
    }
    if (templatePath.isEmpty())
        return sqlite::createFile(file.newFileName(), {Db::schemaSql(), Db::indexSql()}, error);
    QFile from(templatePath);
    if (!from.open(QIODevice::ReadOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = from.read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!file.write(buffer, n))
            return false;
    }
}

// Creates the program's database at `dbPath` from the course template: a copy of an SQLite template, the
// built-in tables for any other template. Never replaces a file that appears meanwhile.
bool createFromTemplate(const QString& templatePath, const QString& dbPath) {
    if (!paths::fileExists(templatePath))
        return false;
    textfile::Replacement file(dbPath, true);
    file.setCreateOnly();
    return fillDatabase(file, Db::isSQLiteFile(templatePath) ? templatePath : QString(), nullptr) &&
           file.commit();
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

Db::Db() = default;

Db::~Db() {
    close();
}

bool Db::open(const QString& path, QString* error) {
    std::lock_guard lock(m_mutex);
    close();
    m_db = sqlite::openFile(path, error);
    return m_db != nullptr;
}

void Db::close() {
    std::lock_guard lock(m_mutex);
    // What is still kept stays in the journal, for the next start.
    m_pending.clear();
    m_journal.clear();
    m_journalId.clear();
    if (m_db) {
        sqlite::closeFile(m_db);
        m_db = nullptr;
    }
}

bool Db::isOpen() const {
    std::lock_guard lock(m_mutex);
    return m_db != nullptr;
}

QString Db::path() const {
    std::lock_guard lock(m_mutex);
    return sqlite::fileName(m_db);
}

bool Db::isWritable() const {
    std::lock_guard lock(m_mutex);
    return m_db && !sqlite::isReadOnly(m_db);
}

bool Db::createMissingTables(QString* error) {
    std::lock_guard lock(m_mutex);
    if (!m_db) {
        if (error)
            *error = sqlite::errorOf(nullptr);
        return false;
    }
    if (sqlite::runScript(m_db, "BEGIN") && sqlite::runScript(m_db, schemaSql()) &&
        sqlite::runScript(m_db, "COMMIT")) {
        // A file from elsewhere gains the indexes once. One whose tables lack a column an index names
        // still opens: the reports are only slower on it.
        sqlite::runScript(m_db, indexSql());
        return true;
    }
    if (error)
        *error = sqlite::errorOf(m_db);
    sqlite::runScript(m_db, "ROLLBACK");
    return false;
}

Db::Outcome Db::run(const QString& statement, const QVariantList& values, QString* error) {
    std::lock_guard lock(m_mutex);
    return sqlite::run(m_db, statement, values, error);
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
    const sqlite::BusyWait wait(m_db, m_writeWaitMs);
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
    if (!m_db || m_tx || sqlite::inTransaction(m_db))
        return false;
    const sqlite::BusyWait wait(m_db, m_writeWaitMs);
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
    m_writeWaitMs = sqlite::kOpenBusyWaitMs;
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
    return sqlite::isDatabaseFile(path);
}

bool Db::createTemplate(const QString& path, QString* error) {
    QDir().mkpath(QFileInfo(path).path());
    textfile::Replacement file(path, true);
    if (!fillDatabase(file, QString(), error))
        return false;
    if (file.commit())
        return true;
    if (error)
        *error = QStringLiteral("%1 could not be replaced").arg(path);
    return false;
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

// --- Transaction -----------------------------------------------------------------------------------------

Db::Transaction::Transaction(Db* db) : m_db(db) {
    if (!db)
        return;
    m_lock = std::unique_lock(db->m_mutex);
    if (!db->m_db || db->m_tx || sqlite::inTransaction(db->m_db))
        return;
    // Writes kept from before go first: while there are any, this unit is only collected and kept after
    // them. IMMEDIATE takes the write lock now, so a refusal comes before any statement has run.
    if (db->m_pending.empty()) {
        const sqlite::BusyWait wait(db->m_db, db->m_writeWaitMs);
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
