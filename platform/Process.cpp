/*
 * Starts other programs with posix_spawnp. Every public starter ends in Spawn, which turns the
 * argument vector, working folder, stream descriptors and group choice into spawn attributes and
 * file actions. ChildProcess keeps the pid, whether it was reaped, and the raw wait status.
 * WaitForEnd and Running reap the child and store that status; after that, waits answer from it
 * and Terminate sends nothing. A child never reaped is reaped by a detached thread when its object
 * is destroyed.
 */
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

// Handed to every child, so it inherits this process's environment as it stands at the spawn.
extern char** environ;

namespace platform {
namespace {

// The child starts with default signal handling and nothing blocked, whatever this process set;
// in a process group of its own when `ownGroup`, so that it can be killed with all it started.
bool PrepareAttributes(posix_spawnattr_t& attributes, bool ownGroup) {
    if (posix_spawnattr_init(&attributes) != 0)
        return false;
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    // Signals ignored here would stay ignored across exec, and blocked ones would stay blocked;
    // resetting every one to default and clearing the mask undoes both.
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (ownGroup) {
        posix_spawnattr_setpgroup(&attributes, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attributes, flags);
    return true;
}

// Retries only on EINTR, so a signal during the wait is not taken for failure. Answers the pid
// once reaped, 0 under WNOHANG while the child runs, or -1.
pid_t WaitRetrying(pid_t pid, int* status, int options) {
    pid_t result;
    do {
        result = waitpid(pid, status, options);
    } while (result < 0 && errno == EINTR);
    return result;
}

std::optional<ChildProcess> Spawn(const std::vector<std::string>& argv, const std::string& workingFolder,
                                  const ChildStreams& streams, bool ownGroup) {
    if (argv.empty() || argv[0].empty())
        return std::nullopt;
    std::vector<char*> args;
    // The pointers stay valid as long as argv does; the const_cast only fits the spawn call's
    // char* array, which the call does not change.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return std::nullopt;
    posix_spawnattr_t attributes;
    if (!PrepareAttributes(attributes, ownGroup)) {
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
    // The same descriptor goes to 2 as to 1, so error output is merged with standard output.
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

}  // namespace

ChildProcess::~ChildProcess() {
    if (pid_ <= 0 || ended_)
        return;
    // The pid is captured by value because the object is gone when the thread runs; the blocking
    // wait reaps the child whenever it ends.
    std::thread([pid = pid_] {
        int status = 0;
        WaitRetrying(pid, &status, 0);
    }).detach();
}

std::optional<int> ChildProcess::Wait() {
    const ProcessEnd end = WaitForEnd();
    if (end.how != ProcessEnd::How::Exited)
        return std::nullopt;
    return end.code;
}

ProcessEnd ChildProcess::WaitForEnd() {
    ProcessEnd end;
    // A failed wait answers NotStarted and leaves ended_ false, so a later call waits again.
    if (!ended_) {
        if (WaitRetrying(pid_, &status_, 0) != pid_)
            return end;
        ended_ = true;
    }
    // Example: exit(3) gives Exited with 3, and death by SIGKILL gives Signalled with 9; any other
    // status stays NotStarted.
    if (WIFEXITED(status_)) {
        end.how = ProcessEnd::How::Exited;
        end.code = WEXITSTATUS(status_);
    } else if (WIFSIGNALED(status_)) {
        end.how = ProcessEnd::How::Signalled;
        end.code = WTERMSIG(status_);
    }
    return end;
}

bool ChildProcess::Running() {
    if (ended_)
        return false;
    pid_t result = WaitRetrying(pid_, &status_, WNOHANG);
    // A negative answer, such as no child with that pid, also counts as ended, so the process is
    // never waited for again.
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
    // A name with '/' is checked as it stands, relative to the current folder when it is not
    // absolute.
    if (name.find('/') != std::string::npos)
        return access(name.c_str(), X_OK) == 0 ? std::optional<std::string>(name) : std::nullopt;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // Running up to size, not stopping before it, reads the entry after a final ':'; "a::b" gives
    // an empty entry, which is skipped.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        // Only absolute PATH entries: a relative one would depend on the current folder.
        if (!folder.empty() && folder[0] == '/') {
            const std::string candidate = folder + "/" + name;
            struct stat info {};
            // S_ISREG keeps out directories, which access reports as executable when they are
            // searchable.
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
    return Spawn(argv, workingFolder, streams, false);
}

std::optional<ChildProcess> StartProcessInOwnGroup(const std::vector<std::string>& argv,
                                                   const ChildStreams& streams) {
    return Spawn(argv, "", streams, true);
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

}  // namespace platform
