// Start-up to the home page loaded: the program's own start-up beside a bare browser program loading the
// same home page, each a new process per run, on a copy of the sample course.
#include "bench/probes.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

// A copy of the sample course (the program writes its database, run log and pages into it).
QString courseCopy() {
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        const QString from = QStringLiteral(VELMORA_BIN_DIR);
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (QFileInfo(file).isExecutable()) // the program itself
                continue;
            const QString to = dir->path() + file.mid(from.size());
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(file, to);
        }
    }
    return dir->path();
}

namespace {

// Processor seconds of process `root` and every process below it, as the kernel counts them at this
// moment: its threads, its children still running and the children it has already reaped.
double treeCpuSeconds(qint64 root) {
    QHash<qint64, qint64> parent;
    QHash<qint64, double> cpu;
    const double tick = double(sysconf(_SC_CLK_TCK));
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& name : pids) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number)
            continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = f.readAll();
        // The fields after the command name, which is in parentheses and may hold spaces.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 15)
            continue;
        parent.insert(pid, fields[1].toLongLong());
        cpu.insert(pid, (fields[11].toDouble() + fields[12].toDouble() + fields[13].toDouble() +
                         fields[14].toDouble()) /
                            tick);
    }
    double total = 0;
    for (auto it = cpu.cbegin(); it != cpu.cend(); ++it) {
        for (qint64 p = it.key(); p > 1; p = parent.value(p, 0))
            if (p == root) {
                total += it.value();
                break;
            }
    }
    return total;
}

} // namespace

ProbeRun runToLoaded(const QString& program, const QStringList& args) {
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (geteuid() == 0) // the browser engine refuses to run its sandbox as root
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    proc.setProcessEnvironment(env);
    proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    proc.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program, args);
    QByteArray out;
    ProbeRun run;
    while (proc.waitForReadyRead(60000)) {
        out += proc.readAllStandardOutput();
        if (out.contains("loaded")) {
            if (out.contains("loaded 1")) {
                run.seconds = timer.nsecsElapsed() / 1e9;
                run.cpuSeconds = treeCpuSeconds(proc.processId());
            }
            break;
        }
    }
    if (!proc.waitForFinished(30000)) {
        proc.kill();
        proc.waitForFinished();
    }
    return run;
}

double timeToLoaded(const QString& program, const QStringList& args) {
    return runToLoaded(program, args).seconds;
}

void runProbe(benchmark::State& state, const QString& program, const QStringList& args) {
    for (auto _ : state) {
        const double s = timeToLoaded(program, args);
        if (s < 0) {
            state.SkipWithError("the page did not load");
            break;
        }
        state.SetIterationTime(s);
    }
}

namespace {

// The program's start-up to "home loaded" beside the bare program loading the page the program wrote,
// in pairs (bare, then program) so that both meet the same load on a shared machine. The time is the
// program's; the counters give the bare program's time and, for both, the processor time of the whole
// process tree up to the page loaded.
void BM_StartupPair(benchmark::State& state) {
    const QString home = courseCopy() + QStringLiteral("/pf_blue/.home.htm");
    if (!QFile::exists(home) && timeToLoaded(QStringLiteral("velmora_startup_probe"), {courseCopy()}) < 0) {
        state.SkipWithError("the program did not write its home page");
        return;
    }
    for (auto _ : state) {
        const ProbeRun bare = runToLoaded(QStringLiteral("velmora_startup_bare"), {home});
        const ProbeRun program = runToLoaded(QStringLiteral("velmora_startup_probe"), {courseCopy()});
        if (bare.seconds < 0 || program.seconds < 0) {
            state.SkipWithError("the page did not load");
            break;
        }
        state.SetIterationTime(program.seconds);
        state.counters["bare_s"] = bare.seconds;
        state.counters["wall_ratio"] = program.seconds / bare.seconds;
        state.counters["cpu_s"] = program.cpuSeconds;
        state.counters["bare_cpu_s"] = bare.cpuSeconds;
        state.counters["cpu_ratio"] = bare.cpuSeconds > 0 ? program.cpuSeconds / bare.cpuSeconds : 0;
    }
}

double minimum(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

} // namespace

void runPageProbe(benchmark::State& state, const char* how, const QString& page) {
    runProbe(state, QStringLiteral("velmora_page_probe"),
             {QLatin1String(how), courseCopy() + QStringLiteral("/pf_blue"), page});
}

void tenRuns(benchmark::internal::Benchmark* b) {
    b->Repetitions(10)->ComputeStatistics("min", minimum);
}

void tenStarts(benchmark::internal::Benchmark* b) {
    tenRuns(b);
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_StartupPair)->Apply(tenStarts);

// --- The exercise list: the program's page host beside a bare view reading the file -------------------

namespace {

// The sample course's exercise list (255 questions, written when the program opens it) with its question
// rows repeated to `questions` rows, as ".exer<questions>.htm" in the copy's skin folder; empty when the
// program did not write its list.
QString exercisePage(int questions) {
    const QString skin = courseCopy() + QStringLiteral("/pf_blue/");
    const QString name = QStringLiteral(".exer%1.htm").arg(questions);
    if (QFile::exists(skin + name))
        return name;
    if (!QFile::exists(skin + QStringLiteral(".exer.htm")))
        timeToLoaded(QStringLiteral("velmora_startup_probe"), {courseCopy(), QStringLiteral("exercise")});
    QFile in(skin + QStringLiteral(".exer.htm"));
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray page = in.readAll();
    const qsizetype first = page.indexOf("<tr class=\"row\"");
    const qsizetype end = page.indexOf("</table>", first);
    const qsizetype rows = page.mid(first, end - first).count("<tr class=\"row\"");
    if (first < 0 || end < 0 || rows == 0)
        return QString();
    const QByteArray block = page.mid(first, end - first);
    QFile out(skin + name);
    if (!out.open(QIODevice::WriteOnly))
        return QString();
    out.write(page.left(first));
    for (qsizetype n = 0; n < questions; n += rows)
        out.write(block);
    out.write(page.mid(end));
    return name;
}

void runPage(benchmark::State& state, const char* how) {
    const QString page = exercisePage(int(state.range(0)));
    if (page.isEmpty())
        return state.SkipWithError("the program did not write its exercise list");
    runPageProbe(state, how, page);
}

// Load to the page laid out, each in a new process (the process start is common to both).
void BM_PageExerciseHost(benchmark::State& state) {
    runPage(state, "host");
}
void BM_PageExerciseFile(benchmark::State& state) {
    runPage(state, "file");
}
BENCHMARK(BM_PageExerciseFile)->Arg(255)->Arg(2550)->Arg(25500)->Apply(tenStarts);
BENCHMARK(BM_PageExerciseHost)->Arg(255)->Arg(2550)->Arg(25500)->Apply(tenStarts);

} // namespace
