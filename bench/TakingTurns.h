#pragma once
// Our side and a reference that both write to the disk, run in the same repetition: each side
// starts with the disk written back (or one would flush the other's last output with its own),
// and the two take turns going first, so a change in the machine's load or the disk's state falls
// on both alike.

#include "bench/Reference.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include <unistd.h>

namespace bench {

// `ours` is timed as the benchmark's iteration, the reference with the timer paused; sets the
// comparison as SetComparison does. False, with the benchmark skipped with `referenceFailed`,
// when the reference failed to run.
template <class Ours>
bool CompareTakingTurns(benchmark::State& state, const char* counter, Ours&& ours,
                        const std::function<bool()>& reference, const char* referenceFailed) {
    std::vector<double> laps, theirs;
    const auto runReference = [&] {
        sync();
        const std::vector<double> one = TimeRuns(1, reference);
        theirs.insert(theirs.end(), one.begin(), one.end());
        if (one.empty())
            state.SkipWithError(referenceFailed);
        return !one.empty();
    };
    for (auto _ : state) {
        state.PauseTiming();
        const bool referenceFirst = laps.size() % 2 == 1;
        if (referenceFirst && !runReference())
            return false;
        sync();
        state.ResumeTiming();
        {
            Lap lap(laps);
            ours();
        }
        state.PauseTiming();
        if (!referenceFirst && !runReference())
            return false;
        state.ResumeTiming();
    }
    SetComparison(state, counter, laps, theirs);
    return true;
}

}  // namespace bench
