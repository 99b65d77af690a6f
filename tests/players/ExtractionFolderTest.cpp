/*
 * Checks how the player's extraction folders under the temp folder are named and removed.
 * FindFreeTempFolder skips zeltmp0N names that still hold files, creates the one it returns with
 * owner-only permissions, and reuses one left empty. RemoveExtractionFolder deletes such a folder
 * with its contents but leaves a folder of another name alone.
 */
#include "players/ExtractionFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "core/files/TempFolder.h"
#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;

TEST(ExtractionFolderTest, TakesTheFirstFreeNameAndReusesEmptyLeftovers) {
    std::string temp;
    ASSERT_TRUE(GetTempFolder(temp));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(testenv::WriteFile(temp + "zeltmp0" + std::to_string(i) + "/busy", "x"));
    std::string folder;
    ASSERT_TRUE(player::FindFreeTempFolder(folder));
    // With 0 to 9 taken, the counter 10 follows the fixed prefix zeltmp0.
    EXPECT_EQ(folder, temp + "zeltmp010/");
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the album may be protected";

    fs::remove_all(temp + "zeltmp00/busy");  // an empty leftover of an earlier run
    std::string reused;
    ASSERT_TRUE(player::FindFreeTempFolder(reused));
    EXPECT_EQ(reused, temp + "zeltmp00/");

    ASSERT_TRUE(testenv::WriteFile(folder + "bkimage/a.bmp", "x"));
    player::RemoveExtractionFolder(folder);
    EXPECT_FALSE(fs::exists(folder));
    const std::string other = testenv::MakeTempFolder("notours");
    player::RemoveExtractionFolder(other);
    EXPECT_TRUE(fs::exists(other)) << "only our own folders are deleted";
}
