/*
 * Exercises wallpaper writing. WriteWallpaper turns a photo into a BMP: either the photo itself,
 * in grey or colour and turned upright by its EXIF tag, or an album page taken from a page file or
 * from a page model that a callback produces. CWallpaperDlg lists an album through a
 * FileListSource fed by PhotosByName, and on OnOK writes the bitmap and calls its background
 * setter only when asked. FirstFreeDestination picks output names, and COutputRunFolder gives each
 * run a scratch folder that is removed with the run. Each test builds its own temporary folders,
 * so no test depends on another's files.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <algorithm>
#include <filesystem>

#include "core/files/MessageSink.h"
#include "core/ui/ZelMessageBox.h"
#include "create/OutputDestination.h"
#include "create/WallpaperDlg.h"
#include "create/WallpaperOutput.h"
#include "tests/common/TestEnvironment.h"
#include "tests/core/JpegFixtures.h"
#include "tests/create/SolidPhoto.h"

namespace fs = std::filesystem;
using testenv::MakeTempFolder;
using testenv::WriteFile;

namespace {

using createtest::SavePicture;

// The folder's photos and sub-folders by name, as the album's order would give them.
std::vector<FolderRow> PhotosByName(const std::string& folder, int) {
    // The int argument is ignored. The rows are sorted by path because directory_iterator gives no
    // fixed order, and the dialog's row order and first photo depend on it.
    std::vector<FolderRow> rows;
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());
    for (const fs::path& path : entries) {
        FolderRow row;
        row.path = path.string();
        row.folder = fs::is_directory(path);
        // Only sub-folders and files ending exactly in ".jpg" become rows, so "notes.txt" is
        // dropped and the dialog test counts three rows; the comparison is case-sensitive, so
        // ".JPG" would be dropped too.
        if (row.folder || path.extension() == ".jpg")
            rows.push_back(row);
    }
    return rows;
}

bool IsGrey(const QImage& image) {
    // One centre pixel is enough because the pictures are solid colours. A red photo gives unequal
    // channels, while a grey conversion gives equal ones.
    const QRgb pixel = image.pixel(image.width() / 2, image.height() / 2);
    return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel);
}

}  // namespace

// Both passes write to the same destination, so the second pass overwrites the first and each
// check reads that pass's own output.
TEST(Wallpaper, BitmapKeepsThePicturesSizeInGreyOrColour) {
    const std::string album = MakeTempFolder("album");
    const std::string photo = SavePicture(album + "/red.jpg", 64, 48, Qt::red);
    for (bool grey : {true, false}) {
        CSilentSink sink;
        WallpaperRequest request{photo, album + "/wall.bmp", grey, false, {}};
        ASSERT_EQ(WriteWallpaper(request, sink), WallpaperOutcome::Written);
        const QImage written(QString::fromStdString(request.destination), "BMP");
        ASSERT_FALSE(written.isNull());
        EXPECT_EQ(written.size(), QSize(64, 48));
        EXPECT_EQ(IsGrey(written), grey);
    }
}

// With the fourth request field set, the bitmap is an album page rather than the photo. The page
// comes out 90 pixels narrower than its source: the 978 by 622 model gives 888 by 622, and the 300
// by 200 page file gives 210 by 200.
TEST(Wallpaper, AlbumPageComesFromThePageFileOrTheModel) {
    const std::string album = MakeTempFolder("album");
    const std::string photo = SavePicture(album + "/a.jpg", 64, 48, Qt::blue);
    CSilentSink sink;
    int modelsAsked = 0;
    std::string modelFolder;
    WallpaperRequest request{photo, album + "/wall.bmp", false, true,
                             [&](const std::string& folder) {
                                 ++modelsAsked;
                                 modelFolder = folder;
                                 // The callback saves a white model into the folder it is handed
                                 // and returns that path; the folder is recorded so the test can
                                 // check afterwards that it was removed.
                                 QImage model(978, 622, QImage::Format_RGB888);
                                 model.fill(Qt::white);
                                 const std::string path = folder + "/qivmodel.bmp";
                                 model.save(QString::fromStdString(path), "BMP");
                                 return path;
                             }};
    ASSERT_EQ(WriteWallpaper(request, sink), WallpaperOutcome::Written);
    EXPECT_EQ(modelsAsked, 1);
    EXPECT_EQ(QImage(QString::fromStdString(request.destination)).size(), QSize(978 - 90, 622));
    // The folder given to the callback belongs to the run, so it must be gone once WriteWallpaper
    // returns.
    EXPECT_FALSE(fs::exists(modelFolder)) << "the run's scratch goes with the run";

    // The user's own page wins, without a model.
    SavePicture(album + "/a.x9k", 300, 200, Qt::green);
    // A file with the photo's stem and the .x9k extension is used as the page, and modelsAsked
    // stays at 1, proving that the callback was skipped.
    ASSERT_EQ(WriteWallpaper(request, sink), WallpaperOutcome::Written);
    EXPECT_EQ(modelsAsked, 1);
    EXPECT_EQ(QImage(QString::fromStdString(request.destination)).size(), QSize(300 - 90, 200));

    // A type without page files, and a missing model, write nothing.
    const std::string bmpPhoto = album + "/c.bmp";
    QImage(10, 10, QImage::Format_RGB888).save(QString::fromStdString(bmpPhoto), "BMP");
    WallpaperRequest noPage{bmpPhoto, album + "/none.bmp", false, true, request.makePageModel};
    // A .bmp photo has no page-file name, so the call stops with NoPageName before any model is
    // asked for.
    EXPECT_EQ(WriteWallpaper(noPage, sink), WallpaperOutcome::NoPageName);
    WallpaperRequest noModel{SavePicture(album + "/d.jpg", 8, 8, Qt::red), album + "/none.bmp",
                             false, true, [](const std::string&) { return std::string(); }};
    // A callback that returns an empty path yields NoPageImage. After both failures none.bmp must
    // not exist, so a failed run leaves no partial output.
    EXPECT_EQ(WriteWallpaper(noModel, sink), WallpaperOutcome::NoPageImage);
    EXPECT_FALSE(fs::exists(album + "/none.bmp"));
}

TEST(Wallpaper, DialogSelectsTheCallersPhotoAndSetsTheBackgroundOnlyWhenAsked) {
    const std::string album = MakeTempFolder("album");
    SavePicture(album + "/a.jpg", 32, 24, Qt::red);
    const std::string chosen = SavePicture(album + "/b.jpg", 40, 30, Qt::green);
    WriteFile(album + "/notes.txt", "not a photo");
    const std::string out = MakeTempFolder("out");
    FileListSource photos;
    photos.rows = PhotosByName;
    // albumRoot is the album's parent, which gives the list a ".." row above the two photos.
    photos.albumRoot = fs::path(album).parent_path().string();
    {
        // Without the caller's photo the first photo is chosen, never the ".." row.
        CWallpaperDlg dialog(nullptr, album, "", photos);
        EXPECT_EQ(dialog.SelectedPicture(), album + "/a.jpg");
    }
    for (bool install : {false, true}) {
        CWallpaperDlg dialog(nullptr, album, chosen, photos);
        // The count of 3 is "..", a.jpg and b.jpg; notes.txt never arrives because PhotosByName
        // filters it out.
        EXPECT_EQ(dialog.RowCount(), 3) << "\"..\" and the photos only";
        EXPECT_EQ(dialog.SelectedPicture(), chosen);
        std::vector<std::pair<std::string, int>> calls;
        dialog.SetBackgroundSetter([&](const std::string& path, int style) {
            calls.emplace_back(path, style);
            return true;
        });
        dialog.SetDestination(out + "/wall.bmp");
        // The third choice, 1, is the style the background setter must receive; install decides
        // whether the setter is called at all.
        dialog.SetChoices(false, false, 1, install);
        // Every message box raised during OnOK is answered with 6 instead of waiting for a user;
        // the previous answerer is put back so later tests see the usual behaviour.
        auto previous = zel::SetZelMessageBoxAnswerer([](auto&&...) { return 6; });
        dialog.OnOK();
        zel::SetZelMessageBoxAnswerer(previous);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The written bitmap has the chosen photo's 40 by 30 size, not the size of a.jpg, which
        // the list shows first.
        EXPECT_EQ(QImage(QString::fromStdString(out + "/wall.bmp")).size(), QSize(40, 30));
        if (install)
            EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{{out + "/wall.bmp", 1}}));
        else
            EXPECT_TRUE(calls.empty());
        EXPECT_EQ(dialog.BackgroundWasSet(), install);
    }
}

// A phone photo stored on its side with the turn in its EXIF block: the preview shows it as the
// bitmap is written, upright. Stored red above blue; the tag turns it for display so that blue
// is left of red (6: a quarter clockwise, 8: counter-clockwise, 3: a half turn).
TEST(Wallpaper, ThePreviewShowsThePhotoUprightAsTheBitmapIsWritten) {
    struct Case {
        int orientation;
        QSize shown;
        // Fractions are in quarters. For tag 6 the stored top half ends up on the right, so red is
        // sampled at x = 3/4 and y = 1/4, which is (36, 16) in a 48 by 64 picture. For tag 3 it
        // ends up at the bottom, so red is sampled at (16, 36) in 64 by 48.
        QPoint red;  // where the stored top half lies in the upright picture (as a fraction)
    };
    for (const Case& c : {Case{6, {48, 64}, {3, 1}}, Case{8, {48, 64}, {1, 1}}, Case{3, {64, 48}, {1, 3}},
                          Case{1, {64, 48}, {1, 1}}}) {
        SCOPED_TRACE(c.orientation);
        const std::string album = MakeTempFolder("phone");
        jpegfixture::Options options;
        options.segments = {{0xE1, jpegfixture::ExifWithOrientation(c.orientation)}};
        options.pattern = [](int, int y, uint8_t rgb[3]) {
            // Stored rows above y = 24 are red and the rows below are blue.
            rgb[0] = y < 24 ? 255 : 0, rgb[1] = 0, rgb[2] = y < 24 ? 0 : 255;
        };
        const std::string photo = album + "/phone.jpg";
        ASSERT_TRUE(WriteFile(photo, jpegfixture::MakeJpeg(options)));
        FileListSource photos;
        photos.rows = PhotosByName;
        photos.albumRoot = fs::path(album).parent_path().string();
        CWallpaperDlg dialog(nullptr, album, photo, photos);
        ASSERT_EQ(dialog.SelectedPicture(), photo);
        const QLabel* preview = dialog.findChild<QLabel*>("1050");
        ASSERT_TRUE(preview);
        const QImage shown = preview->pixmap().toImage();
        ASSERT_FALSE(shown.isNull());
        // The preview may be scaled, so only its shape is compared: whether it is wider than it is
        // tall must match the upright size.
        EXPECT_EQ(shown.width() > shown.height(), c.shown.width() > c.shown.height()) << "on its side";
        const QPoint red(shown.width() * c.red.x() / 4, shown.height() * c.red.y() / 4);
        // The loose limits of 200 and 60 allow for JPEG blurring near the sampled point.
        EXPECT_GT(qRed(shown.pixel(red)), 200) << "red where the photo's top is";
        EXPECT_LT(qBlue(shown.pixel(red)), 60);

        CSilentSink sink;
        WallpaperRequest request{photo, album + "/wall.bmp", false, false, {}};
        ASSERT_EQ(WriteWallpaper(request, sink), WallpaperOutcome::Written);
        // The bitmap must have the exact upright size, which for tags 6 and 8 means the stored
        // width and height are swapped.
        EXPECT_EQ(QImage(QString::fromStdString(request.destination)).size(), c.shown) << "the bitmap";
    }
}

TEST(OutputDestination, FirstFreeNameCountsOnlyItsOwnKind) {
    const std::string desk = MakeTempFolder("desk");
    // Before any file exists the bare name is free. Once "Photo_VCD.mpg" and "Photo_VCD 2.mpg"
    // exist, the count moves on to " 3".
    EXPECT_EQ(FirstFreeDestination(desk, "Photo_VCD", ".mpg", false), desk + "/Photo_VCD.mpg");
    WriteFile(desk + "/Photo_VCD.mpg", "");
    WriteFile(desk + "/Photo_VCD 2.mpg", "");
    EXPECT_EQ(FirstFreeDestination(desk, "Photo_VCD", ".mpg", false), desk + "/Photo_VCD 3.mpg");
    WriteFile(desk + "/Mnemora Backup Folder", "a plain file");
    // With the last argument true, the name is wanted for a folder, so a plain file of the same
    // name does not count and the bare name is returned.
    EXPECT_EQ(FirstFreeDestination(desk, "Mnemora Backup Folder", "", true),
              desk + "/Mnemora Backup Folder");
    fs::create_directory(desk + "/Backup");
    // An existing folder named "Backup" does take the name, so the next one, "Backup 2", is
    // returned.
    EXPECT_EQ(FirstFreeDestination(desk, "Backup", "", true), desk + "/Backup 2");
    // A language's name with a slash still names a file in the folder, not one below it.
    EXPECT_EQ(FirstFreeDestination(desk, "Fotos/Album", ".zip", false), desk + "/Fotos-Album.zip");

    std::string kept;
    {
        COutputRunFolder run;
        ASSERT_TRUE(run.IsValid());
        kept = run.Path();
        ASSERT_TRUE(run.NewFile("qivphoto").has_value());
        COutputRunFolder other;
        // Two live runs must not share a folder, even while the first one is still open.
        EXPECT_NE(other.Path(), kept) << "each run its own folder";
    }
    // The run's folder, and the file NewFile made in it, go away when the COutputRunFolder object
    // leaves the scope.
    EXPECT_FALSE(fs::exists(kept));
}
