#pragma once
// Running a reference tool beside our own code, and summing up both sides the same way: each
// run is timed on its own and the median is compared, so one lucky or unlucky run (a cold
// cache, a busy neighbour) moves neither side.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// Runs a program from PATH with its output thrown away, in `folder` when one is given, and
// waits for it; true when it ran and answered success.
inline bool RunTool(std::vector<std::string> argv, const std::string& folder = "") {
    std::vector<char*> args;
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    int status = -1;
    const bool started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started)
        return false;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// `cp -r` of `folder` to `copy`, then a flush of every file and folder of the copy, each on its
// own: what a copy that puts each file on the disk before it takes its name writes.
inline bool CopyFlushingEachFile(const std::string& folder, const std::string& copy) {
    return RunTool({"sh", "-c", "cp -r \"$0\" \"$1\" && find \"$1\" -exec sync -- {} +", folder, copy});
}

inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Seconds of each of `runs` calls of `work`; empty when a call answers false.
template <class Work>
std::vector<double> TimeRuns(int runs, Work&& work) {
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (!work())
            return {};
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return seconds;
}

// Times each iteration of a benchmark loop: `for (auto _ : state) { Lap lap(laps); ... }`.
class Lap {
public:
    explicit Lap(std::vector<double>& laps) : laps_(laps), start_(std::chrono::steady_clock::now()) {}
    ~Lap() { laps_.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count()); }

private:
    std::vector<double>& laps_;
    std::chrono::steady_clock::time_point start_;
};

// The system's load over the last minute, printed beside each figure: on a busy machine a
// ratio says less.
inline double LoadAverage() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Our median over the reference's as `counter`, with both medians in milliseconds ("ours_ms",
// "reference_ms") and the load; nothing when either side has no run.
inline void SetComparison(benchmark::State& state, const char* counter, const std::vector<double>& ours,
                          const std::vector<double>& theirs) {
    if (ours.empty() || theirs.empty())
        return;
    state.counters[counter] = Median(ours) / Median(theirs);
    state.counters["ours_ms"] = Median(ours) * 1e3;
    state.counters["reference_ms"] = Median(theirs) * 1e3;
    state.counters["load"] = LoadAverage();
}

// Our side and the reference run by run, one after the other, so a change in the machine's
// load falls on both: `ours` is timed as the benchmark's iteration, the reference between two
// iterations with the timer paused. Sets the comparison as SetComparison does; the reference
// failing to run skips the benchmark with that message.
template <class Ours>
void CompareInterleaved(benchmark::State& state, const char* counter, Ours&& ours,
                        const std::function<bool()>& reference, const char* referenceFailed) {
    std::vector<double> laps, theirs;
    for (auto _ : state) {
        {
            Lap lap(laps);
            ours();
        }
        state.PauseTiming();
        const std::vector<double> one = TimeRuns(1, reference);
        state.ResumeTiming();
        if (one.empty()) {
            state.SkipWithError(referenceFailed);
            return;
        }
        theirs.push_back(one.front());
    }
    SetComparison(state, counter, laps, theirs);
}

// Sets the counter to our median over the reference's median, the reference run as often as
// ours ran in this repetition (at most 50 times); no counter when the reference fails to run.
inline void CompareMedians(benchmark::State& state, const char* counter, const std::vector<double>& ours,
                           const std::function<bool()>& reference) {
    const int runs = static_cast<int>(std::min<size_t>(ours.size(), 50));
    SetComparison(state, counter, ours, TimeRuns(runs, reference));
}

}  // namespace bench
