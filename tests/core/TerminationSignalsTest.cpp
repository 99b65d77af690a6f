// A program asked to end by the session (SIGTERM, SIGHUP) or from its terminal (SIGINT) ends
// through its own exit even while its start-up waits for an answer, and no question counts as
// answered Yes on the way out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QDialog>
#include <csignal>
#include <string>

#include "platform/Messages.h"
#include "tests/common/ChildProgram.h"
#include "tests/common/WaitLimits.h"

namespace {

constexpr int kLimitMs = testenv::kEventLimitMs;

std::string LastLine(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t start = text.rfind('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
}

TEST(TerminationSignals, AStartUpAskingQuestionsEndsWithEachAnsweredAsNotToAct) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        testenv::ChildProgram host(TERMINATION_HOST, {});
        ASSERT_TRUE(host.WaitForFirstWindow(kLimitMs)) << host.Output();
        host.Signal(signal);
        const std::optional<int> status = host.WaitForEnd(kLimitMs);
        ASSERT_TRUE(status.has_value()) << "still running after the signal";
        EXPECT_TRUE(WIFEXITED(*status)) << testenv::DescribeEnd(*status);
        // The waiting Yes/No question says No, the later one Cancel, and the loop ends as quit.
        EXPECT_EQ(host.Output(), std::to_string(IDNO) + " " + std::to_string(IDCANCEL) + " 0\n");
    }
}

// A box opened with open() has no loop of its own: the main loop runs while it waits. A box
// that only its buttons answer ignores being closed, so the end must answer it itself.
TEST(TerminationSignals, ABoxOpenedInTheRunningLoopIsAnsweredAsNotToAct) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        testenv::ChildProgram host(TERMINATION_HOST, {"in-loop"});
        ASSERT_TRUE(host.WaitForFirstWindow(kLimitMs)) << host.Output();
        host.Signal(signal);
        const std::optional<int> status = host.WaitForEnd(kLimitMs);
        ASSERT_TRUE(status.has_value()) << "still running after the signal";
        EXPECT_TRUE(WIFEXITED(*status)) << testenv::DescribeEnd(*status);
        // The box is rejected (no button pressed), and the loop ends as quit. The answers are
        // the last line; Qt may warn before it.
        const std::string output = host.Output();
        EXPECT_EQ(LastLine(output), std::to_string(QDialog::Rejected) + " 0") << output;
    }
}

}  // namespace
