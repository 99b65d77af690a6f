/*
 * Checks the "open with" part of the shell context menu against applications written only for this
 * test. The host is given a file, asked to insert a submenu into an existing popup using a range
 * of command ids, and then asked to run a command by id. It also checks how a range limits the
 * number of applications offered and how an unknown file type is refused.
 */
#include "core/ui/OpenWith.h"

#include <gtest/gtest.h>
#include <QMenu>
#include <QTest>

#include <cstdlib>
#include <filesystem>

#include "tests/common/TestEnvironment.h"
#include "tests/common/WaitLimits.h"

TEST(OpenWithTest, MergesTheAppsAndStartsTheChosenOne) {
    // Only the applications of this test: the system's stay out.
    const std::string oldDirs = std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "";
    const std::string dirs = testenv::MakeTempFolder("datadirs");
    // The link to the system's MIME database keeps file types recognised, while the system's own
    // application lists stay out of the search path.
    std::filesystem::create_directory_symlink("/usr/share/mime", dirs + "/mime");  // types known
    setenv("XDG_DATA_DIRS", dirs.c_str(), 1);
    const std::string dir = testenv::MakeTempFolder();
    const std::string apps = std::string(std::getenv("XDG_DATA_HOME")) + "/applications";
    testenv::WriteFile(apps + "/copier.desktop",
                       "[Desktop Entry]\nType=Application\nName=Copier\nExec=cp %f " + dir +
                           "/copied.txt\nMimeType=text/plain;\n");
    testenv::WriteFile(
        apps + "/other.desktop",
        "[Desktop Entry]\nType=Application\nName=Other\nExec=true\nMimeType=text/plain;\n");
    testenv::WriteFile(dir + "/notes.txt", "hello");

    CShellContextMenu host;
    EXPECT_EQ(host.SetObject(dir + "/notes.txt"), TRUE);
    QMenu popup;
    popup.addAction("Open");
    popup.addAction("Properties");
    // Two applications take the first two ids of the range, 20000 and 20001, and the submenu is
    // inserted at index 1, between Open and Properties.
    EXPECT_EQ(host.QueryMenu(popup, 1, 20000, 29999), TRUE);
    EXPECT_EQ(host.FirstId(), 20000);
    EXPECT_EQ(host.LastId(), 20001);
    QMenu* submenu = popup.actions()[1]->menu();
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(popup.actions()[1]->text(), kOpenWithCaption);
    ASSERT_EQ(submenu->actions().size(), 2);
    EXPECT_EQ(submenu->actions()[0]->text(), "Copier");
    // Ids follow the order of the submenu's entries; an action belonging to the popup itself
    // carries no id and gives -1.
    EXPECT_EQ(CShellContextMenu::CommandIdOf(submenu->actions()[1]), 20001);
    EXPECT_EQ(CShellContextMenu::CommandIdOf(popup.actions()[0]), -1);

    // Ids just below and just above the used range 20000..20001 are refused; 20000 starts Copier,
    // whose command copies the file to copied.txt.
    EXPECT_EQ(host.InvokeCommand(19999), FALSE);
    EXPECT_EQ(host.InvokeCommand(20002), FALSE);
    EXPECT_EQ(host.InvokeCommand(20000), TRUE);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(dir + "/copied.txt"); },
                                testenv::kEventLimitMs));

    // A range of one id takes one application only.
    QMenu small;
    EXPECT_EQ(host.QueryMenu(small, 0, 100, 100), TRUE);
    EXPECT_EQ(host.LastId(), 100);
    // After an unknown type is set, the next query fails and the old id 100 no longer runs.
    EXPECT_EQ(host.SetObject(dir + "/picture.x-unknown-type"), FALSE);
    EXPECT_EQ(host.QueryMenu(small, 0, 100, 200), FALSE);
    EXPECT_EQ(host.InvokeCommand(100), FALSE);
    // Puts back the search path that was read at the start, for the tests that follow.
    setenv("XDG_DATA_DIRS", oldDirs.c_str(), 1);
}
