// Counts how often and how long SQLite's connections wait for another connection's lock.
#pragma once

#include <vector>

namespace lockwaits {

// One sleep of a busy wait: on which thread (its kernel id) and for how long.
struct Wait {
    long thread = 0;
    long long microseconds = 0;
};

// From now on connections opened without a file system layer of their own use one that notes every sleep
// of their busy waits (SQLite sleeps through its file system layer); earlier connections are not seen.
// Once installed it stays. In a program started with VELMORA_LOCK_WAITS=<file> and this library
// preloaded, it is installed at the start and every sleep is also appended to that file.
void install();

// The sleeps noted in this process so far, in their order.
std::vector<Wait> waits();
// The sleeps a program appended to `file`.
std::vector<Wait> fromFile(const char* file);

// The kernel id of the calling thread.
long thisThread();

} // namespace lockwaits
