/*
 * Starts a test program as a child process with posix_spawn and watches it. The child gets the
 * test's environment merged with the given variables, writes standard output and error into a file
 * in a temporary folder, and holds the writing end of a pipe at a fixed descriptor, named to it in
 * an environment variable. The parent waits on that pipe with poll, and for the child's end with
 * non-blocking waitpid, each under a time limit. The destructor kills the child's whole process
 * group and reaps it.
 */
#include "tests/common/ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "platform/FirstWindowSignal.h"
#include "tests/common/OwnProgramFolder.h"
#include "tests/common/TestEnvironment.h"

extern char** environ;

namespace testenv {
namespace {

// Where the child finds the pipe's writing end.
constexpr int kChildFirstWindowFd = 20;

// Entries in `given` override same-named ones from the process environment; a bare name such as
// "GTEST_TOTAL_SHARDS" has no '=', so it removes that variable and is itself dropped.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& given) {
    std::vector<std::string> merged;
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** entry = environ; *entry; ++entry) {
        const std::string own = *entry;
        bool replaced = false;
        for (const std::string& other : given) replaced = replaced || nameOf(other) == nameOf(own);
        if (!replaced)
            merged.push_back(own);
    }
    // A name given without a value takes the variable away.
    for (const std::string& entry : given)
        if (entry.find('=') != std::string::npos)
            merged.push_back(entry);
    return merged;
}

}  // namespace

std::string BuildProgramFolder() { return MNEMORA_BIN_DIR; }

std::string BuiltProgram(const std::string& name) {
    // The folder is copied once per process; a failed copy is reported to the current test, but
    // the path is still returned.
    static const std::string folder = [] {
        const std::string own = SandboxRoot() + "/program";
        std::string failure;
        if (!MirrorProgramFolder(BuildProgramFolder(), own, failure))
            ADD_FAILURE() << "no program folder of the test's own: " << failure;
        return own;
    }();
    return folder + "/" + name;
}

ChildProgram::ChildProgram(const std::string& path, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
    int pipeEnds[2];
    // On failure the object stays unstarted, with pid -1. O_CLOEXEC keeps both ends out of the
    // child; only the copy made at kChildFirstWindowFd survives the exec.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return;
    m_firstWindow = pipeEnds[0];
    m_outputPath = testenv::MakeTempFolder("child") + "/output.txt";

    // A test program started again for one of its cases runs that case, not this start's share
    // of the cases when the run is split into parts.
    std::vector<std::string> variables = {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"};
    variables.insert(variables.end(), environment.begin(), environment.end());
    variables.push_back(std::string(platform::kFirstWindowFdVariable) + "=" +
                        std::to_string(kChildFirstWindowFd));
    // The shard names come first as bare names, so they are removed unless the caller gives them a
    // value.
    variables = MergedEnvironment(variables);
    std::vector<char*> envp;
    // envp points into `variables`, which must outlive the spawn call.
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> argvText = {path};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : argvText) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Standard error goes into the same file as standard output.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], kChildFirstWindowFd);
    // A group of its own, so that whatever it starts goes with it at the end of the test.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Process group 0 makes the child lead a group whose id is its pid, which the destructor's
    // kill(-pid) relies on.
    posix_spawnattr_setpgroup(&attributes, 0);
    if (posix_spawn(&m_pid, path.c_str(), &actions, &attributes, argv.data(), envp.data()) != 0)
        m_pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its writing end, so the pipe reads end-of-file once no process holds that
    // end any more.
    close(pipeEnds[1]);
}

ChildProgram::~ChildProgram() {
    if (m_pid > 0) {
        // Kills the whole group, and reaps the child only if WaitForEnd has not already collected
        // it.
        kill(-m_pid, SIGKILL);
        if (!m_status)
            waitpid(m_pid, nullptr, 0);
    }
    if (m_firstWindow >= 0)
        close(m_firstWindow);
}

bool ChildProgram::WaitForFirstWindow(int limitMs) {
    if (m_pid <= 0)
        return false;
    pollfd watched{m_firstWindow, POLLIN, 0};
    // A timeout and a poll error both count as no window.
    if (poll(&watched, 1, limitMs) <= 0)
        return false;
    char byte = 0;
    // The program ending closes the pipe without a byte.
    return read(m_firstWindow, &byte, 1) == 1;
}

void ChildProgram::Signal(int signal) const {
    // Only the child itself gets the signal, not its group, and none is sent after its end has
    // been collected.
    if (m_pid > 0 && !m_status)
        kill(m_pid, signal);
}

std::optional<int> ChildProgram::WaitForEnd(int limitMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (m_pid > 0 && !m_status) {
        int status = 0;
        // WNOHANG checks without blocking; the loop polls every 20 ms until the limit, and checks
        // at least once even with a limit of 0.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_status = status;
            break;
        }
        if (std::chrono::steady_clock::now() >= until)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Once the status is stored, later calls return it at once.
    return m_status;
}

std::string ChildProgram::Output() const {
    return testenv::ReadFile(m_outputPath);
}

std::string DescribeEnd(int status) {
    if (WIFEXITED(status))
        return "ended by its own exit with code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("killed by signal ") + strsignal(WTERMSIG(status));
    // Neither exited nor signalled, so the status is that of a stopped process.
    return "stopped";
}

}  // namespace testenv
