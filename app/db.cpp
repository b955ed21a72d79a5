// The learning records' policy over the SQLite wrapper: writes the database refuses kept, journalled and
// retried, transactions written as whole units, the database created from the course's template, and the
// program's connection.
#include "app/db.h"

#include "app/globals.h"
#include "app/sqlite.h"
#include "app/statements.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace {

// The tb_rawdata row that names the last journal whose writes the database holds, and how many of its
// units (from the first): written in the transaction that writes them, so that a journal left behind by a
// stop right after it is not written twice. A mark of the id alone (earlier builds) holds all its units.
constexpr int kJournalMarkRow = -1;
constexpr qsizetype kJournalIdSize = 16;

QByteArray journalMark(const QByteArray& id, quint32 written) {
    QByteArray mark = id;
    mark.resize(kJournalIdSize + 4);
    qToLittleEndian<quint32>(written, mark.data() + kJournalIdSize);
    return mark;
}

// Fills the new file of `file` with a database of the built-in tables.
bool fillDatabase(textfile::Replacement& file, QString* error) {
    if (!file.isOpen()) {
        if (error)
            *error = QStringLiteral("no new file can be made beside it");
        return false;
    }
    return sqlite::createFile(file.newFileName(), {Db::schemaSql(), Db::indexSql()}, error);
}

// Creates the program's database at `dbPath` from the course template: a copy of an SQLite template, the
// built-in tables for any other template. Never replaces a file that appears meanwhile. The template is read
// once, and what was checked is what is copied.
bool createFromTemplate(const QString& templatePath, const QString& dbPath) {
    if (!paths::fileExists(templatePath))
        return false;
    const std::optional<QByteArray> bytes = textfile::readBytes(templatePath);
    if (!bytes)
        return false;
    textfile::Replacement file(dbPath, true);
    file.setCreateOnly();
    if (!sqlite::isDatabaseHeader(*bytes))
        return fillDatabase(file, nullptr) && file.commit();
    return file.write(*bytes) && file.commit();
}

// Kept writes are tried again on the window's thread, one try at a time, none of which waits for the lock:
// soon at first, then less often while the other program keeps it.
constexpr int kFirstRetryMs = 50;
constexpr int kLongestRetryMs = 2000;
constexpr int kExitBusyWaitMs = 3000;

// Tells the learner on the user-interface thread, once the statement that found it is done (at an end
// nobody may be there for, the box service only logs it).
void tellLearner(Db::Notice notice, const QString& detail) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QString text;
    switch (notice) {
    case Db::Notice::UnitsDropped:
        text = QStringLiteral("有一部分学习记录多次写入数据库均未成功，已无法保存。详见运行日志。");
        break;
    case Db::Notice::JournalSetAside:
        text = QStringLiteral("上次运行未能写入数据库的学习记录无法读取，已另存为：\n%1").arg(detail);
        break;
    case Db::Notice::UnitsNotInJournal:
        text = QStringLiteral("数据库暂时不能写入，等待写入的学习记录已超出暂存文件的容量；"
                              "若到程序结束时数据库仍不能写入，超出的部分将会丢失。详见运行日志。");
        break;
    }
    QMetaObject::invokeMethod(
        app, [text] { messageBox(nullptr, text, QString(), MB_OK | MB_ICONWARNING); }, Qt::QueuedConnection);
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
    // The engine follows no link: a database the learner linked elsewhere is opened where the link leads.
    const std::optional<QString> target = textfile::writableTarget(path);
    // The engine opens the journals beside the file by their names and follows no link to them: a link or
    // anything but a plain file in their place would only fail the open without a word. It is refused here,
    // where the learner is told.
    if (target) {
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const QString companion = *target + QLatin1String(suffix);
            struct stat st {};
            if (::lstat(QFile::encodeName(companion).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
                textfile::reportRefusal(companion);
                if (error)
                    *error = QStringLiteral("%1 is no plain file").arg(companion);
                return false;
            }
        }
    }
    m_db = sqlite::openFile(target.value_or(path), error);
    return m_db != nullptr;
}

