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

// Another local user can take the usual name first (a shared /tmp): a link, a file, or a folder
// of theirs open to all. The suite then keeps its files in a private folder of its own elsewhere,
// in the session's runtime folder or under a fresh name, and every later call finds that same one.
TEST(Paths, ATempNameTakenByAnotherLeadsToAPrivateFolderElsewhere) {
    const std::string saved = std::getenv("TMPDIR");
    const std::string savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    enum class Taken { Link, File, OthersFolder };
    for (const Taken taken : {Taken::Link, Taken::File, Taken::OthersFolder}) {
        for (const bool runtime : {true, false}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(taken)) + (runtime ? " with" : " without") +
                         " a runtime folder");
            if (taken == Taken::OthersFolder && geteuid() != 0)
                continue;  // only root can give a folder to another user
            const std::string base = testenv::MakeTempFolder("tmpdir");
            setenv("TMPDIR", base.c_str(), 1);
            const std::string runtimeFolder = testenv::MakeTempFolder("runtime");
            ASSERT_EQ(chmod(runtimeFolder.c_str(), 0700), 0);
            if (runtime)
                setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
            else
                unsetenv("XDG_RUNTIME_DIR");
            const std::string name = base + "/mnemora-" + std::to_string(geteuid());
            const std::string elsewhere = testenv::MakeTempFolder("elsewhere");
            if (taken == Taken::Link)
                fs::create_directory_symlink(elsewhere, name);
            if (taken == Taken::File) {
                ASSERT_TRUE(testenv::WriteFile(name, "x"));
            }
            if (taken == Taken::OthersFolder) {
                ASSERT_EQ(mkdir(name.c_str(), 0777), 0);
                ASSERT_EQ(chmod(name.c_str(), 0777), 0);
                ASSERT_EQ(chown(name.c_str(), 65534, 65534), 0);
            }

            const std::optional<std::string> temp = platform::TempFolder();
            ASSERT_TRUE(temp) << "no output, player or log would work";
            EXPECT_NE(*temp, name + "/");
            EXPECT_EQ(temp->back(), '/');
            struct stat st {};
            ASSERT_EQ(lstat(temp->c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_uid, geteuid());
            EXPECT_EQ(st.st_mode & 0777, 0700u);
            EXPECT_EQ(platform::TempFolder(), temp) << "each call, and each program, finds the same folder";
            EXPECT_TRUE(fs::is_empty(elsewhere)) << "the link was followed";
            if (taken == Taken::OthersFolder) {
                EXPECT_TRUE(fs::is_empty(name));
            }
        }
    }
    setenv("TMPDIR", saved.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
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
