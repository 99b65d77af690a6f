/*
 * Checks the small file helpers on real files in temporary folders: kind of path, 64-bit size,
 * removal, a file's time text in the loaded language, and the page-file test. Each helper answers
 * a missing path with its own sign: -1, a blank, or false.
 */
#include "core/files/FileUtils.h"
#include "core/files/LanguageLocale.h"
#include "platform/Strings.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;

TEST(FileUtils, FileAttrKindTellsMissingFolderAndFile) {
    const std::string base = testenv::MakeTempFolder("kind");
    testenv::WriteFile(base + "/f.txt", "x");
    EXPECT_EQ(FileAttrKind(base + "/missing"), -1);
    // An empty path counts as missing, and a trailing slash still names the folder.
    EXPECT_EQ(FileAttrKind(""), -1);
    EXPECT_EQ(FileAttrKind(base), 1);
    EXPECT_EQ(FileAttrKind(base + "/"), 1);
    EXPECT_EQ(FileAttrKind(base + "/f.txt"), 0);
}

TEST(FileUtils, FileSizeIs64Bit) {
    const std::string path = testenv::MakeTempFolder("size") + "/video.mpg";
    testenv::WriteFile(path, "");
    // 3 << 30 is 3221225472, beyond the 2147483647 a signed 32-bit size can hold, so a narrower
    // size would overflow.
    const off_t threeGiB = off_t{3} << 30;  // sparse: takes no room on disk
    ASSERT_EQ(truncate(path.c_str(), threeGiB), 0);
    EXPECT_EQ(FileSizeByStat(path), 3221225472);
    EXPECT_EQ(FileSizeByStat(path + ".missing"), -1);
}

TEST(FileUtils, RemoveFileNormalDeletesFilesAndLinksButNoFolder) {
    const std::string base = testenv::MakeTempFolder("remove");
    testenv::WriteFile(base + "/ro.txt", "read-only");
    // Read-only permissions do not stop the removal.
    chmod((base + "/ro.txt").c_str(), 0444);
    EXPECT_EQ(RemoveFileNormal(base + "/ro.txt"), 0);
    EXPECT_EQ(FileAttrKind(base + "/ro.txt"), -1);

    testenv::WriteFile(base + "/target.txt", "kept");
    fs::create_symlink(base + "/target.txt", base + "/link.txt");
    // Removing a link deletes the link, not the file it points to.
    EXPECT_EQ(RemoveFileNormal(base + "/link.txt"), 0);
    EXPECT_FALSE(fs::is_symlink(base + "/link.txt"));
    EXPECT_EQ(testenv::ReadFile(base + "/target.txt"), "kept");

    fs::create_directory(base + "/folder");
    // A folder is refused with -1 and left in place.
    EXPECT_EQ(RemoveFileNormal(base + "/folder"), -1);
    EXPECT_EQ(FileAttrKind(base + "/folder"), 1);
    EXPECT_EQ(RemoveFileNormal(base + "/missing"), -1);
}

// A file's time names its month in the language the language file names, in English without one.
TEST(FileUtils, FormatFileTimeIsTwelveHourInTheLanguagesNames) {
    const std::string path = testenv::MakeTempFolder("time") + "/f.jpg";
    testenv::WriteFile(path, "x");
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from zero, so 2 is the third month; a tm_isdst of -1
    // lets mktime decide on daylight saving time.
    local.tm_year = 2025 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 3;
    local.tm_hour = 21;
    local.tm_min = 5;
    local.tm_isdst = -1;
    const timespec times[2] = {{mktime(&local), 0}, {mktime(&local), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    // Hour 21 prints as 09 with PM in the twelve-hour form.
    EXPECT_EQ(FormatFileTime(path), "09:05PM 03 Mar 2025");
    EXPECT_EQ(FormatFileTime(path + ".missing"), " ");
    const std::string german = testenv::MakeTempFolder("lang") + "/zelapp.lang";
    ASSERT_TRUE(testenv::WriteFile(german, "language\tde\n"));
    ASSERT_TRUE(platform::StringTable::LoadLanguageFile(german));
    EXPECT_EQ(FormatFileTime(path), "09:05PM 03 März 2025");
    // %% stands for a literal percent, so %%b comes out as the text %b rather than a month name.
    EXPECT_EQ(FormatTimeInLanguage(mktime(&local), "%A %B %%b"), "Montag März %b");
    // The language's form of a list's time (62146) holds for every file list.
    ASSERT_TRUE(testenv::WriteFile(german, "language\tde\n62146\t%d. %b %Y, %H:%M\n"));
    ASSERT_TRUE(platform::StringTable::LoadLanguageFile(german));
    EXPECT_EQ(FormatFileTime(path), "03. März 2025, 21:05");
    EXPECT_EQ(FormatListTime(mktime(&local)), "03. März 2025, 21:05");
    platform::StringTable::DropLanguage();
    // Once the language is dropped, the English form returns.
    EXPECT_EQ(FormatFileTime(path), "09:05PM 03 Mar 2025");
}

TEST(FileUtils, IsPageFileWantsAnExistingX9kFile) {
    const std::string base = testenv::MakeTempFolder("page");
    testenv::WriteFile(base + "/p1.X9K", "page");
    testenv::WriteFile(base + "/p1.jpg", "photo");
    fs::create_directory(base + "/dir.x9k");
    EXPECT_TRUE(IsPageFile(base + "/p1.X9K"));
    EXPECT_FALSE(IsPageFile(base + "/p1.jpg"));
    EXPECT_FALSE(IsPageFile(base + "/dir.x9k"));
    EXPECT_FALSE(IsPageFile(base + "/p2.x9k"));
}
