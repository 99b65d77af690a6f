// The photo search over a Folder-Album of 10,000 photos in 100 albums, as the frame runs it once
// the criteria are in: the candidates collected, then tested through the frame's own search call
// (a search this short ends before its worker and its "Processing!" window would start).
//  - by name, against what `find -iname` does over the same tree, inside this process: the
//    folders listed and each name matched without regard to case ("vs_find", goal <= 1.2);
//  - by description, against reading every photo's description trailer with `tail -c` over the
//    same tree's files ("vs_tail", goal <= 2).
// Each run of ours is followed by one of the reference. The tree is made before any timing and
// removed at the end.

#include <benchmark/benchmark.h>

#include "bench/BenchJpeg.h"
#include "bench/BenchMain.h"
#include "bench/Reference.h"
#include "bench/ScratchFolder.h"

#include "core/image/PhotoDescription.h"
#include "organizer/PhotoSearch.h"
#include "organizer/SearchJob.h"
#include "organizer/SearchRun.h"

#include <dirent.h>
#include <fnmatch.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr int kAlbums = 100;
constexpr int kPhotosPerAlbum = 100;
constexpr int kNameHitEvery = 100;         // every 100th photo is named "beach..."
constexpr int kDescriptionHitEvery = 50;   // every 50th description mentions a sunset

const std::string& TheTree() {
    static const std::string root = [] {
        const std::string folder = bench::RunScratch().Path() + "/Photo Organizer";
        const std::vector<unsigned char> jpeg = MakeBenchJpeg(320, 240, 7, 90);
        int number = 0;
        for (int album = 0; album < kAlbums; ++album) {
            const std::string albumFolder = folder + "/Album " + std::to_string(album);
            fs::create_directories(albumFolder);
            for (int photo = 0; photo < kPhotosPerAlbum; ++photo, ++number) {
                char name[32];
                std::snprintf(name, sizeof name, number % kNameHitEvery ? "/IMG_%05d.jpg" : "/Beach_%05d.jpg",
                              number);
                const std::string path = albumFolder + name;
                std::ofstream(path, std::ios::binary)
                    .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
                WritePhotoDescription(path, number % kDescriptionHitEvery
                                                ? "Day " + std::to_string(number) + " of the trip, by the lake"
                                                : "Sunset over the harbour, day " + std::to_string(number));
            }
        }
        return folder;
    }();
    return root;
}

// The search as the frame runs it, from the collected candidates to the hits; answers their
// number.
size_t Search(zel::SearchJob& job) {
    job.candidates.clear();
    zel::ScanPhotoFiles(TheTree(), job.candidates);
    zel::RunSearchJob(job, nullptr);
    return job.results.size();
}

// `find ROOT -iname PATTERN` without the process: every folder listed (no link followed, the
// entry's type from the listing as find takes it), every name matched ignoring case, and the
// full path of each hit made, as find prints it.
void FindByName(const std::string& folder, const char* pattern, std::vector<std::string>& found) {
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return;
    while (const dirent* entry = readdir(listing)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (fnmatch(pattern, name, FNM_CASEFOLD) == 0)
            found.push_back(folder + "/" + name);
        if (entry->d_type == DT_DIR)
            FindByName(folder + "/" + name, pattern, found);
    }
    closedir(listing);
}

void RunSearch(benchmark::State& state, zel::SearchJob& job, size_t expected, const char* counter,
               const std::function<bool()>& reference) {
    TheTree();
    size_t hits = expected;
    bench::CompareInterleaved(
        state, counter, [&] { hits = Search(job); }, reference, "the reference did not run");
    if (hits != expected)
        state.SkipWithError("the search found the wrong photos");
}

void BM_SearchByName10000(benchmark::State& state) {
    zel::SearchJob job;
    job.fileName = "beach";
    const size_t expected = kAlbums * kPhotosPerAlbum / kNameHitEvery;
    RunSearch(state, job, expected, "vs_find", [&] {
        std::vector<std::string> found;
        FindByName(TheTree(), "*beach*", found);
        return found.size() == expected;
    });
}
BENCHMARK(BM_SearchByName10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_SearchByDescription10000(benchmark::State& state) {
    zel::SearchJob job;
    job.description = "sunset";
    const std::string command =
        "find . -type f -print0 | xargs -0 tail -q -c " + std::to_string(kDescriptionTrailerSize);
    RunSearch(state, job, kAlbums * kPhotosPerAlbum / kDescriptionHitEvery, "vs_tail",
              [&] { return bench::RunTool({"sh", "-c", command}, TheTree()); });
}
BENCHMARK(BM_SearchByDescription10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    return bench::MainOffscreen(argc, argv);
}
