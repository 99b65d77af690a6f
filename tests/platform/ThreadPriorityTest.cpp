#include "platform/ThreadPriority.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace {

int NicenessOf(pid_t thread) { return getpriority(PRIO_PROCESS, static_cast<id_t>(thread)); }

// The worker that asks is lowered; the thread that started it (the one drawing the windows)
// and the process as a whole keep their priority.
TEST(ThreadPriorityTest, LowersTheCallingThreadAlone) {
    const int program = NicenessOf(gettid());
    int before = 0, after = 0;
    std::thread worker([&] {
        before = NicenessOf(gettid());
        platform::LowerThisThreadForBackgroundWork();
        after = NicenessOf(gettid());
    });
    worker.join();
    EXPECT_EQ(before, program);
    EXPECT_EQ(after, std::min(program + platform::kBackgroundWorkerNiceness, 19));
    EXPECT_EQ(NicenessOf(gettid()), program) << "the starting thread was lowered too";
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), program);
}

}  // namespace
