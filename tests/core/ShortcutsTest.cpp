/*
 * Tests how Windows-style shortcut names and special-folder ids map to desktop entry files, and
 * how those files are written, rewritten and removed. ShortcutFilePath gives the destination path
 * or nothing. CreateShortcut writes an entry whose whole text must equal FormatDesktopEntry of the
 * expected fields. DeleteShortcut removes it.
 */
#include "core/files/Shortcuts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/files/FileUtils.h"
#include "platform/DesktopEntries.h"
#include "platform/Paths.h"
#include "platform/ShellFolders.h"
#include "tests/common/TestEnvironment.h"

namespace fs = std::filesystem;

TEST(Shortcuts, LinkNamesBecomeEntriesInsideTheSpecialFolder) {
    const std::string menu = platform::ApplicationsMenuFolder();
    EXPECT_EQ(ShortcutFilePath("Mnemora\\Start Mnemora.lnk", CSIDL_PROGRAMS),
              menu + "/Mnemora/Start Mnemora.desktop");
    EXPECT_EQ(ShortcutFilePath("Mnemora.LNK", CSIDL_DESKTOPDIRECTORY),
              platform::DesktopFolder() + "/Mnemora.desktop");
    // Each name is refused: parent steps, an absolute path, a "." step, an empty name, and an
    // empty step between doubled backslashes.
    for (const char* unsafe :
         {"..\\..\\.bashrc.lnk", "/etc/x.lnk", "a\\.\\b.lnk", "", "a\\\\b.lnk"}) {
        EXPECT_FALSE(ShortcutFilePath(unsafe, CSIDL_PROGRAMS)) << unsafe;
    }
    EXPECT_FALSE(ShortcutFilePath("Mnemora.lnk", 0x0007));  // a folder without a counterpart
}

TEST(Shortcuts, CreateMakesTheFoldersReplacesAndDeleteRemoves) {
    const std::string program = testenv::MakeTempFolder("prog") + "/zelapp";
    testenv::WriteFile(program, "elf");
    ASSERT_TRUE(CreateShortcut(program, "login", "Mnemora\\Start Mnemora.lnk", "/opt/m/", "",
                               CSIDL_PROGRAMS, -128));
    const std::string path = *ShortcutFilePath("Mnemora\\Start Mnemora.lnk", CSIDL_PROGRAMS);
    platform::DesktopEntry expected;
    expected.name = "Start Mnemora";
    expected.command = {program, "login"};
    expected.workingFolder = "/opt/m/";
    EXPECT_EQ(testenv::ReadFile(path), platform::FormatDesktopEntry(expected));

    // Writing the same shortcut again replaces the whole entry. The quoted argument stays one
    // word, and an empty working folder writes none, so workingFolder is cleared below.
    ASSERT_TRUE(CreateShortcut(program, "uninstall \"with blank\"", "Mnemora\\Start Mnemora.lnk",
                               "", "Removes it", CSIDL_PROGRAMS, -401));
    expected.command = {program, "uninstall", "with blank"};
    expected.workingFolder.clear();
    expected.comment = "Removes it";
    EXPECT_EQ(testenv::ReadFile(path), platform::FormatDesktopEntry(expected));

    DeleteShortcut("Mnemora\\Start Mnemora.lnk", CSIDL_PROGRAMS);
    // FileAttrKind answers -1 for a path that does not exist.
    EXPECT_EQ(FileAttrKind(path), -1);
    DeleteShortcut("Mnemora\\Start Mnemora.lnk", CSIDL_PROGRAMS);  // gone already: nothing
}

TEST(Shortcuts, AFolderTargetGivesAnEntryThatOpensIt) {
    const std::string root = testenv::MakeTempFolder("album") + "/Folder-Album";
    fs::create_directory(root);
    // For a directory target, the entry is a Link with a file URL built from the target path, and
    // it has no Exec line.
    ASSERT_TRUE(CreateShortcut(root, "", "Folder-Album.lnk", "", "", CSIDL_DESKTOPDIRECTORY, 0));
    const std::string text = testenv::ReadFile(platform::DesktopFolder() + "/Folder-Album.desktop");
    EXPECT_NE(text.find("Type=Link\n"), std::string::npos);
    EXPECT_NE(text.find("URL=file://" + root + "\n"), std::string::npos);
    EXPECT_EQ(text.find("Exec="), std::string::npos);
}
