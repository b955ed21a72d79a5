// Start-up to the home page loaded: the program's own start-up beside a bare browser program loading the
// same home page, each a new process per run, on a copy of the sample course.
#include "bench/probes.h"
#include "bench/servedpage.h"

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
#include <map>
#include <memory>
#include <unistd.h>

namespace {

// Copies the sample course next to the program into `dir` (the program writes its database, run log and
// pages into its folder).
void copySampleCourse(const QString& dir) {
    const QString from = QStringLiteral(VELMORA_BIN_DIR);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (QFileInfo(file).isExecutable()) // the program itself
            continue;
        const QString to = dir + file.mid(from.size());
        QDir().mkpath(QFileInfo(to).path());
        QFile::copy(file, to);
    }
}

} // namespace

QString courseCopy() {
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        copySampleCourse(dir->path());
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
    // The figures are read: the probe may end (see bench/startup_measured.h).
    proc.write("\n");
    proc.closeWriteChannel();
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

// The program's start-up to "home loaded" beside the bare program loading the same page, in pairs (bare,
// then program) so that both meet the same load on a shared machine. The time is the program's; the
// counters give the bare program's time and, for both, the processor time of the whole process tree up to
// the page loaded.
void BM_StartupPair(benchmark::State& state) {
    const QString written = courseCopy() + QStringLiteral("/pf_blue/.home.htm");
    if (!QFile::exists(written) &&
        timeToLoaded(QStringLiteral("velmora_startup_probe"), {courseCopy()}) < 0) {
        state.SkipWithError("the program did not write its home page");
        return;
    }
    const QString home = servedCopy(written);
    if (home.isEmpty()) {
        state.SkipWithError("the home page could not be copied for the bare program");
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

// --- Start-up with a large course: the same program on the sample course and on one a hundred times larger

namespace {

// The sample course's catalogue with its question lines repeated to `questions` lines (each round's ids
// moved past the last round's) and its paper repeated once per round on those questions: a course that
// grows as a real one does, in questions and in papers.
QByteArray largerCatalogue(const QByteArray& sample, int questions) {
    QList<QByteArray> head, tms, tests;
    for (const QByteArray& line : sample.split('\n')) {
        if (line.startsWith("<type:tm>"))
            tms.append(line);
        else if (line.startsWith("<type:test>"))
            tests.append(line);
        else if (!line.isEmpty())
            head.append(line);
    }
    if (tms.isEmpty())
        return QByteArray();
    const qsizetype round = tms.size();
    auto shifted = [](const QByteArray& line, const char* tag, int by) {
        const qsizetype at = line.indexOf(tag);
        if (at < 0)
            return line;
        const qsizetype start = at + qstrlen(tag);
        const qsizetype end = line.indexOf('>', start);
        return line.left(start) + QByteArray::number(line.mid(start, end - start).toInt() + by) +
               line.mid(end);
    };
    QByteArray out = head.join('\n') + '\n';
    const qsizetype rounds = (questions + round - 1) / round;
    for (qsizetype i = 0; i < questions; ++i)
        out += shifted(tms[i % round], "<tmid:", int(i / round * round)) + '\n';
    for (qsizetype r = 0; r < rounds; ++r)
        for (const QByteArray& line : tests)
            out += shifted(shifted(line, "<testid:", int(r)), "<tmid:", int(r * round)) + '\n';
    return out;
}

// A copy of the sample course whose catalogue holds `questions` questions (the sample's own with 0), run
// once so that its database holds a status row for every question, as a course in use does.
QString sizedCourse(int questions) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> dirs;
    std::unique_ptr<QTemporaryDir>& dir = dirs[questions];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        copySampleCourse(dir->path());
        if (questions > 0) {
            QFile catalogue(dir->path() + QStringLiteral("/dat/tmdb/0000.dat"));
            if (!catalogue.open(QIODevice::ReadOnly))
                return QString();
            const QByteArray larger = largerCatalogue(catalogue.readAll(), questions);
            catalogue.close();
            if (larger.isEmpty() || !catalogue.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                catalogue.write(larger) != larger.size())
                return QString();
        }
        if (timeToLoaded(QStringLiteral("velmora_startup_probe"), {dir->path()}) < 0)
            return QString();
    }
    return dir->path();
}

// The program's start-up to "home loaded" on the larger course beside the same on the sample course, in
// pairs (sample, then larger). The time is the larger course's; the counters give the sample course's time
// and, for both, the processor time of the whole process tree up to the page loaded.
void BM_StartupCourseSize(benchmark::State& state) {
    const QString sample = sizedCourse(0);
    const QString larger = sizedCourse(int(state.range(0)));
    if (sample.isEmpty() || larger.isEmpty())
        return state.SkipWithError("the program did not start on its course");
    for (auto _ : state) {
        const ProbeRun small = runToLoaded(QStringLiteral("velmora_startup_probe"), {sample});
        const ProbeRun large = runToLoaded(QStringLiteral("velmora_startup_probe"), {larger});
        if (small.seconds < 0 || large.seconds < 0) {
            state.SkipWithError("the page did not load");
            break;
        }
        state.SetIterationTime(large.seconds);
        state.counters["sample_s"] = small.seconds;
        state.counters["wall_ratio"] = large.seconds / small.seconds;
        state.counters["cpu_s"] = large.cpuSeconds;
        state.counters["sample_cpu_s"] = small.cpuSeconds;
        state.counters["cpu_ratio"] = small.cpuSeconds > 0 ? large.cpuSeconds / small.cpuSeconds : 0;
    }
}
BENCHMARK(BM_StartupCourseSize)->Arg(25500)->Apply(tenStarts);

} // namespace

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
