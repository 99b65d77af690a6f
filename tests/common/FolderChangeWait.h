#pragma once
// Waiting on the calling thread, the GUI thread included, for what another thread does in a
// folder: the wait ends at the change that makes the condition hold, never by sleeping.

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "tests/common/WaitLimits.h"

namespace testenv {

// Blocks until the condition holds, looking again at each change in the folder (a file made,
// named or written); false after `ms` milliseconds.
inline bool BlockUntilInFolder(const std::string& folder, const std::function<bool()>& condition,
                               int ms = kEventLimitMs) {
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0)
        return false;
    // Watched before the first look: a change between the two is not missed.
    inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    bool met = condition();
    while (!met) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) > 0) {
            char events[4096];
            while (read(watch, events, sizeof events) > 0) {
            }
        }
        met = condition();
    }
    close(watch);
    return met;
}

}  // namespace testenv
