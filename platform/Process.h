#pragma once
// Starting other programs: always with an argument vector, never through a shell, so no text in
// a file name or argument can turn into a command. A program name without '/' is searched on PATH.

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// How a program ended, each way told apart: a program killed by a signal did not exit, nor did
// one that ran over its time.
struct ProcessEnd {
    enum class How {
        NotStarted,  // missing, not executable, or no process could be made
        Exited,      // `code` is its exit status
        Signalled,   // `code` is the signal that ended it
        OverTime,    // still running at its time limit, and killed
        Stopped,     // killed when its waiter was asked to stop (RunStop)
    };
    How how = How::NotStarted;
    int code = 0;
    // What it wrote on its standard output and error, its first kOutputKept bytes (RunWithin).
    std::string output;

    static constexpr size_t kOutputKept = 4096;
};

// A started program. Destroying it without waiting lets it run on; it is reaped in the
// background when it ends, so it never lingers as a zombie.
class ChildProcess {
public:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t Pid() const { return pid_; }
    // Waits for the end and answers the exit code; nothing when it was ended by a signal.
    std::optional<int> Wait();
    // Waits for the end and answers how it ended: its exit code, or the signal that ended it.
    ProcessEnd WaitForEnd();
    // True while it runs; once it ended, Wait() answers at once.
    bool Running();
    // Asks it to end (SIGTERM). Only a child not yet waited for is signalled, so the pid cannot
    // name another process by then.
    void Terminate();

private:
    pid_t pid_;
    bool ended_ = false;
    int status_ = 0;
};

// Starts argv[0] with the arguments, in `workingFolder` when given; nothing when the program
// cannot be started (missing, not executable, empty argv).
std::optional<ChildProcess> StartProcess(const std::vector<std::string>& argv,
                                         const std::string& workingFolder = "");

// Where a child's standard streams go; -1 keeps this process's own.
struct ChildStreams {
    int input = -1;   // the child's standard input
    int output = -1;  // the child's standard output and error
};

// StartProcess with the child's standard streams set.
std::optional<ChildProcess> StartProcess(const std::vector<std::string>& argv,
                                         const std::string& workingFolder,
                                         const ChildStreams& streams);

// The absolute path of a program found on PATH (or the name itself when it holds a '/' and is
// executable); nothing when there is none.
std::optional<std::string> FindProgram(const std::string& name);

// Starts the program and lets it run; answers whether it started.
bool RunProcess(const std::vector<std::string>& argv, const std::string& workingFolder = "");

// Starts the program and waits for its end; answers its exit code, or nothing when it could not
// be started or was ended by a signal.
std::optional<int> RunAndWait(const std::vector<std::string>& argv,
                              const std::string& workingFolder = "");

// StartProcess in a process group of its own, which `kill(-pid, ...)` ends with all it started.
std::optional<ChildProcess> StartProcessInOwnGroup(const std::vector<std::string>& argv,
                                                   const ChildStreams& streams);

}  // namespace platform
