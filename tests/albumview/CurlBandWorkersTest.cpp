#include "albumview/CurlBandWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// Which thread drew each band of one Run, and how often each band was drawn.
struct BandLog {
    explicit BandLog(int bands) : times(static_cast<size_t>(bands)) {}
    std::vector<std::atomic<int>> times;
    std::mutex mutex;
    std::set<std::thread::id> threads;

    // Each band takes `pause`, long enough for any helper that is to join to wake.
    std::function<void(int)> Drawer(std::chrono::microseconds pause = {}) {
        return [this, pause](int band) {
            std::this_thread::sleep_for(pause);
            times[static_cast<size_t>(band)].fetch_add(1);
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        };
    }
    bool EachBandOnce() const {
        for (const auto& count : times)
            if (count.load() != 1)
                return false;
        return true;
    }
};

// Every band is drawn exactly once per Run, frame after frame, whatever the helpers do; a
// helper that wakes late never draws a band of a Run that has returned.
TEST(CurlBandWorkers, EveryBandOnceFrameAfterFrame) {
    CurlBandWorkers workers;
    for (int run = 0; run < 300; ++run) {
        const int bands = 1 + run % 40;
        BandLog log(bands);
        workers.Run(bands, 1 + run % 3, log.Drawer());
        ASSERT_TRUE(log.EachBandOnce()) << "run " << run;
    }
    EXPECT_EQ(workers.Helpers(), 3);
}

// Helpers take bands beside the caller: with bands that wait for each other, one thread alone
// could never finish.
TEST(CurlBandWorkers, HelpersDrawBesideTheCaller) {
    CurlBandWorkers workers;
    std::atomic<int> arrived{0};
    BandLog log(2);
    const auto draw = log.Drawer();
    workers.Run(2, 1, [&](int band) {
        draw(band);
        arrived.fetch_add(1);
        while (arrived.load() < 2) std::this_thread::yield();
    });
    EXPECT_TRUE(log.EachBandOnce());
    EXPECT_EQ(log.threads.size(), 2u);
}

// No helpers wanted (even with helpers started for an earlier frame), a single band or no
// band: everything is drawn on the calling thread.
TEST(CurlBandWorkers, CallerAloneWhenNoHelperIsWanted) {
    CurlBandWorkers workers;
    for (const int started : {0, 2}) {
        BandLog earlier(16);
        workers.Run(16, started, earlier.Drawer());
        EXPECT_EQ(workers.Helpers(), started);
        for (const auto& [bands, helpers] : {std::pair{8, 0}, std::pair{1, 3}, std::pair{0, 3}}) {
            BandLog log(bands);
            workers.Run(bands, helpers, log.Drawer(std::chrono::milliseconds(2)));
            EXPECT_TRUE(log.EachBandOnce());
            EXPECT_TRUE(log.threads.empty() || (log.threads.size() == 1 &&
                                                *log.threads.begin() == std::this_thread::get_id()))
                << bands << " bands, " << helpers << " helpers wanted, " << started << " started";
        }
    }
}

// Stopping ends the helpers; the next Run starts them again, and stopping twice is harmless.
TEST(CurlBandWorkers, StopAndStartAgain) {
    CurlBandWorkers workers;
    BandLog first(16);
    workers.Run(16, 2, first.Drawer());
    EXPECT_EQ(workers.Helpers(), 2);
    workers.Stop();
    workers.Stop();
    EXPECT_EQ(workers.Helpers(), 0);
    BandLog second(16);
    workers.Run(16, 2, second.Drawer());
    EXPECT_TRUE(second.EachBandOnce());
    EXPECT_EQ(workers.Helpers(), 2);
}

}  // namespace
