// Where no session bus is set, the D-Bus library forks the program to start a bus launcher.
// ZELapp lets it do so once, first thing, while the program is one thread and small, and not
// again when its first window is shown with its workers running. Watched through a launcher of
// the test's own, which notes how many threads the program had when it was started.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QStandardPaths>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/ChildProgram.h"
#include "tests/common/PrivateDisplay.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

TEST(SessionBus, WithoutABusTheLauncherIsStartedOnceBeforeAnyWorker) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    testenv::PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty());
    const std::string launchers = testenv::MakeTempFolder("launcher");
    ASSERT_TRUE(testenv::WriteFile(launchers + "/dbus-launch",
                                   "#!/bin/sh\n"
                                   "grep '^Threads:' /proc/$PPID/status >> \"$(dirname \"$0\")/started\"\n"
                                   "exit 1\n"));
    ASSERT_EQ(chmod((launchers + "/dbus-launch").c_str(), 0755), 0);
    const char* path = std::getenv("PATH");

    testenv::ChildProgram program(testenv::BuiltProgram("zelapp"), {},
                                  {"DISPLAY=" + display.Name(), "QT_QPA_PLATFORM=xcb",
                                   "DBUS_SESSION_BUS_ADDRESS",
                                   "PATH=" + launchers + ":" + (path ? path : "/usr/bin:/bin")});
    // The window's accessibility has joined the bus by the time the window is painted.
    ASSERT_TRUE(program.WaitForFirstWindow(testenv::kEventLimitMs)) << program.Output();

    std::vector<int> threadsAtEachStart;
    std::istringstream lines(testenv::ReadFile(launchers + "/started"));
    for (std::string label; lines >> label;) {
        int threads = 0;
        lines >> threads;
        threadsAtEachStart.push_back(threads);
    }
    // The program's own thread and the one Qt talks to the bus on.
    EXPECT_EQ(threadsAtEachStart, std::vector<int>{2});
}
