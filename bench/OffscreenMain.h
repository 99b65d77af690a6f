#pragma once
// The main of a benchmark that draws text or pictures with Qt: a GUI application without a
// display around Google Benchmark's own run.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>

inline int RunBenchmarksOffscreen(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
