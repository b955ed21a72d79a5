// A file system layer over SQLite's own that notes the sleeps of busy waits: in the tests' process, and
// preloaded into the program the tests start.
#include "tests/common/lockwaits.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace lockwaits {

namespace {

sqlite3_vfs g_layer;
sqlite3_vfs* g_below = nullptr;
std::mutex g_mutex;
std::vector<Wait> g_waits;
int g_file = -1;

int noteSleep(sqlite3_vfs*, int microseconds) {
    const Wait wait{thisThread(), microseconds};
    {
        std::lock_guard lock(g_mutex);
        g_waits.push_back(wait);
    }
    if (g_file >= 0) {
        char line[64];
        const int n = snprintf(line, sizeof line, "%ld %lld\n", wait.thread, wait.microseconds);
        if (n > 0) [[maybe_unused]]
            const ssize_t written = write(g_file, line, size_t(n));
    }
    return g_below->xSleep(g_below, microseconds);
}

// In a program started to have its waits noted.
__attribute__((constructor)) void installWhenAsked() {
    const char* file = getenv("VELMORA_LOCK_WAITS");
    if (!file || !*file)
        return;
    g_file = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    install();
}

} // namespace

long thisThread() {
    return long(syscall(SYS_gettid));
}

void install() {
    std::lock_guard lock(g_mutex);
    if (g_below)
        return;
    g_below = sqlite3_vfs_find(nullptr);
    if (!g_below)
        return;
    g_layer = *g_below;
    g_layer.zName = "velmora-lockwaits";
    g_layer.xSleep = noteSleep;
    sqlite3_vfs_register(&g_layer, 1);
}

std::vector<Wait> waits() {
    std::lock_guard lock(g_mutex);
    return g_waits;
}

std::vector<Wait> fromFile(const char* file) {
    std::vector<Wait> out;
    if (FILE* f = fopen(file, "r")) {
        Wait w;
        while (fscanf(f, "%ld %lld", &w.thread, &w.microseconds) == 2)
            out.push_back(w);
        fclose(f);
    }
    return out;
}

} // namespace lockwaits
