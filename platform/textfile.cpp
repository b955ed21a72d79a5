// Text-mode file helpers: the code page and line-end conversions live here and nowhere else.
#include "platform/textfile.h"

#include "platform/codepage.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

std::optional<QString> read(const QString& path) {
    const std::optional<QByteArray> bytes = readBytes(path);
    return bytes ? std::optional<QString>(fromDisk(*bytes)) : std::nullopt;
}

std::optional<QByteArray> readBytes(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        // Not a plain file (a pipe, a device): read to its end the way any other device is, through the
        // descriptor already open; opening a pipe again would leave its writer without a reader.
        QFile f;
        if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return std::nullopt;
        }
        QByteArray all = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return std::nullopt;
        return all;
    }
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break; // the file shrank since its size was taken
        got += n;
    }
    ::close(fd);
    bytes.truncate(got);
    return bytes;
}

std::optional<QStringList> readLines(const QString& path) {
    auto text = read(path);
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

// Writes all of `bytes` to `fd`; a short write goes on where it stopped, an error ends it.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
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

// Makes a rename in `dir` survive a power cut; the file itself is complete whether this works or not.
void syncFolder(const QByteArray& dir) {
    const int fd = ::open(dir.isEmpty() ? "." : dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Creates a new file "<target>.XXXXXX" for writing, with the permissions a new file gets.
int createBeside(const QByteArray& target, QByteArray* name) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = target + '.';
        for (int i = 0; i < 6; ++i)
            candidate += kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))];
        const int fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            *name = candidate;
            return fd;
        }
    }
    return -1;
}

} // namespace

// Qt's save file cannot be trusted here: on a full disk it has been seen to report a commit whose file
// was empty. Every step is checked by hand instead.
bool replaceBytes(const QString& path, const QByteArray& bytes, bool sync) {
    const QByteArray target = QFile::encodeName(path);
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && ::access(target.constData(), W_OK) != 0)
        return false;
    QByteArray tmp;
    const int fd = createBeside(target, &tmp);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes);
    if (ok && exists)
        ::fchmod(fd, old.st_mode & 07777);
    if (ok && sync)
        ok = ::fsync(fd) == 0;
    // Network file systems report a failed write only when the file is closed.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(tmp.constData());
        return false;
    }
    if (sync) {
        const qsizetype slash = target.lastIndexOf('/');
        syncFolder(slash < 0 ? QByteArray() : target.left(slash == 0 ? 1 : slash));
    }
    return true;
}

bool write(const QString& path, const QString& text) {
    return replaceBytes(path, toDisk(text), false);
}

bool writeAtomic(const QString& path, const QString& text) {
    return replaceBytes(path, toDisk(text), true);
}

bool append(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QByteArray data = toDisk(text);
    return f.write(data) == data.size() && f.flush();
}

} // namespace textfile
