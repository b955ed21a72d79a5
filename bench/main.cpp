// Benchmark entry: a headless application (pictures and question frames need one) and silent message boxes.
#include "platform/msgbox.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

int main(int argc, char** argv) {
    // Always offscreen: the picture format a screen prefers changes what a decode costs.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    setMessageBoxHandler([](const MessageBoxCall&) { return IDOK; });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
