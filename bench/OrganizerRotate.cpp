// The organizer's Rotate on camera photos of 6000 x 4000, each with a description: the turn as
// the user's click makes it (on a worker, the window answering, the description trailer kept,
// the marked name journalled, the turned photo flushed before it takes the photo's name),
// against `jpegtran -copy all -rotate 90` of the same photos with a flush per file (its output
// flushed and renamed over the photo), run in the same repetition ("vs_jpegtran_flush", goal
// <= 1). The longest time the GUI thread stays away from its event loop over every turn is
// "longest_gui_stall_ms" (goal <= 50). The photos are made before any timing; each side starts
// with the disk written back, and the two take turns going first.

#include <benchmark/benchmark.h>

#include "bench/BenchJpeg.h"
#include "bench/BenchMain.h"
#include "bench/Reference.h"
#include "bench/ScratchFolder.h"
#include "bench/StallProbe.h"
#include "bench/TakingTurns.h"

#include "core/files/MarkedFileJournal.h"
#include "core/image/PhotoDescription.h"
#include "organizer/PhotoTurnJob.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kPhotos = 8;
constexpr int kDistinctPhotos = 2;
constexpr int kWidth = 6000, kHeight = 4000;

struct TurnInput {
    std::vector<std::string> ours;    // turned by the organizer
    std::vector<std::string> theirs;  // turned by jpegtran
};

std::string WritePhoto(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    WritePhotoDescription(path, "Grandmother's garden, the summer the pear tree first bore fruit");
    return path;
}

const TurnInput& TheInput() {
    static const TurnInput input = [] {
        TurnInput in;
        const std::string root = bench::RunScratch().Path();
        fs::create_directories(root + "/ours");
        fs::create_directories(root + "/theirs");
        std::vector<std::vector<unsigned char>> photos;
        for (int i = 0; i < kDistinctPhotos; ++i)
            photos.push_back(MakeBenchJpeg(kWidth, kHeight, static_cast<uint32_t>(i + 1), 92));
        for (int i = 0; i < kPhotos; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/DSC_%04d.JPG", i);
            const auto& bytes = photos[static_cast<size_t>(i) % photos.size()];
            in.ours.push_back(WritePhoto(root + "/ours" + name, bytes));
            in.theirs.push_back(WritePhoto(root + "/theirs" + name, bytes));
        }
        return in;
    }();
    return input;
}

// jpegtran turning the photo as a careful saver does: into a scratch file beside it, flushed to
// the disk, then renamed over the photo.
bool JpegtranWithFlush(const std::string& photo) {
    const std::string scratch = photo + ".turning";
    if (!bench::RunTool({"jpegtran", "-copy", "all", "-rotate", "90", "-outfile", scratch, photo}))
        return false;
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && flushed && std::rename(scratch.c_str(), photo.c_str()) == 0;
}

void BM_OrganizerRotate(benchmark::State& state) {
    const TurnInput& input = TheInput();
    bench::StallProbe probe;
    bool allTurned = true;
    const bool compared = bench::CompareTakingTurns(
        state, "vs_jpegtran_flush",
        [&] {
            // Each turn starts from the event loop, as a click's does.
            QTimer::singleShot(0, [&] {
                for (const std::string& photo : input.ours)
                    allTurned = TurnPhotoOnWorker(photo, nullptr) && allTurned;
                QCoreApplication::exit(0);
            });
            probe.Start();
            QCoreApplication::exec();
            probe.Stop();
        },
        [&] {
            for (const std::string& photo : input.theirs)
                if (!JpegtranWithFlush(photo))
                    return false;
            return true;
        },
        "jpegtran did not run (libjpeg-turbo-progs)");
    if (!compared)
        return;
    if (!allTurned) {
        state.SkipWithError("a photo was not turned");
        return;
    }
    state.counters["per_photo_ms"] = state.counters["ours_ms"] / kPhotos;
    bench::ReportLongestStall(state, probe);
}
BENCHMARK(BM_OrganizerRotate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // The turn journals its marked name as ZELapp's does.
    KeepMarkedFileJournal();
    return bench::MainOffscreen(argc, argv);
}
