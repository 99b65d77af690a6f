/*
 * Tests the process helpers. RunAndWait runs an argv directly, optionally in a working folder, and
 * answers the exit code, or nullopt when the program could not start or died by a signal.
 * StartProcess hands back a ChildProcess to poll and wait on. RunWithin runs a helper under a time
 * limit and an optional RunStop, and reports how it ended along with what it wrote to stdout and
 * stderr. The desktop opener builds and starts its command. A recorder script copies the exact
 * arguments it receives into a file, and the tests compare those files and other outputs read back
 * from temporary folders.
 */
#include "platform/Process.h"

#include <QTest>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/DesktopOpen.h"
#include "platform/RunWithin.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

using namespace platform;

namespace {

// A script that writes each of its arguments (after the first, the output file) in brackets.
std::string MakeArgumentRecorder(const std::string& folder) {
    // The script lives in the calling test's own temporary folder, so no two tests share a
    // recorder.
    const std::string script = folder + "/record";
    // $1 is the output file and is shifted away. Every remaining argument is printed between
    // brackets with no separator, so an empty argument shows as "[]" and spaces or quotes inside
    // one stay visible.
    testenv::WriteFile(
        script, "#!/bin/sh\nout=$1; shift\nfor a; do printf '[%s]' \"$a\"; done > \"$out\"\n");
    // Without the execute bits the script could not be run as a program.
    chmod(script.c_str(), 0755);
    return script;
}

}  // namespace

// "exit 3" gives 3. "kill -9 $$" makes the shell kill itself, so there is no exit code and the
// answer is nullopt.
TEST(Process, RunAndWaitAnswersTheExitCode) {
    EXPECT_EQ(RunAndWait({"/bin/sh", "-c", "exit 3"}), 3);
    // A bare name with no folder must be found on PATH, the way "true" is here.
    EXPECT_EQ(RunAndWait({"true"}), 0) << "names without a folder are searched on PATH";
    EXPECT_EQ(RunAndWait({"/bin/sh", "-c", "kill -9 $$"}), std::nullopt) << "killed by a signal";
}

// A program that cannot start must be told apart from a run that merely failed.
TEST(Process, ProgramThatCannotStartIsReported) {
    const std::string folder = testenv::MakeTempFolder("nostart");
    const std::string notExecutable = folder + "/plain.txt";
    testenv::WriteFile(notExecutable, "not a program");
    // The four argvs are a missing path, a file without execute bits, a folder and an empty argv.
    // Each must give nullopt from RunAndWait and false from RunProcess.
    for (const std::vector<std::string>& argv :
         {std::vector<std::string>{folder + "/missing"}, {notExecutable}, {folder}, {}}) {
        EXPECT_EQ(RunAndWait(argv), std::nullopt) << (argv.empty() ? "empty" : argv[0]);
        EXPECT_FALSE(RunProcess(argv));
    }
    // Even /bin/true counts as not started when its working folder does not exist.
    EXPECT_EQ(RunAndWait({"/bin/true"}, folder + "/missing"), std::nullopt)
        << "a missing working folder";
}

TEST(Process, ArgumentsReachTheProgramUnchangedInItsWorkingFolder) {
    const std::string folder = testenv::MakeTempFolder("args");
    const std::string out = folder + "/out";
    // The argument holds a space, a semicolon, a command substitution, a glob, both kinds of
    // quote, a pipe and backticks. If any shell interpreted it, the $(touch ...) part would create
    // the "pwned" file.
    const std::string tricky = "a b;$(touch " + folder + "/pwned)*\"'|`x`";
    // The recorder receives its output file first, then the tricky argument, an empty one and one
    // that looks like an option.
    EXPECT_EQ(RunAndWait({MakeArgumentRecorder(folder), out, tricky, "", "-x"}), 0);
    // "[]" in the middle proves the empty argument arrived as its own argument rather than being
    // dropped.
    EXPECT_EQ(testenv::ReadFile(out), "[" + tricky + "][][-x]");
    EXPECT_FALSE(std::filesystem::exists(folder + "/pwned"));

    // The relative name "where" resolves in the given working folder, so the file appears there
    // and pwd prints that folder.
    EXPECT_EQ(RunAndWait({"/bin/sh", "-c", "pwd > where"}, folder), 0);
    EXPECT_EQ(testenv::ReadFile(folder + "/where"), folder + "\n");
}

TEST(Process, StartedProcessCanBeWatchedAndWaitedFor) {
    // "sleep 30" keeps the child running long enough to check Running before it is ended.
    std::optional<ChildProcess> child = StartProcess({"sleep", "30"});
    ASSERT_TRUE(child);
    EXPECT_TRUE(child->Running());
    // SIGTERM ends the child by a signal, so Wait then answers nullopt instead of an exit code.
    kill(child->Pid(), SIGTERM);
    EXPECT_EQ(child->Wait(), std::nullopt);
    EXPECT_FALSE(child->Running());

    std::optional<ChildProcess> quick = StartProcess({"/bin/sh", "-c", "exit 7"});
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->Wait(), 7);
    // Once the child has been reaped, Wait must still give the same 7.
    EXPECT_EQ(quick->Wait(), 7) << "a second wait answers the same";
}

