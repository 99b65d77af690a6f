// Start to first window: ZELapp against the smallest Qt Widgets program with a window
// ("minimal-qt-window"), both started the same way (a new process from the same environment, on
// the same display or the offscreen platform) and both timed from the start of the process to
// the moment their first window has been exposed and has painted its contents
// (MNEMORA_FIRST_WINDOW_FD). The runs alternate, the two taking turns at going first, and the
// medians of 25 runs each are compared ("vs_minimal"), with the load of the machine meanwhile.
//
// ZELapp runs as a user who has started it before: a fresh home with its Folder-Album already
// chosen and the sample albums in it, so that the first window is the main window and not the
// first start's question. The second row adds an album of 5,000 photos and 5,000 locked photos
// in the Photo Protector: the first window must not wait for anything that grows with them.
//
// The first seconds: ZELapp started with a stall probe preloaded (bench/stallprobe), which notes
// every time its GUI thread stayed away from its event loop; the longest such stall from the
// first window to five seconds after the start is the figure, for both albums.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/Reference.h"
#include "bench/ScratchFolder.h"
#include "bench/StartedProgram.h"
#include "core/account/AccountRecord.h"
#include "platform/FirstWindowSignal.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

// How long after its start a program's GUI thread is watched for stalls.
constexpr auto kFirstSeconds = std::chrono::seconds(5);

std::string BuildBin() { return bench::BuildProgramFolder(); }

std::string MinimalWindowProgram() { return platform::ProgramFolder() + "minimal-qt-window"; }

// ZELapp runs from a program folder of the run's own, never the build's: its first start takes
// version.ini out of its folder, which the tests read. Empty when it could not be made.
std::string OwnProgramFolder() { return bench::RunProgramFolder(); }

// Starts the program, waits for its first window and ends it again; the seconds from the start
// to the window, or a negative number when no window came (`failure` then says why).
double SecondsToFirstWindow(const std::string& program, std::string& failure) {
    bench::StartedProgram started({program}, bench::OwnEnvironment());
    if (started.FirstWindowShown())
        return started.SecondsToFirstWindow();
    failure = started.Failure();
    return -1;
}

using Stall = bench::ProbedStall;

// Starts ZELapp with the stall probe preloaded and lets it run its first seconds: the longest
// GUI stall from its first window to kFirstSeconds after its start, or a negative length
// (`failure` says why). `shownMs` is when the window came.
Stall LongestStallOfFirstSeconds(const std::string& program, double& shownMs, std::string& failure) {
    bench::StartedProgram started({program}, bench::OwnEnvironment(),
                                  platform::ProgramFolder() + "libmnemora-stall-probe.so", int(kFirstSeconds.count()));
    if (!started.FirstWindowShown()) {
        failure = "no window: " + started.Failure();
        return {-1};
    }
    shownMs = std::chrono::duration<double, std::milli>(started.ShownAt() - started.StartedAt()).count();
    const std::string report = started.ProbeReport();
    if (report.empty()) {
        failure = "no report from the stall probe: " + started.Failure();
        return {-1};
    }
    return bench::LongestProbedGap(report, started.ShownAt(), started.StartedAt() + kFirstSeconds);
}

constexpr int kSamePhotoLinks = 5000;

// Each photo of a big folder is a link to one sample photo, named `pattern`: the folder costs
// no disk space of its own.
bool AddBigFolder(const std::string& source, const std::string& folder, const char* pattern) {
    std::error_code failed;
    fs::create_directories(folder, failed);
    for (int i = 0; i < kSamePhotoLinks && !failed; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, pattern, i);
        fs::create_hard_link(source, folder + "/" + name, failed);
    }
    return !failed;
}

// A big album beside the samples, every entry a photo, and as many locked photos kept in the
// Photo Protector (the start only ever looks at their names).
bool AddBigAlbum(const std::string& root) {
    const std::string organizer = root + "/Photo Organizer";
    const std::string source = organizer + "/Sample Folder 1/Sample Album 1/Beach.jpg";
    return AddBigFolder(source, organizer + "/Big Album", "photo%05d.jpg") &&
           AddBigFolder(source, root + "/Photo Protector/Kept", "kept%05d.jpg.ejp");
}

// Points the environment at the home made for this album: its folders, the temp folder and the
// settings store.
void UseHome(const std::string& home) {
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
    setenv("TMPDIR", (home + "/tmp").c_str(), 1);
    setenv("MNEMORA_REGISTRY", (home + "/registry.db").c_str(), 1);
}

// A home of its own for each album, where ZELapp has been set up: the Folder-Album is chosen
// and holds the sample albums (and, with `bigAlbum`, the 5,000 photos and the 5,000 kept). The path stays short,
// as the account record's root field wants. Empty when it could not be made.
std::string PrepareUser(bool bigAlbum) {
    char base[] = "/tmp/mnsuXXXXXX";
    if (!mkdtemp(base))
        return {};
    const std::string home = base;
    static std::vector<std::string> homes;
    if (homes.empty())
        std::atexit([] {
            for (const std::string& made : homes) {
                std::error_code ignored;
                fs::remove_all(made, ignored);
            }
        });
    homes.push_back(home);
    for (const char* folder : {"", "/.config", "/.local/share", "/.cache", "/tmp", "/run"})
        fs::create_directories(home + folder);
    fs::permissions(home + "/run", fs::perms::owner_all);
    UseHome(home);
    const std::string root = home + "/Folder-Album";
    const std::string organizer = root + "/Photo Organizer";
    fs::create_directories(organizer);
    if (!bench::RunTool({"unzip", "-q", BuildBin() + "samfolder.dat", "-d", organizer}))
        return {};
    if (bigAlbum && !AddBigAlbum(root))
        return {};
    // Written by a child of its own, which lets go of the store as it ends: ZELapp finds it as
    // its own first start would have left it.
    const pid_t writer = fork();
    if (writer == 0) {
        AccountRecord account;
        account.LoadOptionBlock();
        account.m_OptionBlock.root = root;
        _exit(account.SaveOptionBlock() ? 0 : 1);
    }
    int status = 1;
    while (writer > 0 && waitpid(writer, &status, 0) < 0 && errno == EINTR) {
    }
    return writer > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? home : std::string();
}

