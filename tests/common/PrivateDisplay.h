#pragma once
// A private X server for a test that starts the suite's programs on a display of their own.
// Header only: more than one test program uses it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace testenv {

// A private X server; it picks a free display number itself and says which. With
// `ownSession` it runs in a session of its own, as a desktop's display server does: busy
// programs of the caller's session do not share their processor time with it. `screen` is the
// screen's size and depth as Xvfb takes it ("1366x768x24" for a laptop's).
class PrivateDisplay {
public:
    explicit PrivateDisplay(bool ownSession = false, const std::string& screen = "1280x1024x24") {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args = {"Xvfb", "-displayfd",   "3",         "-screen",
                                         "0",    screen,      "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        if (ownSession)
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        if (posix_spawnp(&m_pid, "Xvfb", &actions, &attributes, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        // The number comes with a newline once the server takes connections; a server that
        // fails ends without one.
        std::string number;
        char last = 0;
        while (m_pid > 0 && read(ready[0], &last, 1) == 1 && last != '\n')
            number += last;
        close(ready[0]);
        if (last == '\n')
            m_name = ":" + number;
    }
    ~PrivateDisplay() { Stop(); }

    const std::string& Name() const { return m_name; }
    // The X server goes away under whatever is connected to it.
    void Stop() {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

}  // namespace testenv
