/*
 * Checks that a collecting sink keeps every report when four threads send at once: 4 threads × 100
 * reports must leave exactly 400 messages.
 */
#include "core/files/MessageSink.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(MessageSink, CollectsReportsFromManyThreads) {
    CCollectingSink sink;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&sink] {
            for (int i = 0; i < 100; ++i) sink.Report("failure");
        });
    }
    for (auto& w : workers) w.join();
    EXPECT_EQ(sink.Messages().size(), 400u);
}
