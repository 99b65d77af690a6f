// The Photo Protector's walk is what the user waits for at a logout or login: its workers keep
// the program's priority, or any busy program of the user's session would starve them.

#include "protector/OrderedWorkers.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <mutex>
#include <vector>

namespace {

TEST(OrderedWorkers, WorkersKeepTheProgramsPriority) {
    const pid_t submitter = gettid();
    const int program = getpriority(PRIO_PROCESS, static_cast<id_t>(submitter));
    std::mutex lock;
    std::vector<std::pair<pid_t, int>> seen;
    {
        COrderedWorkers workers(2);
        for (int i = 0; i < 8; ++i)
            workers.Submit(
                [&] {
                    const pid_t thread = gettid();
                    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
                    std::lock_guard guard(lock);
                    seen.emplace_back(thread, nice);
                },
                [] {});
    }
    ASSERT_EQ(seen.size(), 8u);
    for (const auto& [thread, nice] : seen) {
        EXPECT_NE(thread, submitter) << "a job ran in place: nothing was measured";
        EXPECT_EQ(nice, program) << "a walk's worker was lowered";
    }
}

}  // namespace
