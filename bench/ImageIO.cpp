// JPEG photo input and output on a 4000 × 3000 photo made here: full decode, the file list's
// thumbnails (96 × 72 and 160 × 120), encoding at quality 90 and lossless rotation by 90.
// The thumbnails are held against libjpeg-turbo's own "djpeg -scale 1/8" on the same file,
// measured here as well (process start included, as a user runs it) and as the bare library
// call it makes; the "vs_djpeg" counter is our time over djpeg's (the goal is at most 1.2).
#include <benchmark/benchmark.h>

#include "core/files/MessageSink.h"
#include "core/image/DibHelpers.h"
#include "core/image/JpegFile.h"
#include "core/image/Thumbnails.h"

#include <QPainter>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <jpeglib.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr UINT kWidth = 4000;
constexpr UINT kHeight = 3000;

std::vector<uint8_t> MakePhotoPixels() {
    std::vector<uint8_t> rgb(size_t{kWidth} * kHeight * 3);
    uint32_t seed = 12345;
    for (UINT y = 0; y < kHeight; ++y) {
        for (UINT x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Smooth shapes with a little sensor noise: about the entropy of a real photo.
            const int noise = static_cast<int>(seed >> 28);
            uint8_t* p = &rgb[(size_t{y} * kWidth + x) * 3];
            p[0] = static_cast<uint8_t>((x * 255 / kWidth + noise) & 0xFF);
            p[1] = static_cast<uint8_t>((y * 255 / kHeight + noise) & 0xFF);
            p[2] = static_cast<uint8_t>(((x ^ y) / 16 + noise) & 0xFF);
        }
    }
    return rgb;
}

struct Photo {
    std::string path;
    std::vector<uint8_t> rgb;
};

const Photo& ThePhoto() {
    static const Photo photo = [] {
        Photo p;
        p.path = (fs::temp_directory_path() / "mnemora-bench-photo.jpg").string();
        p.rgb = MakePhotoPixels();
        CSilentSink sink;
        if (!WriteRgbToJpeg(p.path, p.rgb.data(), kWidth, kHeight, TRUE, 90, sink)) std::abort();
        return p;
    }();
    return photo;
}

double DjpegSeconds() {
    static const double seconds = [] {
        const Photo& photo = ThePhoto();
        std::vector<char*> args = {const_cast<char*>("djpeg"), const_cast<char*>("-scale"),
                                   const_cast<char*>("1/8"), const_cast<char*>("-outfile"),
                                   const_cast<char*>("/dev/null"), const_cast<char*>(photo.path.c_str()), nullptr};
        double best = 0;
        for (int run = 0; run < 20; ++run) {
            auto start = std::chrono::steady_clock::now();
            pid_t pid = 0;
            if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, args.data(), environ) != 0) return 0.0;
            int status = 0;
            waitpid(pid, &status, 0);
            double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (best == 0 || s < best) best = s;
        }
        return best;
    }();
    return seconds;
}

void BM_FullDecode(benchmark::State& state) {
    CSilentSink sink;
    for (auto _ : state) {
        UINT w = 0, h = 0;
        RgbBuffer rgb = ReadJpegToRgb(ThePhoto().path, w, h, sink);
        benchmark::DoNotOptimize(rgb.get());
    }
}

void BM_Thumbnail(benchmark::State& state) {
    CSilentSink sink;
    const int boxWidth = static_cast<int>(state.range(0));
    const int boxHeight = static_cast<int>(state.range(1));
    ThePhoto();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        QImage thumbnail;
        MakeJpegThumbnail(ThePhoto().path, boxWidth, boxHeight, thumbnail, sink);
        benchmark::DoNotOptimize(thumbnail.constBits());
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (DjpegSeconds() > 0) state.counters["vs_djpeg"] = seconds / state.iterations() / DjpegSeconds();
}

// What djpeg does inside, without starting a process: the library's 1/8 decode into rows.
void BM_LibraryScale8(benchmark::State& state) {
    for (auto _ : state) {
        std::FILE* file = std::fopen(ThePhoto().path.c_str(), "rb");
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, file);
        jpeg_read_header(&cinfo, TRUE);
        cinfo.scale_num = 1;
        cinfo.scale_denom = 8;
        jpeg_start_decompress(&cinfo);
        std::vector<JSAMPLE> row(size_t{cinfo.output_width} * cinfo.output_components);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW rows[1] = {row.data()};
            jpeg_read_scanlines(&cinfo, rows, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
    }
}

void BM_DjpegScale8(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(DjpegSeconds());
}

void BM_EncodeQuality90(benchmark::State& state) {
    CSilentSink sink;
    const Photo& photo = ThePhoto();
    const std::string out = photo.path + ".encoded.jpg";
    for (auto _ : state) WriteRgbToJpeg(out, photo.rgb.data(), kWidth, kHeight, TRUE, 90, sink);
    fs::remove(out);
}

void BM_RotateLossless90(benchmark::State& state) {
    const std::string out = ThePhoto().path + ".turned.jpg";
    for (auto _ : state) RotateJpegLossless(ThePhoto().path, 90, out);
    fs::remove(out);
}

// A page-sized DIB drawn 1:1 onto a surface, straight from its bottom-up rows, against drawing
// an upright copy of the same picture (what a copy-first design would pay on top of the copy).
void BM_DrawDibPage(benchmark::State& state) {
    QImage picture(1456, 1092, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 160));
    PackedDib dib = BitmapToDib(picture, BI_RGB, static_cast<WORD>(state.range(0)));
    QImage surface(1456, 1092, QImage::Format_RGB32);
    QPainter painter(&surface);
    const QRect whole(0, 0, 1456, 1092);
    for (auto _ : state) DrawDib(painter, whole, dib, whole, false);
}

void BM_DrawUprightImage(benchmark::State& state) {
    QImage picture(1456, 1092, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 160));
    QImage surface(1456, 1092, QImage::Format_RGB32);
    QPainter painter(&surface);
    for (auto _ : state) painter.drawImage(0, 0, picture);
}

}  // namespace

BENCHMARK(BM_DrawDibPage)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawUprightImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Thumbnail)->Args({96, 72})->Args({160, 120})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryScale8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DjpegScale8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_EncodeQuality90)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateLossless90)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
