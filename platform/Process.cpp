#include "platform/Process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace platform {
namespace {

// The child starts with default signal handling and nothing blocked, whatever this process set.
bool PrepareAttributes(posix_spawnattr_t& attributes) {
    if (posix_spawnattr_init(&attributes) != 0)
        return false;
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    return true;
}

pid_t WaitRetrying(pid_t pid, int* status, int options) {
    pid_t result;
    do {
        result = waitpid(pid, status, options);
    } while (result < 0 && errno == EINTR);
    return result;
}

}  // namespace

ChildProcess::~ChildProcess() {
    if (pid_ <= 0 || ended_)
        return;
    std::thread([pid = pid_] {
        int status = 0;
        WaitRetrying(pid, &status, 0);
    }).detach();
}

std::optional<int> ChildProcess::Wait() {
    if (!ended_) {
        if (WaitRetrying(pid_, &status_, 0) != pid_)
            return std::nullopt;
        ended_ = true;
    }
    if (!WIFEXITED(status_))
        return std::nullopt;
    return WEXITSTATUS(status_);
}

bool ChildProcess::Running() {
    if (ended_)
        return false;
    pid_t result = WaitRetrying(pid_, &status_, WNOHANG);
    if (result == pid_ || result < 0)
        ended_ = true;
    return !ended_;
}

void ChildProcess::Terminate() {
    if (pid_ > 0 && !ended_)
        kill(pid_, SIGTERM);
}

std::optional<ChildProcess> StartProcess(const std::vector<std::string>& argv,
                                         const std::string& workingFolder) {
    return StartProcess(argv, workingFolder, ChildStreams{});
}

std::optional<std::string> FindProgram(const std::string& name) {
    if (name.empty())
        return std::nullopt;
    if (name.find('/') != std::string::npos)
        return access(name.c_str(), X_OK) == 0 ? std::optional<std::string>(name) : std::nullopt;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        // Only absolute PATH entries: a relative one would depend on the current folder.
        if (!folder.empty() && folder[0] == '/') {
            const std::string candidate = folder + "/" + name;
            struct stat info {};
            if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<ChildProcess> StartProcess(const std::vector<std::string>& argv,
                                         const std::string& workingFolder,
                                         const ChildStreams& streams) {
    if (argv.empty() || argv[0].empty())
        return std::nullopt;
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return std::nullopt;
    posix_spawnattr_t attributes;
    if (!PrepareAttributes(attributes)) {
        posix_spawn_file_actions_destroy(&actions);
        return std::nullopt;
    }
    int rc = workingFolder.empty()
                 ? 0
                 : posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    if (rc == 0 && streams.input >= 0)
        rc = posix_spawn_file_actions_adddup2(&actions, streams.input, 0);
    if (rc == 0 && streams.output >= 0)
        rc = posix_spawn_file_actions_adddup2(&actions, streams.output, 1);
    if (rc == 0 && streams.output >= 0)
        rc = posix_spawn_file_actions_adddup2(&actions, streams.output, 2);
    pid_t pid = -1;
    if (rc == 0) {
        // posix_spawnp searches PATH only for names without '/'.
        rc = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0)
        return std::nullopt;
    return ChildProcess(pid);
}

bool RunProcess(const std::vector<std::string>& argv, const std::string& workingFolder) {
    return StartProcess(argv, workingFolder).has_value();
}

std::optional<int> RunAndWait(const std::vector<std::string>& argv,
                              const std::string& workingFolder) {
    std::optional<ChildProcess> child = StartProcess(argv, workingFolder);
    if (!child)
        return std::nullopt;
    return child->Wait();
}

std::optional<int> RunAndWaitAtMost(const std::vector<std::string>& argv, int limitMs) {
    std::optional<ChildProcess> child = StartProcess(argv);
    if (!child)
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (child->Running()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child->Pid(), SIGKILL);
            child->Wait();
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return child->Wait();
}

}  // namespace platform
