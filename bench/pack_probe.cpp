// A picture pack extracted into the image store as start-up does it, beside a plain read of the same bytes,
// each in a process of its own: what a pack costs the first time a program touches it, page faults of its
// memory and first calls included, which a benchmark repeating the work in one process hides.
//   velmora_pack_probe read|extract [archive]   one run: times the work alone, prints
//       "work <wall ns> <cpu ns of its thread> <minor faults>" and "process <cpu ns> <minor faults>" (its
//       whole life so far)
//   velmora_pack_probe pairs [pairs, 15] [archive]   runs itself read, extract, read, extract, ... and prints
//       each round and the median, minimum and maximum of extract over read, for the work and for the whole
//       process (processor time of the process and wall time from its start to its end)
// The archive defaults to the largest picture pack of the sample course next to the program. Both sides read
// it through textfile::readBytes(), as the pack reader does (the same opening, the same buffer), after the
// pairs have read it once into the page cache and a few unmeasured pairs have run.
#include "app/extractfiles.h"
#include "app/globals.h"
#include "app/records.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QString largestPack() {
    const QFileInfoList packs = QDir(QStringLiteral(VELMORA_BIN_DIR "/dat/common"))
                                    .entryInfoList({QStringLiteral("*.dat")}, QDir::Files, QDir::Size);
    return packs.isEmpty() ? QString() : packs.first().filePath();
}

qint64 nanoseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

qint64 processCpu() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000000 +
           (qint64(usage.ru_utime.tv_usec) + usage.ru_stime.tv_usec) * 1000;
}

// One run in this process. Both sides set up the same before the clocks start, and both keep what they read
// until the clocks have stopped: the store keeps the pack's bytes, so the read keeps its bytes too.
int runOnce(bool extract, const QString& archive) {
    CKM store;
    Globals::s_pCurKM = &store;
    std::optional<QByteArray> bytes;
    bool ok = true;
    // The clocks' first calls, out of the measure.
    nanoseconds(CLOCK_MONOTONIC);
    nanoseconds(CLOCK_THREAD_CPUTIME_ID);
    minorFaults();
    const long faults = minorFaults();
    const qint64 wall = nanoseconds(CLOCK_MONOTONIC);
    const qint64 cpu = nanoseconds(CLOCK_THREAD_CPUTIME_ID);
    if (extract) {
        // As CKM::LoadImagePacks() reads each pack.
        CExtractFiles reader(archive);
        ok = reader.LoadPack() == CExtractFiles::PackLoad::Loaded;
    } else {
        bytes = textfile::readBytes(archive);
        ok = bytes.has_value();
    }
    const qint64 cpuEnd = nanoseconds(CLOCK_THREAD_CPUTIME_ID);
    const qint64 wallEnd = nanoseconds(CLOCK_MONOTONIC);
    const long faultsEnd = minorFaults();
    if (!ok || (extract && store.m_arrPack.empty())) {
        std::fprintf(stderr, "%s failed on %s\n", extract ? "extraction" : "read", qPrintable(archive));
        return 1;
    }
    std::printf("work %lld %lld %ld\n", static_cast<long long>(wallEnd - wall),
                static_cast<long long>(cpuEnd - cpu), faultsEnd - faults);
    std::printf("process %lld %ld\n", static_cast<long long>(processCpu()), minorFaults());
    std::fflush(stdout);
    Globals::s_pCurKM = nullptr;
    return 0;
}

struct Run {
    double workWall = 0, workCpu = 0, workFaults = 0; // the timed work
    double wall = 0, cpu = 0, faults = 0;             // the whole process, start to end
};

// Runs this program once in `mode` and measures it from the outside as well.
bool runChild(const char* self, const char* mode, const std::string& archive, Run& run) {
    int out[2];
    if (pipe(out) != 0)
        return false;
    const qint64 start = nanoseconds(CLOCK_MONOTONIC);
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(self, self, mode, archive.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            text.append(buffer, size_t(n));
        else if (errno != EINTR)
            break;
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    run.wall = double(nanoseconds(CLOCK_MONOTONIC) - start);
    run.cpu = (double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec)) * 1e9 +
              (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) * 1e3;
    run.faults = double(usage.ru_minflt);
    long long wall = 0, cpu = 0;
    long faults = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str(), "work %lld %lld %ld", &wall, &cpu, &faults) != 3)
        return false;
    run.workWall = double(wall);
    run.workCpu = double(cpu);
    run.workFaults = double(faults);
    return true;
}

