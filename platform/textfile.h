// Text files as the program writes them on disk (GBK, CR LF), and the one checked way to replace a file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace textfile {

// The most bytes a file of records or settings is read with (status files, the catalogue and the program's
// other text files): many times what a course of 25 500 questions writes, and far below what the
// memory of any machine the program runs on holds. Readers of larger files (picture packs) give a bound of
// their own; readers that know their files are smaller (cfg.ini, the journal) give theirs.
constexpr qint64 kMostRecordBytes = qint64(64) << 20;

// Reads a whole file, decodes GBK and turns CR LF into LF. nullopt when the file cannot be read, `error`
// (when given) then telling why as readBytes() does.
std::optional<QString> read(const QString& path, int* error = nullptr, qint64 most = kMostRecordBytes);

// Reads a whole file's bytes, unconverted. A regular file costs four system calls (open, size, read,
// close), where a QFile makes several more. nullopt when the file cannot be read whole, `error` (when given)
// then saying why as an errno value: ENOENT for no file, EISDIR for a folder, EFBIG for a file of more than
// `most` bytes (refused before anything is allocated for it), EIO for a read that ended before the size the
// open found (a file cut meanwhile, a network file system), or the error of the failed call; the bytes of a
// read that failed part way are never handed out as the file. Only a plain file is read, and opening never
// waits: a pipe or a device in a file's place is refused at once. Every refusal (no plain file, too large) is told to
// the refusal sink.
std::optional<QByteArray> readBytes(const QString& path, int* error = nullptr,
                                    qint64 most = kMostRecordBytes);

// Reads a file as lines (CR LF or LF separated); a final line without a line end is kept. nullopt and
// `error` as read() gives them.
std::optional<QStringList> readLines(const QString& path, int* error = nullptr,
                                     qint64 most = kMostRecordBytes);

// The system's read(2) as readBytes() calls it: the file system, doubled by tests for a disk that fails
// or a file cut while it is read. Null restores the system's own.
using ReadCall = ssize_t (*)(int fd, void* buffer, size_t size);
void setReadCall(ReadCall call);

// Replaces the file's content with `text` (LF written as CR LF). False on failure, and the file then
// keeps its old content: a full disk never leaves a page or a file cut short.
bool write(const QString& path, const QString& text);

// Same as write(), and the new content is on the disk before it replaces the old, so neither a crash
// nor a power cut leaves a short file. For files that hold learning status and settings. On failure
// `error` (when given) tells why, as Replacement::error() does.
bool writeAtomic(const QString& path, const QString& text, int* error = nullptr);

// Where a file is written (for Replacement and append()): its folder, open, and its name there, with the
// path's symbolic links followed. With no place, dir < 0 and error tells why, as an errno value.
struct Place {
    explicit Place(const QString& path);
    ~Place();
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    // The path of a file of the folder.
    QString pathOf(const QByteArray& nameThere) const;

    QByteArray folder; // links followed ("" for the current folder)
    QByteArray name;
    int dir = -1;
    int error = 0;
};

// The file `path` names, for a writer that opens it by a name of its own (a database engine) and follows
// no link: its links followed as a Place follows them, as a path without any link. nullopt when there is no
// such place, `error` (when given) then telling why as Place::error does.
std::optional<QString> writableTarget(const QString& path, int* error = nullptr);

// One way to replace a file, for every file the program replaces. The new bytes go to a new file beside
// the file replaced ("<name>.velmora-XXXXXX.tmp"), and commit() renames it over the old one once every write,
// the close and (with `sync`) the flush to the disk have succeeded; otherwise the old file stays as it was
// and the new one is removed. A symbolic link stays and the file it points to is replaced. The replaced
// file's owner, group and mode are kept, but for a set-id mode; a file made new takes the mode new files get.
// An existing file that may not be written is not replaced. Large files are written in pieces, never held
// whole in memory.
class Replacement {
public:
    Replacement(const QString& path, bool sync);
    // Without commit(), nothing is replaced.
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // False when the file may not be replaced or no new file can be made beside it.
    bool isOpen() const { return m_fd >= 0; }
    // Appends to the new content; false once any write has failed (later writes are not tried).
    bool write(const char* data, qsizetype size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // The result may be run by its owner.
    void setExecutable() { m_executable = true; }
    // commit() puts the new file in place only where no file is by then: it never replaces one.
    void setCreateOnly() { m_createOnly = true; }
    // The new file, for a writer that fills it by name (a database engine) before commit().
    QString newFileName() const;
    // Puts the new content in place; false (and the old content kept) on any failure.
    bool commit();
    // Drops the new content; the old file stays as it was.
    void discard();
    // Why the replacement failed, as an errno value: EACCES, EPERM or EROFS for a file that may not be
    // written, ENOSPC or EDQUOT for a full disk; 0 while nothing has failed.
    int error() const { return m_error; }

private:
    Place m_place;
    QByteArray m_temp; // the new file's name in its folder
    int m_fd = -1;
    int m_error = 0;
    bool m_ok = true;
    bool m_sync;
    bool m_executable = false;
    bool m_createOnly = false;
    bool m_exists = false;
    unsigned m_uid = 0, m_gid = 0, m_mode = 0;
};

// Replaces a file's bytes at once, as Replacement does; `error` as in writeAtomic().
bool replaceBytes(const QString& path, const QByteArray& bytes, bool sync, int* error = nullptr);

// Told of every file refused: a pipe or a device in a file's place, a file larger than its reader reads. For
// the run log; `first` is set for the first of the run (the learner is told once); `why` is EFBIG for a file
// too large, EPERM otherwise. Called on the thread that reads or writes.
using RefusalSink = std::function<void(const QString& path, bool first, int why)>;
void setRefusalSink(RefusalSink sink);
// Tells the sink of a file refused by a reader or writer that checks it itself.
void reportRefusal(const QString& path, int why = EPERM);

// Renames `from` to `to` unless a file (or anything else) is there already: never replaces one.
bool renameWithoutReplacing(const QString& from, const QString& to);

// Removes from `dir` the new files of replacements that never finished (a run that was killed or lost its
// power), told by the whole shape of their names; call it only while no other run can be writing there.
void removeUnfinishedReplacements(const QString& dir);

// Appends `text` (LF written as CR LF), creating the file when missing; its links are followed as a
// Replacement follows them.
bool append(const QString& path, const QString& text);

// LF -> CR LF and GBK encoding, as written to disk.
QByteArray toDisk(const QString& text);
// GBK decoding and CR LF -> LF, as read from disk.
QString fromDisk(const QByteArray& bytes);

} // namespace textfile
