// Starting another program: one service, which tests replace; a lock that ends with its process.
#pragma once

#include <QString>
#include <functional>

namespace process {

// Starts `program` without arguments in the folder `workDir`, detached from this process, shown normally.
// False when it could not be started.
bool startDetached(const QString& program, const QString& workDir);

// Tests: start programs through `fn` instead; an empty function restores the real start.
void setLauncher(std::function<bool(const QString& program, const QString& workDir)> fn);

// An advisory lock on a file: the system lets go of it when the process ends, however it ends, so a lock
// file left by a killed run or copied with its folder holds nobody out. The file stays; only the lock
// counts.
class FileLock {
public:
    enum class Result { Locked, HeldByOther, Failed };
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock on `path` (made when missing) without waiting.
    Result tryLock(const QString& path);
    void unlock();

private:
    int m_fd = -1;
};

} // namespace process
