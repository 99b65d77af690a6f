// A program asked to end by the session (SIGTERM, SIGHUP), from its terminal (SIGINT, SIGQUIT) or
// by any other signal whose default would end it at once ends through its own exit even while its
// start-up waits for an answer, and no question counts as answered Yes on the way out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QDialog>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "tests/common/ChildProgram.h"
#include "tests/common/WaitLimits.h"

namespace {

constexpr int kLimitMs = testenv::kEventLimitMs;

// Every signal whose default action ends a program without its own exit, but for those that
// mean a fault of the program itself (SIGSEGV, SIGABRT and the like).
std::vector<int> EndingSignals() {
    std::vector<int> ending = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,
                                SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE,
                                SIGIO,   SIGPWR,    SIGSTKFLT};
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) ending.push_back(signal);
    return ending;
}

std::string LastLine(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t start = text.rfind('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
}

TEST(TerminationSignals, AStartUpAskingQuestionsEndsWithEachAnsweredAsNotToAct) {
    for (int signal : EndingSignals()) {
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
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1}) {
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

// A write of the program's own to a pipe nobody reads or past the file-size limit raises SIGPIPE
// or SIGXFSZ at the writer: that is a failed write the writer reports (EPIPE, EFBIG), not a
// request to end, and the program goes on until it is asked to end.
TEST(TerminationSignals, AFailedWriteOfTheProgramsOwnDoesNotEndIt) {
    testenv::ChildProgram host(TERMINATION_HOST, {"own-writes"});
    ASSERT_TRUE(host.WaitForFirstWindow(kLimitMs)) << host.Output();
    host.Signal(SIGTERM);
    const std::optional<int> status = host.WaitForEnd(kLimitMs);
    ASSERT_TRUE(status.has_value()) << "still running after the signal";
    EXPECT_TRUE(WIFEXITED(*status)) << testenv::DescribeEnd(*status) << "\n" << host.Output();
    const std::string output = host.Output();
    EXPECT_EQ(LastLine(output), std::string(strerrorname_np(EPIPE)) + " " + strerrorname_np(EFBIG) + " running 0")
        << output;
}

}  // namespace

namespace {

// A signal may come between any two steps of the program, also between a failed call and the
// look at its errno: the handler leaves errno as it found it, even when its own write fails.
TEST(TerminationSignals, TheHandlerLeavesErrnoAsItFoundIt) {
    testenv::ChildProgram host(TERMINATION_HOST, {"errno-kept"});
    const std::optional<int> status = host.WaitForEnd(kLimitMs);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_TRUE(WIFEXITED(*status)) << testenv::DescribeEnd(*status);
    EXPECT_EQ(LastLine(host.Output()), "kept asked-to-end") << host.Output();
}

}  // namespace
