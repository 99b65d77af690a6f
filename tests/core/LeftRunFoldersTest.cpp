#include "core/files/RunFolderRemoval.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/TempFolder.h"
#include "platform/FolderHold.h"
#include "platform/Paths.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/UsersTempFiles.h"

namespace fs = std::filesystem;

// A start removes the folders of runs that were killed, and nothing a user keeps in the temp
// folder, whatever its name begins with.
TEST(LeftRunFolders, AStartRemovesKilledRunsFoldersAndNothingOfTheUsers) {
    const std::string temp = platform::TempFolder().value();
    RemoveLeftRunFolders();  // what earlier cases of this start left
    const testenv::PlacedUsersTempFiles users(temp);
    std::vector<std::string> left;
    for (const char* prefix : {kOutputRunPrefix, kAlbumBuildRunPrefix}) {
        platform::FolderHold hold;  // let go as a killed run lets go
        const std::optional<std::string> run = MakeRunFolder(prefix, hold);
        ASSERT_TRUE(run);
        ASSERT_TRUE(testenv::WriteFile(*run + "/qivphotoAbC123", "a converted copy"));
        left.push_back(*run);
    }

    EXPECT_EQ(RemoveLeftRunFolders(), 2);

    EXPECT_EQ(testenv::UsersTempFilesLost(temp), std::vector<std::string>{});
    for (const std::string& run : left)
        EXPECT_FALSE(fs::exists(run)) << run;
}
