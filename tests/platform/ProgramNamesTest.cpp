/*
 * Tests how Windows program, library and screen-saver names map to this platform's own file names.
 * Matching ignores case. An .exe or .scr loses its extension, a .dll becomes lib<name>.so, and one
 * installer name maps to another program's file. OwnFilePath appends the mapped name to
 * ProgramFolder().
 */
#include "platform/ProgramNames.h"

#include <gtest/gtest.h>

#include "platform/Paths.h"

using namespace platform;

TEST(ProgramNames, WindowsNamesMapToOurFilesWithoutRegardToCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"zelapp.exe", "zelapp"},         {"ZELapp.exe", "zelapp"},
        {"x9kimager.exe", "x9kimager"},   {"ZELCab.exe", "zelcab"},
        {"zelcab.EXE", "zelcab"},         {"Pocketreel.exe", "pocketreel"},
        {"Uninstall.exe", "uninstall"},   {"ZELCtrl.dll", "libzelctrl.so"},
        {"Qividle.dll", "libqividle.so"}, {"QIVIdle.dll", "libqividle.so"},
        // The autorun CD carries ZELCab's package.
        {"ZELCdrom.exe", "zelcab"},
        // The video disc's encoder and multiplexer, and the screen saver's player.
        {"Mpegenc.dll", "libmpegenc.so"}, {"mplex.dll", "libmplex.so"},
        {"ZelSaver.scr", "zelsaver"},
    };
    // Each Windows name must give exactly the lower-case file name beside it.
    for (const auto& [windows, ours] : cases) EXPECT_EQ(OwnFileName(windows), ours) << windows;
    // A name without its Windows extension, an empty name and names outside the table all answer
    // nullopt.
    for (const char* other : {"Photo_Album.exe", "zelapp", "", "notours.dll"})
        EXPECT_EQ(OwnFileName(other), std::nullopt) << other;
}

TEST(ProgramNames, PathIsInTheProgramFolder) {
    EXPECT_EQ(OwnFilePath("x9kimager.exe"), ProgramFolder() + "x9kimager");
    // An unknown name has no path either.
    EXPECT_EQ(OwnFilePath("notours.exe"), std::nullopt);
}
