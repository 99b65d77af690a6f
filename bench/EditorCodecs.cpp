// Loading and saving a 4000 x 3000 photo through the editor's codecs: JPEG, BMP and LZW TIFF;
// TIFF pages of every codec, depth and strip layout the editor decodes itself, read by the
// editor beside libtiff's own whole-page RGBA reading of the same file.
// The photo is made once before any timing; each file is written to the run's scratch folder
// and removed after its benchmark.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/BenchTiff.h"
#include "bench/Reference.h"
#include "bench/ScratchFolder.h"

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <tiffio.h>

#include "editor/image/Raster.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A picture with smooth areas and fine detail, like a photo, so the codecs do real work.
std::unique_ptr<CRaster> MakePhoto() {
    auto photo = std::make_unique<CRaster>(kWidth, kHeight, 24, kImageUnknown);
    uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = photo->Row(y);
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int grain = static_cast<int>((noise >> 16) & 15);
            row[3 * x] = static_cast<uint8_t>((x / 16 + grain) & 0xFF);
            row[3 * x + 1] = static_cast<uint8_t>((y / 12 + grain) & 0xFF);
            row[3 * x + 2] = static_cast<uint8_t>(((x + y) / 28 + grain) & 0xFF);
        }
    }
    return photo;
}

const CRaster& Photo() {
    static const std::unique_ptr<CRaster> photo = MakePhoto();
    return *photo;
}


struct Format {
    const char* extension;
    int32_t type;
    int32_t tiffCompression;
};

constexpr Format kJpeg{"jpg", kImageJpeg, 0};
constexpr Format kBmp{"bmp", kImageBmp, 0};
constexpr Format kLzwTiff{"tif", kImageTiff, COMPRESSION_LZW};

std::string PathFor(const Format& format) {
    return bench::RunScratch().File(std::string("photo.") + format.extension);
}

void Save(benchmark::State& state, const Format& format) {
    CRaster copy(Photo(), true, false);
    copy.Info().tiffCompression = format.tiffCompression;
    for (auto _ : state) {
        if (!copy.SaveImageFile(PathFor(format), format.type)) {
            state.SkipWithError(copy.LastError().c_str());
            break;
        }
    }
    std::filesystem::remove(PathFor(format));
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void Load(benchmark::State& state, const Format& format) {
    CRaster writer(Photo(), true, false);
    writer.Info().tiffCompression = format.tiffCompression;
    if (!writer.SaveImageFile(PathFor(format), format.type)) {
        state.SkipWithError(writer.LastError().c_str());
        return;
    }
    for (auto _ : state) {
        CRaster loaded;
        if (!loaded.LoadFile(PathFor(format), format.type)) {
            state.SkipWithError(loaded.LastError().c_str());
            break;
        }
        benchmark::DoNotOptimize(loaded.Bits());
    }
    std::filesystem::remove(PathFor(format));
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_SaveJpeg(benchmark::State& state) {
    Save(state, kJpeg);
}
void BM_LoadJpeg(benchmark::State& state) {
    Load(state, kJpeg);
}
void BM_SaveBmp(benchmark::State& state) {
    Save(state, kBmp);
}
void BM_LoadBmp(benchmark::State& state) {
    Load(state, kBmp);
}
void BM_SaveLzwTiff(benchmark::State& state) {
    Save(state, kLzwTiff);
}
void BM_LoadLzwTiff(benchmark::State& state) {
    Load(state, kLzwTiff);
}

// One layout of bench/BenchTiff.h decoded by the editor (CRaster::LoadFile) against libtiff's
// whole-page RGBA reading of the same file, run by run ("vs_libtiff": our median over libtiff's).
void BM_TiffDecode(benchmark::State& state) {
    const bench::TiffLayout& layout = bench::TiffLayouts()[size_t(state.range(0))];
    state.SetLabel(layout.name);
    const std::string path = bench::WriteTiffLayout(layout);
    if (path.empty())
        return state.SkipWithError("the page could not be written");
    bench::CompareInterleaved(
        state, "vs_libtiff",
        [&] {
            CRaster loaded;
            if (!loaded.LoadFile(path, kImageTiff))
                state.SkipWithError(loaded.LastError().c_str());
            benchmark::DoNotOptimize(loaded.Bits());
        },
        [&] { return bench::LibraryRgba(path); }, "libtiff could not read the page");
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_SaveJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLzwTiff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLzwTiff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TiffDecode)
    ->DenseRange(0, int(bench::TiffLayouts().size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(15);

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}
