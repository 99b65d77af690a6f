/*
 * Tests the album settings dialog. The checks cover music accepted only from inside the music
 * folder, record fields loaded with fallbacks for unknown names, and the User Edited Cover entry
 * that leads the cover list while an edited page file exists. Music browsing, every shown word
 * coming from the language file, and a note box that fits long words are checked as well. The
 * dialog's hooks are replaced by lambdas, so the tests can record previews, notes and edits
 * without real images or boxes. Populate fills the controls from the m_ fields and Collect writes
 * them back, so a field is read after Collect.
 */
#include "albumview/AlbumSettingsDlg.h"
#include "albumview/MusicFileList.h"

#include "core/formats/ThemeTables.h"
#include "tests/common/LanguageMarks.h"
#include "tests/common/ShownBoxFit.h"
#include "tests/common/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Lists the folder's entries in sorted path order and marks subfolders, so the music list sees a
// fixed order whatever the file system gives. The second argument is ignored.
std::vector<FolderRow> MusicByName(const std::string& folder, int) {
    std::vector<FolderRow> rows;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    for (const std::string& path : names) {
        FolderRow row;
        row.path = path;
        row.folder = std::filesystem::is_directory(path);
        rows.push_back(row);
    }
    return rows;
}

// A dialog of the album on show over an album folder with its edited cover page.
struct EditedCoverDialog {
    // Members initialise in declaration order: the folder and page path exist before the dialog is
    // built, and the cover box is looked up only after it.
    std::string album = testenv::MakeTempFolder("album");
    std::string pageFile = album + "/qiv_cvpg.x9k";
    std::vector<std::string> previews;
    std::vector<std::string> notes;
    CAlbumSettingsDlg dialog;
    QComboBox* cover = dialog.findChild<QComboBox*>("cover");

    // The page file must exist before Populate for the edited cover to be found. The stored theme
    // is Dream Sky, so the tests can see the edited entry chosen over it.
    EditedCoverDialog() {
        testenv::WriteFile(pageFile, "X9");
        dialog.m_nMode = 0;
        dialog.m_szCoverPageFile = pageFile;
        dialog.m_szCover = "Dream Sky";
        dialog.loadSkinImage = [this](const std::string& entry) {
            previews.push_back(entry);
            // An empty image is enough, because only the names of the entries asked for are
            // checked.
            return QImage();
        };
        dialog.showNote = [this](const std::string& text) { notes.push_back(text); };
        dialog.Populate();
    }
};

}  // namespace

TEST(AlbumSettingsDlgTest, MusicIsAcceptedOnlyFromInsideTheMusicFolder) {
    const std::string root = testenv::MakeTempFolder("music");
    const std::string music = root + "/Background Music";
    for (const std::string& file : {music + "/song.mp3", music + "/sub/deep.mid",
                                    root + "/Background Music2/other.mp3", root + "/outside.wav"})
        ASSERT_TRUE(testenv::WriteFile(file, "x"));
    EXPECT_TRUE(CAlbumSettingsDlg::IsInsideMusicFolder(music + "/song.mp3", music));
    EXPECT_TRUE(CAlbumSettingsDlg::IsInsideMusicFolder(music + "/sub/deep.mid", music));
    // A folder whose name only begins with the music folder's name lies outside it.
    EXPECT_FALSE(CAlbumSettingsDlg::IsInsideMusicFolder(root + "/Background Music2/other.mp3", music))
        << "a sibling whose name begins the same";
    // root/outside.wav exists, but a path that climbs out through .. is refused.
    EXPECT_FALSE(CAlbumSettingsDlg::IsInsideMusicFolder(music + "/../outside.wav", music));
    // A file that does not exist is refused even inside the folder.
    EXPECT_FALSE(CAlbumSettingsDlg::IsInsideMusicFolder(music + "/missing.mp3", music));
    EXPECT_FALSE(CAlbumSettingsDlg::IsInsideMusicFolder(music, music)) << "the folder itself";
}

