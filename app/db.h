// The learning-record database: one SQLite connection shared by the user-interface thread and the update
// worker.
#pragma once

#include "app/journal.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QTimer;
struct sqlite3;
struct sqlite3_stmt;
namespace sqlite {
enum class Outcome;
}
namespace statements {
struct Statement;
}

// One connection under one lock. Every value reaches SQL as a bound parameter: statements carry '?'
// placeholders and the values are given as a list, in order (QString -> text in UTF-8, integers -> 64-bit
// integers, double, QByteArray -> blob, an invalid QVariant -> NULL).
//
// The lock is recursive and is held for the whole life of a Query or a Transaction, so the other thread's
// statements run entirely before or after a read or a bulk save, never in its middle, while the thread
// that holds it may still run statements of its own.
//
// Writes the database refuses for the moment (another program holds its lock, the disk is full) are kept,
// in order, and written before any later write once the database takes them (writePending()). Only the
// program's own statements can be kept (see Journal). A write does not wait for another program's lock
// (setWriteWait()): the thread that writes is the one that draws the window. With a journal (setJournal())
// the kept writes also survive the process: they are written to a file beside the database each time they
// change, and a later start writes them (replayJournal()). A unit the database refuses in kMostTries runs,
// for another reason than another program's lock, is dropped whole, so that it cannot hold back every
// later write for good.
class Db {
public:
    class Query;
    class Transaction;

    Db();
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Opens an existing SQLite file for reading and writing; never creates one. False (and closed) when the
    // file is missing, is not an SQLite database or cannot be read, or when one of its journals is no plain
    // file (the refusal sink is told); `error` then says why. The links of `path` are followed.
    bool open(const QString& path, QString* error = nullptr);
    // Closes the connection; later statements do nothing. Safe against a statement of another thread.
    void close();
    bool isOpen() const;
    // True when the open database takes writes: SQLite opens a file it may not write (or one of a newer
    // format) read-only, and every statement that writes would then fail.
    bool isWritable() const;
    // Creates every table of the learning records that the open database lacks; keeps those it has.
    bool createMissingTables(QString* error = nullptr);

    // Runs one statement that returns no rows. False, with the reason in `error`, when it fails or when
    // the connection is closed.
    bool exec(const QString& statement, const QVariantList& values = {}, QString* error = nullptr);

    // Runs one of the program's statements (it returns no rows), or keeps it by its number when the
    // database refuses it for the moment; while statements are kept, later ones are kept after them. Inside
    // a Transaction the statement is part of it. True when the statement ran or was kept; false when it
    // failed for good (a broken constraint) or when the connection is closed.
    bool write(const statements::Statement& statement, const QVariantList& values = {});
    // Any other SQL, run as the program's statements are; it is never kept: false as well when the
    // database refuses it for the moment, or refuses a transaction it is part of (the run log says so).
    bool write(const QString& statement, const QVariantList& values = {});

    // A unit is dropped once the database has refused it in this many runs (the one that wrote it, then
    // each start), another program's lock aside.
    static constexpr quint32 kMostTries = 3;
    // Whether a refusal counts as one of a unit's tries: not at the exit's last try, after which nobody is
    // there to be told of a unit dropped.
    enum class Tries { Counted, NotCounted };
    // Writes the kept units, in order, in one transaction (unit by unit when the database refuses it for
    // another reason than a lock, to find the unit it refuses); true when none are left. A unit with a
    // statement that fails for good is dropped whole (the run log names its statements), as it would have
    // been when it first ran; so is a unit past its tries, and the learner is told.
    bool writePending(Tries tries = Tries::Counted);
    bool hasPending() const;
    // From then until close(), kept writes are tried again on the calling thread (the window's, whose writes
    // never wait for another program's lock), by a timer of that thread: soon at first, then less often
    // while the database refuses them, one try at a time. Without it kept writes wait for writePending().
    void retryKeptWritesHere();
    // How long a write waits for another program's lock before it counts as refused: 0 (not at all) until
    // set otherwise. Reads keep a short wait of their own.
    void setWriteWait(int ms);

    // Keeps the kept writes in `path` too (written with the checked replace, synced), so that a kill or a
    // crash loses none of them. Set before the first write; a file already there is replaced only once
    // replayJournal() has read it.
    void setJournal(const QString& path);
    // Writes what the journal of an earlier run holds, before anything else reads: once (units the
    // database already holds, as its mark says, are only removed; while the mark cannot be read, nothing
    // is written), whole units or nothing of a unit. Units that are not the program's own statements are
    // refused and logged. What the database refuses now stays kept, in the journal as well. An unreadable
    // journal is moved aside and the learner told. True when the journal is gone.
    bool replayJournal();
    // True when every kept write is also in the journal.
    bool pendingInJournal() const;

    // What the learner is told of, once per kind while the connection is open.
    enum class Notice {
        UnitsDropped,     // kept records dropped after their tries; `detail` names them
        JournalSetAside,  // an unreadable journal was moved; `detail` is its new name
        UnitsNotInJournal // kept records beyond what the journal holds, in memory only; `detail` names them
    };
    // Called under the connection's lock: the handler must not run statements or nested event loops.
    void setNoticeHandler(std::function<void(Notice, const QString& detail)> handler);

