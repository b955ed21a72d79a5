// Helpers of the benchmarks that time a program of their own from its start to its page loaded.
#pragma once

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

// A copy of the sample course, made once per run of the benchmarks.
QString courseCopy();
struct ProbeRun {
    double seconds = -1;   // until it reported "loaded 1"; negative when it failed
    double cpuSeconds = 0; // processor time of its whole process tree until then
};
// Starts `program` (beside the benchmarks) and measures it until it reports "loaded 1"; then lets it end.
ProbeRun runToLoaded(const QString& program, const QStringList& args);
// runToLoaded(program, args).seconds.
double timeToLoaded(const QString& program, const QStringList& args);
// Each iteration one run of `program`, timed by timeToLoaded().
void runProbe(benchmark::State& state, const QString& program, const QStringList& args);
// Each iteration one load of the page file `page` of the copy's skin folder, through the program's page
// host ("host") or through file:// in a bare view ("file").
void runPageProbe(benchmark::State& state, const char* how, const QString& page);
// Ten runs, reported with their minimum beside the mean and median.
void tenRuns(benchmark::internal::Benchmark* b);
// tenRuns() of one iteration each, manual time, only the statistics reported.
void tenStarts(benchmark::internal::Benchmark* b);
