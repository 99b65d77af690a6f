/*
 * Checks the path helpers behind the album-root dialogs: the default root on a drive, unique
 * numbering, which drive holds a path, and the name and length checks.
 */
#include "zelapp/AlbumRootPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/common/TestEnvironment.h"

TEST(AlbumRootPaths, UniquePathNumbersTheBaseNotTheCandidate) {
    const std::string drive = testenv::MakeTempFolder("drive") + "/";
    const std::string base = DefaultAlbumRootForDrive(drive);
    EXPECT_EQ(base, drive + "Mnemora/Folder-Album");
    // A free base comes back unchanged. A taken one gets 2, then 3, always appended to the base,
    // and NumberAndSeparator also adds the trailing '/'.
    EXPECT_EQ(MakeUniqueFolderPath(base, UniqueSuffixStyle::Number), base);

    std::filesystem::create_directories(base);
    EXPECT_EQ(MakeUniqueFolderPath(base, UniqueSuffixStyle::Number), base + "2");
    EXPECT_EQ(MakeUniqueFolderPath(base, UniqueSuffixStyle::NumberAndSeparator), base + "2/");
    std::filesystem::create_directories(base + "2");
    EXPECT_EQ(MakeUniqueFolderPath(base, UniqueSuffixStyle::Number), base + "3");
    EXPECT_EQ(MakeUniqueFolderPath(base, UniqueSuffixStyle::NumberAndSeparator), base + "3/");
}

TEST(AlbumRootPaths, DriveOfPathAndRootChecks) {
    const std::vector<std::string> drives = {"/home/ann/", "/", "/media/disk/"};
    // The most specific drive wins: '/media/disk/' beats '/' even though '/' is listed first, '/'
    // catches '/srv/x', and a path under no drive gives -1.
    EXPECT_EQ(FindDriveOfPath(drives, "/home/ann/Mnemora/Folder-Album"), 0);
    EXPECT_EQ(FindDriveOfPath(drives, "/media/disk/Mnemora/Folder-Album2"), 2);
    EXPECT_EQ(FindDriveOfPath(drives, "/srv/x"), 1);
    EXPECT_EQ(FindDriveOfPath({"/home/ann/"}, "/srv/x"), -1);

    // The Folder-Album name check ignores case. The record takes a root of 59 characters but not
    // one of 60.
    EXPECT_TRUE(IsFolderAlbumPath("/home/ann/Mnemora/folder-album"));
    EXPECT_FALSE(IsFolderAlbumPath("/home/ann/Pictures"));
    EXPECT_TRUE(AlbumRootFitsRecord(std::string(59, 'a')));
    EXPECT_FALSE(AlbumRootFitsRecord(std::string(60, 'a')));
}
