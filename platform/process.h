// Starting another program: one service, which tests replace.
#pragma once

#include <QString>
#include <functional>

namespace process {

// Starts `program` without arguments in the folder `workDir`, detached from this process, shown normally.
// False when it could not be started.
bool startDetached(const QString& program, const QString& workDir);

// Tests: start programs through `fn` instead; an empty function restores the real start.
void setLauncher(std::function<bool(const QString& program, const QString& workDir)> fn);

} // namespace process
