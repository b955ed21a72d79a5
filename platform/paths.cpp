// Path resolution for course files, which come from a case-insensitive file system.
#include "platform/paths.h"

#include "platform/codepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace paths {
namespace {
// The program folder is kept in a function-local static, so it exists on first use, whichever
// static asks for it first.
QString& programDirRef() {
    static QString dir;
    return dir;
}

} // namespace

QString programDir() {
    QString& d = programDirRef();
    // The folder is filled from the running application only while nothing is set. Without a
    // QCoreApplication it stays empty and is asked for again on the next call. An empty
    // setProgramDir also falls back here.
    if (d.isEmpty() && QCoreApplication::instance()) {
        d = QCoreApplication::applicationDirPath();
    }
    return d;
}

void setProgramDir(const QString& dir) {
    programDirRef() = QDir::cleanPath(dir);
}

std::optional<QString> resolve(const QString& base, const QString& name) {
    QString n = name;
    // Backslashes become slashes first, so the absolute-name checks and the split see one
    // separator. For example, "..\x" becomes "../x" and is refused at its ".." part.
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.startsWith(QLatin1Char('/')))
        return std::nullopt;
    // A drive letter or a UNC name can only mean an absolute path.
    if (n.size() >= 2 && n[1] == QLatin1Char(':'))
        return std::nullopt;
    // SkipEmptyParts turns "a//b/" into "a" and "b".
    const QStringList parts = n.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString cur = base;
    for (const QString& part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            return std::nullopt;
        // The exact spelling is tried first, so a name spelled as on disk needs no folder listing.
        QString exact = cur + QLatin1Char('/') + part;
        if (QFileInfo::exists(exact)) {
            cur = exact;
            continue;
        }
        QDir dir(cur);
        QString found;
        if (dir.exists()) {
            // Hidden and system entries are listed too. "README.TXT" matches "readme.txt"; when
            // several entries differ only in case, the first in listing order wins.
            const QString want = codepage::asciiLower(part);
            const QStringList entries =
                dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& e : entries)
                if (codepage::asciiLower(e) == want) {
                    found = e;
                    break;
                }
        }
        // With no match, the part keeps its own spelling. The folder it names then does not exist,
        // so every later part also keeps its spelling.
        cur = cur + QLatin1Char('/') + (found.isEmpty() ? part : found);
    }
    return cur;
}

QString inProgram(const QString& name) {
    auto p = resolve(programDir(), name);
    return p ? *p : QString();
}

QString join(const QString& dir, const QString& name) {
    return dir + QLatin1Char('/') + name;
}

bool fileExists(const QString& path) {
    QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

bool dirExists(const QString& path) {
    QFileInfo fi(path);
    return fi.exists() && fi.isDir();
}

bool makeFolders(const QString& dir) {
    if (dir.isEmpty())
        return false;
    // The path is made absolute and clean so the recursion ends: each step goes to the parent, and
    // at the root the parent equals the path.
    const QString clean = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    if (dirExists(clean))
        return true;
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !makeFolders(parent))
        return false;
    // EEXIST counts as made only when a folder is there, for example one made by another process
    // since the check. A file of that name still fails.
    if (::mkdir(QFile::encodeName(clean).constData(), 0777) != 0)
        return errno == EEXIST && dirExists(clean);
    return true;
}

namespace {

// True when no user but `uid` is in the group `gid`: no other member, and no other user's own group. A group
// the system does not know may hold anyone.
bool groupHoldsOnly(gid_t gid, uid_t uid) {
    const struct group* group = ::getgrgid(gid);
    if (!group)
        return false;
    // Member names are copied out of the library's group record before the user lookups below.
    QList<QByteArray> members;
    for (char** member = group->gr_mem; member && *member; ++member)
        members << QByteArray(*member);
    for (const QByteArray& name : members) {
        const struct passwd* user = ::getpwnam(name.constData());
        // A member the system does not know counts as someone else.
        if (!user || user->pw_uid != uid)
            return false;
    }
    bool only = true;
    ::setpwent();
    // Users whose primary group is gid belong to it without being listed in gr_mem, so the whole
    // user list is scanned too.
    while (const struct passwd* user = ::getpwent())
        if (user->pw_gid == gid && user->pw_uid != uid) {
            only = false;
            break;
        }
    ::endpwent();
    return only;
}

bool writableByOthers(const struct stat& st, uid_t uid) {
    // World-writable always counts. Group-writable counts unless the group holds only `uid`.
    return (st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && !groupHoldsOnly(st.st_gid, uid));
}

// "/a/./b/" gives "a" and "b". ".." is kept, so the walk takes it where it stands, after any link
// before it.
QList<QByteArray> namesOf(const QByteArray& path) {
    QList<QByteArray> names;
    for (const QByteArray& name : path.split('/'))
        if (!name.isEmpty() && name != ".")
            names << name;
    return names;
}

// The folders of a way, each held open while the next is taken from it.
class Way {
public:
    Way() { restart(); }
    ~Way() { close(); }
    Way(const Way&) = delete;
    Way& operator=(const Way&) = delete;

