// The organizer's file list on a big album: filling the list against what `ls -l` does on the
// folder, inside this process as the list is (run by run, "vs_ls"),
// the first screen of thumbnails, every thumbnail of the folder against the JPEG library's
// decode at 1/8 (what `djpeg -scale 1/8` does) of the same files on all cores, run by run, the longest wait between two turns of the GUI thread's
// event loop while the pictures are made, and the resident memory of 5,000 photos in thumbnail
// mode. The photos are made once, before any timing, and removed at the end.

#include "core/files/MessageSink.h"
#include "core/image/JpegFile.h"
#include "organizer/FileList.h"
#include "platform/Paths.h"
#include "platform/ThreadPriority.h"

#include <benchmark/benchmark.h>

#include "bench/BenchJpeg.h"
#include "bench/BenchMain.h"
#include "bench/Reference.h"
#include "bench/ScratchFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kPhotoWidth = 4000, kPhotoHeight = 3000;
constexpr int kDistinctPhotos = 8;
constexpr int kFolderPhotos = 1000;
constexpr int kLargeFolderPhotos = 5000;
constexpr int kFirstScreenRows = 24;
// How often the GUI thread's turns are looked at: well under the 50 ms a stall may last.
constexpr int kStallProbeMs = 5;

std::string g_scratch;

// A photo with some detail, so its decode costs what a camera picture costs.
std::string MakeSourcePhoto(int number) {
    const std::string path = g_scratch + "/source" + std::to_string(number) + ".jpg";
    std::vector<uint8_t> rgb(static_cast<size_t>(kPhotoWidth) * kPhotoHeight * 3);
    for (int y = 0; y < kPhotoHeight; ++y)
        for (int x = 0; x < kPhotoWidth; ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * kPhotoWidth + x) * 3];
            p[0] = static_cast<uint8_t>(x * 255 / kPhotoWidth + number * 17);
            p[1] = static_cast<uint8_t>(128 + 100 * std::sin((x + y * number) / 37.0));
            p[2] = static_cast<uint8_t>(((x / 50) ^ (y / 50)) * 9);
        }
    CSilentSink sink;
    WriteRgbToJpeg(path, rgb.data(), kPhotoWidth, kPhotoHeight, TRUE, 85, sink);
    return path;
}

// A folder of `count` photos; each file is a link to one of the few source photos, so the
// folder costs no disk space of its own while every file is a whole 4000 x 3000 decode.
std::string MakeAlbum(const std::string& name, int count, const std::vector<std::string>& sources) {
    const std::string folder = g_scratch + "/" + name;
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "/photo%05d.jpg", i);
        fs::create_hard_link(sources[static_cast<size_t>(i) % sources.size()], folder + file);
    }
    return folder;
}

std::string g_album, g_largeAlbum;

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The calling thread's context switches so far: waits it entered itself (a lock, a queue, the
// system) and times the system took the processor away from it.
struct Switches {
    long waited = 0;
    long preempted = 0;
};

Switches ThreadSwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {usage.ru_nvcsw, usage.ru_nivcsw};
}

// Runs the event loop until `done`, looked at every few milliseconds. The loop sleeps between
// events, as the program's does: a thread spinning here would take a core from the workers
// that the reference's threads have to themselves.
void WaitUntil(const std::function<bool()>& done) {
    if (done())
        return;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(5);
    loop.exec();
}


// `ls -l FOLDER` without the process: the folder listed, each entry looked at (lstat), the
// names sorted as ls sorts them, and one line per entry written with its mode, links, owner,
// group, size, time and name. Answers the number of lines.
size_t ListLong(const std::string& folder) {
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return 0;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing))
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    closedir(listing);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return strcoll(a.c_str(), b.c_str()) < 0; });
    std::string text;
    for (const std::string& name : names) {
        struct stat info {};
        if (lstat((folder + "/" + name).c_str(), &info) != 0)
            continue;
        char mode[11] = "----------";
        const char* const letters = "rwxrwxrwx";
        for (int bit = 0; bit < 9; ++bit)
            if (info.st_mode & (0400 >> bit))
                mode[bit + 1] = letters[bit];
        if (S_ISDIR(info.st_mode))
            mode[0] = 'd';
        // ls asks the user and group databases once per id; so does this.
        static std::map<uid_t, std::string> users;
        static std::map<gid_t, std::string> groups;
        if (!users.count(info.st_uid)) {
            const passwd* user = getpwuid(info.st_uid);
            users[info.st_uid] = user ? user->pw_name : std::to_string(info.st_uid);
        }
        if (!groups.count(info.st_gid)) {
            const group* grp = getgrgid(info.st_gid);
            groups[info.st_gid] = grp ? grp->gr_name : std::to_string(info.st_gid);
        }
        std::tm local {};
        localtime_r(&info.st_mtime, &local);
        char when[32];
        std::strftime(when, sizeof when, "%b %e %H:%M", &local);
        char line[512];
        std::snprintf(line, sizeof line, "%s %lu %s %s %lld %s %s\n", mode,
                      static_cast<unsigned long>(info.st_nlink), users[info.st_uid].c_str(),
                      groups[info.st_gid].c_str(), static_cast<long long>(info.st_size), when,
                      name.c_str());
        text += line;
    }
    benchmark::DoNotOptimize(text.data());
    return names.size();
}

