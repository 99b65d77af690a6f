/*
 * Tests the helpers that name the page file kept beside a photo, find an album's cover or back
 * page, and build a photo's tooltip. The page file name depends on whether the photo is a TIFF,
 * which the helper reports through an out parameter. The cover search tries the album folder
 * first, then the skin's entry for the theme, then the skin's Snowy Day entry.
 */
#include "albumview/AlbumPageFiles.h"

#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(AlbumPageFilesTest, PageFileNameFollowsThePhotoKind) {
    // TIFF photos, in any letter case, keep their whole name and add .x9k; other photos swap their
    // extension for it. A dot in a folder name, as in b.c, is not taken as an extension.
    struct Case {
        const char* photo;
        const char* page;
        bool tiff;
    } cases[] = {
        {"/a/b/photo.tif", "/a/b/photo.tif.x9k", true},
        {"/a/b/photo.TIFF", "/a/b/photo.TIFF.x9k", true},
        {"/a/b/photo.jpg", "/a/b/photo.x9k", false},
        {"/a/b/photo.jpeg", "/a/b/photo.x9k", false},
        {"/a/b/photo.bmp", "/a/b/photo.x9k", false},
        {"/a/b.c/photo", "/a/b.c/photo.x9k", false},
    };
    for (const Case& c : cases) {
        // The flag starts opposite to the expected value, so the check below proves every call
        // writes it; for photo.jpg it starts true and must end false.
        bool tiff = !c.tiff;
        EXPECT_EQ(AlbumPageFileName(c.photo, tiff), c.page);
        EXPECT_EQ(tiff, c.tiff) << c.photo;
    }
}

TEST(AlbumPageFilesTest, HasPageFileOnlyForAnExistingFile) {
    const std::string folder = testenv::MakeTempFolder();
    ASSERT_TRUE(testenv::WriteFile(folder + "/one.tif.x9k", "page"));
    ASSERT_TRUE(testenv::WriteFile(folder + "/two.tif", "photo"));
    bool tiff = false;
    EXPECT_TRUE(HasPageFile(folder + "/one.tif", tiff));
    EXPECT_TRUE(tiff);
    // two.tif exists but two.tif.x9k does not, so only the page file's existence counts.
    EXPECT_FALSE(HasPageFile(folder + "/two.tif", tiff));
    // The JPEG rule would name "one.x9k", which does not exist.
    EXPECT_FALSE(HasPageFile(folder + "/one.jpg", tiff));
}

TEST(AlbumPageFilesTest, CoverComesFromTheAlbumThenTheThemeThenSnowyDay) {
    const std::string album = testenv::MakeTempFolder("album");
    const std::string skin = testenv::MakeTempFolder("skin");
    std::map<std::string, std::string> entries;  // what the stand-in skin holds
    std::vector<std::string> asked;
    // Records each entry asked for. A known entry is written to a file in the skin folder,
    // numbered by the count of requests so far, and that path is returned; an unknown entry gives
    // an empty path.
    const SkinExtractor extract = [&](std::string_view entry) {
        asked.emplace_back(entry);
        auto found = entries.find(std::string(entry));
        if (found == entries.end())
            return std::string();
        const std::string path = skin + "/" + std::to_string(asked.size());
        testenv::WriteFile(path, found->second);
        return path;
    };
    const std::string first = album + "/p1.jpg";

    // With an empty skin, `which` 0 asks for the coverpg entries of the theme and then Snowy Day,
    // and returns an empty path when neither is found.
    EXPECT_EQ(ResolveCoverPageFile(0, first, "Autumn", extract), "");
    EXPECT_EQ(asked, (std::vector<std::string>{"coverpg\\Autumn.jpg", "coverpg\\Snowy Day.jpg"}));

    entries["backpg\\Snowy Day.jpg"] = "snow";
    // Snowy Day serves only while the theme's own back page is missing; once backpg Autumn exists
    // it wins.
    EXPECT_EQ(testenv::ReadFile(ResolveCoverPageFile(1, first, "Autumn", extract)), "snow");
    entries["backpg\\Autumn.jpg"] = "autumn";
    EXPECT_EQ(testenv::ReadFile(ResolveCoverPageFile(1, first, "Autumn", extract)), "autumn");

    ASSERT_TRUE(testenv::WriteFile(album + "/qiv_bkpg.x9k", "own"));
    // qiv_bkpg.x9k in the first photo's folder comes before any skin entry when `which` is 1.
    EXPECT_EQ(ResolveCoverPageFile(1, first, "Autumn", extract), album + "/qiv_bkpg.x9k");
    // The album's own back page is no front cover.
    EXPECT_EQ(ResolveCoverPageFile(0, first, "", extract), "");
    // Another `which` reaches nothing; an album without photos goes to the skin at once.
    EXPECT_EQ(ResolveCoverPageFile(2, first, "Autumn", extract), "");
    // An empty first-photo path skips the album folder, so the skin's Autumn back page is returned
    // although qiv_bkpg.x9k exists.
    EXPECT_EQ(testenv::ReadFile(ResolveCoverPageFile(1, "", "Autumn", extract)), "autumn");
}

TEST(AlbumPageFilesTest, TipNamesThePhotoAndItsPageFile) {
    // The index shown is one more than the one passed. Without a page file the tip has two lines
    // with one space after each colon; with one, each colon takes two spaces and a third line
    // names the page file by the TIFF rule.
    EXPECT_EQ(PhotoPageTipText(0, "/a/Beach.jpg", false, false), "Index: 1\r\nPhoto: Beach.jpg");
    EXPECT_EQ(PhotoPageTipText(4, "/a/Beach.jpg", true, false),
              "Index:  5\r\nPhoto:  Beach.jpg\r\nAlbum Page: Beach.x9k");
    EXPECT_EQ(PhotoPageTipText(9, "/a/Scan.tif", true, true),
              "Index:  10\r\nPhoto:  Scan.tif\r\nAlbum Page: Scan.tif.x9k");
}

}  // namespace
