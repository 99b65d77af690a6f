/*
 * Checks that platform::RenameWithoutReplacing answers with an errno value rather than throwing: 0
 * when the new name was free and the file moved, EEXIST when anything holds the name, and ENOENT
 * when the source is gone, with no file touched on a refusal.
 */
#include "platform/RenameWithoutReplacing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;

// Whatever already has the name keeps it, and the file to rename keeps its own name and bytes.
TEST(RenameWithoutReplacing, ATakenNameAnswersEexistAndBothFilesStayAsTheyWere) {
    const std::string folder = testenv::MakeTempFolder();
    const std::string from = folder + "/new.jpg", taken = folder + "/old.jpg";
    ASSERT_TRUE(testenv::WriteFile(from, "the new photo"));
    ASSERT_TRUE(testenv::WriteFile(taken, "the photo that had the name"));
    EXPECT_EQ(platform::RenameWithoutReplacing(from, taken), EEXIST);
    EXPECT_EQ(testenv::ReadFile(from), "the new photo");
    EXPECT_EQ(testenv::ReadFile(taken), "the photo that had the name");

    // A link that points nowhere has the name as well.
    const std::string dangling = folder + "/link.jpg";
    // The link's target does not exist, so only the name itself can make the rename refuse, not
    // whatever the name leads to.
    ASSERT_EQ(::symlink("nowhere", dangling.c_str()), 0);
    EXPECT_EQ(platform::RenameWithoutReplacing(from, dangling), EEXIST);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(testenv::ReadFile(from), "the new photo");
}

TEST(RenameWithoutReplacing, AFreeNameIsTakenAndAMissingFileIsAnError) {
    const std::string folder = testenv::MakeTempFolder();
    const std::string from = folder + "/new.jpg", free = folder + "/free.jpg";
    ASSERT_TRUE(testenv::WriteFile(from, "the new photo"));
    EXPECT_EQ(platform::RenameWithoutReplacing(from, free), 0);
    EXPECT_EQ(testenv::ReadFile(free), "the new photo");
    EXPECT_FALSE(fs::exists(from));

    // The rename at 36 already took `from` away, so this call has no source and must report
    // ENOENT.
    EXPECT_EQ(platform::RenameWithoutReplacing(from, folder + "/other.jpg"), ENOENT);
    EXPECT_FALSE(fs::exists(folder + "/other.jpg"));
}
