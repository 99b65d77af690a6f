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
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/Reference.h"
#include "bench/ScratchFolder.h"
#include "core/account/AccountRecord.h"
#include "platform/FirstWindowSignal.h"
#include "platform/Paths.h"
#include "platform/ReadWithin.h"
#include "tests/common/OwnProgramFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kChildFd = 100;  // where the started program finds its end of the pipe
// A start that is late is waited for: on a machine busy many times over, a window may take
// many times its usual second. Only a program that shows nothing for this long has failed.
constexpr auto kTimeLimit = std::chrono::minutes(5);

std::string BuildBin() {
    return (fs::path(platform::ProgramFolder()).parent_path().parent_path() / "bin").string() + "/";
}

std::string MinimalWindowProgram() { return platform::ProgramFolder() + "minimal-qt-window"; }

// ZELapp runs from a program folder of the run's own, never the build's: its first start takes
// version.ini out of its folder, which the tests read. Empty when it could not be made.
std::string OwnProgramFolder() {
    static const std::string folder = [] {
        const std::string own = bench::RunScratch().File("program");
        std::string failure;
        if (testenv::MirrorProgramFolder(BuildBin(), own, failure))
            return own + "/";
        std::fprintf(stderr, "no program folder of the run's own: %s\n", failure.c_str());
        return std::string();
    }();
    return folder;
}

// Waits for the byte the program writes when its first window is on the screen, until the
// limit; a signal that interrupts the wait does not end it. False when the program ended
// without a window (its end of the pipe closed) or the limit passed.
bool FirstWindowSignalled(int fd, std::chrono::steady_clock::time_point until) {
    char byte = 0;
    return platform::ReadWithin(fd, &byte, 1, until) == 1;
}

// Why a start showed no window, for the benchmark's error: late, or how the program ended.
std::string NoWindowReason(bool late, int status) {
    if (late)
        return "no window within " + std::to_string(kTimeLimit.count()) + " minutes";
    if (WIFSIGNALED(status))
        return std::string("ended by signal ") + strsignal(WTERMSIG(status)) + " before its window";
    return "ended with code " + std::to_string(WEXITSTATUS(status)) + " before its window";
}

// Starts the program, waits for its first window and ends it again; the seconds from the start
// to the window, or a negative number when no window came (`failure` then says why).
double SecondsToFirstWindow(const std::string& program, std::string& failure) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        failure = "no pipe";
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kChildFd);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};
    pid_t pid = -1;
    const auto start = std::chrono::steady_clock::now();
    const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    double seconds = -1;
    failure = "could not be started";
    if (started) {
        if (FirstWindowSignalled(fds[0], start + kTimeLimit))
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool late = std::chrono::steady_clock::now() >= start + kTimeLimit;
        // Ended whether it showed its window or not; one that ended by itself keeps its status.
        kill(pid, SIGTERM);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (seconds < 0)
            failure = NoWindowReason(late, status);
    }
    close(fds[0]);
    return seconds;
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

void BM_ZelappFirstWindow(benchmark::State& state) {
    // Both sides on the same display; without one, both on the offscreen platform.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Each program started here tells its first window on the descriptor it finds there.
    setenv(platform::kFirstWindowFdVariable, std::to_string(kChildFd).c_str(), 1);
    static std::map<int64_t, std::string> homes;
    std::string& home = homes[state.range(0)];
    if (home.empty())
        home = PrepareUser(state.range(0) > 0);
    if (home.empty()) {
        state.SkipWithError("the user's Folder-Album could not be set up");
        return;
    }
    UseHome(home);
    if (OwnProgramFolder().empty()) {
        state.SkipWithError("no program folder of the run's own");
        return;
    }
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

}  // namespace

// 0: the sample albums; 5000: a 5,000-photo album beside them and 5,000 photos kept locked.
BENCHMARK(BM_ZelappFirstWindow)->Arg(0)->Arg(kSamePhotoLinks)->Unit(benchmark::kMillisecond)->Iterations(25)->UseManualTime();

int main(int argc, char** argv) { return bench::Main(argc, argv); }
