#include "core/ui/BackgroundHandOff.h"

#include "tests/common/Gate.h"
#include "tests/common/WaitLimits.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

// Runs the GUI thread's events that are due now, until `done` or until none is left. Nothing
// more comes by itself: what a giver did before this call is all there is to see.
void RunDueEvents(const std::function<bool()>& done) {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    ASSERT_NE(dispatcher, nullptr);
    QElapsedTimer clock;
    clock.start();
    while (!done() && dispatcher->processEvents(QEventLoop::AllEvents) && clock.elapsed() < testenv::kEventLimitMs) {
    }
}

}  // namespace

// A giver kept off its core between its two steps, while the GUI thread runs: the value must be
// on the list before the GUI thread is woken. Woken first, the GUI thread would look, find
// nothing, and the value would wait for the next giver's wake, which may never come.
TEST(BackgroundHandOffTest, AGivenValueIsTakenWithoutAnotherWake) {
    std::vector<int> taken;
    CBackgroundHandOff<int> handOff([&](const int& value) { taken.push_back(value); });
    testenv::Gate between;
    handOff.HoldBetweenPushAndWake([&] { between.Reach(); });
    std::thread giver([&] { handOff.Give(7); });
    ASSERT_TRUE(between.WaitReached());
    // The GUI thread runs whatever the giver's first step made due.
    RunDueEvents([&] { return !taken.empty(); });
    between.Open();
    giver.join();
    RunDueEvents([&] { return !taken.empty(); });
    EXPECT_EQ(taken, std::vector<int>{7}) << "the value waits on the list, and nothing wakes the GUI thread for it";
}
