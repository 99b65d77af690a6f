#include "platform/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;

TEST(Paths, ProgramFolderIsTheExecutablesFolderWithSeparator) {
    std::string folder = platform::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(folder + fs::path(platform::ProgramPath()).filename().string(),
              platform::ProgramPath());

    platform::OverrideProgramFolder("/opt/elsewhere");
    EXPECT_EQ(platform::ProgramFolder(), "/opt/elsewhere/");
    platform::OverrideProgramFolder("");
    EXPECT_EQ(platform::ProgramFolder(), folder);
}

TEST(Paths, TempFolderIsPrivateToTheUser) {
    std::optional<std::string> temp = platform::TempFolder();
    ASSERT_TRUE(temp);
    EXPECT_EQ(*temp,
              std::string(std::getenv("TMPDIR")) + "/mnemora-" + std::to_string(geteuid()) + "/");
    struct stat st {};
    ASSERT_EQ(lstat(temp->c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A folder left open to others is closed again.
    chmod(temp->c_str(), 0777);
    ASSERT_TRUE(platform::TempFolder());
    ASSERT_EQ(lstat(temp->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Paths, TempFolderRefusesALinkOrAFileInItsPlace) {
    const std::string base = testenv::MakeTempFolder("tmpdir");
    const std::string name = base + "/mnemora-" + std::to_string(geteuid());
    const std::string saved = std::getenv("TMPDIR");
    setenv("TMPDIR", base.c_str(), 1);

    const std::string elsewhere = testenv::MakeTempFolder("elsewhere");
    fs::create_directory_symlink(elsewhere, name);
    EXPECT_FALSE(platform::TempFolder()) << "a link planted under the name is followed";
    fs::remove(name);

    ASSERT_TRUE(testenv::WriteFile(name, "x"));
    EXPECT_FALSE(platform::TempFolder());
    fs::remove(name);

    EXPECT_TRUE(platform::TempFolder());
    setenv("TMPDIR", saved.c_str(), 1);
}

TEST(Paths, DesktopAndMenuFoldersFollowXdg) {
    const std::string home = std::getenv("HOME");
    EXPECT_EQ(platform::DesktopFolder(), home + "/Desktop");
    EXPECT_EQ(platform::ApplicationsMenuFolder(),
              std::string(std::getenv("XDG_DATA_HOME")) + "/applications");
}

TEST(Paths, UniqueTempNamesAreCreatedAndDistinct) {
    const std::string folder = testenv::MakeTempFolder("unique");
    std::optional<std::string> first = platform::MakeUniqueTempFile(folder, "tmp", ".ini");
    std::optional<std::string> second = platform::MakeUniqueTempFile(folder + "/", "tmp", ".ini");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    for (const std::string& path : {*first, *second}) {
        EXPECT_TRUE(fs::is_regular_file(path));
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(folder));
        EXPECT_TRUE(fs::path(path).filename().string().starts_with("tmp"));
        EXPECT_EQ(fs::path(path).extension(), ".ini");
    }

    std::optional<std::string> made = platform::MakeUniqueTempFolder(folder, "qivphoto");
    ASSERT_TRUE(made);
    EXPECT_TRUE(fs::is_directory(*made));
    EXPECT_TRUE(fs::path(*made).filename().string().starts_with("qivphoto"));

    EXPECT_FALSE(platform::MakeUniqueTempFile(folder + "/missing", "tmp"));
    EXPECT_FALSE(platform::MakeUniqueTempFolder(folder + "/missing", "tmp"));
}
