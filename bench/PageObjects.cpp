// One photo page of the album view: decoding a camera-sized photo for its 728 × 546 frame
// (reduced while decoding) and drawing it, framed and smoothed, into the 1024 × 768 page buffer
// the page turn works from. Drawing is what every repaint and page turn pays.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/ScratchFolder.h"

#include "albumview/DrawJpeg.h"
#include "core/files/MessageSink.h"
#include "core/image/JpegFile.h"

#include <QImage>
#include <QPainter>

#include <vector>

namespace {

const RECT kPhotoFrame{170, 39, 898, 585};

std::string PhotoPath() {
    static const std::string path = [] {
        const std::string file = bench::RunScratch().File("photo.jpg");
        const int width = 3000, height = 2000;
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
        for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>((i * 7) ^ (i >> 11));
        CSilentSink sink;
        WriteRgbToJpeg(file, rgb.data(), width, height, TRUE, 90, sink);
        return file;
    }();
    return path;
}

void BM_DecodePagePhoto(benchmark::State& state) {
    const std::string path = PhotoPath();  // made before the timing
    CSilentSink sink;
    for (auto _ : state) {
        CDrawJpeg photo(path, kPhotoFrame, sink);
        benchmark::DoNotOptimize(photo.HasPicture());
    }
}
BENCHMARK(BM_DecodePagePhoto)->Unit(benchmark::kMillisecond);

void BM_DrawFramedPhoto(benchmark::State& state) {
    CSilentSink sink;
    CDrawJpeg photo(PhotoPath(), kPhotoFrame, sink);
    photo.SetFrame(true);
    QImage page(1024, 768, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&page);
        photo.Draw(painter);
    }
}
BENCHMARK(BM_DrawFramedPhoto)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::MainOffscreen(argc, argv); }