TEST(AlbumSettingsDlgTest, OpensOnTheRecordAndFallsBackForUnknownNames) {
    const std::string music = testenv::MakeTempFolder("bgm");
    // a.mp3 and ab.mp3 share a beginning, so finding the stored music must match the whole name.
    for (const char* name : {"/a.mp3", "/ab.mp3", "/b.wav"}) testenv::WriteFile(music + name, "x");
    CAlbumSettingsDlg dialog;
    dialog.m_szMusicFolder = music;
    dialog.m_musicSource.rows = MusicByName;
    dialog.m_szMusic = music + "/a.mp3";
    // Unknown cover and inside names fall back to Autumn Brown and Special Plain, and the
    // lower-case bells is matched to Bells.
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

    // In mode 2, SetAsDefault clears the music and sets effect 0, speed 2 and the Flipping -
    // Normal sound.
    dialog.m_nMode = 2;
    dialog.SetAsDefault();
    dialog.Collect();
    EXPECT_EQ(dialog.m_nEffect, 0);
    EXPECT_EQ(dialog.m_nSpeed, 2);
    EXPECT_EQ(dialog.m_szMusic, "");
    EXPECT_EQ(dialog.m_szFlipSound, "Flipping - Normal");
}

TEST(AlbumSettingsDlgTest, AnEditedCoverLeadsTheListUntilAnotherThemeIsChosen) {
    EditedCoverDialog d;
    ASSERT_TRUE(d.cover);
    EXPECT_EQ(d.cover->currentText(), "User Edited Cover");
    EXPECT_EQ(d.previews.front(), "bkimage\\cover\\User Edited Cover.bmp");
    d.dialog.Collect();
    EXPECT_EQ(d.dialog.m_szCover, "User Edited Cover");

    // The first change leaves the edited cover and shows the note. The second moves between plain
    // themes and shows none.
    d.cover->setCurrentIndex(1 + 9);  // past the edited cover: the tenth theme
    d.cover->setCurrentIndex(1 + 3);
    ASSERT_EQ(d.notes.size(), 1u) << "the note comes only on leaving the edited cover";
    EXPECT_NE(d.notes[0].find("[Undo All]"), std::string::npos);
    // Each preview entry is bkimage\cover\, then the theme name, then .bmp.
    EXPECT_EQ(d.previews.back(), "bkimage\\cover\\Bear Footprints.bmp");
    d.dialog.Collect();
    EXPECT_EQ(d.dialog.m_szCover, "Bear Footprints");

    // The defaults' theme is found past the edited cover, not on its neighbour.
    d.dialog.m_Defaults.coverTheme = "Classic Linen";
    d.dialog.m_Defaults.flipEffect = 2;
    d.dialog.m_Defaults.autoplaySeconds = 7;
    d.dialog.SetAsDefault();
    EXPECT_EQ(d.dialog.m_szCover, "Classic Linen");
    EXPECT_EQ(d.dialog.m_nEffect, 2);
    EXPECT_EQ(d.dialog.m_nSeconds, 6);
}

