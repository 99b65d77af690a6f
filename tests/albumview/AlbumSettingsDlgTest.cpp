#include "albumview/AlbumSettingsDlg.h"

#include "tests/common/TestEnvironment.h"

#include <QComboBox>
#include <gtest/gtest.h>

TEST(AlbumSettingsDlgTest, MusicIsAcceptedOnlyFromInsideTheMusicFolder) {
    const std::string root = testenv::MakeTempFolder("music");
    const std::string music = root + "/Background Music";
    for (const std::string& file : {music + "/song.mp3", music + "/sub/deep.mid",
                                    root + "/Background Music2/other.mp3", root + "/outside.wav"})
        ASSERT_TRUE(testenv::WriteFile(file, "x"));
    EXPECT_TRUE(CAlbumSettingsDlg::IsInsideMusicFolder(music + "/song.mp3", music));
    EXPECT_TRUE(CAlbumSettingsDlg::IsInsideMusicFolder(music + "/sub/deep.mid", music));
    EXPECT_FALSE(CAlbumSettingsDlg::IsInsideMusicFolder(root + "/Background Music2/other.mp3", music))
        << "a sibling whose name begins the same";
    EXPECT_FALSE(CAlbumSettingsDlg::IsInsideMusicFolder(music + "/../outside.wav", music));
    EXPECT_FALSE(CAlbumSettingsDlg::IsInsideMusicFolder(music + "/missing.mp3", music));
    EXPECT_FALSE(CAlbumSettingsDlg::IsInsideMusicFolder(music, music)) << "the folder itself";
}

TEST(AlbumSettingsDlgTest, OpensOnTheRecordAndFallsBackForUnknownNames) {
    const std::string music = testenv::MakeTempFolder("bgm");
    for (const char* name : {"/a.mp3", "/ab.mp3", "/b.wav"}) testenv::WriteFile(music + name, "x");
    CAlbumSettingsDlg dialog;
    dialog.m_szMusicFolder = music;
    dialog.m_szMusic = music + "/a.mp3";
    dialog.m_szCover = "No Such Cover";
    dialog.m_szInside = "No Such Inside";
    dialog.m_szFlipSound = "bells";
    dialog.m_nSeconds = 60;
    dialog.Populate();
    dialog.Collect();
    EXPECT_EQ(dialog.m_szMusic, music + "/a.mp3") << "exact name, not the first that begins so";
    EXPECT_EQ(dialog.m_szCover, "Autumn Brown");
    EXPECT_EQ(dialog.m_szInside, "Special Plain");
    EXPECT_EQ(dialog.m_szFlipSound, "Bells");
    EXPECT_EQ(dialog.m_nSeconds, 1) << "61 seconds opens as 2";

    dialog.m_nMode = 2;
    dialog.SetAsDefault();
    dialog.Collect();
    EXPECT_EQ(dialog.m_nEffect, 0);
    EXPECT_EQ(dialog.m_nSpeed, 2);
    EXPECT_EQ(dialog.m_szMusic, "");
    EXPECT_EQ(dialog.m_szFlipSound, "Flipping - Normal");
}
