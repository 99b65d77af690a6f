#include "platform/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <QTest>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "tests/common/ChildProgram.h"
#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"
#include "tests/platform/ChildProcess.h"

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
    // Only root can give a folder to another user: without it those rows are not tried, and say so.
    const bool asRoot = geteuid() == 0;
    for (const Taken taken : {Taken::Link, Taken::File, Taken::OthersFolder}) {
        for (const bool runtime : {true, false}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(taken)) + (runtime ? " with" : " without") +
                         " a runtime folder");
            if (taken == Taken::OthersFolder && !asRoot)
                continue;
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
    if (!asRoot)
        GTEST_SKIP() << "the rows of another user's folder need root to give a folder away";
}

namespace {

constexpr char kChildTmpdir[] = "MNEMORA_PATHS_CHILD_TMPDIR";
constexpr char kChildAnswer[] = "MNEMORA_PATHS_CHILD_ANSWER";

// The usual temp name taken by a file, no runtime folder: the fallback of a fresh name.
std::string TakeTheUsualName() {
    const std::string base = testenv::MakeTempFolder("shared-tmp");
    setenv("TMPDIR", base.c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    testenv::WriteFile(base + "/mnemora-" + std::to_string(geteuid()), "another's");
    return base;
}

}  // namespace

// Run by the test below as a second program: answers the temp folder it finds.
TEST(Paths, DISABLED_ChildAnswersItsTempFolder) {
    const char* tmpdir = std::getenv(kChildTmpdir);
    ASSERT_TRUE(tmpdir) << "run only as the second program of the test below";
    setenv("TMPDIR", tmpdir, 1);
    unsetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(testenv::WriteFile(std::getenv(kChildAnswer), platform::TempFolder().value_or("none")));
}

// A fallback folder is found again by every program of the suite, not only by the process that
// made it, and the uninstaller's list of places holds it. One open to others, or another user's,
// under such a name is never taken: its owner could read or replace what the suite puts there.
TEST(Paths, FallbackTempFolderIsFoundByASecondProgramAndNeverAnOpenOne) {
    const std::string saved = std::getenv("TMPDIR");
    const std::string savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string base = TakeTheUsualName();
    const std::string prefix = base + "/mnemora-" + std::to_string(geteuid()) + "-";
    ASSERT_EQ(mkdir((prefix + "000000").c_str(), 0777), 0);
    ASSERT_EQ(chmod((prefix + "000000").c_str(), 0777), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(mkdir((prefix + "000001").c_str(), 0700), 0);
        ASSERT_EQ(chown((prefix + "000001").c_str(), 65534, 65534), 0);
    }
    const std::optional<std::string> temp = platform::TempFolder();
    ASSERT_TRUE(temp);
    EXPECT_TRUE(temp->starts_with(prefix)) << *temp;
    EXPECT_NE(*temp, prefix + "000000/");
    EXPECT_NE(*temp, prefix + "000001/");
    struct stat st {};
    ASSERT_EQ(lstat(temp->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());
    const std::vector<std::string> places = platform::TempFolderPlaces();
    EXPECT_NE(std::find(places.begin(), places.end(), *temp), places.end());

    const std::string answer = base + "-answer";
    testenv::ChildProgram second(platform::ProgramPath(),
                                 {"--gtest_filter=Paths.DISABLED_ChildAnswersItsTempFolder", "--gtest_also_run_disabled_tests"},
                                 {std::string(kChildTmpdir) + "=" + base, std::string(kChildAnswer) + "=" + answer});
    ASSERT_TRUE(second.Started());
    const std::optional<int> status = second.WaitForEnd(60000);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << second.Output();
    EXPECT_EQ(testenv::ReadFile(answer), *temp);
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

// Uses the temp folder of its TMPDIR and tells so by the file named `argument`; runs until killed.
int childprocess::TempFolderUser(const std::string& argument) {
    const std::optional<std::string> temp = platform::TempFolder();
    if (!temp || !testenv::WriteFile(argument + ".part", *temp) ||
        std::rename((argument + ".part").c_str(), argument.c_str()) != 0)
        return 1;
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

// A program that leaves its temp folders (a player at its end) takes away only a folder it made,
// once nothing is in it and no other program of the suite uses it; the next use makes it again.
TEST(Paths, ALeftTempFolderGoesOnlyWhenThisRunMadeItAndNobodyElseUsesIt) {
    const char* shared = std::getenv("TMPDIR");
    const std::string sharedTemp = shared ? shared : "";
    struct Case {
        const char* name;
        bool thereBefore, somethingInside, usedByAnother, gone;
    } const cases[] = {
        {"made by this run, empty", false, false, false, true},
        {"there before this run", true, false, false, false},
        {"made by this run, something left inside", false, true, false, false},
        {"made by this run, used by another program", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tmp = testenv::MakeTempFolder("leave");
        setenv("TMPDIR", tmp.c_str(), 1);
        const std::string usual = tmp + "/mnemora-" + std::to_string(geteuid());
        if (c.thereBefore)
            ASSERT_EQ(mkdir(usual.c_str(), 0700), 0);
        ASSERT_EQ(platform::TempFolder(), usual + "/");
        if (c.somethingInside)
            testenv::WriteFile(usual + "/zel_log/zelapp.log", "kept");
        pid_t user = -1;
        if (c.usedByAnother) {
            const std::string ready = testenv::MakeTempFolder("ready") + "/using";
            user = childprocess::Spawn("temp-folder-user", ready);
            ASSERT_GT(user, 0);
            ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(ready); }, testenv::kEventLimitMs));
        }
        platform::LeaveTempFolders();
        EXPECT_EQ(fs::exists(usual), !c.gone);
        if (c.somethingInside)
            EXPECT_EQ(testenv::ReadFile(usual + "/zel_log/zelapp.log"), "kept");
        if (user > 0) {
            kill(user, SIGKILL);
            childprocess::Wait(user);
        }
        EXPECT_EQ(platform::TempFolder(), usual + "/") << "made again when used again";
        platform::LeaveTempFolders();
    }
    setenv("TMPDIR", sharedTemp.c_str(), 1);
}