void Db::close() {
    std::lock_guard lock(m_mutex);
    // A try timed and not run by now goes with its timer.
    m_retryTimer.reset();
    // What is still kept stays in the journal, for the next start.
    m_pending.clear();
    m_journal = Journal();
    m_journalWritten = 0;
    std::fill(std::begin(m_told), std::end(m_told), false);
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

bool Db::write(const statements::Statement& statement, const QVariantList& values) {
    return write(Statement{statement.sql(), values, statement.id});
}

bool Db::write(const QString& statement, const QVariantList& values) {
    return write(Statement{statement, values, 0});
}

bool Db::write(const Statement& statement) {
    std::lock_guard lock(m_mutex);
    if (!m_db)
        return false;
    if (m_tx)
        return m_tx->add(statement);
    // Kept writes go first, and the retry writes them; trying this one now would only be refused again.
    if (!m_pending.empty())
        return keep({statement}, Outcome::Busy);
    const sqlite::BusyWait wait(m_db, m_writeWaitMs);
    const Outcome done = run(statement.sql, statement.values);
    switch (done) {
    case Outcome::Done:
        return true;
    case Outcome::Busy:
    case Outcome::Refused:
        return keep({statement}, done);
    case Outcome::Failed:
        break;
    }
    return false;
}

bool Db::writePending(Tries tries) {
    std::lock_guard lock(m_mutex);
    if (m_pending.empty())
        return true;
    if (!m_db || m_tx || sqlite::inTransaction(m_db))
        return false;
    const sqlite::BusyWait wait(m_db, m_writeWaitMs);
    if (!confirmUnwritten())
        return false;
    bool dropped = false;
    Outcome done = m_pending.empty() ? Outcome::Done : writeFront(m_pending.size());
    if (done == Outcome::Refused) {
        // Refused for another reason than a lock: unit by unit, the unit refused is found, and the ones
        // before it are written.
        while (!m_pending.empty()) {
            done = writeFront(1);
            if (done == Outcome::Done || done == Outcome::Failed)
                continue;
            if (done == Outcome::Busy)
                break;
            Journal::Unit& unit = m_pending.front();
            if (tries == Tries::Counted && !std::exchange(unit.triedThisRun, true)) {
                ++unit.tries;
                saveJournal();
            }
            if (tries == Tries::NotCounted || unit.tries < kMostTries)
                break;
            const QString what = Journal::describe(unit);
            Globals::WriteLog(QStringLiteral("Kept learning records dropped, refused in %1 runs: %2")
                                  .arg(unit.tries)
                                  .arg(what));
            m_pending.erase(m_pending.begin());
            saveJournal();
            notify(Notice::UnitsDropped, what);
            dropped = true;
        }
    }
    if (m_pending.empty()) {
        m_journal.remove();
        m_journalWritten = 0;
    }
    return m_pending.empty() && (done == Outcome::Done || dropped);
}

bool Db::confirmUnwritten() {
    if (std::none_of(m_pending.begin(), m_pending.end(),
                     [](const Journal::Unit& u) { return !u.origin.isEmpty(); }))
        return true;
    QByteArray mark;
    {
        // A read of the program's own: a failure is logged, not shown.
        const bool boxes = std::exchange(m_errorBoxes, false);
        Db::Query read(this, QStringLiteral("SELECT f_data FROM tb_rawdata WHERE f_id = ?"),
                       {kJournalMarkRow});
        const bool found = read.next();
        m_errorBoxes = boxes;
        if (read.failed()) {
            Globals::WriteLog(
                QStringLiteral(
                    "Kept learning records of an earlier run wait: it is not known whether it wrote "
                    "them (%1)")
                    .arg(read.error()));
            return false;
        }
        if (found)
            mark = read.getBlob(0);
    }
    const QByteArray markId = mark.left(kJournalIdSize);
    quint32 written = mark.size() >= kJournalIdSize + 4
                          ? qFromLittleEndian<quint32>(mark.constData() + kJournalIdSize)
                          : std::numeric_limits<quint32>::max();
    size_t removed = 0;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (!markId.isEmpty() && it->origin == markId && written > 0) {
            --written;
            ++removed;
            it = m_pending.erase(it);
            continue;
        }
        it->origin.clear();
        ++it;
    }
    if (removed > 0) {
        Globals::WriteLog(
            QStringLiteral("%1 kept units of learning records of an earlier run were written by it")
                .arg(removed));
        // They head the file on disk as they headed the list, until the file is rewritten without them.
        m_journalWritten += quint32(removed);
        saveJournal();
    }
    return true;
}