    // True when the file starts with the 16-byte SQLite header.
    static bool isSQLiteFile(const QString& path);
    // Writes a new database holding every table of the learning records (empty) to `path`, replacing a file
    // already there only once the new one is complete.
    static bool createTemplate(const QString& path, QString* error = nullptr);
    // The statements that create every table of the learning records.
    static const char* schemaSql();
    // The statements that create the indexes the reports read through, when missing.
    static const char* indexSql();
    // The file of the open database; empty when closed.
    QString path() const;
    // Off (on by default): a failing Query only records its error, for a reader on another thread
    // than the user interface, which shows it there.
    void setErrorBoxes(bool on) { m_errorBoxes = on; }
    // The statement with its values written in (text quoted, quotes doubled), for the run log only.
    static QString sqlText(const QString& statement, const QVariantList& values);

private:
    friend class Query;
    friend class Transaction;

    struct Statement {
        QString sql;
        QVariantList values;
        quint32 id = 0; // its number in the program's table; 0 for other SQL, which is never kept
    };
    bool write(const Statement& statement);
    // Statements written together or not at all: a transaction's, or a single write's.
    using Unit = std::vector<Statement>;
    using Outcome = sqlite::Outcome;
    // Runs one statement; Busy or Refused when the database could take it later.
    Outcome run(const QString& statement, const QVariantList& values = {}, QString* error = nullptr);
    // Keeps a unit the database refused (`refusal`: Busy or Refused); false when it cannot be kept.
    bool keep(const Unit& unit, Outcome refusal);
    // Rewrites the journal from the kept units (removes it when there are none); the units it cannot hold
    // are named in the run log once each, and the learner is told once.
    void saveJournal();
    // Drops the units of earlier runs' journals that the database holds already (its mark says so); false
    // when the mark cannot be read, and nothing may be written yet.
    bool confirmUnwritten();
    // Writes the first `count` kept units in one transaction. Busy: nothing attributable (the lock, or the
    // transaction could not begin); Refused: a unit or the commit was refused; Failed: the commit failed for
    // good and the units are dropped; Done: the units are written (or dropped for failing for good).
    Outcome writeFront(size_t count);
    void notify(Notice notice, const QString& detail);
    // Under the connection's lock: kept writes are to be tried again; starts the retry job when none runs.
    void wantRetry();

    mutable std::recursive_mutex m_mutex;
    sqlite3* m_db = nullptr;
    bool m_errorBoxes = true;
    std::vector<Journal::Unit> m_pending; // refused writes, oldest first
    Transaction* m_tx = nullptr;          // the outermost open transaction
    std::unique_ptr<QTimer> m_retryTimer; // times the tries of kept writes (none: no retries)
    std::function<void(Notice, const QString&)> m_onNotice;
    bool m_told[3] = {false, false, false};
    int m_writeWaitMs = 0;
    Journal m_journal;            // not set: kept writes live in memory only
    quint32 m_journalWritten = 0; // units at the head of the journal on disk that the database holds
    bool m_journalLogged = false;
};

// A forward-only read of the rows of one statement. Columns are found by name (case-insensitive, as the
// record sets of the program read them) or by number from 0.
//
// A statement that fails shows its error text in a message box and ends the read; the rows read before
// stay read. Reads of the program's connection come from the user-interface thread and the update worker,
// one at a time under the connection's lock; the activity report reads on a thread of its own through a
// connection of its own. Without a database (nullptr) there are no rows.
class Db::Query {
public:
    Query(Db* db, const QString& statement, const QVariantList& values = {});
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Moves to the next row (the first on the first call); false at the end or on an error.
    bool next();
    // True when the read stopped on an error.
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Values of the current row. A NULL (or an unknown column) reads as 0, empty text or no bytes.
    bool isNull(int col) const;
    bool isNull(const char* name) const;
    int getInt(int col) const;
    int getInt(const char* name) const;
    qint64 getInt64(int col) const;
    qint64 getInt64(const char* name) const;
    double getDouble(int col) const;
    double getDouble(const char* name) const;
    QString getText(int col) const;
    QString getText(const char* name) const;
    QByteArray getBlob(int col) const;
    QByteArray getBlob(const char* name) const;

private:
    int column(const char* name) const;
    void finish();
    void fail(const QString& error);

    std::unique_lock<std::recursive_mutex> m_lock;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_onRow = false;
    bool m_errorBox = true;
    QString m_error;
};

// BEGIN on construction, COMMIT by commit(), ROLLBACK when it goes without a commit. Inside another
// transaction of the same connection it does nothing, so the outer one decides. Without a database
// (nullptr) it does nothing.
//
// The statements given to Db::write() while it is open form one unit: when the database refuses the
// transaction (at its start, at a statement or at the commit), the whole unit is kept, and later written
// in one piece, never in part. commit() is then true as well.
class Db::Transaction {
public:
    explicit Transaction(Db* db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool commit();

private:
    friend class Db;
    bool add(const Statement& statement);
    void end();

    Db* m_db = nullptr;
    std::unique_lock<std::recursive_mutex> m_lock;
    bool m_active = false; // the outermost transaction, which decides
    bool m_live = false;   // running in the database (not only collected for later)
    Unit m_unit;
    Outcome m_refusal{}; // why it is only collected (set when it is)
};
