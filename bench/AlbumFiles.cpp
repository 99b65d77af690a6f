// The album outputs' two bulk steps over 200 MiB of photos made once, before any timing:
// appending them to a player program as an album package, and zipping them at level 9 as the
// album archive. The level-9 ZIP is held against Info-ZIP's "zip -9 -r" on the same folder,
// run here as often as ours in the same repetition; the "vs_zip" counter is our median time
// over its median (the goal is at most 1.2). Photos and archives live in the run's scratch
// folder and go with it.
#include <benchmark/benchmark.h>

#include "bench/BenchJpeg.h"
#include "bench/BenchMain.h"
#include "bench/Reference.h"
#include "bench/ScratchFolder.h"

#include "core/formats/AlbumPackage.h"
#include "create/ZipArchiveWriter.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kTotalBytes = uint64_t{200} << 20;

struct PhotoSet {
    std::string base;    // holds the folder "photos"
    std::string folder;  // base + "/photos"
    std::vector<std::string> files;
    int64_t bytes = 0;
};

const PhotoSet& Photos() {
    static const PhotoSet set = [] {
        PhotoSet s;
        s.base = bench::RunScratch().Path();
        s.folder = s.base + "/photos";
        fs::create_directories(s.folder);
        for (uint32_t i = 0; uint64_t(s.bytes) < kTotalBytes; ++i) {
            const std::vector<unsigned char> jpeg = MakeBenchJpeg(1600, 1200, i + 1);
            const std::string path = s.folder + "/photo" + std::to_string(i) + ".jpg";
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
            s.files.push_back(path);
            s.bytes += static_cast<int64_t>(jpeg.size());
        }
        return s;
    }();
    return set;
}

// Info-ZIP's "zip -9 -r -q" on the photo folder, into a new archive (zip would update an old one).
bool RunInfoZip() {
    const std::string archive = Photos().base + "/infozip.zip";
    fs::remove(archive);
    const bool done = bench::RunTool({"zip", "-9", "-r", "-q", archive, "photos"}, Photos().base);
    fs::remove(archive);
    return done;
}

void BM_AppendAlbumPackage(benchmark::State& state) {
    const PhotoSet& photos = Photos();
    const std::string output = photos.base + "/Photo_Album.exe";
    for (auto _ : state) {
        CAlbumPackage package;
        for (const std::string& file : photos.files)
            package.AddFile(file);
        if (package.Build("/proc/self/exe", output) != kAlbumPackageDone)
            state.SkipWithError("build failed");
    }
    fs::remove(output);
    state.SetBytesProcessed(state.iterations() * photos.bytes);
}

void BM_ZipLevel9(benchmark::State& state) {
    const PhotoSet& photos = Photos();
    const std::string archive = photos.base + "/album.zip";
    std::vector<double> laps;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(archive);
        state.ResumeTiming();
        bench::Lap lap(laps);
        if (CZipArchiveWriter().WriteZipArchive(archive, photos.base, "photos", 9, false) != 0)
            state.SkipWithError("zip failed");
    }
    fs::remove(archive);
    state.SetBytesProcessed(state.iterations() * photos.bytes);
    const std::vector<double> theirs = bench::TimeRuns(static_cast<int>(laps.size()), RunInfoZip);
    if (!theirs.empty())
        state.counters["vs_zip"] = bench::Median(laps) / bench::Median(theirs);
}

void BM_InfoZipLevel9(benchmark::State& state) {
    Photos();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(Photos().base + "/infozip.zip");
        state.ResumeTiming();
        if (!bench::RunTool({"zip", "-9", "-r", "-q", Photos().base + "/infozip.zip", "photos"},
                            Photos().base)) {
            state.SkipWithError("zip did not run");
            break;
        }
    }
    fs::remove(Photos().base + "/infozip.zip");
    state.SetBytesProcessed(state.iterations() * Photos().bytes);
}

}  // namespace

BENCHMARK(BM_AppendAlbumPackage)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ZipLevel9)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_InfoZipLevel9)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}
