// Every editor effect on a 4000 x 3000 photo-sized picture. scripts/bench-editor.sh runs
// ImageMagick on the same picture beside it. MNEMORA_BENCH_THREADS caps the threads the
// effects use (as MAGICK_THREAD_LIMIT does for ImageMagick); MNEMORA_BENCH_PPM=path writes the
// test picture there (binary PPM) and exits.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/EffectRandom.h"
#include "editor/ParallelRows.h"
#include "editor/Raster.h"
#include "editor/Resample.h"

namespace {

constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 3000;

// Smooth colour gradients with fine texture, so that no effect meets one flat colour.
void FillSource(CRaster& image) {
    uint32_t noise = 12345;
    for (int32_t y = 0; y < kHeight; ++y) {
        uint8_t* row = image.Row(y);
        for (int32_t x = 0; x < kWidth; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 28) - 8;
            row[3 * x] = BYTE(std::clamp(x * 255 / kWidth + grain, 0, 255));
            row[3 * x + 1] = BYTE(std::clamp(y * 255 / kHeight + grain, 0, 255));
            row[3 * x + 2] =
                BYTE(std::clamp(int(128 + 100 * std::sin(x * 0.003 + y * 0.002)) + grain, 0, 255));
        }
    }
}

const CRaster& Source() {
    static CRaster source(kWidth, kHeight, 24, kImageJpeg);
    static const bool filled = (FillSource(source), true);
    (void)filled;
    return source;
}

template <typename Effect>
void OnCopy(benchmark::State& state, Effect effect) {
    for (auto _ : state) {
        state.PauseTiming();
        auto image = std::make_unique<CRaster>(Source(), true, false);
        state.ResumeTiming();
        effect(*image);
        benchmark::DoNotOptimize(image->Bits());
        state.PauseTiming();
        image.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}

#define EFFECT_BENCHMARK(name, body)             \
    void BM_##name(benchmark::State& state) {    \
        OnCopy(state, [](CRaster & image) body); \
    }                                            \
    BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)->UseRealTime()

const int32_t kEmboss[9] = {-1, -1, 0, -1, 1, 1, 0, 1, 1};
const int32_t kAverage[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};

EFFECT_BENCHMARK(ToGrayScale, { image.ToGrayScale(); });
EFFECT_BENCHMARK(Negate, { image.Negate(); });
EFFECT_BENCHMARK(AdjustBrightnessContrast, { image.AdjustBrightnessContrast(10, 20); });
EFFECT_BENCHMARK(ShiftRgb, { image.ShiftRgb(10, -5, 20); });
EFFECT_BENCHMARK(ApplyGamma, { image.ApplyGamma(2.0f); });
EFFECT_BENCHMARK(Solarize, { image.Solarize(128); });
EFFECT_BENCHMARK(ShiftHueSaturation, { image.ShiftHueSaturation(20, 50); });
EFFECT_BENCHMARK(ApplyKernelEmboss, { image.ApplyKernel(kEmboss, 3, 0, 0); });
EFFECT_BENCHMARK(ApplyKernelAverage, { image.ApplyKernel(kAverage, 3, 9, 0); });
EFFECT_BENCHMARK(AddNoise, {
    SeedEffectRandom(1);
    image.AddNoise(40, 7);
});
EFFECT_BENCHMARK(RemoveRedEye, { image.RemoveRedEye(60); });
EFFECT_BENCHMARK(MixWith, {
    static CRaster second(800, 600, 24, 0);
    image.MixWith(&second, 128);
});
EFFECT_BENCHMARK(Repair, { image.Repair(0.2f, 2, 0); });
EFFECT_BENCHMARK(RepairHsl, { image.Repair(0.2f, 2, CRaster::kSpaceHsl); });
EFFECT_BENCHMARK(Rotate30, { image.Rotate(30.0f); });
EFFECT_BENCHMARK(Rotate90, { image.Rotate(90.0f); });
EFFECT_BENCHMARK(RotateSelection30, {
    image.SetSelection(QRegion(500, 500, 3000, 2000, QRegion::Ellipse), CRaster::RGN_COPY);
    image.RotateSelection(30.0f);
});
EFFECT_BENCHMARK(TurnClockwise, { image.TurnClockwise(); });
EFFECT_BENCHMARK(FlipVertical, { image.FlipVertical(); });
EFFECT_BENCHMARK(MirrorHorizontal, { image.MirrorHorizontal(); });
EFFECT_BENCHMARK(ResampleNearestHalf, { ResampleImage(image, kWidth / 2, kHeight / 2); });
EFFECT_BENCHMARK(ResampleNearestDouble, { ResampleImage(image, kWidth * 2, kHeight * 2); });
EFFECT_BENCHMARK(ResampleSmoothHalf, {
    ResampleImage(image, kWidth / 2, kHeight / 2, nullptr, ResampleFilter::kSmooth);
});
EFFECT_BENCHMARK(ResampleSmoothDouble, {
    ResampleImage(image, kWidth * 2, kHeight * 2, nullptr, ResampleFilter::kSmooth);
});
EFFECT_BENCHMARK(MergeInnerImage, {
    image.PlacePhoto(std::make_unique<CRaster>(Source(), true, false));
    image.InnerImage()->SetBorder(8, RGB(255, 255, 255));
    image.MergeInnerImage();
});
EFFECT_BENCHMARK(DrawOwnSize, {
    static QImage surface(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&surface);
    image.Draw(&painter, 0, 0, -1, -1);
});
EFFECT_BENCHMARK(DrawHalfSize, {
    static QImage surface(kWidth / 2, kHeight / 2, QImage::Format_RGB32);
    QPainter painter(&surface);
    image.Draw(&painter, 0, 0, kWidth / 2, kHeight / 2);
});
EFFECT_BENCHMARK(PackedDibRoundTrip, {
    const PackedDib block = image.CopyToGlobal();
    image.CreateFromGlobal(block.Data(), block.Size());
});
EFFECT_BENCHMARK(BitmapRoundTrip, {
    const QImage bitmap = image.MakeBitmap();
    image.CreateFromBitmap(&bitmap);
});

bool WritePpm(const char* path) {
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", kWidth, kHeight);
    std::string line(size_t(kWidth) * 3, '\0');
    for (int32_t y = 0; y < kHeight; ++y) {
        const uint8_t* row = Source().Row(y);
        for (int32_t x = 0; x < kWidth; ++x) {
            line[size_t(3 * x)] = char(row[3 * x + 2]);
            line[size_t(3 * x + 1)] = char(row[3 * x + 1]);
            line[size_t(3 * x + 2)] = char(row[3 * x]);
        }
        std::fwrite(line.data(), 1, line.size(), file);
    }
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* path = std::getenv("MNEMORA_BENCH_PPM"))
        return WritePpm(path) ? 0 : 1;
    if (const char* threads = std::getenv("MNEMORA_BENCH_THREADS")) {
        SetEffectThreadLimit(std::atoi(threads));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
