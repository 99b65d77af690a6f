// The editor's undo stack on a 4000 x 3000 photo: a push copies the whole layer, undo and redo
// only trade owners. The push benchmark runs three times past the twelve slots, so it times
// both filling the stack (each push takes fresh memory: "fill_ms") and the steady state where
// the oldest step makes room ("full_ms"), each the median of its pushes. "held_MB" is what the
// full stack holds as the system counts it: the growth of the process's resident memory from
// before the first push to the end, and "steps" the steps the stack holds then.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/Reference.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "editor/document/QivImagerDoc.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

std::unique_ptr<CRaster> MakePhoto() {
    auto photo = std::make_unique<CRaster>(kWidth, kHeight, 24, kImageUnknown);
    photo->FillBytes(0x5A);
    return photo;
}

// Resident memory of this process in bytes, from /proc/self/statm.
double ResidentBytes() {
    long pages = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

void BM_PushWorkingImageStep(benchmark::State& state) {
    CQivImagerDoc doc;
    CUndoStack stack;
    doc.SetUndoSteps(&stack);
    doc.m_workingImage = MakePhoto();
    const double before = ResidentBytes();
    std::vector<double> laps;
    for (auto _ : state) {
        bench::Lap lap(laps);
        doc.PushUndoStep(UNDO_WORKING_IMAGE);
    }
    const double after = ResidentBytes();
    const size_t filling = std::min<size_t>(laps.size(), kUndoSlots);
    state.counters["fill_ms"] = 1000 * bench::Median({laps.begin(), laps.begin() + filling});
    if (laps.size() > filling)
        state.counters["full_ms"] = 1000 * bench::Median({laps.begin() + filling, laps.end()});
    state.counters["held_MB"] = (after - before) / (1024.0 * 1024.0);
    state.counters["steps"] = stack.UndoCount();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.m_workingImage->DibSize()));
}
BENCHMARK(BM_PushWorkingImageStep)->Unit(benchmark::kMillisecond)->Iterations(3 * kUndoSlots)->UseRealTime();

void BM_UndoRedoWorkingImage(benchmark::State& state) {
    CQivImagerDoc doc;
    doc.m_workingImage = MakePhoto();
    doc.PushUndoStep(UNDO_WORKING_IMAGE);
    for (auto _ : state) {
        doc.OnEditUndo();
        doc.OnEditRedo();
    }
}
BENCHMARK(BM_UndoRedoWorkingImage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}
