/*
 * Tests how dropped files and folders are judged by category, how videos and folder contents are
 * recognised, which picture name a folder gets, and how that picture is loaded from the skin
 * archive. Each test works in its own temp folder; Make writes a one-byte file and Folder creates
 * a folder, both returning the full path.
 */
#include "core/formats/MediaTypes.h"
#include "core/formats/SkinArchive.h"
#include "tests/common/TestEnvironment.h"
#include "tests/core/BmpFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <zip.h>

namespace {

namespace fs = std::filesystem;

class MediaTypes : public ::testing::Test {
protected:
    void SetUp() override { root = testenv::MakeTempFolder("media"); }
    std::string Make(const std::string& name) {
        testenv::WriteFile(root + "/" + name, "x");
        return root + "/" + name;
    }
    std::string Folder(const std::string& name) {
        fs::create_directories(root + "/" + name);
        return root + "/" + name;
    }
    std::string root;
};

TEST_F(MediaTypes, DropTestByCategory) {
    struct Case {
        const char* name;
        bool photos, music;
    } cases[] = {
        {"a.JPG", true, false},     {"b.jpeg", true, false},   {"c.x9k", true, false},
        {"d.Tiff", true, false},    {"e.avi", true, false},    {"f.mp3", false, true},
        {"g.WAV", false, true},     {"qiv_set.dat", true, false}, {"ZELDESK.ini", true, true},
        {"Thumb.db", true, true},   {"other.ini", false, false}, {"notes.txt", false, false},
        {"zeldesk.INI", false, false},  // the extension is compared as written
    };
    for (const Case& c : cases) {
        // Each case drops a single file, so the result is that file's own fit; a.JPG and g.WAV fit
        // whatever their case, yet zeldesk.INI fails where ZELDESK.ini passes.
        std::string path = Make(c.name);
        EXPECT_EQ(CheckDropCategory({path}, kCategoryOrganizerPhotos), c.photos ? TRUE : FALSE) << c.name;
        EXPECT_EQ(CheckDropCategory({path}, kCategoryProtectorPhotos), c.photos ? TRUE : FALSE) << c.name;
        EXPECT_EQ(CheckDropCategory({path}, kCategoryMusic), c.music ? TRUE : FALSE) << c.name;
        EXPECT_EQ(CheckDropCategory({path}, 7), FALSE);
    }
    EXPECT_EQ(CheckDropCategory({}, kCategoryMusic), TRUE);
    // Hidden and missing paths are passed over, whatever they are.
    EXPECT_EQ(CheckDropCategory({Make(".secret.txt"), root + "/missing.txt"}, kCategoryOrganizerPhotos), TRUE);
    // A .hidden file listing listed.txt makes that file hidden, so it is passed over like
    // .secret.txt and the drop still fits.
    testenv::WriteFile(root + "/.hidden", "listed.txt\n");
    EXPECT_EQ(CheckDropCategory({Make("listed.txt")}, kCategoryOrganizerPhotos), TRUE);
}

TEST_F(MediaTypes, FoldersAreTestedRecursively) {
    std::string album = Folder("album");
    testenv::WriteFile(album + "/Zeldesk.ini", "");
    testenv::WriteFile(album + "/thumb.db", "");
    EXPECT_EQ(CheckDropCategory({album}, kCategoryOrganizerPhotos), TRUE);
    EXPECT_EQ(CheckDropCategory({album}, kCategoryMusic), TRUE);
    testenv::WriteFile(album + "/deep/deeper/photo.jpg", "");
    EXPECT_EQ(CheckDropCategory({album}, kCategoryOrganizerPhotos), TRUE);
    testenv::WriteFile(album + "/deep/song.mp3", "");
    // A single song in a subfolder makes the whole folder fail for photos.
    EXPECT_EQ(CheckDropCategory({album}, kCategoryOrganizerPhotos), FALSE);
}

// Linked folders inside a drop are not entered: links back to the folder itself or to its
// parent would otherwise make the walk endless. A file reached through a link still counts.
TEST_F(MediaTypes, DropTestDoesNotFollowLinkedFolders) {
    std::string album = Folder("loops/album");
    testenv::WriteFile(album + "/photo.jpg", "");
    fs::create_directory_symlink(album, album + "/self1");
    fs::create_directory_symlink(album, album + "/self2");
    fs::create_directory_symlink("..", album + "/up");
    EXPECT_EQ(CheckDropCategory({album}, kCategoryOrganizerPhotos), TRUE);
    testenv::WriteFile(root + "/loops/song.mp3", "");  // only reachable through "up"
    // Still TRUE: the song beside album is never seen, because the up link is not followed.
    EXPECT_EQ(CheckDropCategory({album}, kCategoryOrganizerPhotos), TRUE);
    fs::create_symlink(root + "/loops/song.mp3", album + "/linked.mp3");
    // A link to a file is followed: linked.mp3 counts as a song and the folder fails.
    EXPECT_EQ(CheckDropCategory({album}, kCategoryOrganizerPhotos), FALSE);
    // The dropped item itself may be a link to a folder.
    fs::remove(album + "/linked.mp3");
    fs::create_directory_symlink(album, root + "/dropped");
    // The dropped link is entered: its target holds photo.jpg, which is not music.
    EXPECT_EQ(CheckDropCategory({root + "/dropped"}, kCategoryMusic), FALSE);
}

TEST_F(MediaTypes, VideosAndFolderContents) {
    EXPECT_EQ(IsVideoFile(".WMV", TRUE), TRUE);
    EXPECT_EQ(IsVideoFile(".mp3", TRUE), FALSE);
    EXPECT_EQ(IsVideoFile(Make("clip.avi"), FALSE), TRUE);
    // With TRUE the first argument is an extension, matched whatever its case; with FALSE it is a
    // path, and a folder or a missing path is no video.
    EXPECT_EQ(IsVideoFile(Folder("folder.avi"), FALSE), FALSE);
    EXPECT_EQ(IsVideoFile(root + "/missing.avi", FALSE), FALSE);

    std::string pages = Folder("pages");
    testenv::WriteFile(pages + "/page.x9k", "");
    testenv::WriteFile(pages + "/clip.mov", "");
    fs::create_directories(pages + "/sub.jpg");
    // The .x9k and .mov files count for drops but not here, and a folder named sub.jpg is not a
    // photo, so none is found.
    EXPECT_EQ(FolderHasType(pages + "/", kCategoryOrganizerPhotos), FALSE);
    testenv::WriteFile(pages + "/photo.TIF", "");
    EXPECT_EQ(FolderHasType(pages + "/", kCategoryProtectorPhotos), TRUE);
    EXPECT_EQ(FolderHasType(pages, kCategoryMusic), FALSE);
}

TEST_F(MediaTypes, FolderPictureNames) {
    std::string organizer = Folder("Photo Organizer");
    std::string photos = Folder("photos");
    testenv::WriteFile(photos + "/a.jpg", "");
    std::string empty = Folder("empty");
    // The organizer path matches despite its trailing slash and the protector path despite its
    // case, even though the protector folder does not exist.
    EXPECT_EQ(FolderIconName(organizer + "/", 0, 2, organizer, root + "/Photo Protector"), "list_f1.bmp");
    EXPECT_EQ(FolderIconName(root + "/photo protector", 2, 0, organizer, root + "/Photo Protector"), "list_f2u.bmp");
    EXPECT_EQ(FolderIconName(photos, 0, 0, organizer, ""), "list_a1.bmp");
    EXPECT_EQ(FolderIconName(photos, 1, 3, organizer, ""), "list_av4.bmp");
    EXPECT_EQ(FolderIconName(photos, 2, 1, organizer, ""), "list_fv2.bmp");
    EXPECT_EQ(FolderIconName(empty, 0, 2, organizer, ""), "list_fv3.bmp");
}

TEST_F(MediaTypes, FolderPictureComesFromTheSkinWithBlueTransparent) {
    std::string program = Folder("program");
    const uint32_t pixels[2] = {0x0000FF, 0xFF0000};  // pure blue, then red
    const std::string bmp = bmpfixture::MakeBmp24(2, 1, pixels);
    int error = 0;
    zip_t* archive = zip_open((program + "/" + CSkinArchive::kArchiveName).c_str(), ZIP_CREATE, &error);
    ASSERT_NE(archive, nullptr);
    // With freep 0, zip_source_buffer uses bmp's bytes without copying or freeing them, so bmp
    // must live until zip_close writes the archive.
    zip_file_add(archive, "bkimage/list_f3.bmp", zip_source_buffer(archive, bmp.data(), bmp.size(), 0), 0);
    ASSERT_EQ(zip_close(archive), 0);
    CSkinArchive skin(program);
    ASSERT_TRUE(skin.OpenSkinArchive());

    QList<QImage> images;
    EXPECT_EQ(AddFolderIcon(images, Folder("empty"), 0, 0, "", "", skin), 0);
    ASSERT_EQ(images.size(), 1);
    // The pure blue pixel comes back fully transparent while the red one keeps its colour, so blue
    // is the transparent colour.
    EXPECT_EQ(qAlpha(images[0].pixel(0, 0)), 0);
    EXPECT_EQ(images[0].pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(AddFolderIcon(images, Make("file.jpg"), 0, 0, "", "", skin), -1);
    // A file gets no folder picture, and a folder whose picture name is not in the archive gets
    // none either; both return -1.
    EXPECT_EQ(AddFolderIcon(images, Folder("other"), 0, 1, "", "", skin), -1);  // no such picture
}

}  // namespace
