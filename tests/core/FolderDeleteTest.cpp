#include "core/files/FolderDelete.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
