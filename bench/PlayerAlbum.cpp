// The self-playing album of 200 photos of 4000 x 3000, held against the tools a user would run by
// hand on the same input, both sides timed in the same repetition and compared by their medians:
//  - building the album program (fixed pages, player settings, the worker that converts and packs
//    the photos and appends the archive to a copy of ZELCab) against the same album made with the
//    tools a user would pick: each photo shrunk by "djpeg -scale 1/4 | cjpeg" on every core, the
//    pages zipped by "zip -9 -r", the player copied ("vs_by_hand", goal <= 1.2);
//  - ZELCab's start to the first page on show, against "unzip -q" of the same album archive
//    ("vs_goal" = ours / (1.2 x unzip + 0.3 s for the window), goal <= 1). The frame (reading the
//    package, unpacking the album archive behind the "Opening!" window, the first page) is timed
//    in this process; the launch of the program before it is timed on the bare player, which
//    ends at once without a package, and added ("launch_s").
// The player, the skin archive and the package list come from the build's program folder
// (build/bin); the run works in a scratch program folder of its own, so nothing is written there.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include "bench/BenchJpeg.h"
#include "bench/BenchMain.h"
#include "bench/Reference.h"
#include "bench/ScratchFolder.h"

#include "albumview/PageSequence.h"
#include "albumview/PageTurnEngine.h"
#include "albumview/ZELDoc.h"
#include "albumview/ZELView.h"
#include "core/files/MessageSink.h"
#include "core/formats/AlbumPackage.h"
#include "core/formats/AlbumSettings.h"
#include "core/formats/SkinArchive.h"
#include "core/ui/ZelMessageBox.h"
#include "create/FixedPageFiles.h"
#include "create/OutputJob.h"
#include "create/PackageBuildWorker.h"
#include "create/PlayerSettingsOutput.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "players/PlayerFrame.h"

#include <filesystem>
#include <thread>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kPhotos = 200;
constexpr int kDistinctPhotos = 8;  // drawn once each, then copied: deflate packs each file alone
constexpr int kPhotoWidth = 4000, kPhotoHeight = 3000;
constexpr double kWindowAllowance = 0.3;  // seconds a player may take for its window

std::string BuildBin() {
    return (fs::path(platform::ProgramFolder()).parent_path().parent_path() / "bin").string() + "/";
}

struct Album {
    std::string base;     // holds the folder "Holiday"
    std::string program;  // the scratch program folder
    std::vector<std::string> photos;
};

const Album& TheAlbum() {
    static const Album album = [] {
        Album a;
        a.base = bench::RunScratch().Path();
        a.program = a.base + "/program/";
        const std::string folder = a.base + "/Holiday";
        fs::create_directories(folder);
        fs::create_directories(a.program);
        std::vector<std::vector<unsigned char>> drawn;
        for (int i = 0; i < kDistinctPhotos; ++i)
            drawn.push_back(MakeBenchJpeg(kPhotoWidth, kPhotoHeight, static_cast<uint32_t>(i + 1), 90));
        for (int i = 0; i < kPhotos; ++i) {
            const std::vector<unsigned char>& jpeg = drawn[i % kDistinctPhotos];
            const std::string path = folder + "/photo" + std::to_string(1000 + i) + ".jpg";
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
            a.photos.push_back(path);
        }
        // What ZELapp's program folder holds for a build; the run writes its fixed pages and the
        // player settings here, not into the build's folder.
        for (const char* name : {"zelcab", "bkimage2.dat", "qivdata.dat", "selfexe.ini"})
            fs::copy_file(BuildBin() + name, a.program + name, fs::copy_options::overwrite_existing);
        return a;
    }();
    return album;
}

// The album program as ZELapp's Create command builds it, without the dialogs; false when it
// was not written.
bool BuildAlbumProgram(const Album& album, const std::string& output, const std::string& runFolder) {
    CSkinArchive skin(album.program);
    if (!skin.OpenSkinArchive())
        return false;
    const FixedPageSources sources = FixedPageSourcesForAlbum(album.photos, AlbumSettings::Defaults(), "");
    CSilentSink quiet;
    if (!MakeFixedPageFiles(album.program, sources, skin, FixedPageOptions{}, quiet).PagesMade())
        return false;
    if (!WriteOutputPlayerSettings(album.program, PlayerKind::Zelcab, sources.settings))
        return false;
    zel::OutputJob job;
    job.archivePath = runFolder + "/$$$tmp";
    job.outputPath = output;
    job.outputType = zel::OutputJob::kAlbumExe;
    job.files = PackageJobFiles(album.photos, album.program);
    const PackageBuildResult result = AlbumPackageBuildThread(job, skin, quiet);
    return result.outcome == PackageBuildOutcome::Built && result.buildCode == kAlbumPackageDone;
}

std::string ProgramPath() { return TheAlbum().base + "/Photo_Album.exe"; }