Db::Outcome Db::writeFront(size_t count) {
    if (run(QStringLiteral("BEGIN IMMEDIATE")) != Outcome::Done)
        return Outcome::Busy;
    // Each unit between a savepoint and its release: a statement that fails for good takes its whole unit
    // back, and the others go on.
    QStringList dropped;
    for (size_t u = 0; u < count; ++u) {
        const Journal::Unit& unit = m_pending[u];
        run(QStringLiteral("SAVEPOINT kept_unit"));
        for (const Journal::Statement& st : unit.statements) {
            QString why;
            const statements::Statement* known = statements::find(st.id);
            const Outcome done = known ? run(known->sql(), st.values, &why) : Outcome::Failed;
            if (done == Outcome::Busy || done == Outcome::Refused) {
                exec(QStringLiteral("ROLLBACK"));
                return done;
            }
            if (done == Outcome::Failed) {
                exec(QStringLiteral("ROLLBACK TO kept_unit"));
                dropped << QStringLiteral("%1 (%2)").arg(Journal::describe(unit), why);
                break;
            }
        }
        run(QStringLiteral("RELEASE kept_unit"));
    }
    // The journal these writes came from is marked written with them, as far as they go.
    if (!m_journal.id().isEmpty()) {
        run(QStringLiteral("DELETE FROM tb_rawdata WHERE f_id = ?"), {kJournalMarkRow});
        run(QStringLiteral("INSERT INTO tb_rawdata (f_id, f_data) VALUES (?, ?)"),
            {kJournalMarkRow, journalMark(m_journal.id(), m_journalWritten + quint32(count))});
    }
    QString why;
    const Outcome committed = run(QStringLiteral("COMMIT"), {}, &why);
    if (committed != Outcome::Done)
        exec(QStringLiteral("ROLLBACK"));
    if (committed == Outcome::Busy || committed == Outcome::Refused)
        return committed;
    // A commit that can never succeed must not hold back every later write.
    if (committed == Outcome::Failed) {
        dropped.clear();
        for (size_t u = 0; u < count; ++u)
            dropped << QStringLiteral("%1 (%2)").arg(Journal::describe(m_pending[u]), why);
    }
    for (const QString& text : dropped)
        Globals::WriteLog(
            QStringLiteral("Kept learning records dropped, they can never be written: %1").arg(text));
    m_pending.erase(m_pending.begin(), m_pending.begin() + qsizetype(count));
    m_journalWritten += quint32(count);
    return committed;
}

bool Db::hasPending() const {
    std::lock_guard lock(m_mutex);
    return !m_pending.empty();
}

// The timer runs while kept writes wait: the try that writes the last of them stops it, and the next unit
// kept starts it again, its first try soon again. Each try runs on the timer's thread (the window's), under
// the connection's lock, and the next one is timed only once it is done: one try at a time.
void Db::retryKeptWritesHere() {
    std::lock_guard lock(m_mutex);
    m_retryTimer = std::make_unique<QTimer>();
    m_retryTimer->setSingleShot(true);
    QObject::connect(m_retryTimer.get(), &QTimer::timeout, m_retryTimer.get(), [this] {
        std::lock_guard lock(m_mutex);
        if (writePending() || !m_retryTimer)
            return;
        m_retryTimer->start(std::min(m_retryTimer->interval() * 2, kLongestRetryMs));
    });
}

