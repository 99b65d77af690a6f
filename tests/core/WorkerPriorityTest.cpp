// A job the user waits for runs at the program's own priority. With the kernel's autogroup a
// thread's nice value counts against every other thread of the login session, which on a desktop
// is everything the user started: a turn lowered by ten got a tenth of the share of any busy
// program beside it, and the user waited several times as long.

#include "core/ui/LatestOnWorker.h"
#include "core/ui/WorkerRun.h"
#include "tests/common/WaitLimits.h"

#include <gtest/gtest.h>

#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

namespace {

struct WorkerSeen {
    pid_t thread = 0;
    int nice = 100;
};

WorkerSeen ThisThread() { return {gettid(), getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()))}; }

TEST(WorkerPriority, JobsTheUserWaitsForKeepTheProgramsPriority) {
    const WorkerSeen program = ThisThread();

    WorkerSeen run;
    RunOnWorker([&] { run = ThisThread(); });
    EXPECT_NE(run.thread, program.thread) << "the job ran in place: nothing was measured";
    EXPECT_EQ(run.nice, program.nice) << "a job run for a waiting user was lowered";

    // The preview of the photo the user picked is waited for as well.
    WorkerSeen preview;
    bool applied = false;
    CLatestOnWorker latest;
    latest.Ask([&]() -> std::function<void()> {
        preview = ThisThread();
        return [&] { applied = true; };
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return applied; }, testenv::kEventLimitMs));
    EXPECT_NE(preview.thread, program.thread);
    EXPECT_EQ(preview.nice, program.nice) << "the preview's worker was lowered";
}

}  // namespace