// The album program's work done by hand with the usual tools: each photo shrunk with
// libjpeg-turbo's own tools, one pipe per photo on every core (djpeg decoding at a quarter, the
// library's nearest reduction to the 728 x 546 page, and cjpeg encoding that), the pages zipped
// at -9, the player copied.
bool MakeAlbumByHand(const Album& album) {
    const std::string cores = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
    const std::string script =
        "mkdir -p pages && printf '%s\\0' Holiday/* | xargs -0 -P " + cores +
        " -I{} sh -c 'djpeg -scale 1/4 \"$1\" | cjpeg -quality 90 > \"pages/${1##*/}\"' _ {} && "
        "zip -9 -r -q by-hand.zip pages && cp \"$0\" zelcab.copy";
    const bool done = bench::RunTool({"sh", "-c", script, album.program + "zelcab"}, album.base);
    std::error_code ignored;
    fs::remove_all(album.base + "/pages", ignored);
    fs::remove(album.base + "/by-hand.zip", ignored);
    fs::remove(album.base + "/zelcab.copy", ignored);
    return done;
}

void BM_AlbumProgram200(benchmark::State& state) {
    const Album& album = TheAlbum();
    platform::OverrideProgramFolder(album.program);
    const std::string run = album.base + "/run";
    std::vector<double> laps, byHand;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(ProgramPath());
        fs::remove_all(run);
        fs::create_directories(run);
        state.ResumeTiming();
        {
            bench::Lap lap(laps);
            if (!BuildAlbumProgram(album, ProgramPath(), run))
                state.SkipWithError("the album program was not built");
        }
        state.PauseTiming();
        const std::vector<double> one = bench::TimeRuns(1, [&album] { return MakeAlbumByHand(album); });
        state.ResumeTiming();
        if (one.empty()) {
            state.SkipWithError("the album could not be made by hand (convert, zip, cp)");
            break;
        }
        byHand.push_back(one.front());
    }
    fs::remove_all(run);
    state.counters["program_MB"] = static_cast<double>(fs::file_size(ProgramPath())) / 1e6;
    bench::SetComparison(state, "vs_by_hand", laps, byHand);
}

// The album program's archive as its own file, for unzip.
std::string AlbumArchive() {
    const std::string folder = TheAlbum().base + "/archive";
    fs::create_directories(folder);
    CAlbumPackage package;
    if (package.ReadDirectory(ProgramPath()) != kAlbumPackageDone || package.Count() < 1)
        return {};
    const int index = package.Count() - 1;  // a protected album has its password file first
    if (package.ExtractEntryFrom(ProgramPath(), index, folder + "/") != kAlbumPackageDone)
        return {};
    return folder + "/" + package.Entry(index).GetName();
}

// From the frame's creation to the first page on show.
bool StartPlayer(const std::string& program) {
    CZELDoc document;
    player::CMainFrame frame(PlayerKind::Zelcab, document, player::PlayerPackage{program});
    if (!frame.OnCreate())
        return false;
    frame.show();
    CZELView* view = frame.View();
    if (!view)
        return false;
    QElapsedTimer waited;
    waited.start();
    while (view->GetPageIndex() != kPageFrontCover || view->Engine().IsTurning()) {
        if (waited.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

void BM_PlayerStart200(benchmark::State& state) {
    // The album program BM_AlbumProgram200 left, or one built now when that did not run.
    if (!fs::exists(ProgramPath())) {
        platform::OverrideProgramFolder(TheAlbum().program);
        const std::string run = TheAlbum().base + "/run";
        fs::create_directories(run);
        const bool built = BuildAlbumProgram(TheAlbum(), ProgramPath(), run);
        fs::remove_all(run);
        if (!built) {
            state.SkipWithError("the album program was not built");
            return;
        }
    }
    const std::string archive = AlbumArchive();
    if (archive.empty()) {
        state.SkipWithError("the album archive could not be read from the program");
        return;
    }
    // A box would wait for a click nobody gives: a player that has something to say fails the run.
    bool told = false;
    zel::SetZelMessageBoxAnswerer([&told](const std::string&, const std::string&, unsigned) {
        told = true;
        return IDOK;
    });
    std::vector<double> laps;
    for (auto _ : state) {
        bench::Lap lap(laps);
        if (!StartPlayer(ProgramPath()))
            state.SkipWithError("the player did not reach its first page");
    }
    zel::SetZelMessageBoxAnswerer({});
    if (told)
        state.SkipWithError("the player showed a message box");
    // The frame runs in this process; what a started program does before it (loading, linking,
    // the application object, finding no package) is timed on the bare player and added.
    const std::string bare = TheAlbum().program + "zelcab";
    const std::vector<double> launches =
        bench::TimeRuns(static_cast<int>(laps.size()), [&bare] { return bench::RunTool({bare}); });
    const double launch = bench::Median(launches);
    state.counters["launch_s"] = launch;
    for (double& lap : laps)
        lap += launch;
    const std::string unpacked = TheAlbum().base + "/unzipped";
    const std::vector<double> theirs = bench::TimeRuns(static_cast<int>(laps.size()), [&] {
        fs::remove_all(unpacked);
        fs::create_directories(unpacked);
        return bench::RunTool({"unzip", "-q", archive, "-d", unpacked});
    });
    fs::remove_all(unpacked);
    if (!theirs.empty()) {
        const double unzip = bench::Median(theirs);
        state.counters["unzip_s"] = unzip;
        state.counters["vs_goal"] = bench::Median(laps) / (1.2 * unzip + kWindowAllowance);
    }
}

}  // namespace

BENCHMARK(BM_AlbumProgram200)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PlayerStart200)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) { return bench::MainOffscreen(argc, argv); }