// Under the connection's lock, on whichever thread kept the write: the timer is started on its own.
void Db::wantRetry() {
    if (!m_retryTimer)
        return;
    QTimer* timer = m_retryTimer.get();
    auto start = [timer] {
        if (!timer->isActive())
            timer->start(kFirstRetryMs);
    };
    if (QThread::currentThread() == timer->thread())
        start();
    else
        QMetaObject::invokeMethod(timer, start, Qt::QueuedConnection);
}

void Db::setWriteWait(int ms) {
    std::lock_guard lock(m_mutex);
    m_writeWaitMs = ms;
}

bool Db::keep(const Unit& unit, Outcome refusal) {
    if (unit.empty())
        return true;
    Journal::Unit kept;
    for (const Statement& st : unit) {
        if (st.id == 0) {
            Globals::WriteLog(
                QStringLiteral("Learning records not kept, not one of the program's statements: %1")
                    .arg(sqlText(st.sql, st.values)));
            return false;
        }
        kept.statements.push_back({st.id, st.values});
    }
    // Refused for another reason than a lock: this run's first try.
    if (refusal == Outcome::Refused) {
        kept.tries = 1;
        kept.triedThisRun = true;
    }
    m_pending.push_back(std::move(kept));
    saveJournal();
    wantRetry();
    return true;
}

void Db::setJournal(const QString& path) {
    std::lock_guard lock(m_mutex);
    m_journal = Journal(path);
    m_journalWritten = 0;
    m_journalLogged = false;
}

void Db::setNoticeHandler(std::function<void(Notice, const QString&)> handler) {
    std::lock_guard lock(m_mutex);
    m_onNotice = std::move(handler);
}

void Db::notify(Notice notice, const QString& detail) {
    if (std::exchange(m_told[int(notice)], true) || !m_onNotice)
        return;
    m_onNotice(notice, detail);
}

bool Db::pendingInJournal() const {
    std::lock_guard lock(m_mutex);
    return m_pending.empty() || (m_journal.isSet() && !m_journal.id().isEmpty() && m_journal.isCurrent());
}

void Db::saveJournal() {
    if (!m_journal.isSet())
        return;
    size_t held = 0;
    if (m_journal.save(m_pending, &held)) {
        m_journalWritten = 0;
        m_journalLogged = false;
        // The newest units stay out of a journal its reader would refuse whole; until the database takes
        // them they live in memory only.
        QStringList named;
        for (size_t u = held; u < m_pending.size(); ++u)
            if (!std::exchange(m_pending[u].leftOutTold, true))
                named << Journal::describe(m_pending[u]);
        if (!named.isEmpty()) {
            Globals::WriteLog(
                QStringLiteral("Kept learning records beyond what the journal %1 holds, in memory "
                               "only until the database takes them: %2")
                    .arg(m_journal.path(), named.join(QStringLiteral(" | "))));
            notify(Notice::UnitsNotInJournal, named.join(QStringLiteral(" | ")));
        }
        return;
    }
    // The journal on disk, if any, still holds the earlier units under its own id.
    if (!std::exchange(m_journalLogged, true))
        Globals::WriteLog(QStringLiteral("Kept learning records not written to %1: they live in memory only")
                              .arg(m_journal.path()));
}

