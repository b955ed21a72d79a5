// Text-mode file helpers: the code page and line-end conversions live here and nowhere else.
#include "platform/textfile.h"

#include "platform/ascii.h"
#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace textfile {

QByteArray toDisk(const QString& text) {
    const QByteArray gbk = codepage::toGbk(text);
    const qsizetype lines = gbk.count('\n');
    if (lines == 0)
        return gbk;
    QByteArray out(gbk.size() + lines, Qt::Uninitialized);
    char* dst = out.data();
    const char* src = gbk.constData();
    const char* const end = src + gbk.size();
    while (src < end) {
        const char* eol = static_cast<const char*>(memchr(src, '\n', size_t(end - src)));
        const char* stop = eol ? eol : end;
        memcpy(dst, src, size_t(stop - src));
        dst += stop - src;
        src = stop;
        if (eol) {
            *dst++ = '\r';
            *dst++ = '\n';
            ++src;
        }
    }
    return out;
}

QString fromDisk(const QByteArray& bytes) {
    QByteArray in;
    in.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        in.append(bytes[i]);
    }
    return codepage::fromGbk(in);
}

std::optional<QString> read(const QString& path, int* error, qint64 most) {
    const std::optional<QByteArray> bytes = readBytes(path, error, most);
    return bytes ? std::optional<QString>(fromDisk(*bytes)) : std::nullopt;
}

namespace {
std::atomic<ReadCall> g_readCall{nullptr};

std::optional<QByteArray> failedRead(int fd, int why, int* error) {
    if (fd >= 0)
        ::close(fd);
    if (error)
        *error = why;
    return std::nullopt;
}
} // namespace

void setReadCall(ReadCall call) {
    g_readCall = call;
}

// Hot: start-up reads each picture pack through here, and the pack reader's functions are kept beside it.
[[gnu::hot]] std::optional<QByteArray> readBytes(const QString& path, int* error, qint64 most) {
    const QByteArray name = QFile::encodeName(path);
    // Without blocking: a pipe or a device put in a file's place would hold the open (and the program) until
    // someone writes to it.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failedRead(-1, errno, error);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return failedRead(fd, errno, error);
    if (S_ISDIR(st.st_mode))
        return failedRead(fd, EISDIR, error);
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        reportRefusal(path);
        return failedRead(-1, EPERM, error);
    }
    // The size is known before anything is allocated: a file past the bound (a sparse file of a terabyte
    // takes a few blocks of the disk) is never read into memory, and never taken for an empty one.
    if (st.st_size > most) {
        ::close(fd);
        reportRefusal(path, EFBIG);
        return failedRead(-1, EFBIG, error);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const ReadCall call = g_readCall.load();
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = call ? call(fd, bytes.data() + got, size_t(bytes.size() - got))
                               : ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failedRead(fd, errno, error);
        // The file ended before the size its open reported: what is missing is unknown, so none of it is
        // taken for the file.
        if (n == 0)
            return failedRead(fd, EIO, error);
        got += n;
    }
    ::close(fd);
    if (error)
        *error = 0;
    return bytes;
}

std::optional<QStringList> readLines(const QString& path, int* error, qint64 most) {
    const std::optional<QString> text = read(path, error, most);
    if (!text)
        return std::nullopt;
    QStringList lines = text->split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // A lone CR (old files) still ends a line's content.
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

namespace {

// Writes all of `size` bytes to `fd`; a short write goes on where it stopped, an error ends it.
bool writeAll(int fd, const char* p, qsizetype left) {
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

// The folder part of a path, "" for a bare name.
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash == 0 ? 1 : slash);
}

// The file a path names once its symbolic links are followed (it need not exist); nullopt for a link
// that cannot be read or a chain of links that does not end.
std::optional<QByteArray> followLinks(QByteArray path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        QByteArray to(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(path.constData(), to.data(), size_t(to.size()));
        if (n <= 0 || n >= to.size())
            return std::nullopt;
        to.truncate(n);
        if (!to.startsWith('/')) {
            const QByteArray dir = folderOf(path);
            to = dir.isEmpty() ? to : dir + '/' + to;
        }
        path = to;
    }
    return std::nullopt;
}

// A replacement's new file is named "<target>.velmora-XXXXXX.tmp", six random letters or digits after the
// program's own marker: a leftover is told by that whole shape, so a file of the learner's that merely ends
// in six characters and ".tmp" is never taken for one.
constexpr char kTempMarker[] = ".velmora-";
constexpr char kTempSuffix[] = ".tmp";
constexpr int kTempTagSize = 6;

bool isUnfinishedName(const QByteArray& name) {
    const qsizetype marker = qsizetype(sizeof kTempMarker - 1), suffix = qsizetype(sizeof kTempSuffix - 1);
    const qsizetype tail = marker + kTempTagSize + suffix;
    if (name.size() <= tail || !name.endsWith(kTempSuffix))
        return false;
    const qsizetype at = name.size() - tail;
    if (name.mid(at, marker) != kTempMarker)
        return false;
    for (qsizetype i = at + marker; i < at + marker + kTempTagSize; ++i)
        if (!isAsciiLetterOrDigit(name[i]))
            return false;
    return true;
}

// Creates a new file "<name>.velmora-XXXXXX.tmp" in the folder `dir`, for writing, with the permissions a
// new file gets.
int createBeside(int dir, const QByteArray& name, QByteArray* temp) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = name + kTempMarker;
        for (int i = 0; i < kTempTagSize; ++i)
            candidate += kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))];
        candidate += kTempSuffix;
        const int fd = ::openat(dir, candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            *temp = candidate;
            return fd;
        }
    }
    return -1;
}

