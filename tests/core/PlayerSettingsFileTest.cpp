// The player settings file: what an output writes is what a player reads, other sections of the
// shipped file survive, and names from an album's file never lead outside its folder.

#include "core/formats/PlayerSettingsFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/Profile.h"
#include "tests/common/TestEnvironment.h"

namespace {

// Every field differs from the Pocketreel defaults checked in the missing-file test, so a value
// that is not read back shows up as a mismatch.
PlayerSettings Sample() {
    PlayerSettings s;
    s.interval = 7;
    s.effect = 2;
    s.speed = 0;
    s.backdrop = 1;
    s.backdropColor = RGB(10, 20, 30);
    s.pageColor = RGB(231, 247, 255);
    s.photoWidth = 395;
    s.languageId = "2";
    return s;
}

}  // namespace

// Sample sets no page names, yet each page name is read back as a fixed exe_* name, because the
// writer always emits those names, as the exact-text test shows.
TEST(PlayerSettingsFile, RoundTripForBothPlayers) {
    for (PlayerKind kind : {PlayerKind::Zelcab, PlayerKind::Pocketreel}) {
        const std::string path =
            testenv::MakeTempFolder() + "/" + PlayerSettingsFileName(kind);
        ASSERT_TRUE(WritePlayerSettingsFile(path, kind, Sample()));
        const PlayerSettings read = ReadPlayerSettingsFile(path, kind);
        EXPECT_EQ(read.insidePage, "exe_inpg");
        EXPECT_EQ(read.coverPage, "exe_cvpg");
        EXPECT_EQ(read.backPage, "exe_bkpg");
        EXPECT_EQ(read.interval, 7);
        EXPECT_EQ(read.effect, 2);
        EXPECT_EQ(read.speed, 0);
        EXPECT_EQ(read.backdrop, 1);
        EXPECT_EQ(read.backdropColor, RGB(10, 20, 30));
        EXPECT_EQ(read.pageColor, RGB(231, 247, 255));
        EXPECT_EQ(read.languageNumber, 2);
        // photowidth belongs to Pocketreel's file only.
        EXPECT_EQ(read.photoWidth, kind == PlayerKind::Pocketreel ? 395 : 240);
        // The "none" default tells an absent key apart from a written one, so Zelcab's file must
        // hold no photowidth line at all.
        EXPECT_EQ(platform::GetPrivateProfileString("attrib", "photowidth", "none", path),
                  kind == PlayerKind::Pocketreel ? "395" : "none");
    }
    EXPECT_STREQ(PlayerSettingsFileName(PlayerKind::Zelcab), "selfexe.ini");
    EXPECT_STREQ(PlayerSettingsFileName(PlayerKind::Pocketreel), "miniexe.ini");
}

// Clearing languageId means no langid line is written. Colours appear as decimal packed RGB
// values: RGB(10,20,30) = 10 + 20·256 + 30·65536 = 1971210, and RGB(231,247,255) = 16775143.
TEST(PlayerSettingsFile, ValuesAreDecimalTextInTheFixedOrder) {
    const std::string path = testenv::MakeTempFolder() + "/selfexe.ini";
    PlayerSettings s = Sample();
    s.languageId.clear();
    ASSERT_TRUE(WritePlayerSettingsFile(path, PlayerKind::Zelcab, s));
    EXPECT_EQ(testenv::ReadFile(path),
              "[attrib]\r\nviewerpg=exe_inpg\r\ncoverpg=exe_cvpg\r\nbackpg=exe_bkpg\r\n"
              "interval=7\r\nnffect=2\r\nspeed=0\r\nblkscrnbg=1\r\nblkscrnbgc=1971210\r\n"
              "bkcolor=16775143\r\n");
}

TEST(PlayerSettingsFile, KeepsOtherKeysAndAnEarlierLanguage) {
    const std::string path = testenv::MakeTempFolder() + "/selfexe.ini";
    ASSERT_TRUE(testenv::WriteFile(path, "[attrib]\r\ninterval=2\r\nsrt=3\r\nlangid=1\r\n"
                                         "[btnzel]\r\nbtnnums=9\r\n"));
    // The test asserts that writing still succeeds over a read-only copy.
    chmod(path.c_str(), 0444);  // an earlier copy may have come read-only from a CD
    PlayerSettings s = Sample();
    s.languageId.clear();  // no language set now: the file's value travels on
    ASSERT_TRUE(WritePlayerSettingsFile(path, PlayerKind::Zelcab, s));
    // The writer replaces interval with 7 but keeps srt, the earlier langid and the whole [btnzel]
    // section.
    EXPECT_EQ(platform::GetPrivateProfileInt("attrib", "interval", 0, path), 7);
    EXPECT_EQ(platform::GetPrivateProfileInt("attrib", "srt", 0, path), 3);
    EXPECT_EQ(platform::GetPrivateProfileInt("attrib", "langid", 0, path), 1);
    EXPECT_EQ(platform::GetPrivateProfileInt("btnzel", "btnnums", 0, path), 9);
}

// With no file, Pocketreel gets these defaults, including a photo width of 240.
TEST(PlayerSettingsFile, MissingFileOrKeysGiveThePlayersDefaults) {
    const std::string folder = testenv::MakeTempFolder();
    const PlayerSettings missing = ReadPlayerSettingsFile(folder + "/none.ini", PlayerKind::Pocketreel);
    EXPECT_EQ(missing.interval, 1);
    EXPECT_EQ(missing.effect, 1);
    EXPECT_EQ(missing.speed, 1);
    EXPECT_EQ(missing.backdrop, 0);
    EXPECT_EQ(missing.backdropColor, 0u);
    EXPECT_EQ(missing.pageColor, 0u);
    EXPECT_EQ(missing.photoWidth, 240);
    EXPECT_EQ(missing.languageNumber, 0);
    // Cover and back pages get the .x9k extension and the inside page .jpg; a folder given with a
    // trailing slash still yields a single slash.
    EXPECT_EQ(missing.CoverPagePath(folder), folder + "/exe_cvpg.x9k");
    EXPECT_EQ(missing.BackPagePath(folder + "/"), folder + "/exe_bkpg.x9k");
    EXPECT_EQ(missing.InsidePagePath(folder), folder + "/exe_inpg.jpg");
}

// Names that climb with "..", hold a backslash or are ".." fall back to the defaults.
TEST(PlayerSettingsFile, PageImageNamesFromAnAlbumStayInsideItsFolder) {
    const std::string folder = testenv::MakeTempFolder();
    const std::string path = folder + "/selfexe.ini";
    ASSERT_TRUE(testenv::WriteFile(path, "[attrib]\r\nviewerpg=../../home/x\r\n"
                                         "coverpg=sub\\cover\r\nbackpg=..\r\n"));
    const PlayerSettings read = ReadPlayerSettingsFile(path, PlayerKind::Zelcab);
    EXPECT_EQ(read.insidePage, "exe_inpg");
    EXPECT_EQ(read.coverPage, "exe_cvpg");
    EXPECT_EQ(read.backPage, "exe_bkpg");

    // A plain name, even one with a space, is kept and joined to the folder.
    ASSERT_TRUE(testenv::WriteFile(path, "[attrib]\r\ncoverpg=my cover\r\n"));
    EXPECT_EQ(ReadPlayerSettingsFile(path, PlayerKind::Zelcab).CoverPagePath(folder),
              folder + "/my cover.x9k");
}
