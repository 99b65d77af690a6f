// JPEG photo input and output on a 4000 × 3000 photo made once, before any timing: full decode,
// the file list's thumbnails (96 × 72 and 160 × 120), encoding at quality 90 and lossless
// rotation by 90. Full decode and thumbnails are held against the library call djpeg makes on
// the same file in this process (rows of RGB, whole or at 1/8), rotation against "jpegtran
// -copy all -rotate 90" writing a scratch file that is then flushed and renamed over the turned
// photo, as ours saves. Ours and the reference run in turn, run by run, so a
// change in the machine's load falls on both; the "vs_*" counters are our median over the
// reference's, with both medians and the load (the goal is at most 1.2 for each). The djpeg
// rows time the tool itself, process start included, for information.
#include <benchmark/benchmark.h>

#include "core/files/MessageSink.h"
#include "core/image/DibHelpers.h"
#include "core/image/JpegFile.h"
#include "core/image/Thumbnails.h"

#include <QPainter>

#include "bench/BenchMain.h"
#include "bench/Reference.h"
#include "bench/ScratchFolder.h"
#include "bench/TakingTurns.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <jpeglib.h>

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
        p.path = bench::RunScratch().File("photo.jpg");
        p.rgb = MakePhotoPixels();
        CSilentSink sink;
        if (!WriteRgbToJpeg(p.path, p.rgb.data(), kWidth, kHeight, TRUE, 90, sink))
            std::abort();
        return p;
    }();
    return photo;
}

// What djpeg does inside, without starting a process: the library's decode into rows, whole
// or reduced by 1/scale.
bool LibraryDecode(const std::string& path, unsigned scale) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = scale;
    jpeg_start_decompress(&cinfo);
    std::vector<JSAMPLE> row(size_t{cinfo.output_width} * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return true;
}

std::vector<std::string> DjpegCommand(unsigned scale) {
    std::vector<std::string> command = {"djpeg", "-outfile", "/dev/null"};
    if (scale > 1)
        command.insert(command.begin() + 1, {"-scale", "1/" + std::to_string(scale)});
    command.push_back(ThePhoto().path);
    return command;
}

std::vector<std::string> JpegtranCommand(const std::string& outfile) {
    return {"jpegtran", "-copy", "all", "-rotate", "90", "-outfile", outfile, ThePhoto().path};
}

std::vector<std::string> JpegtranCommand() { return JpegtranCommand(bench::RunScratch().File("jpegtran-turned.jpg")); }

// jpegtran saving the way ours does: into a scratch file, which is flushed to the disk and then
// renamed over the turned photo. False when any step failed.
bool RunJpegtranDurably(const std::vector<std::string>& command, const std::string& scratch,
                        const std::string& turned) {
    if (!bench::RunTool(command))
        return false;
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && flushed && std::rename(scratch.c_str(), turned.c_str()) == 0;
}

template <class Ours>
void DecodeAgainstLibrary(benchmark::State& state, unsigned scale, Ours&& ours) {
    const std::string& path = ThePhoto().path;
    bench::CompareInterleaved(
        state, "vs_library", [&] { ours(path); }, [&] { return LibraryDecode(path, scale); },
        "the library could not decode the photo");
}

void BM_FullDecode(benchmark::State& state) {
    CSilentSink sink;
    DecodeAgainstLibrary(state, 1, [&](const std::string& path) {
        UINT w = 0, h = 0;
        RgbBuffer rgb = ReadJpegToRgb(path, w, h, sink);
        benchmark::DoNotOptimize(rgb.get());
    });
}

void BM_Thumbnail(benchmark::State& state) {
    CSilentSink sink;
    const int boxWidth = static_cast<int>(state.range(0));
    const int boxHeight = static_cast<int>(state.range(1));
    DecodeAgainstLibrary(state, 8, [&](const std::string& path) {
        QImage thumbnail;
        MakeJpegThumbnail(path, boxWidth, boxHeight, thumbnail, sink);
        benchmark::DoNotOptimize(thumbnail.constBits());
    });
}

void BM_LibraryDecode(benchmark::State& state) {
    const std::string& path = ThePhoto().path;
    const auto scale = static_cast<unsigned>(state.range(0));
    for (auto _ : state)
        LibraryDecode(path, scale);
}

void BM_Djpeg(benchmark::State& state) {
    const std::vector<std::string> command = DjpegCommand(static_cast<unsigned>(state.range(0)));
    for (auto _ : state) {
        if (!bench::RunTool(command)) {
            state.SkipWithError("djpeg did not run (libjpeg-turbo-progs)");
            break;
        }
    }
}

void BM_EncodeQuality90(benchmark::State& state) {
    CSilentSink sink;
    const Photo& photo = ThePhoto();
    const std::string out = bench::RunScratch().File("encoded.jpg");
    for (auto _ : state)
        WriteRgbToJpeg(out, photo.rgb.data(), kWidth, kHeight, TRUE, 90, sink);
    fs::remove(out);
}

// Both sides write the turned photo safely: a scratch file flushed to the disk, then renamed
// over the old one (jpegtran's output is flushed and renamed after it ends, as jpegtran itself
// leaves it to the kernel). Each side starts with the disk written back, or one would flush the
// other's last output with its own, and the two take turns going first.
void BM_RotateLossless90(benchmark::State& state) {
    const std::string& path = ThePhoto().path;
    const std::string out = bench::RunScratch().File("turned.jpg");
    const std::string theirScratch = bench::RunScratch().File("jpegtran-scratch.jpg");
    const std::string theirTurned = bench::RunScratch().File("jpegtran-turned.jpg");
    const std::vector<std::string> command = JpegtranCommand(theirScratch);
    bench::CompareTakingTurns(
        state, "vs_jpegtran", [&] { RotateJpegLossless(path, 90, out); },
        [&] { return RunJpegtranDurably(command, theirScratch, theirTurned); },
        "jpegtran did not run (libjpeg-turbo-progs)");
    fs::remove(out);
    fs::remove(theirScratch);
    fs::remove(theirTurned);
}

void BM_Jpegtran(benchmark::State& state) {
    const std::vector<std::string> command = JpegtranCommand();
    for (auto _ : state) {
        if (!bench::RunTool(command)) {
            state.SkipWithError("jpegtran did not run (libjpeg-turbo-progs)");
            break;
        }
    }
    fs::remove(bench::RunScratch().File("jpegtran-turned.jpg"));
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
BENCHMARK(BM_FullDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);
BENCHMARK(BM_LibraryDecode)->ArgName("scale")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Djpeg)->ArgName("scale")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Thumbnail)->Args({96, 72})->Args({160, 120})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);
BENCHMARK(BM_LibraryDecode)->ArgName("scale")->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Djpeg)->ArgName("scale")->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeQuality90)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateLossless90)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);
BENCHMARK(BM_Jpegtran)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    return bench::MainOffscreen(argc, argv);
}
