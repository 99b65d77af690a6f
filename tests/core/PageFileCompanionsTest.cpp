/*
 * Tests how a photo's companion page file is named and kept in step with the photo. TIFF photos
 * add the page extension to their full name, JPEG photos replace their extension, and the types
 * tried here other than TIFF and JPEG get no page. The rename, delete, copy and move helpers are
 * then run in a temporary folder against pages shared by two photos with the same stem, pages
 * already in the way, and photos that never arrived.
 */
#include "core/image/PageFileCompanions.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(PageFileCompanions, PageNamesFollowThePhotoType) {
    struct Case {
        const char* photo;
        const char* page;
    } cases[] = {{"/A/photo.tif", "/A/photo.tif.x9k"},
                 {"/A/photo.TIFF", "/A/photo.TIFF.x9k"},
                 {"/A/photo.JPEG", "/A/photo.x9k"},
                 {"/A/photo.jpg", "/A/photo.x9k"},
                 {"/A.b/photo.Jpg", "/A.b/photo.x9k"}};
    for (const Case& c : cases) {
        std::string page = "untouched";
        // The extension is matched in any case and is taken only from the file name, so a dotted
        // folder such as "/A.b" does not count.
        EXPECT_EQ(CompanionPagePath(c.photo, page), TRUE) << c.photo;
        EXPECT_EQ(page, c.page);
    }
    std::string page = "untouched";
    // A BMP photo, or a name whose only dot is in a folder, gives FALSE and leaves the output
    // string as it was.
    EXPECT_EQ(CompanionPagePath("/A/photo.bmp", page), FALSE);
    EXPECT_EQ(CompanionPagePath("/A.jpg/photo", page), FALSE);
    EXPECT_EQ(page, "untouched");
}

// Each test gets a fresh folder, and the helpers take names relative to it.
class Companions : public ::testing::Test {
protected:
    void SetUp() override { folder = testenv::MakeTempFolder("companions"); }
    std::string At(const std::string& name) const { return folder + "/" + name; }
    void Make(const std::string& name, const std::string& content = "data") { testenv::WriteFile(At(name), content); }
    bool Has(const std::string& name) const { return fs::exists(At(name)); }
    std::string Content(const std::string& name) const { return testenv::ReadFile(At(name)); }
    std::string folder;
};

TEST_F(Companions, RenameCarriesThePageAndNeverDropsOne) {
    Make("b.jpg");
    Make("a.x9k", "page a");
    // The new name comes first and the old one second; the result is empty when no page already
    // sits at the new name.
    EXPECT_EQ(PageInTheWayOfRename(At("b.jpg"), At("a.jpg")), "");
    RenameCompanionPage(At("b.jpg"), At("a.jpg"));
    EXPECT_FALSE(Has("a.x9k"));
    EXPECT_EQ(Content("b.x9k"), "page a");

    // d.jpg was renamed to c.jpg while c.x9k existed: both edited pages stay, and the page in
    // the way is named so the user can be asked.
    Make("c.jpg");
    Make("c.x9k", "page c");
    Make("d.x9k", "page d");
    EXPECT_EQ(PageInTheWayOfRename(At("c.jpg"), At("d.jpg")), At("c.x9k"));
    // With a page at the new name, nothing moves, so both edited pages keep their content.
    RenameCompanionPage(At("c.jpg"), At("d.jpg"));
    EXPECT_EQ(Content("d.x9k"), "page d");
    EXPECT_EQ(Content("c.x9k"), "page c");

    // "x.jpg" to "x.jpeg" keeps the page name: nothing is in the way and nothing moves.
    Make("x.jpeg");
    Make("x.x9k", "one page");
    EXPECT_EQ(PageInTheWayOfRename(At("x.jpeg"), At("x.jpg")), "");
    // Both names map to x.x9k, so there is nothing to move.
    RenameCompanionPage(At("x.jpeg"), At("x.jpg"));
    EXPECT_EQ(Content("x.x9k"), "one page");
    fs::remove(At("x.jpeg"));
    fs::remove(At("x.x9k"));

    // x.jpeg still uses x.x9k: renaming x.jpg leaves it a copy.
    Make("x.jpeg");
    Make("y.jpg");
    Make("x.x9k", "shared");
    // The old name x.jpg shares x.x9k with x.jpeg, so the new name y.jpg gets a copy and the
    // shared page stays.
    RenameCompanionPage(At("y.jpg"), At("x.jpg"));
    EXPECT_EQ(Content("x.x9k"), "shared");
    EXPECT_EQ(Content("y.x9k"), "shared");
}

TEST_F(Companions, DeletingOnePhotoKeepsAPageAnotherStillUses) {
    Make("x.JPEG");
    Make("x.x9k", "shared");
    Make("kept.jpg");
    Make("kept.x9k");
    Make("gone.tif.x9k");
    // Pages go only for photos that are no longer on disk: kept.jpg still exists, and x.x9k is
    // still used by x.JPEG, matched in any case.
    DeleteCompanionPages({At("x.jpg"), At("kept.jpg"), At("gone.tif")});
    EXPECT_TRUE(Has("x.x9k"));
    EXPECT_TRUE(Has("kept.x9k"));
    EXPECT_FALSE(Has("gone.tif.x9k"));
    fs::remove(At("x.JPEG"));
    DeleteCompanionPages({At("x.JPEG")});
    EXPECT_FALSE(Has("x.x9k"));
}

TEST_F(Companions, CopyAndMoveOnlyFollowPhotosThatArrived) {
    fs::create_directories(At("src"));
    fs::create_directories(At("dst"));
    Make("src/a.jpg", "photo a");
    Make("src/a.x9k", "page a");
    Make("dst/a.jpg", "another photo");  // the user declined to replace it
    // Targets come first, then sources; while dst/a.jpg holds other bytes than src/a.jpg, neither
    // call carries the page across.
    CopyCompanionPages({At("dst/a.jpg")}, {At("src/a.jpg")});
    MoveCompanionPages({At("dst/a.jpg")}, {At("src/a.jpg")});
    EXPECT_FALSE(Has("dst/a.x9k"));
    EXPECT_EQ(Content("src/a.x9k"), "page a");

    Make("dst/a.jpg", "photo a");  // now really copied
    CopyCompanionPages({At("dst/a.jpg")}, {At("src/a.jpg")});
    EXPECT_EQ(Content("dst/a.x9k"), "page a");
    // Copying leaves the source's page in place.
    EXPECT_TRUE(Has("src/a.x9k"));

    Make("dst/b.tif", "photo b");  // moved: the source is gone
    Make("src/b.tif.x9k", "page b");
    // These paths end in "/", and FALSE gives a move: the source photo is gone, and its page
    // leaves src.
    TransferCompanionPages({At("src/b.tif") + "/"}, At("dst") + "/", FALSE);
    EXPECT_EQ(Content("dst/b.tif.x9k"), "page b");
    EXPECT_FALSE(Has("src/b.tif.x9k"));

    Make("dst/c.jpg");  // moved onto a folder that has a page of that name already
    Make("dst/c.x9k", "theirs");
    Make("src/c.x9k", "ours");
    // A page already at the target is never overwritten, and the source page then stays where it
    // is.
    MoveCompanionPages({At("dst/c.jpg")}, {At("src/c.jpg")});
    EXPECT_EQ(Content("dst/c.x9k"), "theirs");
    EXPECT_EQ(Content("src/c.x9k"), "ours");
}

}  // namespace
