/*
 * Checks the fixed 796-byte layout of FilesAndPos, how it goes through an INI file via the profile
 * struct calls, that short or unterminated records are refused, and the rules HasSafeHandOverPaths
 * applies to a page, photo and background path. The offsets checked here are the layout the
 * reading side depends on, so moving a field breaks the other side even when the round trip still
 * passes.
 */
#include "core/formats/FilesAndPos.h"

#include <gtest/gtest.h>

#include "platform/ByteOrder.h"
#include "platform/Profile.h"
#include "tests/common/TestEnvironment.h"

namespace {

// All three paths are absolute, and the page path is the photo path with its extension replaced by
// .x9k in the same folder.
FilesAndPos SampleRecord() {
    FilesAndPos record;
    record.pagePath = "/home/u/Folder-Album/Trip/beach.x9k";
    record.photoPath = "/home/u/Folder-Album/Trip/beach.jpg";
    record.backgroundPath = "/tmp/mnemora-1/skin/insidepg/Blue.bmp.jpg";
    record.photoRect = FilesAndPos::kPagePhotoRect;
    return record;
}

TEST(FilesAndPos, FieldsLieAtTheirOffsetsAndSurviveTheIni) {
    const FilesAndPos record = SampleRecord();
    const auto bytes = record.ToBytes();
    // Each path is a NUL-terminated string in a 260-byte slot (page at 0, photo at 260, background
    // at 520), so photoRect's four little-endian 32-bit values start at 780 and the record ends at
    // 796.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 260)), record.photoPath);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 520)),
              record.backgroundPath);
    EXPECT_EQ(le::ReadS32(bytes.data() + 780), 170);
    EXPECT_EQ(le::ReadS32(bytes.data() + 784), 39);
    EXPECT_EQ(le::ReadS32(bytes.data() + 788), 898);
    EXPECT_EQ(le::ReadS32(bytes.data() + 792), 585);

    const std::string ini = testenv::MakeTempFolder() + "/tmpA1.ini";
    ASSERT_TRUE(WriteFilesAndPosIni(ini, record));
    // The other side reads it with the plain structure call of exactly 796 bytes.
    std::array<uint8_t, 796> raw{};
    // Reading with the generic struct call rather than ReadFilesAndPosIni proves the file holds
    // exactly the bytes ToBytes made, with nothing added around them.
    ASSERT_TRUE(
        platform::GetPrivateProfileStruct("filesandpos", "key", raw.data(), raw.size(), ini));
    EXPECT_EQ(raw, bytes);
    const auto back = ReadFilesAndPosIni(ini);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == record);
}

TEST(FilesAndPos, UnusableRecordsAreRefused) {
    auto bytes = SampleRecord().ToBytes();
    std::fill(bytes.begin() + 260, bytes.begin() + 520, uint8_t('a'));  // photo path without NUL
    // With no NUL anywhere in its slot the photo path has no end, and FromBytes gives no record.
    EXPECT_FALSE(FilesAndPos::FromBytes(bytes).has_value());
    // One byte short of 796 is refused as well.
    EXPECT_FALSE(FilesAndPos::FromBytes(std::span<const uint8_t>(bytes.data(), 795)).has_value());

    const std::string folder = testenv::MakeTempFolder();
    EXPECT_FALSE(ReadFilesAndPosIni(folder + "/missing.ini").has_value());
    const std::string shortIni = folder + "/short.ini";
    const uint8_t few[4] = {1, 2, 3, 4};
    // A 4-byte struct stored under the record's section and key is found but has the wrong size,
    // so no record comes back.
    ASSERT_TRUE(platform::WritePrivateProfileStruct("FILESANDPOS", "Key", few, 4, shortIni));
    EXPECT_FALSE(ReadFilesAndPosIni(shortIni).has_value());
}

TEST(FilesAndPos, HandOverPathsMustNameThePhotosOwnPage) {
    struct Case {
        const char* page;
        const char* photo;
        const char* background;
        bool safe;
    } cases[] = {
        {"/a/beach.x9k", "/a/beach.jpg", "/t/bg.bmp", true},
        {"/a/beach.x9k", "/a/beach.JPEG", "/t/bg.bmp", true},
        {"/a/scan.tif.x9k", "/a/scan.tif", "/t/bg.bmp", true},
        {"/p/qiv_cvpg.x9k", "", "/t/cover.jpg", true},  // the cover page has no photo
        {"/p/qiv_cvpg.X9K", "", "/t/cover.jpg", true},
        {"/a/other.x9k", "/a/beach.jpg", "/t/bg.bmp", false},
        {"/b/beach.x9k", "/a/beach.jpg", "/t/bg.bmp", false},
        {"/a/beach.jpg", "/a/beach.jpg", "/t/bg.bmp", false},  // would overwrite the photo
        {"/a/beach.x9k", "/a/beach.bmp", "/t/bg.bmp", false},  // a BMP has no page file
        {"/home/u/.bashrc", "", "/t/bg.bmp", false},
        {"/p/.x9k", "", "/t/bg.bmp", false},
        {"a/beach.x9k", "a/beach.jpg", "/t/bg.bmp", false},
        {"/a/beach.x9k", "/a/beach.jpg", "bg.bmp", false},
        {"/a/beach.x9k", "/a/beach.jpg", "", false},
        {"", "", "/t/bg.bmp", false},
    };
    for (const Case& c : cases) {
        FilesAndPos record;
        record.pagePath = c.page;
        record.photoPath = c.photo;
        record.backgroundPath = c.background;
        // Safe means the page is the photo's own page in the same folder: .x9k replaces the
        // extension (beach.jpg gives beach.x9k) or is appended (scan.tif gives scan.tif.x9k), in
        // either case. Only the qiv_cvpg page may have an empty photo. Relative paths, an empty
        // background and a BMP photo are refused.
        EXPECT_EQ(HasSafeHandOverPaths(record), c.safe) << c.page << " | " << c.photo;
    }
}

}  // namespace
