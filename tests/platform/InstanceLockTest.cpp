/*
 * Tests InstanceLock, a per-name lock on a file in the private runtime folder. A second holder of
 * the same name is refused without a failure text, while an unusable lock file gives a failure
 * naming the cause. Names are kept from escaping that folder, and a lock held by a child process
 * from LockHolder is refused until the child is killed.
 */
#include "platform/InstanceLock.h"

#include <QTest>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/Paths.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/platform/ChildProcess.h"

using platform::InstanceLock;

TEST(InstanceLock, OneHolderAtATimeWithinAProcess) {
    {
        // Holds are counted inside one process too: the second object with the same name is
        // refused. Leaving the block frees the name for the later lock.
        InstanceLock first("ZELapp");
        ASSERT_TRUE(first.Held());
        InstanceLock second("ZELapp");
        EXPECT_FALSE(second.Held());
        InstanceLock other("x9kimager");
        EXPECT_TRUE(other.Held()) << "locks of other names are independent";
    }
    InstanceLock again("ZELapp");
    EXPECT_TRUE(again.Held()) << "the lock is free once its holder is gone";
}

// A lock file that cannot be used is not another instance: the lock says why, so the program
// can tell the user instead of ending as a second instance.
TEST(InstanceLock, AnUnusableLockFileIsToldApartFromAnotherHolder) {
    namespace fs = std::filesystem;
    {
        InstanceLock first("Unusable");
        InstanceLock second("Unusable");
        EXPECT_FALSE(second.Held());
        // Being held by another holder is told apart from failure by an empty Failure() text.
        EXPECT_TRUE(second.Failure().empty()) << "held elsewhere is no failure";
    }
    const std::string path = InstanceLock::LockFilePath("Unusable");
    // Clears the file left by the block above, so each case below can put its own object at the
    // path.
    fs::remove(path);
    const struct {
        const char* what;
        void (*make)(const std::string& path);
        const char* reasonPart;
    } cases[] = {
        {"folder", [](const std::string& p) { fs::create_directory(p); }, "folder"},
        {"dangling link", [](const std::string& p) { fs::create_symlink("/nonexistent/x", p); },
         "link"},
    };
    for (const auto& c : cases) {
        // Puts a folder or a dangling link where the lock file goes. The failure text must then
        // name that kind of object, and Path() must still report the lock file's path.
        c.make(path);
        InstanceLock lock("Unusable");
        EXPECT_FALSE(lock.Held()) << c.what;
        EXPECT_NE(lock.Failure().find(c.reasonPart), std::string::npos) << lock.Failure();
        EXPECT_EQ(lock.Path(), path);
        // Once the object is gone the name can be locked again. The second remove clears the file
        // that lock left before the next case.
        fs::remove(path);
        EXPECT_TRUE(InstanceLock("Unusable").Held()) << c.what;
        fs::remove(path);
    }
}

TEST(InstanceLock, LockFileStaysInThePrivateFolder) {
    const std::string folder = *platform::RuntimeFolder();
    // Each of these names, with .., a backslash or a slash, must give a lock file directly inside
    // the runtime folder.
    for (const char* name : {"../../escape", "Global\\Mnemora", "a/b"}) {
        std::string path = InstanceLock::LockFilePath(name);
        EXPECT_EQ(std::filesystem::path(path).parent_path().string() + "/", folder) << name;
    }
    // "a/b" and "ab" must not share a file, so the slash is not simply dropped.
    EXPECT_NE(InstanceLock::LockFilePath("a/b"), InstanceLock::LockFilePath("ab"));
}

TEST(InstanceLock, LockHeldByAnotherProcessIsRefusedUntilItEnds) {
    const std::string ready = testenv::MakeTempFolder("lock") + "/ready";
    pid_t holder = childprocess::Spawn("lock-holder", "Mnemora Shared|" + ready);
    ASSERT_GT(holder, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(ready); }, testenv::kEventLimitMs))
        << "the other process never took the lock";

    EXPECT_FALSE(InstanceLock("Mnemora Shared").Held());
    kill(holder, SIGKILL);
    EXPECT_EQ(childprocess::Wait(holder), -1);
    // A SIGKILL leaves no chance to clean up, yet the lock must be free afterwards.
    EXPECT_TRUE(InstanceLock("Mnemora Shared").Held()) << "a crashed holder releases the lock";
}

int childprocess::LockHolder(const std::string& argument) {
    size_t bar = argument.find('|');
    // The argument is "name|ready": the lock is taken first and the ready file written only once
    // it is held.
    InstanceLock lock(argument.substr(0, bar));
    if (!lock.Held())
        return 1;
    if (!testenv::WriteFile(argument.substr(bar + 1), "held"))
        return 1;
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}
