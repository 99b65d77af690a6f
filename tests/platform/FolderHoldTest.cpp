/*
 * Tests folder holds. MakeHeldTempFolder makes a private folder under a parent and hands its hold
 * to the caller. Take refuses a folder that is already held, and IsFolderHeld reports any hold. A
 * moved hold keeps holding and Release ends it. The cross-process test spawns FolderHolder with
 * "parent|ready", waits for the ready file naming the folder, and kills the child to show the hold
 * ends with its process.
 */
#include "platform/FolderHold.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/common/TestEnvironment.h"
#include "tests/platform/ChildProcess.h"

namespace fs = std::filesystem;
using platform::FolderHold;

namespace {

// lstat reports a link's own mode instead of its target's. The mask keeps the setuid, setgid and
// sticky bits, so 0700 means none of them is set. A missing path gives 0.
mode_t ModeOf(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

}  // namespace

TEST(FolderHold, AMadeFolderIsPrivateAndHeldUntilItsHoldGoes) {
    const std::string parent = testenv::MakeTempFolder("holds");
    FolderHold hold;
    const std::optional<std::string> folder = platform::MakeHeldTempFolder(parent, "run", hold);
    ASSERT_TRUE(folder);
    EXPECT_EQ(fs::path(*folder).parent_path(), fs::path(parent));
    // rfind with position 0 returning 0 means the name starts with "run".
    EXPECT_EQ(fs::path(*folder).filename().string().rfind("run", 0), 0u);
    EXPECT_EQ(ModeOf(*folder), 0700u);
    ASSERT_TRUE(hold.Held());
    EXPECT_TRUE(platform::IsFolderHeld(*folder));
    EXPECT_FALSE(FolderHold::Take(*folder).Held()) << "a second hold, even in this process";

    // Moving must carry the hold over without ending it. Releasing the moved-to object then frees
    // the folder.
    FolderHold moved = std::move(hold);
    EXPECT_TRUE(platform::IsFolderHeld(*folder)) << "a moved hold still holds";
    moved.Release();
    EXPECT_FALSE(platform::IsFolderHeld(*folder));
    FolderHold taken = FolderHold::Take(*folder);
    EXPECT_TRUE(taken.Held()) << "a folder nobody holds can be taken";
}

// Nothing but a real folder of this user is held; what is not there is not held by anyone.
TEST(FolderHold, LinksFilesAndMissingFoldersAreNeverHeld) {
    const std::string parent = testenv::MakeTempFolder("holds");
    const std::string real = parent + "/real";
    fs::create_directory(real);
    fs::create_directory_symlink(real, parent + "/link");
    ASSERT_TRUE(testenv::WriteFile(parent + "/file", "x"));
    for (const char* name : {"link", "file", "missing"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(FolderHold::Take(parent + "/" + name).Held());
        EXPECT_FALSE(platform::IsFolderHeld(parent + "/" + name));
    }
    const FolderHold onReal = FolderHold::Take(real);
    ASSERT_TRUE(onReal.Held());
    // Holding the real folder does not make the link to it count as held.
    EXPECT_FALSE(platform::IsFolderHeld(parent + "/link")) << "the link itself is no folder of ours";
}

// The hold is the process's: it lasts while the process lives and ends with it, however it ends.
TEST(FolderHold, AHoldOfAnotherProcessEndsWhenItIsKilled) {
    const std::string parent = testenv::MakeTempFolder("holds");
    const std::string ready = testenv::MakeTempFolder("ready") + "/ready";
    const pid_t holder = childprocess::Spawn("folder-holder", parent + "|" + ready);
    ASSERT_GT(holder, 0);
    // Polls every 5 ms, for at most 24000 rounds, about two minutes.
    for (int i = 0; i < 24000 && !fs::exists(ready); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The child writes the held folder's path into the ready file, so its text is that folder.
    const std::string folder = testenv::ReadFile(ready);
    ASSERT_FALSE(folder.empty()) << "the other process never made its folder";

    EXPECT_TRUE(platform::IsFolderHeld(folder));
    EXPECT_FALSE(FolderHold::Take(folder).Held());
    kill(holder, SIGKILL);
    // Wait gives -1 for a child ended by a signal, as here.
    EXPECT_EQ(childprocess::Wait(holder), -1);
    EXPECT_FALSE(platform::IsFolderHeld(folder));
    EXPECT_TRUE(FolderHold::Take(folder).Held());
}

int childprocess::FolderHolder(const std::string& argument) {
    // The argument is "parent|ready": the folder is made under the part before the bar, and its
    // path is reported in the file named after it.
    const size_t bar = argument.find('|');
    FolderHold hold;
    const std::optional<std::string> folder = platform::MakeHeldTempFolder(argument.substr(0, bar), "run", hold);
    if (!folder || !hold.Held())
        return 1;
    // Written whole under another name first: the reader takes the file's being there as ready.
    const std::string ready = argument.substr(bar + 1);
    if (!testenv::WriteFile(ready + ".part", *folder) || std::rename((ready + ".part").c_str(), ready.c_str()) != 0)
        return 1;
    // Never returns, so the hold lasts until the test kills this process.
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}