bool Db::replayJournal() {
    std::lock_guard lock(m_mutex);
    if (!m_journal.isSet() || !m_db)
        return true;
    Journal::Contents read = m_journal.read();
    switch (read.state) {
    case Journal::Contents::State::None:
        return true;
    case Journal::Contents::State::Unusable:
        Globals::WriteLog(
            QStringLiteral("Kept learning records of an earlier run unreadable in %1, left there: no journal "
                           "is kept this run")
                .arg(m_journal.path()));
        m_journal = Journal();
        return false;
    case Journal::Contents::State::SetAside:
        Globals::WriteLog(
            QStringLiteral("Kept learning records of an earlier run unreadable in %1, moved to %2")
                .arg(m_journal.path(), read.setAsideAs));
        notify(Notice::JournalSetAside, read.setAsideAs);
        return true;
    case Journal::Contents::State::Read:
        break;
    }
    for (const QString& text : read.refused)
        Globals::WriteLog(
            QStringLiteral("Kept learning records refused, not the program's own statements: %1").arg(text));
    Globals::WriteLog(
        QStringLiteral("Writing %1 kept units of learning records of an earlier run").arg(read.units.size()));
    const bool holdsAll = m_pending.empty() && read.refused.isEmpty();
    m_pending.insert(m_pending.begin(), std::make_move_iterator(read.units.begin()),
                     std::make_move_iterator(read.units.end()));
    m_journalWritten = 0;
    // The file is rewritten unless it holds exactly the kept units (it may still be written whole below).
    if (!holdsAll)
        saveJournal();
    // No window waits yet: another program's lock is given the time a start gives it.
    const int wait = m_writeWaitMs;
    m_writeWaitMs = sqlite::kOpenBusyWaitMs;
    const bool written = writePending();
    m_writeWaitMs = wait;
    if (!written)
        wantRetry();
    return written;
}

bool Db::isSQLiteFile(const QString& path) {
    return sqlite::isDatabaseFile(path);
}

bool Db::createTemplate(const QString& path, QString* error) {
    QDir().mkpath(QFileInfo(path).path());
    textfile::Replacement file(path, true);
    if (!fillDatabase(file, error))
        return false;
    if (file.commit())
        return true;
    if (error)
        *error = QStringLiteral("%1 could not be replaced").arg(path);
    return false;
}

QString Db::sqlText(const QString& statement, const QVariantList& values) {
    return statements::logText(statement, values);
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
    m_refusal = Outcome::Busy;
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

bool Db::Transaction::add(const Statement& statement) {
    if (m_live) {
        const Outcome done = m_db->run(statement.sql, statement.values);
        switch (done) {
        case Outcome::Done:
            break;
        case Outcome::Failed:
            return false;
        case Outcome::Busy:
        case Outcome::Refused:
            // What ran so far is undone and the whole unit is written later.
            m_db->exec(QStringLiteral("ROLLBACK"));
            m_live = false;
            m_refusal = done;
            break;
        }
    }
    m_unit.push_back(statement);
    return true;
}

bool Db::Transaction::commit() {
    if (!m_active)
        return true;
    if (m_live) {
        const Outcome committed = m_db->run(QStringLiteral("COMMIT"));
        if (committed != Outcome::Done)
            m_db->exec(QStringLiteral("ROLLBACK"));
        if (committed == Outcome::Done || committed == Outcome::Failed) {
            end();
            return committed == Outcome::Done;
        }
        m_refusal = committed;
    }
    end();
    return m_db->keep(m_unit, m_refusal);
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
    connection().retryKeptWritesHere();
    connection().setNoticeHandler(tellLearner);
    connection().setJournal(dbPath + QStringLiteral(".pending"));
    s_pConnection = &connection();
}

void Globals::CloseConnection() {
    s_pConnection = nullptr;
    connection().close();
}

bool Globals::ExecuteSQL(const statements::Statement& statement, const QVariantList& values) {
    Db* db = s_pConnection;
    return db && db->write(statement, values);
}

bool Globals::WritePendingRecords() {
    Db* db = s_pConnection;
    if (!db || !db->hasPending())
        return true;
    // The window is gone by now: waiting a little for another program to let go costs the learner nothing.
    db->setWriteWait(kExitBusyWaitMs);
    const bool written = db->writePending(Db::Tries::NotCounted);
    db->setWriteWait(0);
    return written;
}
