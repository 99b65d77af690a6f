#pragma once
// The main of every benchmark program: Google Benchmark's own run, with every output format
// working for every program. The library's CSV writer prints its header from the first
// benchmark and stops the program when a later one brings a counter the header lacks; here CSV
// (on screen or into --benchmark_out) is written once at the end, with every counter in the
// header and an empty cell where a benchmark has none.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace bench {

// The library marks its CSV writer as going away; it is still the format scripts/bench.sh reads.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
class WholeRunCsvReporter : public benchmark::CSVReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        runs_.insert(runs_.end(), runs.begin(), runs.end());
    }
    void Finalize() override {
        if (!runs_.empty())
            benchmark::CSVReporter::ReportRuns(runs_);
        runs_.clear();
        benchmark::CSVReporter::Finalize();
    }

private:
    std::vector<Run> runs_;
};
#pragma GCC diagnostic pop

struct Options {
    bool csvOnScreen = false;
    bool csvInFile = false;
    bool fileNamed = false;
};

inline Options& TheOptions() {
    static Options options;
    return options;
}

// Reads the output flags before the library takes them out of argv, then lets it parse the
// rest. False (after the library's message) when an argument is not a benchmark flag.
inline bool Initialize(int& argc, char** argv) {
    Options& options = TheOptions();
    for (int i = 1; i < argc; ++i) {
        options.csvOnScreen |= std::strcmp(argv[i], "--benchmark_format=csv") == 0;
        options.csvInFile |= std::strcmp(argv[i], "--benchmark_out_format=csv") == 0;
        options.fileNamed |= std::strncmp(argv[i], "--benchmark_out=", 16) == 0;
    }
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

// Runs the benchmarks the flags select.
inline void Run() {
    const Options& options = TheOptions();
    std::unique_ptr<benchmark::BenchmarkReporter> screen;
    std::unique_ptr<benchmark::BenchmarkReporter> file;
    if (options.csvOnScreen)
        screen = std::make_unique<WholeRunCsvReporter>();
    if (options.csvInFile && options.fileNamed)
        file = std::make_unique<WholeRunCsvReporter>();
    if (!screen) {
        // The library's choice for the screen (console or JSON, colours as flagged).
        benchmark::RunSpecifiedBenchmarks(nullptr, file.get());
    } else {
        benchmark::RunSpecifiedBenchmarks(screen.get(), file.get());
    }
    benchmark::Shutdown();
}

inline int Main(int argc, char** argv) {
    if (!Initialize(argc, argv))
        return 1;
    Run();
    return 0;
}

// For benchmarks that draw with Qt or make widgets: an application without a display.
inline int MainOffscreen(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    return Main(argc, argv);
}

}  // namespace bench
