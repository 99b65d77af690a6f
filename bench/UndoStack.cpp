// The editor's undo stack on a 4000 x 3000 photo: a push copies the whole layer, undo and redo
// only trade owners. The "held_MB" counter is what a full stack of twelve such steps keeps.
#include <benchmark/benchmark.h>

#include <memory>

#include "editor/QivImagerDoc.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

std::unique_ptr<CRaster> MakePhoto() {
    auto photo = std::make_unique<CRaster>(kWidth, kHeight, 24, kImageUnknown);
    photo->FillBytes(0x5A);
    return photo;
}

void BM_PushWorkingImageStep(benchmark::State& state) {
    CQivImagerDoc doc;
    doc.m_workingImage = MakePhoto();
    for (auto _ : state) {
        doc.PushUndoStep(UNDO_WORKING_IMAGE);
    }
    state.counters["held_MB"] =
        double(doc.m_workingImage->DibSize()) * kUndoSlots / (1024.0 * 1024.0);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.m_workingImage->DibSize()));
}
BENCHMARK(BM_PushWorkingImageStep)->Unit(benchmark::kMillisecond);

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
BENCHMARK_MAIN();
