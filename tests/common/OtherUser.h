#pragma once
// Tests that act as another user (root runs the walk as an ordinary owner would): the other user
// must reach the test's files, and the sandbox may lie below folders only root may enter (a
// private TMPDIR, as a CI runner gives). The files go into a folder that user reaches: the
// sandbox when every folder above it lets others pass, else a fresh folder in a system temp
// folder, removed with the object. Run by another user than root, the test acts as itself.

#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

namespace testenv {

inline constexpr uid_t kOtherUser = 65534;  // "nobody"

// Whether another user may pass through every folder of `path` down to it (not into it).
inline bool OthersPassTo(const std::filesystem::path& path) {
    for (std::filesystem::path folder = path.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        struct stat info {};
        if (stat(folder.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0)
            return false;
        if (folder == folder.root_path())
            break;
    }
    return true;
}

class OtherUsersFolder {
public:
    explicit OtherUsersFolder(const std::string& hint) {
        if (geteuid() != 0) {
            m_path = MakeTempFolder(hint);  // the test runs as its own user
            return;
        }
        if (OthersPassTo(SandboxRoot())) {
            chmod(SandboxRoot().c_str(), 0711);  // the other user passes through, sees nothing
            m_path = MakeTempFolder(hint);
            return;
        }
        for (const char* place : {"/tmp", "/var/tmp", "/dev/shm"}) {
            std::string folder = std::string(place) + "/mnemora-other-user-XXXXXX";
            if (!OthersPassTo(folder) || !mkdtemp(folder.data()))
                continue;
            chmod(folder.c_str(), 0711);
            m_made = folder;
            m_path = folder + "/" + hint;
            std::filesystem::create_directories(m_path);
            return;
        }
        m_whyNot = "no folder another user may reach: the sandbox " + SandboxRoot() +
                   " lies below a folder only root may enter, and so do /tmp, /var/tmp and /dev/shm";
    }
    ~OtherUsersFolder() {
        std::error_code error;
        if (!m_made.empty())
            std::filesystem::remove_all(m_made, error);
    }
    OtherUsersFolder(const OtherUsersFolder&) = delete;
    OtherUsersFolder& operator=(const OtherUsersFolder&) = delete;

    // The folder, 0755 and this user's: the test gives what the other user owns to it.
    const std::string& Path() const { return m_path; }
    // Why there is none (for GTEST_SKIP), empty when there is.
    const std::string& WhyNot() const { return m_whyNot; }

private:
    std::string m_path, m_made, m_whyNot;
};

// Runs `work` in a child process as the other user when this one is root, else as this user;
// answers the child's exit code (0 when `work` answered true, 1 when false, 2 when the switch
// failed, -1 when it died or outlived the tests' limit).
inline int RunAsOtherUser(const std::function<bool()>& work) {
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (geteuid() == 0 && (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0))
            _exit(2);
        _exit(work() ? 0 : 1);
    }
    // The wait ends on the child's end; the limit only bounds a child that hangs.
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    pollfd end{ended, POLLIN, 0};
    if (ended < 0 || poll(&end, 1, kEventLimitMs) != 1)
        kill(child, SIGKILL);
    if (ended >= 0)
        close(ended);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace testenv
