/*
 * Checks how the program registers its screen saver with xscreensaver: rewriting the settings text
 * so its entry comes first and is the one chosen, copying the saver into place only when an
 * xscreensaver program is on PATH, and writing a command line the shell runs intact whatever the
 * data folder is called. The install tests change PATH and XDG_DATA_HOME and set them back
 * afterwards.
 */
#include "platform/XScreenSaver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/Process.h"
#include "tests/common/TestEnvironment.h"

using namespace platform;

TEST(XScreenSaver, OurSaverGoesFirstAndEverythingElseStays) {
    const std::string config =
        "timeout:\t0:10:00\n"
        "mode:\t\trandom\n"
        "selected:\t4\n"
        "programs:\t\t\t\t\t\t\t      \\\n"
        "\t\t\t\tmaze -root\t\t\t\t    \\n\\\n"
        "  - GL: \t\t\t\tsuperquadrics -root\t\t    \\n\\\n"
        "\t\"Mnemora Album\"  /old/saver -root \\n\\\n"
        "\t\t\t\txflame -root\t\t\t\t    \\n\n"
        "\n"
        "pointerHysteresis:\t10\n";
    // The existing entry with the same name and command is taken out of third place and put first,
    // so "selected: 0" picks it; "mode: one" replaces random and the old mode and selected lines
    // go.
    const std::string text = AddXScreenSaverProgram(config, "Mnemora Album", "/old/saver -root");
    // Each kept entry is rewritten with one leading tab and a single space before \n, a "- GL:"
    // entry keeps the whitespace after its prefix, and settings outside the list stay as they
    // were.
    EXPECT_EQ(text,
              "mode:\t\tone\nselected:\t0\n"
              "timeout:\t0:10:00\n"
              "programs:\t\\\n"
              "\t\"Mnemora Album\"  /old/saver -root \\n\\\n"
              "\tmaze -root \\n\\\n"
              "\t- GL: \t\t\t\tsuperquadrics -root \\n\\\n"
              "\txflame -root \\n\n"
              "\n"
              "pointerHysteresis:\t10\n");
    // A fresh file gets just the list.
    EXPECT_EQ(AddXScreenSaverProgram("", "A", "/s -root"),
              "mode:\t\tone\nselected:\t0\nprograms:\t\\\n\t\"A\"  /s -root \\n\n");
}

TEST(XScreenSaver, InstallCopiesUnderOurNameOnlyWhereXScreenSaverIsThere) {
    const std::string tools = testenv::MakeTempFolder("tools");
    // The file name holds a space and shell characters; the saver is installed under the program's
    // own name, so none of it reaches the settings.
    const std::string saver = tools + "/My Album; rm -rf ~.scr";
    ASSERT_TRUE(testenv::WriteFile(saver, "SAVER"));
    const std::string oldPath = std::getenv("PATH");
    setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(InstallXScreenSaver(saver));
    ASSERT_TRUE(testenv::WriteFile(tools + "/xscreensaver", "#!/bin/sh\n"));
    chmod((tools + "/xscreensaver").c_str(), 0755);
    setenv("PATH", tools.c_str(), 1);
    const bool installed = InstallXScreenSaver(saver);
    // PATH is restored before the assertion so a failed install does not leave it pointing at the
    // temporary folder.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(installed);
    EXPECT_EQ(testenv::ReadFile(InstalledSaverPath()), "SAVER");
    struct stat info {};
    ASSERT_EQ(stat(InstalledSaverPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    const std::string config = testenv::ReadFile(std::string(std::getenv("HOME")) + "/.xscreensaver");
    EXPECT_NE(config.find(SaverCommand()), std::string::npos) << config;
    // The command is the installed path in single quotes followed by -root.
    EXPECT_EQ(SaverCommand(), "'" + InstalledSaverPath() + "' -root");
    EXPECT_EQ(config.find("My Album"), std::string::npos) << "the user's file name stays out";
}

// A home folder named the way people name things: the saver line is quoted for the shell
// xscreensaver runs it with, and a name it cannot be given is refused with that reason.
TEST(XScreenSaver, OddHomeFoldersAreQuotedOrRefusedWithTheTrueReason) {
    const std::string tools = testenv::MakeTempFolder("tools");
    ASSERT_TRUE(testenv::WriteFile(tools + "/xscreensaver", "#!/bin/sh\n"));
    chmod((tools + "/xscreensaver").c_str(), 0755);
    const std::string saver = tools + "/saver";
    // This saver writes its first argument to a file beside itself, so running the command shows
    // whether the shell passed both the path and -root intact.
    ASSERT_TRUE(testenv::WriteFile(saver, "#!/bin/sh\necho \"$1\" > \"$0.ran\"\n"));
    const std::string oldPath = std::getenv("PATH");
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const std::string keptData = oldData ? oldData : "";
    setenv("PATH", (tools + ":/usr/bin:/bin").c_str(), 1);
    struct Case {
        const char* home;
        bool installs;
    };
    // Spaces, parentheses, $ and & inside single quotes stay literal, so the first name installs;
    // a name with an apostrophe or a backslash is refused.
    for (const Case& c : {Case{"Jörg Müller (home) $USER & co", true}, Case{"it's mine", false},
                          Case{"back\\slash", false}}) {
        SCOPED_TRACE(c.home);
        const std::string data = testenv::MakeTempFolder("data") + "/" + c.home;
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        SaverInstallFailure whyNot;
        EXPECT_EQ(InstallXScreenSaver(saver, &whyNot), c.installs);
        if (!c.installs) {
            EXPECT_EQ(whyNot.step, SaverInstallFailure::Step::UnquotablePath);
            EXPECT_EQ(whyNot.path, InstalledSaverPath());
            continue;
        }
        const std::string config = testenv::ReadFile(std::string(std::getenv("HOME")) + "/.xscreensaver");
        ASSERT_NE(config.find(SaverCommand()), std::string::npos) << config;
        // The line as xscreensaver hands it to the shell starts our saver with its argument.
        ASSERT_EQ(RunAndWait({"/bin/sh", "-c", SaverCommand()}), 0);
        EXPECT_EQ(testenv::ReadFile(InstalledSaverPath() + ".ran"), "-root\n");
    }
    setenv("PATH", oldPath.c_str(), 1);
    setenv("XDG_DATA_HOME", keptData.c_str(), 1);
    // setenv cannot bring back an unset variable, so one that was unset before is removed again.
    if (!oldData) unsetenv("XDG_DATA_HOME");
    SaverInstallFailure whyNot;
    setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(InstallXScreenSaver(saver, &whyNot));
    setenv("PATH", oldPath.c_str(), 1);
    // With no xscreensaver on PATH the failure names that step rather than the path check.
    EXPECT_EQ(whyNot.step, SaverInstallFailure::Step::NoXScreenSaver);
}
