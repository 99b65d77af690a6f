#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

// A thread of the normal policy has no other priority that takes effect: a Qt thread's
// LowPriority changes nothing on Linux, and PRIO_PROCESS with a thread's id names that thread.
void LowerThisThreadForBackgroundWork() {
    const id_t thread = static_cast<id_t>(gettid());
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    if (current == -1 && errno != 0)
        return;
    setpriority(PRIO_PROCESS, thread, std::min(current + kBackgroundWorkerNiceness, 19));
}

}  // namespace platform
