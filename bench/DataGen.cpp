// How long each part of the installation data takes to make: the build reruns the generator
// whenever it changes, so the whole set must stay a matter of seconds.

#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"

#include "data/DataSet.h"
#include "data/VcdAudio.h"

namespace {

// Each iteration builds one part into a fresh DataSet, so parts never pile up across runs, then
// totals the bytes of every skin and sample entry; the MB counter keeps the last iteration's
// total, e.g. 2,500,000 bytes shows as 2.5.
void RunPart(benchmark::State& state, void (*part)(datagen::DataSet&)) {
    for (auto _ : state) {
        datagen::DataSet set;
        part(set);
        size_t bytes = 0;
        for (const auto& [name, data] : set.skin) bytes += data.size();
        for (const auto& [name, data] : set.samples) bytes += data.size();
        // Using the sum keeps the data reads it depends on from being optimised away.
        benchmark::DoNotOptimize(bytes);
        state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    }
}

void BM_FrameSkin(benchmark::State& state) { RunPart(state, datagen::AddFrameSkin); }
void BM_Buttons(benchmark::State& state) { RunPart(state, datagen::AddButtons); }
void BM_Icons(benchmark::State& state) { RunPart(state, datagen::AddIcons); }
void BM_Themes(benchmark::State& state) { RunPart(state, datagen::AddThemes); }
void BM_Sounds(benchmark::State& state) { RunPart(state, datagen::AddSounds); }
void BM_SampleAlbums(benchmark::State& state) { RunPart(state, datagen::AddSampleAlbums); }

// The track is not added to a DataSet, so it has no MB counter; only its result is kept alive.
void BM_VcdTrack(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(datagen::VcdTrackWav());
}

BENCHMARK(BM_FrameSkin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Buttons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Icons)->Unit(benchmark::kMillisecond);
// These three run exactly twice instead of letting the library choose the iteration count.
BENCHMARK(BM_Themes)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Sounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleAlbums)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_VcdTrack)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return bench::MainOffscreen(argc, argv); }
