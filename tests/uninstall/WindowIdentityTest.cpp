// Each program's windows belong to its menu entry and carry the suite's icon: a dock shows them
// as the entry, not as a nameless program. Run on a private X server, as a desktop shows them.
#include <gtest/gtest.h>

#include <QStandardPaths>

#include "core/files/DesktopIntegration.h"
#include "tests/common/PrivateDisplay.h"
#include "tests/common/ShownIdentity.h"

TEST(WindowIdentity, EachProgramsWindowsBelongToItsEntryAndShowTheSuitesIcon) {
    for (const char* tool : {"Xvfb", "xdotool", "xprop"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    testenv::PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty());
    // The editor opens its own window; ZELapp its first start; the uninstaller its question.
    // (A player shows a window only with an album appended to it: the players' tests.)
    struct Case {
        const char* program;
        const char* entry;  // the desktop entry the suite writes for it
    } const cases[] = {{"zelapp", kStartLauncherFile},
                       {"x9kimager", kX9kOpenerFile},
                       {"uninstall", kUninstallLauncherFile}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        std::string why;
        const auto shown =
            testenv::StartAndReadIdentity(testenv::BuiltProgram(c.program), {}, display.Name(), IDENTITY_PROBE, why);
        ASSERT_TRUE(shown) << why;
        std::string entryName = c.entry;
        entryName.resize(entryName.size() - std::string(".desktop").size());
        EXPECT_EQ(shown->probeNote, "desktop=" + entryName + " icon=1");
        EXPECT_EQ(shown->windowProperties.find("_NET_WM_ICON:  not found"), std::string::npos)
            << shown->windowProperties;
        EXPECT_NE(shown->windowProperties.find("_NET_WM_ICON(CARDINAL) = "), std::string::npos)
            << shown->windowProperties;
        // The class the entry names as its StartupWMClass (DesktopIntegration) is the program's.
        EXPECT_NE(shown->windowProperties.find("WM_CLASS(STRING) = \"" + std::string(c.program) + "\", \"" +
                                               c.program + "\""),
                  std::string::npos)
            << shown->windowProperties;
        const ProgramEntry* tie = EntryOfProgram(c.program);
        ASSERT_NE(tie, nullptr);
        EXPECT_STREQ(tie->launcherFile, c.entry);
    }
}
