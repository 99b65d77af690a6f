/*
 * Checks the description stored after a photo's own bytes in a 1036-byte trailer. The trailer
 * holds a 1024-byte zero-padded text field, a 4-byte length with the low byte first, and an 8-byte
 * marker. WritePhotoDescription appends the trailer once and then rewrites it in place.
 * ReadPhotoDescription fails and leaves its output alone when no valid trailer is found.
 */
#include "core/image/PhotoDescription.h"
#include "core/files/ReadOnlyTargets.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Writes the bytes as photo.jpg in a temporary folder and returns the path; the result of the
// write is not checked.
std::string PhotoWith(const std::string& bytes) {
    std::string path = testenv::MakeTempFolder("desc") + "/photo.jpg";
    testenv::WriteFile(path, bytes);
    return path;
}

// The length is given explicitly, and later offsets into the file are measured from kPhoto.size().
const std::string kPhoto = std::string("\xFF\xD8\xFF\xE0 image bytes \xFF\xD9", 19);

TEST(PhotoDescription, AppendsOnceThenReplacesInPlace) {
    std::string path = PhotoWith(kPhoto);
    std::string text = "untouched";
    // With no trailer, the read fails and leaves text as it was.
    EXPECT_EQ(ReadPhotoDescription(path, text), FALSE);
    EXPECT_EQ(text, "untouched");

    ASSERT_EQ(WritePhotoDescription(path, "Sunset"), TRUE);
    std::string file = testenv::ReadFile(path);
    ASSERT_EQ(file.size(), kPhoto.size() + 1036);
    EXPECT_EQ(file.substr(0, kPhoto.size()), kPhoto);
    std::string trailer = file.substr(kPhoto.size());
    EXPECT_EQ(trailer.substr(0, 6), "Sunset");
    EXPECT_EQ(trailer.substr(6, 1018), std::string(1018, '\0'));
    // The length field holds 6, the byte count of "Sunset".
    EXPECT_EQ(trailer.substr(1024, 4), std::string("\x06\0\0\0", 4));
    EXPECT_EQ(trailer.substr(1028), "!ZEL_DES");
    ASSERT_EQ(ReadPhotoDescription(path, text), TRUE);
    EXPECT_EQ(text, "Sunset");

    ASSERT_EQ(WritePhotoDescription(path, ""), TRUE);
    EXPECT_EQ(ReadPhotoDescription(path, text), FALSE);  // emptied: no description
    ASSERT_EQ(WritePhotoDescription(path, "Dawn"), TRUE);
    // The second write replaces the trailer instead of adding another, so the size stays photo
    // plus 1036.
    EXPECT_EQ(testenv::ReadFile(path).size(), kPhoto.size() + 1036);
    ASSERT_EQ(ReadPhotoDescription(path, text), TRUE);
    EXPECT_EQ(text, "Dawn");
}

TEST(PhotoDescription, OneAndFullLengthTextsReadBackWhole) {
    for (std::string description : {std::string("x"), std::string(1024, 'q')}) {
        std::string path = PhotoWith(kPhoto);
        ASSERT_EQ(WritePhotoDescription(path, description), TRUE);
        std::string text;
        ASSERT_EQ(ReadPhotoDescription(path, text), TRUE);
        EXPECT_EQ(text, description);
    }
    // Longer input is cut to the field, never past a character's start.
    std::string path = PhotoWith(kPhoto);
    // 1023 letters plus a two-byte character make 1025 bytes. Cutting at 1024 would split that
    // character, so only the 1023 letters are kept.
    std::string accented = std::string(1023, 'a') + "\xC3\xA9";
    ASSERT_EQ(WritePhotoDescription(path, accented), TRUE);
    std::string text;
    ASSERT_EQ(ReadPhotoDescription(path, text), TRUE);
    EXPECT_EQ(text, std::string(1023, 'a'));
}

TEST(PhotoDescription, FilesThatMerelyEndInTheMarkerHaveNone) {
    for (const std::string& bytes :
         {std::string("!ZEL_DES"), std::string("abc!ZEL_DES"), kPhoto + "!ZEL_DES"}) {
        std::string path = PhotoWith(bytes);
        std::string text = "kept";
        EXPECT_EQ(ReadPhotoDescription(path, text), FALSE);
        EXPECT_EQ(text, "kept");
        // Too short to be a whole trailer: writing appends and never cuts the file.
        ASSERT_EQ(WritePhotoDescription(path, "new"), TRUE);
        EXPECT_EQ(testenv::ReadFile(path).substr(0, bytes.size()), bytes);
        ASSERT_EQ(ReadPhotoDescription(path, text), TRUE);
        EXPECT_EQ(text, "new");
    }
    // A whole trailer with a length outside 1..1024 is no description but is still ours.
    std::string path = PhotoWith(kPhoto + std::string(1028, 'z') + "!ZEL_DES");
    std::string text = "kept";
    EXPECT_EQ(ReadPhotoDescription(path, text), FALSE);
    ASSERT_EQ(WritePhotoDescription(path, "new"), TRUE);
    EXPECT_EQ(testenv::ReadFile(path).size(), kPhoto.size() + 1036);
    ASSERT_EQ(ReadPhotoDescription(path, text), TRUE);
    EXPECT_EQ(text, "new");
}

TEST(PhotoDescription, WindowsTextIsReadAsUtf8) {
    std::string trailer(1036, '\0');
    // The text is built by hand in Windows-1252 bytes rather than UTF-8, and the read must convert
    // it.
    trailer.replace(0, 9, "Caf\xE9 \x80 5");  // Windows-1252: e acute, euro sign
    trailer[1024] = 9;
    trailer.replace(1028, 8, "!ZEL_DES");
    std::string path = PhotoWith(kPhoto + trailer);
    std::string text;
    ASSERT_EQ(ReadPhotoDescription(path, text), TRUE);
    EXPECT_EQ(text, "Caf\xC3\xA9 \xE2\x82\xAC 5");
}

TEST(PhotoDescription, ShortMissingAndReadOnlyFiles) {
    std::string text;
    std::string tiny = PhotoWith("12345");
    EXPECT_EQ(ReadPhotoDescription(tiny, text), FALSE);
    EXPECT_EQ(WritePhotoDescription(tiny, "x"), FALSE);
    EXPECT_EQ(testenv::ReadFile(tiny), "12345");
    EXPECT_EQ(WritePhotoDescription(tiny + ".missing", "x"), FALSE);
    EXPECT_FALSE(std::filesystem::exists(tiny + ".missing"));

    std::string locked = PhotoWith(kPhoto);
    namespace fs = std::filesystem;
    // Removing the owner's write bit makes the photo read-only for the checks below.
    fs::permissions(locked, fs::perms::owner_write, fs::perm_options::remove);
    const std::string before = testenv::ReadFile(locked);
    // A read-only photo is left as the user made it: not written, its mode unchanged.
    EXPECT_EQ(WritePhotoDescription(locked, "Sunset"), FALSE);
    EXPECT_EQ(fs::status(locked).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(testenv::ReadFile(locked), before);
    EXPECT_EQ(WhyNotWritableInPlace(locked), "it is read-only");
}

}  // namespace
