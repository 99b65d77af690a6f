// samfolder.dat's sample albums and the video-disc audio track.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "data/ZipFiles.h"
#include "tests/data/InstalledData.h"
#include "tests/data/PictureFormats.h"

using namespace installed;

TEST(SampleData, SampleAlbumsHoldCameraPhotosADescriptionAndAPageFile) {
    // The entries are keyed by name, so count() can later find a photo by its exact name.
    const auto entries = datagen::ReadZip(ProgramFolder() + "/samfolder.dat");
    ASSERT_FALSE(entries.empty());
    int album1 = 0, album2 = 0, described = 0, pages = 0;
    for (const auto& [name, bytes] : entries) {
        SCOPED_TRACE(name);
        EXPECT_EQ(name.find('\\'), std::string::npos);
        // Names use forward slashes and no parent-folder steps, so every unpacked file stays under
        // the folder it is unpacked into.
        EXPECT_EQ(name.find(".."), std::string::npos);
        const QString lower = QString::fromStdString(name).toLower();
        if (lower.endsWith(".jpg")) {
            // The prefixes are compared with case on the name as stored; only the extension test
            // uses the lowercase copy.
            if (name.rfind("Sample Folder 1/Sample Album 1/", 0) == 0) ++album1;
            if (name.rfind("Sample Folder 2/", 0) == 0) ++album2;
            const PictureInfo photo = ReadBaselineJpeg(bytes);
            ASSERT_TRUE(photo.ok) << photo.problem;
            EXPECT_GE(photo.width, 1400);
            EXPECT_LE(photo.width, 1600);
            // Searches the whole file for the EXIF identifier followed by the little-endian TIFF
            // mark. The explicit length of 10 keeps the zero bytes in the pattern.
            EXPECT_NE(bytes.find(std::string("Exif\0\0II*\0", 10)), std::string::npos) << "camera EXIF";
            // A described photo ends with the 8-byte tag. A little-endian 16-bit length starts 12
            // bytes from the end, and the size check keeps that field inside the file.
            if (bytes.size() > 1036 && bytes.compare(bytes.size() - 8, 8, "!ZEL_DES") == 0) {
                const size_t at = bytes.size() - 12;
                const uint32_t length = static_cast<unsigned char>(bytes[at]) |
                                        (static_cast<unsigned char>(bytes[at + 1]) << 8);
                EXPECT_GE(length, 1u);
                EXPECT_LE(length, 1024u);
                ++described;
            }
        } else if (lower.endsWith(".x9k")) {
            ASSERT_EQ(bytes.substr(0, 3), "X9K");
            std::string jpeg = bytes;
            // A page file is a JPEG whose first three bytes are replaced by the tag. Putting FF D8
            // FF back lets the baseline reader check it.
            jpeg.replace(0, 3, "\xFF\xD8\xFF");
            const PictureInfo page = ReadBaselineJpeg(jpeg);
            EXPECT_TRUE(page.ok);
            EXPECT_EQ(page.width, 978);
            EXPECT_EQ(page.height, 622);
            std::string photo = name;
            // For example, Sample Album 1/a.x9k must sit beside Sample Album 1/a.jpg.
            photo.replace(photo.size() - 4, 4, ".jpg");
            EXPECT_TRUE(entries.count(photo)) << "the page file belongs to a photo";
            ++pages;
        } else {
            EXPECT_EQ(lower.toStdString(), "sample folder 1/sample album 1/qiv_set.dat");
            ASSERT_EQ(bytes.size(), 2364u);
            EXPECT_EQ(bytes[2344], 7) << "settings version";
        }
    }
    EXPECT_GE(album1, 4);
    EXPECT_GE(album2, 3);
    EXPECT_EQ(described, 1);
    EXPECT_EQ(pages, 1);
}

TEST(SampleData, VideoDiscAudioIsMpeg1LayerTwoStereo) {
    const std::string mp2 = ProgramFile("vcd_def0.mp2");
    ASSERT_GT(mp2.size(), 1000000u) << "long enough for an album of a few minutes";
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(mp2[i]); };
    ASSERT_EQ(byte(0), 0xFF);
    EXPECT_EQ(byte(1) & 0xF0, 0xF0) << "frame sync";
    EXPECT_EQ((byte(1) >> 3) & 1, 1) << "MPEG-1";
    EXPECT_EQ((byte(1) >> 1) & 3, 2) << "layer II";
    EXPECT_EQ((byte(2) >> 2) & 3, 0) << "44.1 kHz";
    EXPECT_NE(byte(3) >> 6, 3) << "not mono";
}
