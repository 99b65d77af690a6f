#pragma once
// A program run as a child process (one of the suite's or a test's own), for the tests that end
// it from outside: it starts with the test's sandbox environment (and any variables given), its
// output goes to a file, and it tells on a pipe when its first window is on the screen. Every
// wait has a limit; the child and whatever it started are killed when the object goes.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace testenv {

// The built program of that name, in this test's own copy of the build's program folder (made
// in the sandbox at the first call): whatever the program changes in its folder stays there.
std::string BuiltProgram(const std::string& name);

// The build's own program folder (no trailing separator), which no test changes.
std::string BuildProgramFolder();

class ChildProgram {
public:
    // `environment` holds "NAME=value" entries that replace or add to the test's own, and
    // "NAME" entries that take a variable of the test's away.
    ChildProgram(const std::string& path, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {});
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    // True once the first window has been painted; false when the program ended first or the
    // limit passed.
    bool WaitForFirstWindow(int limitMs);
    void Signal(int signal) const;
    // The wait status once the program has ended, nothing while it still runs after `limitMs`.
    std::optional<int> WaitForEnd(int limitMs);
    // What the program wrote to its standard output and error.
    std::string Output() const;

private:
    pid_t m_pid = -1;
    int m_firstWindow = -1;  // the reading end of the pipe
    std::optional<int> m_status;
    std::string m_outputPath;
};

// "ended by its own exit with code N" or "killed by signal N", for messages.
std::string DescribeEnd(int status);

}  // namespace testenv