// The path of an open folder as the system resolved it; empty when it cannot be told.
QByteArray realPathOf(int dir) {
    QByteArray to(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(dir)).constData(),
                                 to.data(), size_t(to.size()));
    if (n <= 0 || n >= to.size())
        return QByteArray();
    to.truncate(n);
    return to;
}

QByteArray realPathOf(const QByteArray& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.isEmpty() ? "." : path.constData(), buffer) ? QByteArray(buffer) : QByteArray();
}

std::mutex g_refusalMutex;
RefusalSink g_refusalSink;
bool g_refusalTold = false;

} // namespace

void reportRefusal(const QString& path, int why) {
    // The sink writes the run log, which may itself be a link refused: that refusal is not told again.
    thread_local bool telling = false;
    if (telling)
        return;
    telling = true;
    {
        std::lock_guard lock(g_refusalMutex);
        const bool first = !g_refusalTold;
        g_refusalTold = true;
        if (g_refusalSink)
            g_refusalSink(path, first, why);
    }
    telling = false;
}

// The place a file is written to: its folder, open, and its name there, with the path's symbolic links
// followed. Every later step works inside the folder opened.
Place::Place(const QString& path) {
    const QByteArray given = QFile::encodeName(path);
    const std::optional<QByteArray> target = followLinks(given);
    if (!target) {
        error = ELOOP;
        return;
    }
    folder = folderOf(*target);
    name = target->mid(folder.isEmpty() ? 0 : folder.size() + (folder == "/" ? 0 : 1));
    dir = ::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        error = errno;
}

Place::~Place() {
    if (dir >= 0)
        ::close(dir);
}

QString Place::pathOf(const QByteArray& nameThere) const {
    return QFile::decodeName(folder.isEmpty() ? nameThere : folder + '/' + nameThere);
}

std::optional<QString> writableTarget(const QString& path, int* error) {
    const Place place(path);
    if (place.dir < 0) {
        if (error)
            *error = place.error;
        return std::nullopt;
    }
    // The folder as the system resolved it once open: the place's own folder may still hold links above
    // the file's.
    QByteArray folder = realPathOf(place.dir);
    if (folder.isEmpty())
        folder = realPathOf(place.folder);
    if (folder.isEmpty())
        return place.pathOf(place.name);
    return QFile::decodeName(folder.endsWith('/') ? folder + place.name : folder + '/' + place.name);
}

void setRefusalSink(RefusalSink sink) {
    std::lock_guard lock(g_refusalMutex);
    g_refusalSink = std::move(sink);
    g_refusalTold = false;
}