TEST(AlbumSettingsDlgTest, EditingTheOrganizerCoverAddsAndRemovesTheEditedEntry) {
    const std::string program = testenv::MakeTempFolder("program");
    const std::string pageFile = program + "/qiv_cvpg.x9k";
    CAlbumSettingsDlg dialog;
    dialog.m_nMode = 2;
    dialog.m_szCoverPageFile = pageFile;
    dialog.m_szCover = "Snowy Day";
    dialog.m_szOrgCover = "Nature Green";
    std::vector<std::string> themesEdited;
    bool keep = true;
    // Records the theme each edit starts from, then keeps or deletes the page file by `keep`.
    // Whether that file exists is what adds or drops the edited entry.
    dialog.editCoverPage = [&](const std::string& page, const std::string& theme) {
        themesEdited.push_back(theme);
        if (keep)
            testenv::WriteFile(page, "X9");
        else
            std::filesystem::remove(page);
    };
    dialog.Populate();
    auto* cover = dialog.findChild<QComboBox*>("cover");
    EXPECT_EQ(cover->currentText(), "Snowy Day");

    dialog.EditCoverPage();
    EXPECT_EQ(cover->itemText(0), "User Edited Cover");
    EXPECT_EQ(cover->currentIndex(), 0);
    dialog.EditCoverPage();  // a second edit starts from the organizer's own theme
    // The default showNote shows a box, so it is silenced before the undo.
    dialog.showNote = [](const std::string&) {};
    keep = false;
    dialog.EditCoverPage();  // the edit undone: the organizer's theme comes back
    // The first edit starts from the shown theme, and later ones start from m_szOrgCover.
    EXPECT_EQ(themesEdited, (std::vector<std::string>{"Snowy Day", "Nature Green", "Nature Green"}));
    EXPECT_NE(cover->itemText(0), "User Edited Cover");
    EXPECT_EQ(cover->currentText(), "Nature Green");
    dialog.Collect();
    EXPECT_EQ(dialog.m_szCover, "Nature Green");
}

TEST(AlbumSettingsDlgTest, MusicIsBrowsedBelowTheMusicFolderAndEnterDoesNotClose) {
    const std::string music = testenv::MakeTempFolder("bgm2");
    ASSERT_TRUE(testenv::WriteFile(music + "/Jazz/blue.mid", "x"));
    ASSERT_TRUE(testenv::WriteFile(music + "/Jazz/blue2.mid", "x"));
    CAlbumSettingsDlg dialog;
    dialog.m_szMusicFolder = music;
    dialog.m_musicSource.rows = MusicByName;
    dialog.m_szMusic = music + "/Jazz/blue2.mid";
    dialog.Populate();
    // The music list is found by its object name.
    auto* list = dialog.findChild<CMusicFileList*>("musicList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->CurrentFolder(), music + "/Jazz") << "the album's music opens its folder";
    dialog.Collect();
    EXPECT_EQ(dialog.m_szMusic, music + "/Jazz/blue2.mid");

    // The dialog is shown so the key reaches a live dialog. It stays visible with result 0, so
    // Return does not accept it.
    dialog.show();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &enter);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
}

// Every word of the dialog comes from the string table, the names of the themes and sounds too
// (the record keeps the table's names); only the numbers of seconds stay as they are.
TEST(AlbumSettingsDlgTest, EveryWordComesFromTheLanguageFile) {
    // Loads a language file whose strings carry marks, so any shown text that does not come from
    // the table is reported as unmarked.
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    for (const int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        CAlbumSettingsDlg dialog;
        dialog.m_nMode = mode;
        dialog.m_szCaption = "\u203962001\u203A";  // the caller's, from the table
        dialog.loadSkinImage = [](const std::string&) { return QImage(); };
        dialog.Populate();
        EXPECT_EQ(testenv::UnmarkedTexts(&dialog), std::vector<std::string>{});
    }
    // Drops the marked language so it does not carry over to later tests.
    platform::StringTable::DropLanguage();
}

// The dialog's note is a box of its own: a text with a word as long as a file name may be shows
// all of it, the box within the screen.
TEST(AlbumSettingsDlgTest, ItsNoteShowsAllOfALongWordWithinTheScreen) {
    CAlbumSettingsDlg dialog;
    // The text holds one unbroken word as long as a photo name may be.
    const std::string text = "The cover page " + testenv::LongestPhotoName() + " stays as you edited it.";
    // Runs the call that shows the note and collects what is wrong with the box; an empty list
    // means all of the text shows within the screen.
    const std::vector<std::string> why = testenv::LookAtTheBoxOf(
        [&] { dialog.showNote(text); }, QStringLiteral("Holiday_by_the_sea"), QStringLiteral("OK"));
    EXPECT_EQ(why, std::vector<std::string>{});
}