    // The O_PATH descriptor serves only as the base for fstatat, openat and readlinkat. If the
    // open fails, fd stays negative.
    void restart() { hold(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC), "/"); }
    // Any previous descriptor is closed first. m_st comes from fstat on the held descriptor, so
    // ownership is judged on the folder actually open rather than on a name looked up again.
    bool hold(int fd, const QByteArray& named) {
        close();
        m_fd = fd;
        m_named = named;
        return m_fd >= 0 && ::fstat(m_fd, &m_st) == 0;
    }
    int fd() const { return m_fd; }
    const struct stat& st() const { return m_st; }
    const QByteArray& named() const { return m_named; }
    QByteArray named(const QByteArray& name) const {
        // At the root, "/" + name avoids a doubled slash.
        return m_named == "/" ? "/" + name : m_named + '/' + name;
    }

private:
    void close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int m_fd = -1;
    struct stat m_st {};
    QByteArray m_named;
};

} // namespace

std::optional<FolderOthersCanChange> folderOthersCanChange(const QString& dir) {
    const uid_t me = ::geteuid();
    const auto trusted = [me](uid_t owner) { return owner == me || owner == 0; };
    const auto changeable = [](const QByteArray& named, uid_t owner, bool ownedByOther) {
        return std::optional<FolderOthersCanChange>(
            FolderOthersCanChange{QFile::decodeName(named), owner, ownedByOther});
    };
    Way way;
    if (way.fd() < 0)
        return std::nullopt;
    QList<QByteArray> names = namesOf(QFile::encodeName(QDir::cleanPath(dir)));
    int links = 0;
    while (!names.isEmpty()) {
        const QByteArray name = names.takeFirst();
        // The folder the name is taken from: whoever may change it may put anything under the name.
        const struct stat& from = way.st();
        // Each folder is judged before a name is looked up in it.
        if (!trusted(from.st_uid))
            return changeable(way.named(), from.st_uid, true);
        const bool openToOthers = writableByOthers(from, me);
        if (openToOthers && !(from.st_mode & S_ISVTX))
            return changeable(way.named(), from.st_uid, false);
        struct stat entry {};
        // AT_SYMLINK_NOFOLLOW: a link is judged as its own entry. A missing name ends the walk
        // with nullopt.
        if (::fstatat(way.fd(), name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
            return std::nullopt;
        // In a sticky folder only an entry's owner may rename or remove it.
        if (openToOthers && !trusted(entry.st_uid))
            return changeable(way.named(name), entry.st_uid, true);
        if (S_ISLNK(entry.st_mode)) {
            // readlinkat adds no terminator. A result filling the whole buffer may be cut, so it
            // is refused.
            QByteArray to(PATH_MAX, Qt::Uninitialized);
            const ssize_t n = ::readlinkat(way.fd(), name.constData(), to.data(), size_t(to.size()));
            // A chain of links the system would not follow to its end either.
            if (n <= 0 || n >= to.size() || ++links > 40)
                return std::nullopt;
            to.truncate(n);
            // For example, with "x" still to go, a link to "/p/tmp" gives the names "p", "tmp",
            // "x" and restarts at the root. A relative target goes on from the current folder.
            names = namesOf(to) + names;
            if (to.startsWith('/'))
                way.restart();
            continue;
        }
        if (!S_ISDIR(entry.st_mode))
            return std::nullopt;
        // The name is only for the report: "/a/b" gives "/a", and "/a" gives "/" because its last
        // slash is at index 0. The descriptor itself is opened on ".." by the system.
        const bool up = name == "..";
        const QByteArray named =
            up ? (way.named().lastIndexOf('/') > 0 ? way.named().left(way.named().lastIndexOf('/')) : "/")
               : way.named(name);
        // If the entry has become a link since the fstatat, O_NOFOLLOW makes the open fail instead
        // of following it.
        if (!way.hold(::openat(way.fd(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC),
                      named))
            return std::nullopt;
    }
    // The folder whose files the run uses: no other user may write it, sticky or not.
    const struct stat& last = way.st();
    // The last folder held is the target, and its stickiness is not weighed.
    if (!trusted(last.st_uid))
        return changeable(way.named(), last.st_uid, true);
    if (writableByOthers(last, me))
        return changeable(way.named(), last.st_uid, false);
    return std::nullopt;
}

} // namespace paths
