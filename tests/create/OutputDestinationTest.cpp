// Every output proposes the desktop folder, which a new account need not have: the dialogs make
// the missing folders of the chosen destination before the output is written.

#include <gtest/gtest.h>
#include <QImage>

#include <filesystem>
#include <functional>

#include "create/AlbumExeDlg.h"
#include "create/AutorunCdDlg.h"
#include "create/BackupFolderDlg.h"
#include "create/DestinationSpace.h"
#include "create/BackupZipDlg.h"
#include "create/EmailAlbumDlg.h"
#include "create/OutputDestination.h"
#include "create/PhotoVcdDlg.h"
#include "create/ScreenSaverDlg.h"
#include "create/WallpaperDlg.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "tests/common/TestEnvironment.h"
#include "tests/create/BoxRecorder.h"

namespace fs = std::filesystem;

namespace {

// A wallpaper dialog on one red photo, writing to `destination`; true when it was accepted.
bool WallpaperOk(const std::string& destination) {
    const std::string album = testenv::MakeTempFolder("album");
    const std::string photo = album + "/a.jpg";
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(QString::fromStdString(photo), "JPG");
    FileListSource photos;
    photos.rows = [photo](const std::string&, int) {
        FolderRow row;
        row.path = photo;
        return std::vector<FolderRow>{row};
    };
    CWallpaperDlg dialog(nullptr, album, photo, photos);
    dialog.SetDestination(destination);
    dialog.SetChoices(false, false, 1, false);
    dialog.OnOK();
    return dialog.result() == QDialog::Accepted;
}

template <typename Dialog>
bool Accepted(Dialog& dialog, const std::string& destination) {
    dialog.SetDestination(destination);
    dialog.OnOK();
    return dialog.result() == QDialog::Accepted;
}

}  // namespace

TEST(OutputDestination, MakesTheMissingFoldersAboveTheDestination) {
    const std::string root = testenv::MakeTempFolder("dest");
    ASSERT_TRUE(testenv::WriteFile(root + "/plain", "a file where a folder should be"));
    EXPECT_TRUE(MakeDestinationFolder(root + "/a/b/Photo_VCD.mpg"));
    EXPECT_TRUE(fs::is_directory(root + "/a/b"));
    EXPECT_FALSE(fs::exists(root + "/a/b/Photo_VCD.mpg")) << "the destination itself is the writer's";
    EXPECT_TRUE(MakeDestinationFolder(root + "/a/b/CD_Folder"));
    EXPECT_FALSE(fs::exists(root + "/a/b/CD_Folder"));
    EXPECT_TRUE(MakeDestinationFolder("Photo_VCD.mpg")) << "a bare name needs no folder";
    EXPECT_FALSE(MakeDestinationFolder(root + "/plain/deeper/x.bmp"));
}

// Each output dialog, pressed OK with its default name on a desktop that is not there yet.
TEST(OutputDestination, EveryOutputDialogMakesAMissingDesktop) {
    const std::string desktop = platform::DesktopFolder();
    const std::string packed = testenv::MakeTempFolder("packed");
    const std::vector<std::pair<std::string, std::function<bool(const std::string&)>>> outputs = {
        {"Photo_Album.exe",
         [](const std::string& path) {
             zel::CAlbumExeDlg dialog;
             dialog.SetDestinationText(path);
             return dialog.OnOk();
         }},
        {"Email_Album.zip",
         [](const std::string& path) {
             CEmailAlbumDlg dialog(nullptr, AlbumHeader{}, "");
             return Accepted(dialog, path);
         }},
        {"CD_Folder",
         [](const std::string& path) {
             CAutorunCdDlg dialog(nullptr, AlbumHeader{});
             return Accepted(dialog, path);
         }},
        {"Rezov Avadud Avedo.scr",
         [](const std::string& path) {
             CScreenSaverDlg dialog(nullptr, {}, "Album");
             return Accepted(dialog, path);
         }},
        {"Album Backup File.zip",
         [&packed](const std::string& path) {
             CBackupZipDlg dialog(nullptr, packed, fs::path(packed).filename().string());
             return Accepted(dialog, path);
         }},
        {"Mnemora Backup Folder",
         [](const std::string& path) {
             CBackupFolderDlg dialog(nullptr);
             return Accepted(dialog, path);
         }},
        {"Photo_VCD.mpg",
         [&packed](const std::string& path) {
             CPhotoVcdDlg dialog(nullptr, "Album", packed);
             dialog.SetOutputPath(path);
             dialog.OnOK();
             return dialog.result() == QDialog::Accepted;
         }},
        {"Vazodizoz Aredevuro.bmp", WallpaperOk},
    };
    BoxRecorder boxes(IDYES);
    for (const auto& [name, pressOk] : outputs) {
        SCOPED_TRACE(name);
        fs::remove_all(desktop);
        EXPECT_TRUE(pressOk(desktop + "/" + name));
        EXPECT_TRUE(fs::is_directory(desktop));
    }
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    // The wallpaper is written by its dialog: the whole way onto the new desktop.
    EXPECT_EQ(QImage(QString::fromStdString(desktop + "/Vazodizoz Aredevuro.bmp")).size(), QSize(32, 24));
}

