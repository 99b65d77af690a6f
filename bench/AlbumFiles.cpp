// The album outputs' two bulk steps over 200 MiB of photos: appending them to a player program
// as an album package, and zipping them at level 9 as the album archive. The level-9 ZIP is
// held against Info-ZIP's "zip -9 -r" on the same folder, measured here too; the "vs_zip"
// counter is our time over its time (the goal is at most 1.2).
#include <benchmark/benchmark.h>

#include "core/formats/AlbumPackage.h"
#include "create/ZipArchiveWriter.h"

#include <spawn.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kTotalBytes = uint64_t{200} << 20;

// Real JPEG data (a noisy gradient at quality 92), so the deflate sees what albums hold.
std::vector<unsigned char> MakeJpeg(int width, int height, uint32_t seed) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            const int noise = static_cast<int>(seed >> 27);
            p[0] = static_cast<unsigned char>((x * 255 / width + noise) & 0xFF);
            p[1] = static_cast<unsigned char>((y * 255 / height + noise) & 0xFF);
            p[2] = static_cast<unsigned char>(((x + y) / 8 + noise) & 0xFF);
        }
    }
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgb.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_420, 92, 0);
    std::vector<unsigned char> bytes(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return bytes;
}

struct PhotoSet {
    std::string base;    // holds the folder "photos"
    std::string folder;  // base + "/photos"
    std::vector<std::string> files;
};

const PhotoSet& Photos() {
    static const PhotoSet set = [] {
        PhotoSet s;
        s.base = (fs::temp_directory_path() / ("mnemora-bench-album-" + std::to_string(getpid()))).string();
        s.folder = s.base + "/photos";
        fs::create_directories(s.folder);
        uint64_t total = 0;
        for (uint32_t i = 0; total < kTotalBytes; ++i) {
            const std::vector<unsigned char> jpeg = MakeJpeg(1600, 1200, i + 1);
            const std::string path = s.folder + "/photo" + std::to_string(i) + ".jpg";
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
            s.files.push_back(path);
            total += jpeg.size();
        }
        std::atexit([] { fs::remove_all(Photos().base); });
        return s;
    }();
    return set;
}

int64_t PhotoBytes() {
    int64_t total = 0;
    for (const std::string& file : Photos().files) total += static_cast<int64_t>(fs::file_size(file));
    return total;
}

// Seconds Info-ZIP takes for "zip -9 -r -q" on the photo folder; 0 when zip is not installed.
double InfoZipSeconds() {
    static const double seconds = [] {
        const std::string archive = Photos().base + "/infozip.zip";
        std::vector<std::string> argv = {"zip", "-9", "-r", "-q", archive, "photos"};
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, Photos().base.c_str());
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        int status = -1;
        if (posix_spawnp(&pid, "zip", &actions, nullptr, args.data(), environ) == 0)
            waitpid(pid, &status, 0);
        const auto end = std::chrono::steady_clock::now();
        posix_spawn_file_actions_destroy(&actions);
        fs::remove(archive);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0.0;
        return std::chrono::duration<double>(end - start).count();
    }();
    return seconds;
}

void BM_AppendAlbumPackage(benchmark::State& state) {
    const PhotoSet& photos = Photos();
    const std::string output = photos.base + "/Photo_Album.exe";
    for (auto _ : state) {
        CAlbumPackage package;
        for (const std::string& file : photos.files) package.AddFile(file);
        if (package.Build("/proc/self/exe", output) != kAlbumPackageDone) state.SkipWithError("build failed");
    }
    fs::remove(output);
    state.SetBytesProcessed(state.iterations() * PhotoBytes());
}

void BM_ZipLevel9(benchmark::State& state) {
    const PhotoSet& photos = Photos();
    const std::string archive = photos.base + "/album.zip";
    double seconds = 0;
    for (auto _ : state) {
        fs::remove(archive);
        const auto start = std::chrono::steady_clock::now();
        if (CZipArchiveWriter().WriteZipArchive(archive, photos.base, "photos", 9, false) != 0)
            state.SkipWithError("zip failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    fs::remove(archive);
    state.SetBytesProcessed(state.iterations() * PhotoBytes());
    if (InfoZipSeconds() > 0) state.counters["vs_zip"] = seconds / state.iterations() / InfoZipSeconds();
}

void BM_InfoZipLevel9(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(InfoZipSeconds());
    if (InfoZipSeconds() == 0) state.SkipWithError("zip is not installed");
    state.SetBytesProcessed(state.iterations() * PhotoBytes());
}

}  // namespace

BENCHMARK(BM_AppendAlbumPackage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ZipLevel9)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InfoZipLevel9)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

BENCHMARK_MAIN();
