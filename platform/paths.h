// Program folder and course-relative names: backslash names resolved inside a folder, case-insensitively.
#pragma once

#include <QString>
#include <optional>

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

} // namespace paths