// A destination folder named on an old system (Latin-1 "café"), which a field can only show with
// a stand-in: every output dialog takes the folder's own bytes, and no folder of the stand-in's
// bytes is made.
TEST(OutputDestination, EveryOutputDialogTakesAFolderNameThatIsNotUtf8ByItsBytes) {
    const std::string base = testenv::MakeTempFolder("latin1");
    const std::string folder = base + "/caf\xe9";
    fs::create_directories(folder);
    const std::string packed = testenv::MakeTempFolder("packed");
    // Each output pressed OK on `path`: the destination it then holds, empty when refused.
    const std::vector<std::pair<std::string, std::function<std::string(const std::string&)>>> outputs = {
        {"Photo_Album.exe",
         [](const std::string& path) {
             zel::CAlbumExeDlg dialog;
             dialog.SetDestinationText(path);
             return dialog.OnOk() ? dialog.Destination() : std::string();
         }},
        {"Email_Album.zip",
         [](const std::string& path) {
             CEmailAlbumDlg dialog(nullptr, AlbumHeader{}, "");
             return Accepted(dialog, path) ? dialog.Destination() : std::string();
         }},
        {"CD_Folder",
         [](const std::string& path) {
             CAutorunCdDlg dialog(nullptr, AlbumHeader{});
             return Accepted(dialog, path) ? dialog.Destination() : std::string();
         }},
        {"Rezov Avadud Avedo.scr",
         [](const std::string& path) {
             CScreenSaverDlg dialog(nullptr, {}, "Album");
             return Accepted(dialog, path) ? dialog.Destination() : std::string();
         }},
        {"Album Backup File.zip",
         [&packed](const std::string& path) {
             CBackupZipDlg dialog(nullptr, packed, fs::path(packed).filename().string());
             return Accepted(dialog, path) ? dialog.Destination() : std::string();
         }},
        {"Mnemora Backup Folder",
         [](const std::string& path) {
             CBackupFolderDlg dialog(nullptr);
             return Accepted(dialog, path) ? dialog.Destination() : std::string();
         }},
        {"Photo_VCD.mpg",
         [&packed](const std::string& path) {
             CPhotoVcdDlg dialog(nullptr, "Album", packed);
             dialog.SetOutputPath(path);
             dialog.OnOK();
             return dialog.result() == QDialog::Accepted ? dialog.OutputPath() : std::string();
         }},
        {"Vazodizoz Aredevuro.bmp",
         [](const std::string& path) { return WallpaperOk(path) ? path : std::string(); }},
    };
    BoxRecorder boxes(IDYES);
    for (const auto& [name, pressOk] : outputs)
        EXPECT_EQ(pressOk(folder + "/" + name), folder + "/" + name) << name;
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    EXPECT_FALSE(fs::exists(base + "/caf\xef\xbf\xbd"));
    EXPECT_TRUE(fs::is_regular_file(folder + "/Vazodizoz Aredevuro.bmp"));
}

// Where the folder cannot be made the output fails in its own words and claims nothing.
TEST(OutputDestination, AFileInTheWayFailsTheOutputWithItsOwnText) {
    const std::string desktop = platform::DesktopFolder();
    fs::remove_all(desktop);
    ASSERT_TRUE(testenv::WriteFile(desktop, "a file named like the desktop"));
    BoxRecorder boxes(IDOK);
    EXPECT_FALSE(WallpaperOk(desktop + "/Vazodizoz Aredevuro.bmp"));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"The Vazodizoz Aredevuro could not be written."});
    fs::remove(desktop);
}

// Inside a folder it backs up, each archive of the Folder-Album backup would pack the ones
// written before it.
TEST(OutputDestination, BackupFolderIsNeverInsideAFolderItBacksUp) {
    const std::string root = testenv::MakeTempFolder("album") + "/Folder-Album";
    const std::vector<std::string> sources = {root + "/Photo Organizer", root + "/Background Music",
                                              root + "/Photo Protector"};
    for (const std::string& source : sources) fs::create_directories(source);
    BoxRecorder boxes(IDYES);
    for (const std::string& inside : {sources[0] + "/Mnemora Backup Folder", sources[2] + "/Trip/Backup",
                                      sources[1]}) {
        SCOPED_TRACE(inside);
        CBackupFolderDlg dialog(nullptr, sources);
        EXPECT_FALSE(Accepted(dialog, inside));
        ASSERT_FALSE(boxes.texts.empty());
        EXPECT_NE(boxes.texts.back().find("cannot be kept inside"), std::string::npos);
        EXPECT_FALSE(fs::exists(inside + "/Photo Organizer.zip"));
    }
    boxes.texts.clear();
    CBackupFolderDlg beside(nullptr, sources);
    EXPECT_TRUE(Accepted(beside, root + "/Mnemora Backup Folder")) << "beside the sources is fine";
    EXPECT_TRUE(boxes.texts.empty());
}

// "Drive Space of [...] is not enough!" names the file system the destination is on, even
// where the destination's folders are still to be made.
TEST(OutputDestination, AFullDriveIsNamedByItsMountPoint) {
    EXPECT_EQ(MountPointOf("/proc/no/such/folder/Photo_VCD.mpg"), "/proc");
    const std::string folder = testenv::MakeTempFolder("dest");
    const std::string mount = MountPointOf(folder + "/Mnemora Backup Folder/x.zip");
    EXPECT_EQ(folder.rfind(mount, 0), 0u) << mount;
    EXPECT_EQ(NotEnoughSpaceText(folder + "/x.zip"), "Drive Space of [" + mount + "] is not enough!");
    EXPECT_GT(FreeBytesAtDestination(folder + "/not/yet/there.zip"), 0u);
}