// The list's fill against `ls -l` done inside this process, run by run ("vs_ls").
void BM_ListFill(benchmark::State& state) {
    CFileList list(nullptr);
    list.resize(800, 600);
    bench::CompareInterleaved(
        state, "vs_ls",
        [&] {
            list.FillFolder(g_album, 0);
            benchmark::DoNotOptimize(list.RowCount());
        },
        [] { return ListLong(g_album) >= kFolderPhotos; }, "the folder could not be listed");
}
BENCHMARK(BM_ListFill)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_FirstScreenThumbnails(benchmark::State& state) {
    for (auto _ : state) {
        CFileList list(nullptr);
        list.resize(800, 24 * 64);
        list.ChangeViewMode(2);
        list.FillFolder(g_album, 0);
        WaitUntil([&] {
            for (int row = 0; row < kFirstScreenRows; ++row)
                if (list.Model()->Row(row).state != FileRow::kMade)
                    return false;
            return true;
        });
    }
}
BENCHMARK(BM_FirstScreenThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime();

// What `djpeg -scale 1/8` over every photo of the folder on all cores does without its process
// starts: the library's reduced decode of each file, one thread per core taking the next file.
// The threads run at our picture makers' priority: at the program's own, they would take from
// whatever else runs beside them the share our nicer workers leave to it.
bool DecodeFolderScaledOnAllCores(const std::string& folder) {
    std::vector<std::string> photos;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".jpg")
            photos.push_back(entry.path().string());
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        threads.emplace_back([&] {
            platform::LowerThisThreadForBackgroundWork();
            for (size_t n; (n = next++) < photos.size();)
                if (!DecodeScaledJpeg(photos[n], 8))
                    failed = true;
        });
    for (std::thread& thread : threads)
        thread.join();
    return !failed && !photos.empty();
}

void BM_AllThumbnails(benchmark::State& state) {
    int64_t longestStallMs = 0;
    double longestStallCpuMs = 0;
    Switches longestStallSwitches;
    std::vector<double> laps, theirs;
    for (auto _ : state) {
        auto lap = std::make_unique<bench::Lap>(laps);
        CFileList list(nullptr);
        list.resize(800, 600);
        // A timer due every few milliseconds measures how long the GUI thread is away between
        // two turns of its event loop without keeping it busy (a timer due at once spins it on
        // a core the workers need, and each turn's clock and usage calls cost system calls);
        // the thread's processor time over the longest gap tells work done on it from waiting
        // for a core on a busy machine.
        QElapsedTimer sinceLastTurn;
        double cpuAtLastTurn = 0;
        Switches atLastTurn;
        QTimer turn;
        QObject::connect(&turn, &QTimer::timeout, [&] {
            const int64_t gap = sinceLastTurn.restart();
            const double cpu = ThreadCpuMs();
            const Switches now = ThreadSwitches();
            if (gap > longestStallMs) {
                longestStallMs = gap;
                longestStallCpuMs = cpu - cpuAtLastTurn;
                longestStallSwitches = {now.waited - atLastTurn.waited,
                                        now.preempted - atLastTurn.preempted};
            }
            cpuAtLastTurn = cpu;
            atLastTurn = now;
        });
        list.ChangeViewMode(2);
        list.FillFolder(g_album, 0);
        // The stalls are counted from the fill's end: the fill itself is the list fill's
        // figure, measured against `ls -l` above.
        sinceLastTurn.start();
        cpuAtLastTurn = ThreadCpuMs();
        atLastTurn = ThreadSwitches();
        turn.setTimerType(Qt::PreciseTimer);
        turn.start(kStallProbeMs);
        WaitUntil([&] { return list.AllRowsMade(); });
        turn.stop();
        lap.reset();
        state.PauseTiming();
        const std::vector<double> one = bench::TimeRuns(1, [] { return DecodeFolderScaledOnAllCores(g_album); });
        state.ResumeTiming();
        if (!one.empty())
            theirs.push_back(one.front());
    }
    bench::SetComparison(state, "vs_library", laps, theirs);
    state.counters["longest_gui_stall_ms"] = static_cast<double>(longestStallMs);
    state.counters["longest_gui_stall_cpu_ms"] = longestStallCpuMs;
    state.counters["longest_gui_stall_waits"] = static_cast<double>(longestStallSwitches.waited);
    state.counters["longest_gui_stall_preemptions"] = static_cast<double>(longestStallSwitches.preempted);
}
BENCHMARK(BM_AllThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

void BM_ResidentMemoryFiveThousand(benchmark::State& state) {
    long resident = 0;
    for (auto _ : state) {
        CFileList list(nullptr);
        list.resize(800, 600);
        list.ChangeViewMode(2);
        list.FillFolder(g_largeAlbum, 0);
        WaitUntil([&] { return list.AllRowsMade(); });
        resident = ResidentKiB();
    }
    state.counters["resident_MiB"] = static_cast<double>(resident) / 1024.0;
}
BENCHMARK(BM_ResidentMemoryFiveThousand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (!bench::Initialize(argc, argv))
        return 1;
    g_scratch = bench::RunScratch().Path();
    // The list keeps its column widths in the program folder: here the scratch folder.
    platform::OverrideProgramFolder(g_scratch);
    std::vector<std::string> sources;
    for (int i = 0; i < kDistinctPhotos; ++i)
        sources.push_back(MakeSourcePhoto(i));
    g_album = MakeAlbum("album", kFolderPhotos, sources);
    g_largeAlbum = MakeAlbum("large", kLargeFolderPhotos, sources);
    bench::Run();
    return 0;
}
