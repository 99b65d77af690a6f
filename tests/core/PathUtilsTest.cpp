/*
 * Checks path string helpers and MakePathDirs, which creates folders on disk. The helpers cover
 * trimming, splitting a path into parent, name and extension, extension checks and testing whether
 * a path lies within a folder. Parent folders keep their trailing separator, and the expected
 * values depend on that.
 */
#include "core/files/PathUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/FileUtils.h"
#include "tests/common/TestEnvironment.h"

// CR, LF, blanks and the extra character are cut from the end, but never the first character. So a
// lone separator stays a root, and two blanks become one.
TEST(PathUtils, TrimRightCharsCutsLineEndsBlanksAndTheExtraButNeverTheFirst) {
    const struct {
        std::string text;
        char extra;
        std::string expected;
    } cases[] = {
        {"a\\\\\r\n", '\\', "a"}, {"\\", '\\', "\\"},  {"/a/b// \n", '/', "/a/b"},
        {"/", '/', "/"},          {"", '/', ""},       {"a.txt\r\n", '/', "a.txt"},
        {"  ", '/', " "},         {"a/b", '/', "a/b"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        TrimRightChars(text, c.extra);
        EXPECT_EQ(text, c.expected) << "for [" << c.text << "]";
    }
}

TEST(PathUtils, ParentFolderAndFileName) {
    EXPECT_EQ(GetParentFolder("/A/B/"), "/A/");
    EXPECT_EQ(GetParentFolder("/A/B"), "/A/");
    // Only the separators at the end are dropped before the last name is removed; the doubled ones
    // before B stay.
    EXPECT_EQ(GetParentFolder("/A//B//"), "/A//");
    EXPECT_EQ(GetParentFolder("/A"), "/");
    // A name with no separator has no parent, so the result is an empty string.
    EXPECT_EQ(GetParentFolder("name"), "");
    EXPECT_EQ(GetFileName("/A/B/c.txt"), "c.txt");
    EXPECT_EQ(GetFileName("c.txt"), "c.txt");
    EXPECT_EQ(GetFileName("/A/B/"), "");
    // The extension comes from the file name only, so the dot in folder A.d is ignored.
    EXPECT_EQ(GetFileExtension("/A.d/B/c.TIF"), ".TIF");
    EXPECT_EQ(GetFileExtension("/A.d/B/c"), "");
}

TEST(PathUtils, MakePathDirsCreatesTheFoldersButNotTheFileName) {
    const std::string base = testenv::MakeTempFolder("dirs");
    MakePathDirs(base + "/A/B/c.txt");
    // FileAttrKind returns 1 for a folder and -1 when nothing is there.
    EXPECT_EQ(FileAttrKind(base + "/A"), 1);
    EXPECT_EQ(FileAttrKind(base + "/A/B"), 1);
    EXPECT_EQ(FileAttrKind(base + "/A/B/c.txt"), -1);

    MakePathDirs(base + "/C//D/");  // a trailing separator: every folder is made
    EXPECT_EQ(FileAttrKind(base + "/C/D"), 1);
    MakePathDirs(base + "/A/B/c.txt");  // existing folders pass
    EXPECT_EQ(FileAttrKind(base + "/A/B"), 1);
}

TEST(PathUtils, ExtensionTestsIgnoreCase) {
    EXPECT_TRUE(IsJpegExt(".jpg"));
    EXPECT_TRUE(IsJpegExt(".JPEG"));
    // The leading dot is required, and the whole extension must match, not just its start.
    EXPECT_FALSE(IsJpegExt("jpg"));
    EXPECT_FALSE(IsJpegExt(".jpgx"));
    EXPECT_TRUE(IsTiffExt(".Tif"));
    EXPECT_TRUE(IsTiffExt(".TIFF"));
    EXPECT_FALSE(IsTiffExt(".tifff"));
    EXPECT_TRUE(IsTiffPath("/photos.jpg/scan.TIFF"));
    EXPECT_FALSE(IsTiffPath("/photos.tif/scan"));
}

TEST(PathUtils, WithinAFolderIsTheFolderOrBelowItWhateverItsSlashes) {
    const std::string root = testenv::MakeTempFolder("within");
    std::filesystem::create_directories(root + "/Album/Sub");
    struct Case {
        std::string path, folder;
        bool within;
    } cases[] = {
        {root + "/Album/Sub/x.zip", root + "/Album", true},
        {root + "/Album/new/x.zip", root + "/Album/", true},  // yet to be made, folder with a slash
        {root + "/Album", root + "/Album", true},
        {root + "/Album2/x.zip", root + "/Album", false},     // a name that only starts alike
        {root + "/x.zip", root + "/Album", false},
        {root + "/Album/../x.zip", root + "/Album", false},
        {"", root + "/Album", false},
    };
    // Album2 fails because a match must end at a separator, and Album/../x.zip fails because the
    // .. is resolved. A path that does not exist yet still counts.
    for (const Case& c : cases)
        EXPECT_EQ(IsWithinFolder(c.path, c.folder), c.within) << c.path << " in " << c.folder;
}
