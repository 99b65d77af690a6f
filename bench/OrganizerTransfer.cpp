// Importing photos into an album by dropping them from the file manager: 1,000 camera photos
// dropped with Ctrl held (a copy) on the organizer's file list, through the list's own drop
// handling (the uri-list read, the category checks, the copy with its progress window, the new
// rows), against `cp -r` of the same folder followed by a flush of each copied file, run in the
// same repetition ("vs_cp_flush", goal <= 1: the drop puts each copy on the disk before it
// takes its name, so that a power cut never leaves a cut-short photo under a real name), and
// against plain `cp -r` ("vs_cp", shown beside it).
// The photos are made before any timing; after each run the copies are removed and the list is
// refilled outside the timing, and both sides start with the disk written back. The two take
// turns going first, so neither always follows the other's clean-up. On a busy
// machine single runs of either side vary threefold with the disk's other writers, so the
// medians of nine runs are compared; MNEMORA_BENCH_RUNS=1 prints every pair with the processor
// time each side used. The longest time the GUI thread stays away from its event loop during a
// drop ("longest_gui_stall_ms", goal <= 50) is the longest over the runs.

#include <benchmark/benchmark.h>

#include "bench/BenchJpeg.h"
#include "bench/BenchMain.h"
#include "bench/Reference.h"
#include "bench/ScratchFolder.h"
#include "bench/StallProbe.h"

#include "organizer/FileList.h"
#include "organizer/FileListActions.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kPhotos = 1000;
constexpr int kDistinctPhotos = 8;
// About 2 MB each, so both sides move two gigabytes: the bytes count as much as the file count.
constexpr int kPhotoWidth = 2048, kPhotoHeight = 1536;

struct ImportInput {
    std::string camera;  // the folder the photos are dropped from
    std::string album;   // the album they are dropped into
    std::string root;    // holds the album, and the reference's copies
    QList<QUrl> urls;
};

const ImportInput& TheInput() {
    static const ImportInput input = [] {
        ImportInput in;
        in.root = bench::RunScratch().Path();
        in.camera = in.root + "/DCIM";
        in.album = in.root + "/Folder-Album/Photo Organizer/Holiday";
        fs::create_directories(in.camera);
        fs::create_directories(in.album);
        std::vector<std::vector<unsigned char>> photos;
        for (int i = 0; i < kDistinctPhotos; ++i)
            photos.push_back(MakeBenchJpeg(kPhotoWidth, kPhotoHeight, static_cast<uint32_t>(i + 1), 95));
        for (int i = 0; i < kPhotos; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/IMG_%04d.JPG", i);
            const std::vector<unsigned char>& bytes = photos[static_cast<size_t>(i) % photos.size()];
            std::ofstream(in.camera + name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            in.urls.push_back(QUrl::fromLocalFile(QString::fromStdString(in.camera + name)));
        }
        return in;
    }();
    return input;
}

// User and system time of this process (all its threads) or of its waited-for children: on a
// busy machine it tells work from waiting for a processor or the disk.
double ProcessorSeconds(int who) {
    struct rusage usage {};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Removes every file the last import brought, leaving the album's own settings.
void EmptyAlbum(const std::string& album) {
    for (const fs::directory_entry& entry : fs::directory_iterator(album))
        if (entry.path().extension() == ".JPG")
            fs::remove(entry.path());
}

void BM_DropImport1000(benchmark::State& state) {
    const ImportInput& input = TheInput();
    QWidget view;
    CFileList list(nullptr, &view);
    list.resize(800, 600);
    CFileListActions actions(list, {&view, [] { return false; }, input.root + "/Folder-Album/Photo Protector"});
    list.FillFolder(input.album, 0);
    const std::string copy = input.root + "/cp-copy";
    std::vector<double> laps, reference, flushedReference, ourCpu, referenceCpu;
    // The references in the same repetition, under the same load.
    const auto runReference = [&] {
        sync();
        const double cpuBefore = ProcessorSeconds(RUSAGE_CHILDREN);
        const std::vector<double> one = bench::TimeRuns(1, [&] { return bench::RunTool({"cp", "-r", input.camera, copy}); });
        referenceCpu.push_back(ProcessorSeconds(RUSAGE_CHILDREN) - cpuBefore);
        fs::remove_all(copy);
        reference.insert(reference.end(), one.begin(), one.end());
        sync();
        const std::vector<double> flushed =
            bench::TimeRuns(1, [&] { return bench::CopyFlushingEachFile(input.camera, copy); });
        fs::remove_all(copy);
        flushedReference.insert(flushedReference.end(), flushed.begin(), flushed.end());
    };
    int arrived = 0;
    bench::StallProbe probe;
    for (auto _ : state) {
        state.PauseTiming();
        const bool referenceFirst = laps.size() % 2 == 1;
        if (referenceFirst)
            runReference();
        // Each side starts with the last one's writes on the disk, so neither pays for the
        // other's write-back.
        sync();
        auto* data = new QMimeData;
        data->setUrls(input.urls);
        // Ctrl held: the drop copies without asking. The pointer enters the list first, as
        // in a real drag: a drop goes only to the widget that took the drag's entry.
        const QPoint at(100, 100);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, offered, data, Qt::LeftButton, Qt::ControlModifier);
        QDropEvent drop(at, offered, data, Qt::LeftButton, Qt::ControlModifier);
        state.ResumeTiming();
        {
            const double cpuBefore = ProcessorSeconds(RUSAGE_SELF);
            bench::Lap lap(laps);
            // The drop is handled inside the probe's own turn: its gap counts from before it.
            QTimer::singleShot(0, [&] {
                QApplication::sendEvent(list.viewport(), &enter);
                QApplication::sendEvent(list.viewport(), &drop);
                QCoreApplication::exit(0);
            });
            probe.Start();
            QCoreApplication::exec();
            probe.Stop();
            ourCpu.push_back(ProcessorSeconds(RUSAGE_SELF) - cpuBefore);
        }
        state.PauseTiming();
        arrived = list.RowCount();
        // The list makes the new rows' pictures in the background; they finish before the
        // copies go, so no run pays for the last one's pictures.
        while (!list.AllRowsMade())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EmptyAlbum(input.album);
        list.FillFolder(input.album, 0);
        delete data;
        if (!referenceFirst)
            runReference();
        state.ResumeTiming();
    }
    if (arrived != kPhotos) {
        state.SkipWithError("not every photo arrived");
        return;
    }
    if (std::getenv("MNEMORA_BENCH_RUNS"))
        for (size_t i = 0; i < laps.size() && i < reference.size(); ++i)
            std::fprintf(stderr, "run %zu: ours %.0f ms (processor %.0f ms), cp %.0f ms (processor %.0f ms)\n", i,
                         laps[i] * 1e3, ourCpu[i] * 1e3, reference[i] * 1e3, referenceCpu[i] * 1e3);
    if (reference.size() == laps.size() && flushedReference.size() == laps.size()) {
        state.counters["vs_cp"] = bench::Median(laps) / bench::Median(reference);
        bench::SetComparison(state, "vs_cp_flush", laps, flushedReference);
    }
    bench::ReportLongestStall(state, probe);
}
BENCHMARK(BM_DropImport1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // The list keeps its column widths in the program folder: here the scratch folder.
    platform::OverrideProgramFolder(bench::RunScratch().Path());
    return bench::Main(argc, argv);
}
