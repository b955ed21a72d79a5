// Start-up to the home page loaded: the program's own start-up beside a bare browser program loading the
// same home page, each a new process per run, on a copy of the sample course.
#include "bench/probes.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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

// Starts `program` and returns the seconds until it reports "loaded 1", or a negative number when it
// fails; then lets it end.
double timeToLoaded(const QString& program, const QStringList& args) {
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
    double seconds = -1;
    while (proc.waitForReadyRead(60000)) {
        out += proc.readAllStandardOutput();
        if (out.contains("loaded")) {
            if (out.contains("loaded 1"))
                seconds = timer.nsecsElapsed() / 1e9;
            break;
        }
    }
    if (!proc.waitForFinished(30000)) {
        proc.kill();
        proc.waitForFinished();
    }
    return seconds;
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

// The program's start-up to "home loaded"; its first run also writes the home page the bare program loads.
void BM_StartupProgram(benchmark::State& state) {
    runProbe(state, QStringLiteral("velmora_startup_probe"), {courseCopy()});
}

void BM_StartupBarePage(benchmark::State& state) {
    const QString home = courseCopy() + QStringLiteral("/pf_blue/.home.htm");
    if (!QFile::exists(home) && timeToLoaded(QStringLiteral("velmora_startup_probe"), {courseCopy()}) < 0) {
        state.SkipWithError("the program did not write its home page");
        return;
    }
    runProbe(state, QStringLiteral("velmora_startup_bare"), {home});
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

// Measured in one run, one after the other (--benchmark_enable_random_interleaving=true mixes their runs).
BENCHMARK(BM_StartupBarePage)->Apply(tenStarts);
BENCHMARK(BM_StartupProgram)->Apply(tenStarts);

// --- The exercise list: the program's page host beside a bare view reading the file -------------------

namespace {

// The sample course's exercise list (255 questions, written by the program's start-up) with its question
// rows repeated to `questions` rows, as ".exer<questions>.htm" in the copy's skin folder; empty when the
// program did not write its list.
QString exercisePage(int questions) {
    const QString skin = courseCopy() + QStringLiteral("/pf_blue/");
    const QString name = QStringLiteral(".exer%1.htm").arg(questions);
    if (QFile::exists(skin + name))
        return name;
    if (!QFile::exists(skin + QStringLiteral(".exer.htm")))
        timeToLoaded(QStringLiteral("velmora_startup_probe"), {courseCopy()});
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
