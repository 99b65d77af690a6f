#pragma once
// A program a benchmark starts from outside, as a user's desktop starts it: a new process from
// the given environment, its output thrown away, timed from the start to the byte it writes when
// its first window is on the screen (platform/FirstWindowSignal), and with the stall probe
// preloaded (bench/stallprobe) the report of every time its GUI thread stayed away from its event
// loop. Ended (SIGTERM) and waited for when it goes; one that ended by itself keeps its status.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ScratchFolder.h"
#include "platform/FirstWindowSignal.h"
#include "platform/ReadWithin.h"
#include "tests/common/OwnProgramFolder.h"

extern char** environ;

namespace bench {

// A start that is late is waited for: on a machine busy many times over, a window may take
// many times its usual second. Only a program that shows nothing for this long has failed.
inline constexpr auto kProgramTimeLimit = std::chrono::minutes(5);

// The benchmark's own environment, one "NAME=value" an entry.
inline std::vector<std::string> OwnEnvironment() {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
    return variables;
}

// `environment` with each "NAME=value" of `changes` in place of the variable of that name.
inline std::vector<std::string> WithVariables(std::vector<std::string> environment,
                                              const std::vector<std::string>& changes) {
    for (const std::string& change : changes) {
        const std::string name = change.substr(0, change.find('=') + 1);
        std::erase_if(environment, [&name](const std::string& v) { return v.rfind(name, 0) == 0; });
        environment.push_back(change);
    }
    return environment;
}

// The benchmarks' own folder, with its trailing separator, where the reference programs and the
// stall probe are built: the folder of the running benchmark, whatever program folder the code
// it runs in process was given.
inline std::string BenchFolder() {
    namespace fs = std::filesystem;
    return fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
}

// The build's program folder, with its trailing separator: bin/ beside the benchmarks' folder.
inline std::string BuildProgramFolder() {
    namespace fs = std::filesystem;
    return (fs::path(BenchFolder()).parent_path().parent_path() / "bin").string() + "/";
}

// A program folder of the run's own holding what the build's holds, with its trailing separator:
// the programs write their settings and outputs into their folder, and the build's stays as
// built. Empty when it could not be made.
inline std::string RunProgramFolder() {
    static const std::string folder = [] {
        const std::string own = RunScratch().File("program");
        std::string failure;
        if (testenv::MirrorProgramFolder(BuildProgramFolder(), own, failure))
            return own + "/";
        std::fprintf(stderr, "no program folder of the run's own: %s\n", failure.c_str());
        return std::string();
    }();
    return folder;
}

class StartedProgram {
public:
    static constexpr int kWindowFd = 100;  // where the program finds its end of the window pipe
    static constexpr int kProbeFd = 101;   // and of the stall probe's pipe
    static constexpr int kProbeEndFd = 102;  // and of the pipe that ends the probe

