// A job the user waits for hands its result back as soon as its work is done: the window does not
// wait for the worker's thread to end, which on a busy machine can wait a long time for a core
// after the job's last word.

#include "core/ui/WorkerRun.h"
#include "tests/common/WaitLimits.h"

#include <gtest/gtest.h>

#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<bool> g_mayEnd{false};
std::atomic<bool> g_ended{false};

// Held by the worker's thread until it ends: it ends only once the test lets it.
struct CThreadEnd {
    ~CThreadEnd() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(testenv::kEventLimitMs);
        while (!g_mayEnd && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        g_ended = true;
    }
};

TEST(WorkerRun, TheWindowHasTheResultBeforeTheWorkersThreadEnds) {
    int result = 0;
    RunOnWorker([&] {
        thread_local CThreadEnd end;
        (void)end;
        result = 42;
    });
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(g_ended) << "the window waited for the worker's thread to end";
    g_mayEnd = true;
    // The next job finds the ended one gone, and the program's end waits for none.
    EXPECT_TRUE(QTest::qWaitFor([] { return g_ended.load(); }, testenv::kEventLimitMs));
    RunOnWorker([&] { result = 7; });
    EXPECT_EQ(result, 7);
}

}  // namespace
