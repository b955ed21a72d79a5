// Program folder and course-relative names: backslash names resolved inside a folder, case-insensitively;
// who owns what the program makes there.
#pragma once

#include <QString>
#include <optional>
#include <sys/stat.h>

namespace paths {

// The folder of the running executable (no trailing slash). Tests may point it elsewhere.
QString programDir();
void setProgramDir(const QString& dir);
// The program folder as this run opened it when it learnt its name: a descriptor held for the whole run, so
// that what is asked of the program folder is asked of the folder the run works in, whatever the folder's
// owner renames or links in its place later. -1 when it could not be opened.
int programDirFd();

// Resolves `name` (components separated by '\' or '/') inside `base`.
// Each component that exists is matched exactly first, then case-insensitively (ASCII); components
// that do not exist yet keep their spelling, so the result can name a file about to be created.
// Returns nullopt when the name would leave `base`: absolute names (a leading separator or a drive
// letter) and ".." components. Empty and "." components are skipped.
std::optional<QString> resolve(const QString& base, const QString& name);

// resolve() against the program folder; an empty string when the name is refused.
QString inProgram(const QString& name);

// Joins a folder and a file name found by the caller (no checks).
QString join(const QString& dir, const QString& name);

// True when `path` names an existing regular file / folder.
bool fileExists(const QString& path);
bool dirExists(const QString& path);

// The folder whose owner a file at `path` belongs with: the program folder for a path inside it, otherwise
// the folder the path lies in (an absolute, cleaned path; no link is followed).
QString ownerFolder(const QString& path);

// The owner of ownerFolder(path): for the program folder, of the folder this run opened (programDirFd()),
// otherwise of the folder the path lies in. False when it cannot be told.
bool folderOwner(const QString& path, struct stat* owner);

// Opens `path`, a path inside the program folder, from the folder this run opened, following no symbolic
// link on the way nor at its end: a folder of the path that the owner turned into a link, or the program
// folder swapped for one, is not followed. -1 with errno set otherwise (ELOOP for a link, EXDEV for a path
// outside the program folder).
int openInProgram(const QString& path, int flags, mode_t mode = 0);

// A run as the superuser in a folder that belongs to someone else (a learner who once started the program
// with sudo) must not leave files only the superuser may change: what it makes is given to the owner of
// the program folder (outside it, of the folder it is made in). Nothing happens in any other run.
// `path` names a file or folder this process has just made; a symbolic link is not followed.
void giveToFolderOwner(const QString& path);
// The same for a file this process has just made and holds open as `fd` at `path`.
void giveToFolderOwner(int fd, const QString& path);
// Makes a folder and its missing parents, each one made given away as above. True when it exists.
bool makeFolders(const QString& dir);

} // namespace paths