    // `probeLibrary` empty: no probe. With one, the probe reports for `probeSeconds` after the
    // program's start, or until EndProbe().
    StartedProgram(const std::vector<std::string>& argv, std::vector<std::string> environment,
                   const std::string& probeLibrary = {}, int probeSeconds = 0) {
        const bool probed = !probeLibrary.empty();
        int window[2] = {-1, -1}, probe[2] = {-1, -1}, ending[2] = {-1, -1};
        if (pipe2(window, O_CLOEXEC) != 0 || (probed && (pipe2(probe, O_CLOEXEC) != 0 || pipe2(ending, O_CLOEXEC) != 0))) {
            for (const int fd : {window[0], window[1], probe[0], probe[1], ending[0], ending[1]})
                if (fd >= 0)
                    close(fd);
            return;
        }
        environment = WithVariables(std::move(environment),
                                    {std::string(platform::kFirstWindowFdVariable) + "=" + std::to_string(kWindowFd)});
        if (probed)
            environment = WithVariables(std::move(environment),
                                        {"LD_PRELOAD=" + probeLibrary, "MNEMORA_STALL_PROBE_FD=" + std::to_string(kProbeFd),
                                         "MNEMORA_STALL_PROBE_SECONDS=" + std::to_string(probeSeconds),
                                         "MNEMORA_STALL_PROBE_END_FD=" + std::to_string(kProbeEndFd)});
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, window[1], kWindowFd);
        if (probed) {
            posix_spawn_file_actions_adddup2(&actions, probe[1], kProbeFd);
            posix_spawn_file_actions_adddup2(&actions, ending[0], kProbeEndFd);
        }
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> arguments = argv;
        std::vector<char*> args;
        for (std::string& argument : arguments) args.push_back(argument.data());
        args.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& variable : environment) envp.push_back(variable.data());
        envp.push_back(nullptr);
        m_start = std::chrono::steady_clock::now();
        m_started = !arguments.empty() &&
                    posix_spawn(&m_pid, arguments[0].c_str(), &actions, nullptr, args.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(window[1]);
        m_window = window[0];
        if (probed) {
            close(probe[1]);
            close(ending[0]);
            m_probe = probe[0];
            m_probeEnd = ending[1];
        }
    }
    ~StartedProgram() {
        End();
        for (const int fd : {m_window, m_probe, m_probeEnd})
            if (fd >= 0)
                close(fd);
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Started() const { return m_started; }
    pid_t Pid() const { return m_pid; }
    std::chrono::steady_clock::time_point StartedAt() const { return m_start; }

    // Waits for the byte the program writes when its first window is on the screen, until the
    // limit; a signal that interrupts the wait does not end it. False when the program ended
    // without a window (its end of the pipe closed) or the limit passed.
    bool FirstWindowShown() {
        char byte = 0;
        if (!m_started || platform::ReadWithin(m_window, &byte, 1, m_start + kProgramTimeLimit) != 1)
            return false;
        m_shownAt = std::chrono::steady_clock::now();
        return true;
    }
    std::chrono::steady_clock::time_point ShownAt() const { return m_shownAt; }
    double SecondsToFirstWindow() const { return std::chrono::duration<double>(m_shownAt - m_start).count(); }

    // The probe writes its report now.
    void EndProbe() {
        if (m_probeEnd >= 0)
            close(m_probeEnd);
        m_probeEnd = -1;
    }

    // All the probe wrote, up to its closing "end" line: empty when the program ended before.
    std::string ProbeReport() {
        std::string report;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = platform::ReadWithin(m_probe, buffer, sizeof buffer, m_start + kProgramTimeLimit)) > 0)
            report.append(buffer, static_cast<size_t>(got));
        return report.size() >= 4 && report.compare(report.size() - 4, 4, "end\n") == 0 ? report : std::string();
    }

    // Why the program showed no window or report: late, or how it ended.
    std::string Failure() {
        if (!m_started)
            return "could not be started";
        if (std::chrono::steady_clock::now() >= m_start + kProgramTimeLimit)
            return "nothing within " + std::to_string(kProgramTimeLimit.count()) + " minutes";
        End();
        if (WIFSIGNALED(m_status))
            return std::string("ended by signal ") + strsignal(WTERMSIG(m_status));
        return "ended with code " + std::to_string(WEXITSTATUS(m_status));
    }

    void End() {
        if (!m_started || m_ended)
            return;
        kill(m_pid, SIGTERM);
        while (waitpid(m_pid, &m_status, 0) < 0 && errno == EINTR) {
        }
        m_ended = true;
    }

private:
    pid_t m_pid = -1;
    bool m_started = false, m_ended = false;
    int m_status = 0;
    int m_window = -1, m_probe = -1, m_probeEnd = -1;
    std::chrono::steady_clock::time_point m_start, m_shownAt;
};

// The longest gap of a probe's report inside a stretch of time, with what the GUI thread did
// over the whole gap.
struct ProbedStall {
    double ms = 0;       // the part of the gap inside the stretch
    double cpuMs = 0;    // the thread's own processor time over the whole gap
    double readyMs = 0;  // its time ready to run without a core over the whole gap
    // The part inside the stretch, and the cores the thread was on as the gap began and ended
    // (-1 when the probe did not say).
    std::chrono::steady_clock::time_point from, to;
    int cores[2] = {-1, -1};
};

// When the probed program's event loop first turned (its "first" line); its start when none.
inline std::chrono::steady_clock::time_point FirstTurnOf(const std::string& report,
                                                        std::chrono::steady_clock::time_point start) {
    const size_t at = report.find("first ");
    if (at == std::string::npos)
        return start;
    const long long ns = std::atoll(report.c_str() + at + 6);
    return ns > 0 ? std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns)) : start;
}

inline long long NsOf(std::chrono::steady_clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

// The longest time that the probe's report shows the GUI thread away from its event loop
// between `from` and `to` (a gap that began before or ended after counts only its part inside).
inline ProbedStall LongestProbedGap(const std::string& report, std::chrono::steady_clock::time_point from,
                                    std::chrono::steady_clock::time_point to) {
    const long long first = NsOf(from), last = NsOf(to);
    ProbedStall longest;
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        long long start = 0, end = 0, cpu = 0, ready = 0;
        int startCore = -1, endCore = -1;
        if (std::sscanf(line.c_str(), "%lld %lld %lld %lld %d %d", &start, &end, &cpu, &ready, &startCore, &endCore) <
            2)
            continue;
        const long long insideFrom = std::max(start, first), insideTo = std::min(end, last);
        const double inside = static_cast<double>(insideTo - insideFrom) / 1e6;
        if (inside > longest.ms)
            longest = {inside,
                       static_cast<double>(cpu) / 1e6,
                       static_cast<double>(ready) / 1e6,
                       std::chrono::steady_clock::time_point(std::chrono::nanoseconds(insideFrom)),
                       std::chrono::steady_clock::time_point(std::chrono::nanoseconds(insideTo)),
                       {startCore, endCore}};
    }
    return longest;
}

}  // namespace bench