// Each end of a helper is told as what it was, with what it wrote: an exit, a death by a signal,
// a run over its time (killed with what it started) and a run stopped from outside.
TEST(Process, RunWithinTellsEachEndAsWhatItWas) {
    using How = ProcessEnd::How;
    // The stop is set before any run starts, so the case that uses it ends as Stopped.
    RunStop stopped;
    stopped.Stop();
    const std::string notes = testenv::MakeTempFolder("ends");
    // The shell starts a background "sleep 600", notes its pid in the "sleeper" file and waits.
    // The loop later uses that pid to check that the helper's own children end with it.
    const std::string sleeper = "sleep 600 & echo $! > " + notes + "/sleeper; wait";
    // Each case gives the argv, the time limit, an optional stop and the expected how, code and
    // output. The code is the exit status for an exit, the signal number for a death, an overrun
    // or a stop, and 0 when the helper never started. In "a long talk", head writes 100000 zero
    // bytes and only the first ProcessEnd::kOutputKept of them are expected back.
    struct Case {
        const char* name;
        std::vector<std::string> argv;
        int limitMs;
        const RunStop* stop;
        How how;
        int code;
        std::string output;
    } const cases[] = {
        {"exit", {"/bin/sh", "-c", "echo out; echo err >&2; exit 3"}, testenv::kEventLimitMs, nullptr, How::Exited, 3,
         "out\nerr\n"},
        {"killed", {"/bin/sh", "-c", "echo dying >&2; kill -KILL $$"}, testenv::kEventLimitMs, nullptr,
         How::Signalled, SIGKILL, "dying\n"},
        {"crashed", {"/bin/sh", "-c", "kill -SEGV $$"}, testenv::kEventLimitMs, nullptr, How::Signalled, SIGSEGV, ""},
        {"over its time", {"/bin/sh", "-c", "echo started; " + sleeper}, 300, nullptr, How::OverTime, SIGKILL,
         "started\n"},
        {"stopped", {"/bin/sh", "-c", sleeper}, testenv::kEventLimitMs, &stopped, How::Stopped, SIGKILL, ""},
        {"missing", {notes + "/missing"}, testenv::kEventLimitMs, nullptr, How::NotStarted, 0, ""},
        {"a long talk", {"/bin/sh", "-c", "head -c 100000 /dev/zero"}, testenv::kEventLimitMs, nullptr, How::Exited,
         0, std::string(ProcessEnd::kOutputKept, '\0')},
    };
    // Cases run one after another, and each one reuses the same notes folder.
    for (const Case& c : cases) {
        // Removing the pid note means a case that starts no sleeper reads an empty pid and skips
        // the check.
        std::filesystem::remove(notes + "/sleeper");
        // "over its time" uses a 300 ms limit against a 600 s sleep, so only that case can run out
        // of time.
        const ProcessEnd end = RunWithin(c.argv, c.limitMs, c.stop);
        EXPECT_EQ(end.how, c.how) << c.name;
        EXPECT_EQ(end.code, c.code) << c.name;
        EXPECT_EQ(end.output, c.output) << c.name;
        // What it started goes with it: reaped by now, or a zombie waiting for its new parent.
        const std::string pid = testenv::ReadFile(notes + "/sleeper");
        // A process counts as gone when its /proc stat file no longer exists or its state field,
        // which follows the command's closing parenthesis, is Z.
        const auto gone = [&] {
            // The substr cuts off the newline that echo wrote after the pid.
            const std::string stat = testenv::ReadFile("/proc/" + pid.substr(0, pid.find('\n')) + "/stat");
            return stat.empty() || stat.find(") Z ") != std::string::npos;
        };
        // The check polls up to kEventLimitMs, because killing and reparenting need not be
        // finished when RunWithin returns.
        if (!pid.empty())
            EXPECT_TRUE(QTest::qWaitFor(gone, testenv::kEventLimitMs)) << c.name;
    }
}

// The command is xdg-open followed by the target. A target with a scheme, even one containing a
// space, and an absolute path pass unchanged. A relative name, including one that starts with
// "--", is made absolute against the current folder, so it can never be read as an option.
TEST(DesktopOpen, TargetsNeverBecomeOptions) {
    EXPECT_EQ(DesktopOpenCommand("https://example.org/a b"),
              (std::vector<std::string>{"xdg-open", "https://example.org/a b"}));
    EXPECT_EQ(DesktopOpenCommand("mailto:someone@example.org")[1], "mailto:someone@example.org");
    EXPECT_EQ(DesktopOpenCommand("/home/u/ReadMe.txt")[1], "/home/u/ReadMe.txt");
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(DesktopOpenCommand("--help")[1], cwd + "/--help");
    EXPECT_EQ(DesktopOpenCommand("photo.jpg")[1], cwd + "/photo.jpg");
}

TEST(DesktopOpen, StartsTheOpenerWithTheTarget) {
    // This test gets its own temporary folder, holding both the recorder and the wrapper script.
    const std::string folder = testenv::MakeTempFolder("open");
    const std::string recorder = MakeArgumentRecorder(folder);
    // The recorder takes its output file first: give it through a wrapper script.
    const std::string opener = folder + "/opener";
    // The wrapper execs the recorder with the "opened" file as the output file, followed by every
    // argument the opener received.
    testenv::WriteFile(opener,
                       "#!/bin/sh\nexec \"" + recorder + "\" \"" + folder + "/opened\" \"$@\"\n");
    // The wrapper needs execute bits just as the recorder does.
    chmod(opener.c_str(), 0755);
    // The target's name contains a space, so the test also checks that it reaches the opener as a
    // single argument.
    ASSERT_TRUE(OpenWithDesktop(folder + "/album page.x9k", opener));
    // The opener may still be running when OpenWithDesktop returns, so the test polls until the
    // recorder has written its file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !testenv::ReadFile(folder + "/opened").empty(); },
                                testenv::kEventLimitMs));
    EXPECT_EQ(testenv::ReadFile(folder + "/opened"), "[" + folder + "/album page.x9k]");
    // An empty target and an opener that does not exist both answer false.
    EXPECT_FALSE(OpenWithDesktop("", opener));
    EXPECT_FALSE(OpenWithDesktop("x", folder + "/no-opener"));
}
