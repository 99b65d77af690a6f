#include "platform/ReplacementFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {
int ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}
size_t EntriesIn(const std::string& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}
}  // namespace

TEST(ReplacementFile, ReplacesWholeAndKeepsPermissions) {
    const std::string folder = testenv::MakeTempFolder();
    const std::string target = folder + "/photo.ini";
    ASSERT_TRUE(testenv::WriteFile(target, "old content"));
    fs::permissions(target, static_cast<fs::perms>(0600));

    ASSERT_TRUE(platform::ReplaceFileContents(target, "new"));
    EXPECT_EQ(testenv::ReadFile(target), "new");
    EXPECT_EQ(ModeOf(target), 0600);
    EXPECT_EQ(EntriesIn(folder), 1u) << "no hidden file may stay behind";

    ASSERT_TRUE(platform::ReplaceFileContents(folder + "/fresh", "x", {.mode = 0755}));
    EXPECT_EQ(ModeOf(folder + "/fresh"), 0755);
}

TEST(ReplacementFile, FailureOrDiscardLeavesTheOldFile) {
    const std::string folder = testenv::MakeTempFolder();
    const std::string target = folder + "/album_set.dat";
    ASSERT_TRUE(testenv::WriteFile(target, "old"));
    {
        platform::ReplacementFile file(target);
        ASSERT_TRUE(file.Create());
        ASSERT_TRUE(file.Write("partial", 7));
        // Dropped without Commit: the new content never takes the name.
    }
    EXPECT_EQ(testenv::ReadFile(target), "old");
    EXPECT_EQ(EntriesIn(folder), 1u);

    // A folder under the target's name cannot be replaced by a file.
    fs::create_directory(folder + "/taken");
    EXPECT_FALSE(platform::ReplaceFileContents(folder + "/taken", "x"));
    EXPECT_TRUE(fs::is_directory(folder + "/taken"));
    EXPECT_FALSE(platform::ReplaceFileContents(folder + "/missing/sub/file", "x"));
    EXPECT_EQ(EntriesIn(folder), 2u);
}

TEST(ReplacementFile, LinksAreWrittenThroughOnlyWhenAsked) {
    const std::string folder = testenv::MakeTempFolder();
    ASSERT_TRUE(testenv::WriteFile(folder + "/real", "real"));
    fs::create_symlink(folder + "/real", folder + "/through");
    fs::create_symlink(folder + "/real", folder + "/replaced");

    ASSERT_TRUE(platform::ReplaceFileContents(folder + "/through", "one", {.followLink = true}));
    EXPECT_TRUE(fs::is_symlink(folder + "/through"));
    EXPECT_EQ(testenv::ReadFile(folder + "/real"), "one");

    ASSERT_TRUE(platform::ReplaceFileContents(folder + "/replaced", "two"));
    EXPECT_FALSE(fs::is_symlink(folder + "/replaced"));
    EXPECT_EQ(testenv::ReadFile(folder + "/real"), "one");
}
