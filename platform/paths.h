// Program folder and course-relative names: backslash names resolved inside a folder, case-insensitively;
// whether other users could change the way to a folder.
#pragma once

#include <QString>
#include <optional>
#include <sys/types.h>

namespace paths {

// The folder of the running executable (no trailing slash). Tests may point it elsewhere.
QString programDir();
void setProgramDir(const QString& dir);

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

// Makes a folder and its missing parents. True when it exists.
bool makeFolders(const QString& dir);

// A folder on the way to a folder the run uses that someone else than this run's user and the superuser
// could change: `folder` as named on the way, its owner, and whether its owner is someone else (otherwise it
// is writable by others).
struct FolderOthersCanChange {
    QString folder;
    uid_t owner = 0;
    bool ownedByOther = false;
};

// Judges the way to the folder `dir` (an absolute path), from the root folder down, each folder on the
// descriptor opened for it, symbolic links followed as the system follows them: every folder on the way
// must be owned by this run's effective user or the superuser and writable by no other user (a group that
// holds only this user counts as its own). A folder passed through may be writable by others when it is
// sticky and the entry taken from it is this user's or the superuser's (the system's temporary folder);
// `dir` itself may not. The way ends where a name is missing or no folder: the run makes or misses it there.
// nullopt when no other user can change the way.
std::optional<FolderOthersCanChange> folderOthersCanChange(const QString& dir);

} // namespace paths