void summary(const char* what, std::vector<double> ratios, double limit) {
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    const double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    const auto above = std::count_if(ratios.begin(), ratios.end(), [limit](double r) { return r > limit; });
    std::printf("%-22s median %.3f  min %.3f  max %.3f  rounds above %.2f: %td of %zu\n", what, median,
                ratios.front(), ratios.back(), limit, above, n);
}

double loadAverage() {
    double load = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = -1;
        std::fclose(f);
    }
    return load;
}

constexpr int kWarmPairs = 5;

int runPairs(const char* self, int pairs, const QString& archive) {
    const std::string path = QFile::encodeName(archive).toStdString();
    // Both sides find the pack in the page cache: it is read once before the first round.
    if (!textfile::readBytes(archive)) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    std::printf("%s (%lld bytes), load %.2f\n", path.c_str(),
                static_cast<long long>(QFileInfo(archive).size()), loadAverage());
    std::printf("round  read: work us cpu us faults | process ms cpu ms faults"
                "  extract: work us cpu us faults | process ms cpu ms faults"
                "  ratio: work cpu | process cpu\n");
    // Unmeasured pairs first: the first processes of a burst run at a lower processor clock and find the
    // libraries' pages cold, each side in turn (reads of 2.4 ms against 0.33 ms later were seen).
    for (int warm = 0; warm < kWarmPairs; ++warm) {
        Run read, extract;
        if (!runChild(self, "read", path, read) || !runChild(self, "extract", path, extract)) {
            std::fprintf(stderr, "warm-up pair %d failed\n", warm + 1);
            return 1;
        }
    }
    std::vector<double> work, workCpu, wall, cpu;
    double leastRead = 0, leastExtract = 0;
    for (int round = 1; round <= pairs; ++round) {
        Run read, extract;
        if (!runChild(self, "read", path, read) || !runChild(self, "extract", path, extract)) {
            std::fprintf(stderr, "round %d failed\n", round);
            return 1;
        }
        leastRead = round == 1 ? read.workWall : std::min(leastRead, read.workWall);
        leastExtract = round == 1 ? extract.workWall : std::min(leastExtract, extract.workWall);
        work.push_back(extract.workWall / read.workWall);
        workCpu.push_back(extract.workCpu / read.workCpu);
        wall.push_back(extract.wall / read.wall);
        cpu.push_back(extract.cpu / read.cpu);
        std::printf("%5d  %7.1f %7.1f %4.0f | %6.2f %6.2f %5.0f  %7.1f %7.1f %4.0f | %6.2f %6.2f %5.0f"
                    "  %.3f %.3f | %.3f %.3f\n",
                    round, read.workWall / 1e3, read.workCpu / 1e3, read.workFaults, read.wall / 1e6,
                    read.cpu / 1e6, read.faults, extract.workWall / 1e3, extract.workCpu / 1e3,
                    extract.workFaults, extract.wall / 1e6, extract.cpu / 1e6, extract.faults, work.back(),
                    workCpu.back(), wall.back(), cpu.back());
        std::fflush(stdout);
    }
    std::printf("extract over read, %d rounds, load %.2f at the end:\n", pairs, loadAverage());
    summary("work, wall", work, 1.3);
    summary("work, cpu", workCpu, 1.3);
    summary("process, wall", wall, 1.3);
    summary("process, cpu", cpu, 1.3);
    // A run held up by another process says nothing of either side: the least of each is what the work costs.
    std::printf("work, least extraction %.1f us over least read %.1f us: %.3f\n", leastExtract / 1e3,
                leastRead / 1e3, leastExtract / leastRead);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "pairs";
    if (mode == "read" || mode == "extract") {
        const QString archive = argc > 2 ? QFile::decodeName(argv[2]) : largestPack();
        return runOnce(mode == "extract", archive);
    }
    if (mode == "pairs") {
        const int pairs = argc > 2 ? std::atoi(argv[2]) : 15;
        const QString archive = argc > 3 ? QFile::decodeName(argv[3]) : largestPack();
        if (pairs < 1 || archive.isEmpty()) {
            std::fprintf(stderr, "usage: %s pairs [pairs] [archive] (no sample course: build samplecourse)\n",
                         argv[0]);
            return 2;
        }
        // The program itself, by its absolute name: each run is a new process of it.
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0)
            return 1;
        self[n] = 0;
        return runPairs(self, pairs, archive);
    }
    std::fprintf(stderr, "usage: %s read|extract [archive] | pairs [pairs] [archive]\n", argv[0]);
    return 2;
}