// Sets the environment for a start of the benchmark's album (0: the samples, else the big
// album too), its home made at the first use; false (the benchmark skipped with why) when not.
bool UseHomeOf(benchmark::State& state) {
    // Both sides on the same display; without one, both on the offscreen platform.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static std::map<int64_t, std::string> homes;
    std::string& home = homes[state.range(0)];
    if (home.empty())
        home = PrepareUser(state.range(0) > 0);
    if (home.empty()) {
        state.SkipWithError("the user's Folder-Album could not be set up");
        return false;
    }
    UseHome(home);
    if (OwnProgramFolder().empty()) {
        state.SkipWithError("no program folder of the run's own");
        return false;
    }
    return true;
}

void BM_ZelappFirstWindow(benchmark::State& state) {
    if (!UseHomeOf(state))
        return;
    const std::string zelapp = OwnProgramFolder() + "zelapp";
    std::vector<double> ours, theirs;
    bool oursFirst = true;
    for (auto _ : state) {
        // Interleaved: one start of ours, one of the reference, under the same load, taking
        // turns at going first.
        double our = -1, their = -1;
        std::string ourFailure, theirFailure;
        if (oursFirst) {
            our = SecondsToFirstWindow(zelapp, ourFailure);
            their = SecondsToFirstWindow(MinimalWindowProgram(), theirFailure);
        } else {
            their = SecondsToFirstWindow(MinimalWindowProgram(), theirFailure);
            our = SecondsToFirstWindow(zelapp, ourFailure);
        }
        oursFirst = !oursFirst;
        if (our < 0 || their < 0) {
            const std::string error = our < 0 ? "ZELapp showed no window: " + ourFailure
                                              : "the minimal window did not show: " + theirFailure;
            state.SkipWithError(error.c_str());
            return;
        }
        ours.push_back(our);
        theirs.push_back(their);
        state.SetIterationTime(our);
    }
    state.counters["ours_ms"] = bench::Median(ours) * 1000;
    state.counters["minimal_ms"] = bench::Median(theirs) * 1000;
    state.counters["vs_minimal"] = bench::Median(ours) / bench::Median(theirs);
    state.counters["load"] = bench::LoadAverage();
}

// ZELapp's first seconds with the probe: the longest time its GUI thread stays away from its
// event loop from the first window on ("longest_gui_stall_ms", the median of the runs' longest;
// "worst_gui_stall_ms" the longest of all, with the GUI thread's processor time and its time
// waiting for a core over it), with the load meanwhile; "idle_window_stall_ms" is the same
// median for the empty window started right after each, whose loop has nothing to do. The probe's own timer costs
// the start a little, so its first windows are not the first-window figure.
void BM_ZelappFirstSeconds(benchmark::State& state) {
    if (!UseHomeOf(state))
        return;
    const std::string zelapp = OwnProgramFolder() + "zelapp";
    std::vector<double> longest, shown, idle;
    Stall worst;
    for (auto _ : state) {
        double shownMs = 0, idleShownMs = 0;
        std::string failure;
        const Stall stall = LongestStallOfFirstSeconds(zelapp, shownMs, failure);
        if (stall.ms < 0) {
            state.SkipWithError(("ZELapp's first seconds: " + failure).c_str());
            return;
        }
        // The empty window's first seconds beside it: what the load alone makes of a loop
        // with nothing to do.
        const Stall idleStall = LongestStallOfFirstSeconds(MinimalWindowProgram(), idleShownMs, failure);
        if (idleStall.ms < 0) {
            state.SkipWithError(("the empty window's first seconds: " + failure).c_str());
            return;
        }
        idle.push_back(idleStall.ms);
        if (std::getenv("MNEMORA_BENCH_RUNS"))
            std::fprintf(stderr, "run %zu: window at %.0f ms, longest stall %.1f ms (processor %.1f ms, ready %.1f ms), empty window's %.1f ms\n",
                         longest.size(), shownMs, stall.ms, stall.cpuMs, stall.readyMs, idleStall.ms);
        if (stall.ms >= worst.ms)
            worst = stall;
        longest.push_back(stall.ms);
        shown.push_back(shownMs);
        state.SetIterationTime(shownMs / 1000);
    }
    state.counters["longest_gui_stall_ms"] = bench::Median(longest);
    state.counters["worst_gui_stall_ms"] = worst.ms;
    state.counters["worst_gui_stall_cpu_ms"] = worst.cpuMs;
    state.counters["worst_gui_stall_ready_ms"] = worst.readyMs;
    state.counters["idle_window_stall_ms"] = bench::Median(idle);
    state.counters["probed_first_window_ms"] = bench::Median(shown);
    state.counters["load"] = bench::LoadAverage();
}

}  // namespace

// 0: the sample albums; 5000: a 5,000-photo album beside them and 5,000 photos kept locked.
BENCHMARK(BM_ZelappFirstWindow)->Arg(0)->Arg(kSamePhotoLinks)->Unit(benchmark::kMillisecond)->Iterations(25)->UseManualTime();
BENCHMARK(BM_ZelappFirstSeconds)->Arg(0)->Arg(kSamePhotoLinks)->Unit(benchmark::kMillisecond)->Iterations(7)->UseManualTime();

int main(int argc, char** argv) { return bench::Main(argc, argv); }
