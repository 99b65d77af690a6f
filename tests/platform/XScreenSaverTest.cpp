#include "platform/XScreenSaver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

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
    const std::string text = AddXScreenSaverProgram(config, "Mnemora Album", "/old/saver -root");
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
    const std::string saver = tools + "/My Album; rm -rf ~.scr";
    ASSERT_TRUE(testenv::WriteFile(saver, "SAVER"));
    const std::string oldPath = std::getenv("PATH");
    setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(InstallXScreenSaver(saver));
    ASSERT_TRUE(testenv::WriteFile(tools + "/xscreensaver", "#!/bin/sh\n"));
    chmod((tools + "/xscreensaver").c_str(), 0755);
    setenv("PATH", tools.c_str(), 1);
    const bool installed = InstallXScreenSaver(saver);
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(installed);
    EXPECT_EQ(testenv::ReadFile(InstalledSaverPath()), "SAVER");
    struct stat info {};
    ASSERT_EQ(stat(InstalledSaverPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    const std::string config = testenv::ReadFile(std::string(std::getenv("HOME")) + "/.xscreensaver");
    EXPECT_NE(config.find(InstalledSaverPath() + " -root"), std::string::npos) << config;
    EXPECT_EQ(config.find("My Album"), std::string::npos) << "the user's file name stays out";
}
