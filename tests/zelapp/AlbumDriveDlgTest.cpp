/*
 * Exercises the drive dialogs for the album root: which path they propose, how picking another
 * drive changes the proposal, and what Next does with the chosen path. InitialPath is checked as a
 * static against real folders made in temporary home folders. Dialog instances are driven through
 * OnDriveChanged and OnNext, with scripted message boxes recording what the user would be told.
 * Both the first-run setup and the Change kinds are run, since they differ in suffix style and in
 * whether a failed folder is reported.
 */
#include "zelapp/AlbumDriveDlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <filesystem>

#include "core/files/ResString.h"
#include "core/ui/ZelStrings.h"
#include "tests/common/LanguageMarks.h"
#include "tests/common/TestEnvironment.h"
#include "tests/zelapp/ZelAppFixture.h"

namespace fs = std::filesystem;
using namespace zel;

TEST(AlbumDriveDlg, ATakenDefaultIsNumberedInEachDialogsStyle) {
    const std::string driveA = zeltest::MakeHomeFolder("a") + "/";
    const std::string driveB = zeltest::MakeHomeFolder("b") + "/";
    const std::vector<std::string> drives = {driveA, driveB};
    const std::string defaultA = driveA + "Mnemora/Folder-Album";
    // With nothing yet on the first drive, the proposal is that drive's Mnemora/Folder-Album, with
    // no number.
    EXPECT_EQ(CAlbumDriveDlg::InitialPath(DriveDialogKind::FirstRunSetup, "", drives), defaultA);

    // Once the default exists, numbering starts at 2. The first-run proposal ends without a
    // separator and the Change one ends in '/', giving Folder-Album2 versus Folder-Album2/.
    fs::create_directories(defaultA);
    EXPECT_EQ(CAlbumDriveDlg::InitialPath(DriveDialogKind::FirstRunSetup, "", drives),
              defaultA + "2");
    EXPECT_EQ(CAlbumDriveDlg::InitialPath(DriveDialogKind::Change, "", drives), defaultA + "2/");
    // Numbering counts from the base each time: with Folder-Album and Folder-Album2 both taken the
    // next is Folder-Album3, not Folder-Album22.
    fs::create_directories(defaultA + "2");
    EXPECT_EQ(CAlbumDriveDlg::InitialPath(DriveDialogKind::FirstRunSetup, "", drives),
              defaultA + "3");
    EXPECT_EQ(CAlbumDriveDlg::InitialPath(DriveDialogKind::Change, "", drives), defaultA + "3/");

    // A stored root is proposed as it is, also when it no longer exists.
    EXPECT_EQ(
        CAlbumDriveDlg::InitialPath(DriveDialogKind::FirstRunSetup, "/gone/Folder-Album", drives),
        "/gone/Folder-Album");
}

TEST(AlbumDriveDlg, ChoosingTheRootsOwnDriveShowsTheRootAgain) {
    const std::string home = testenv::MakeTempFolder("home") + "/";
    const std::string other = home + "disk/";  // a file system mounted inside the home folder
    fs::create_directories(other);
    const std::vector<std::string> drives = {home, other};
    const std::string root = home + "Pictures/Folder-Album";
    fs::create_directories(root);

    // The stored root lies under the home drive, so the combo starts on index 0 and the path field
    // shows the root unchanged.
    CAlbumDriveDlg dialog(DriveDialogKind::Change, root, drives);
    auto* path = dialog.findChild<QLineEdit*>("1090");
    auto* combo = dialog.findChild<QComboBox*>("1135");
    ASSERT_TRUE(path && combo);
    EXPECT_EQ(path->text().toStdString(), root);
    EXPECT_EQ(combo->currentIndex(), 0);
    // Picking the inner drive proposes that drive's default root, even though the drive itself
    // sits inside home.
    dialog.OnDriveChanged(1);
    EXPECT_EQ(path->text().toStdString(), other + "Mnemora/Folder-Album");
    dialog.OnDriveChanged(0);
    EXPECT_EQ(path->text().toStdString(), root)
        << "the home drive holds the root, the inner one not";
}

TEST(AlbumDriveDlg, NextCreatesThePathOrRefusesOneTooLongForTheRecord) {
    RegisterZelStrings();
    zeltest::ScriptedMessageBoxes boxes;
    const std::string drive = zeltest::MakeHomeFolder("d") + "/";

    CAlbumDriveSetupDlg dialog("", {drive});
    EXPECT_TRUE(dialog.OnNext());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenPath(), drive + "Mnemora/Folder-Album");
    EXPECT_TRUE(fs::is_directory(dialog.ChosenPath()));

    // Forty extra characters push the proposed root past the length the record takes. Next refuses
    // before creating anything, and its one box names the full refused path.
    const std::string deep = drive + std::string(40, 'x') + "/";
    CAlbumDriveSetupDlg tooLong("", {deep});
    EXPECT_FALSE(tooLong.OnNext());
    EXPECT_FALSE(fs::exists(deep)) << "nothing is created for a refused path";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(deep + "Mnemora/Folder-Album"), std::string::npos);
    EXPECT_TRUE(tooLong.ChosenPath().empty());

    // With no drive the path is empty: Next fails without showing a box, so the count stays at
    // one.
    CAlbumDriveSetupDlg noDrive("", {});
    EXPECT_FALSE(noDrive.OnNext()) << "an empty path is only logged";
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST(AlbumDriveDlg, AFolderThatCannotBeMadeIsToldOnlyAtTheFirstRun) {
    RegisterZelStrings();
    zeltest::ScriptedMessageBoxes boxes;
    const std::string folder = zeltest::MakeHomeFolder("f");
    ASSERT_TRUE(testenv::WriteFile(folder + "/Mnemora", "x"));  // a file where a folder must go
    const std::string drive = folder + "/";

    // Where a file blocks the folder, the Change dialog fails silently. Only the setup dialog
    // shows a box, whose text starts with string 57666, a space and a blank line.
    CAlbumDriveDlg change(DriveDialogKind::Change, "", {drive});
    EXPECT_FALSE(change.OnNext());
    EXPECT_TRUE(boxes.shown.empty());
    CAlbumDriveSetupDlg setup("", {drive});
    EXPECT_FALSE(setup.OnNext());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.rfind(LoadResString(57666) + " \n\n", 0), 0u);
}

// Every text of both drive dialogs comes from the string table, so a language file reaches it.
TEST(AlbumDriveDlg, EveryTextComesFromTheLanguageFile) {
    const std::vector<std::string> drives = {zeltest::MakeHomeFolder("drive") + "/"};
    ASSERT_TRUE(testenv::LoadMarkedLanguage());
    for (const DriveDialogKind kind : {DriveDialogKind::FirstRunSetup, DriveDialogKind::Change}) {
        // Each kind is built with a null parent, and the kind is printed with any failure.
        CAlbumDriveDlg dialog(kind, "", drives, nullptr);
        EXPECT_EQ(testenv::UnmarkedTexts(&dialog), std::vector<std::string>{}) << int(kind);
    }
    platform::StringTable::DropLanguage();
}
