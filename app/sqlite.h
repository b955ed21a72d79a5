// The SQLite C API as the learning records use it: files opened and created, statements run with bound
// values, and how long a statement waits for another program's lock. Nothing else in the program calls
// SQLite.
#pragma once

#include <QString>
#include <QVariantList>
#include <initializer_list>

struct sqlite3;

namespace sqlite {

// The longest a read waits for another program (with the write-ahead journal only its checkpoints hold
// readers up). Writes do not wait while the window runs: what is refused is kept and written later.
// Opening waits longer: another instance may hold the file while it starts or ends.
constexpr int kBusyWaitMs = 100;
constexpr int kOpenBusyWaitMs = 2000;

// What became of a statement. Busy: another connection holds the lock, and the statement will run once it
// lets go. Refused: the same statement may succeed later, or never (the disk is full, the file could not be
// read or written, or it was made read-only). Failed: it never will (a wrong statement, a broken constraint).
enum class Outcome { Done, Busy, Refused, Failed };

// True when the file starts with the 16-byte SQLite header.
bool isDatabaseFile(const QString& path);
// True when `bytes` start with it.
bool isDatabaseHeader(const QByteArray& bytes);
// Opens an existing database file for reading and writing, with the write-ahead journal and the readers'
// wait; nullptr, with the reason in `error`, when it is missing, not a database or cannot be read. No
// symbolic link is followed: a path with one in it is refused (see textfile::writableTarget()).
sqlite3* openFile(const QString& path, QString* error);
// Closes `db` once its last statement is finished.
void closeFile(sqlite3* db);
// Builds a complete new database at `path` (an empty file or none) from the statements of `scripts`, in one
// transaction, without a rollback journal: the file is a new one, used only once it is complete.
bool createFile(const QString& path, std::initializer_list<const char*> scripts, QString* error);

// The file of `db`; empty when it has none.
QString fileName(sqlite3* db);
// True when `db` takes no writes: SQLite opens a file it may not write (or one of a newer format)
// read-only.
bool isReadOnly(sqlite3* db);
// True while a transaction of `db` is open.
bool inTransaction(sqlite3* db);
// The last error of `db` ("no database" without one).
QString errorOf(sqlite3* db);

// Runs the statements of `script` (no values, no rows); false when one fails, the reason in errorOf().
bool runScript(sqlite3* db, const char* script);
// Runs one statement with its values bound in order (QString -> text in UTF-8, integers -> 64-bit integers,
// double, QByteArray -> blob, an invalid QVariant -> NULL), reading past any rows. Without a database
// (nullptr) it fails.
Outcome run(sqlite3* db, const QString& statement, const QVariantList& values, QString* error);

// While it lives, a statement of `db` that meets another program's lock waits `ms` for it instead of the
// readers' wait.
class BusyWait {
public:
    BusyWait(sqlite3* db, int ms);
    ~BusyWait();
    BusyWait(const BusyWait&) = delete;
    BusyWait& operator=(const BusyWait&) = delete;

private:
    sqlite3* m_db;
};

} // namespace sqlite