namespace {
bool renameWithoutReplacingAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to) {
    if (::renameat2(fromDir, from.constData(), toDir, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the kernel's no-replace rename: a second name, which is never made over an
    // existing one, then the first name removed.
    if (::linkat(fromDir, from.constData(), toDir, to.constData(), 0) != 0)
        return false;
    ::unlinkat(fromDir, from.constData(), 0);
    return true;
}
} // namespace

// Qt's save file cannot be trusted here: on a full disk it has been seen to report a commit whose file
// was empty. Every step is checked by hand instead.
Replacement::Replacement(const QString& path, bool sync) : m_place(path), m_sync(sync) {
    if (m_place.dir < 0) {
        m_error = m_place.error;
        return;
    }
    // The place's name is the file itself, its links followed: what is there now is what the new file takes
    // after.
    struct stat old {};
    m_exists = ::fstatat(m_place.dir, m_place.name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (m_exists) {
        if (S_ISLNK(old.st_mode)) {
            m_error = ELOOP;
            return;
        }
        if (::faccessat(m_place.dir, m_place.name.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
            m_error = errno;
            return;
        }
        m_uid = old.st_uid;
        m_gid = old.st_gid;
        // Never a set-id mode: the program's files are data, and the bytes are the program's, not the
        // owner's.
        m_mode = old.st_mode & 07777 & ~(S_ISUID | S_ISGID);
    }
    m_fd = createBeside(m_place.dir, m_place.name, &m_temp);
    if (m_fd < 0)
        m_error = errno;
}

Replacement::~Replacement() {
    discard();
}

bool Replacement::write(const char* data, qsizetype size) {
    if (m_ok && m_fd >= 0 && !writeAll(m_fd, data, size)) {
        m_ok = false;
        m_error = errno;
    }
    m_ok = m_ok && m_fd >= 0;
    return m_ok;
}

bool Replacement::commit() {
    if (m_fd < 0)
        return false;
    bool ok = m_ok;
    if (ok) {
        mode_t mode = m_mode;
        if (m_exists) {
            // Only the superuser can give a file away; for anyone else the new file is already theirs.
            if (m_uid != ::geteuid() || m_gid != ::getegid())
                (void)::fchown(m_fd, m_uid, m_gid);
        } else {
            struct stat made {};
            mode = ::fstat(m_fd, &made) == 0 ? made.st_mode & 07777 : 0644;
        }
        if (m_executable)
            mode |= S_IXUSR;
        // After the owner: a change of owner clears the set-id bits.
        (void)::fchmod(m_fd, mode);
    }
    if (ok && m_sync && ::fsync(m_fd) != 0) {
        ok = false;
        m_error = errno;
    }
    // Network file systems report a failed write only when the file is closed.
    if (::close(m_fd) != 0 && ok) {
        ok = false;
        m_error = errno;
    }
    m_fd = -1;
    if (ok) {
        const bool placed =
            m_createOnly
                ? renameWithoutReplacingAt(m_place.dir, m_temp, m_place.dir, m_place.name)
                : ::renameat(m_place.dir, m_temp.constData(), m_place.dir, m_place.name.constData()) == 0;
        if (!placed) {
            ok = false;
            m_error = errno;
        }
    }
    if (!ok) {
        ::unlinkat(m_place.dir, m_temp.constData(), 0);
        m_temp.clear();
        return false;
    }
    m_temp.clear();
    // Makes the rename survive a power cut; the file itself is complete whether this works or not.
    if (m_sync)
        ::fsync(m_place.dir);
    return true;
}

void Replacement::discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlinkat(m_place.dir, m_temp.constData(), 0);
        m_temp.clear();
    }
}

QString Replacement::newFileName() const {
    return m_temp.isEmpty() ? QString() : m_place.pathOf(m_temp);
}

bool renameWithoutReplacing(const QString& from, const QString& to) {
    return renameWithoutReplacingAt(AT_FDCWD, QFile::encodeName(from), AT_FDCWD, QFile::encodeName(to));
}

bool replaceBytes(const QString& path, const QByteArray& bytes, bool sync, int* error) {
    Replacement file(path, sync);
    file.write(bytes);
    const bool ok = file.commit();
    if (error)
        *error = ok ? 0 : file.error();
    return ok;
}

void removeUnfinishedReplacements(const QString& dir) {
    const QDir folder(dir);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks))
        if (isUnfinishedName(QFile::encodeName(name)))
            QFile::remove(folder.filePath(name));
}

bool write(const QString& path, const QString& text) {
    return replaceBytes(path, toDisk(text), false);
}

bool writeAtomic(const QString& path, const QString& text, int* error) {
    return replaceBytes(path, toDisk(text), true, error);
}

bool append(const QString& path, const QString& text) {
    const Place place(path);
    if (place.dir < 0)
        return false;
    const char* name = place.name.constData();
    // Without blocking: a pipe in the file's place would wait for a reader.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::openat(place.dir, name, kFlags | O_CREAT | O_EXCL, 0666);
    const bool made = fd >= 0;
    if (!made && errno == EEXIST)
        fd = ::openat(place.dir, name, kFlags);
    if (fd < 0) {
        // A pipe nobody reads.
        if (errno == ENXIO)
            reportRefusal(path);
        return false;
    }
    // Only a plain file is written: a device in its place is not.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        reportRefusal(path);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const QByteArray data = toDisk(text);
    const bool ok = writeAll(fd, data.constData(), data.size());
    return ::close(fd) == 0 && ok;
}

} // namespace textfile
