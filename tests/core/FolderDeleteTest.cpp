#include "core/files/FolderDelete.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;

TEST(FolderDelete, DeletesTheWholeTreeAndTheFolderItself) {
    const std::string base = testenv::MakeTempFolder("delete");
    testenv::WriteFile(base + "/A/one.jpg", "1");
    testenv::WriteFile(base + "/A/B/C/deep.jpg", "2");
    testenv::WriteFile(base + "/A/Locked/ro.jpg", "3");
    chmod((base + "/A/Locked/ro.jpg").c_str(), 0444);
    chmod((base + "/A/Locked").c_str(), 0555);
    EXPECT_TRUE(DeleteFolderTree(base + "/A/"));
    EXPECT_FALSE(fs::exists(base + "/A"));
    EXPECT_FALSE(DeleteFolderTree(base + "/A"));  // nothing left to delete
}

TEST(FolderDelete, LinksAreRemovedNeverFollowed) {
    const std::string base = testenv::MakeTempFolder("links");
    testenv::WriteFile(base + "/Outside/keep.jpg", "keep");
    testenv::WriteFile(base + "/Tree/own.jpg", "own");
    fs::create_directory_symlink(base + "/Outside", base + "/Tree/to-outside");
    fs::create_symlink(base + "/Outside/keep.jpg", base + "/Tree/file-link.jpg");
    fs::create_directory_symlink(base + "/Outside", base + "/LinkedTree");

    // A path that is itself a link: the link goes, the folder behind it stays whole.
    EXPECT_TRUE(DeleteFolderTree(base + "/LinkedTree"));
    EXPECT_FALSE(fs::is_symlink(base + "/LinkedTree"));
    EXPECT_EQ(testenv::ReadFile(base + "/Outside/keep.jpg"), "keep");

    EXPECT_TRUE(DeleteFolderTree(base + "/Tree"));
    EXPECT_FALSE(fs::exists(base + "/Tree"));
    EXPECT_EQ(testenv::ReadFile(base + "/Outside/keep.jpg"), "keep");
}

TEST(FolderDelete, AnotherSpellingOfTheFolderIsDeletedAsItself) {
    const std::string base = testenv::MakeTempFolder("spelling");
    testenv::WriteFile(base + "/A/B/x.jpg", "x");
    EXPECT_TRUE(DeleteFolderTree(base + "/A/./B//\r\n"));
    EXPECT_FALSE(fs::exists(base + "/A/B"));
    EXPECT_TRUE(fs::exists(base + "/A"));
}

TEST(FolderDelete, RefusesRootHomeTheFoldersAboveHomeAndMountPoints) {
    // Only the guard is asked about folders outside the sandbox.
    for (const char* folder : {"/", "//", "/.", "/proc", "/proc/"}) {
        EXPECT_TRUE(IsProtectedFolder(folder)) << folder;
    }
    const std::string home = getenv("HOME");
    testenv::WriteFile(home + "/Documents/note.txt", "mine");
    // The sandbox root holds the home folder.
    for (const std::string& folder :
         {home, home + "/", home + "/./", testenv::SandboxRoot(), std::string()}) {
        EXPECT_FALSE(DeleteFolderTree(folder)) << folder;
    }
    EXPECT_EQ(testenv::ReadFile(home + "/Documents/note.txt"), "mine");

    EXPECT_FALSE(IsProtectedFolder(home + "/Documents"));
    EXPECT_TRUE(DeleteFolderTree(home + "/Documents"));
}

// Mount points inside the sandbox, made in a mount namespace of a child process: a tmpfs (another
// device) and a bind mount of a folder of the same file system (the same device: only the mount
// flag tells). Neither is deleted, named or met inside a tree, nor anything on it.
TEST(FolderDelete, RefusesMountPointsBeyondProc) {
    const std::string base = testenv::MakeTempFolder("mounts");
    const std::string tree = base + "/tree", memory = tree + "/memory", bound = tree + "/bound";
    fs::create_directories(memory);
    fs::create_directories(bound);
    testenv::WriteFile(base + "/kept/photo.jpg", "mine");
    testenv::WriteFile(tree + "/loose.jpg", "x");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string uid = std::to_string(getuid()), gid = std::to_string(getgid());
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
            !testenv::WriteFile("/proc/self/setgroups", "deny") ||
            !testenv::WriteFile("/proc/self/uid_map", "0 " + uid + " 1") ||
            !testenv::WriteFile("/proc/self/gid_map", "0 " + gid + " 1") ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("none", memory.c_str(), "tmpfs", 0, nullptr) != 0 ||
            mount((base + "/kept").c_str(), bound.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            _exit(77);
        }
        if (!testenv::WriteFile(memory + "/in-memory.jpg", "x"))
            _exit(77);
        int failures = 0;
        failures |= IsProtectedFolder(memory) ? 0 : 1;
        failures |= IsProtectedFolder(bound) ? 0 : 2;
        failures |= DeleteFolderTree(memory) ? 4 : 0;
        failures |= DeleteFolderTree(tree) ? 8 : 0;
        failures |= testenv::ReadFile(memory + "/in-memory.jpg") == "x" ? 0 : 16;
        failures |= testenv::ReadFile(base + "/kept/photo.jpg") == "mine" ? 0 : 32;
        failures |= fs::exists(tree + "/loose.jpg") ? 64 : 0;  // the rest of the tree goes
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no mount namespace for this user here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failure bits: 1/2 not protected, 4/8 deleted, 16/32 content lost, 64 tree kept";
    EXPECT_EQ(testenv::ReadFile(base + "/kept/photo.jpg"), "mine");
}
