/*
 * Checks CExifReader against JPEGs whose APP1 segment carries an EXIF block built by
 * exiffixture::Builder. Most tests wrap a block in a small photo through PhotoWithExif, decode it
 * through Decode's exact-size copy and compare the reader's ExifSummary or LastError. They cover
 * both byte orders, values derived when direct ones are absent, comment and thumbnail extraction,
 * segment limits, a first directory placed anywhere, and damaged or looping blocks.
 */
#include "core/image/ExifReader.h"
#include "tests/core/ExifFixtures.h"
#include "tests/core/JpegFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using exiffixture::Builder;
using exiffixture::Entry;

// 0xE1 is the APP1 marker that holds EXIF and 0xFE the comment marker; the photo's own 32x16 size
// is what the summary is expected to report.
std::string PhotoWithExif(const std::string& exifBody, const std::string& comment = "") {
    jpegfixture::Options o;
    o.width = 32;
    o.height = 16;
    o.segments.push_back({0xE1, exifBody});
    if (!comment.empty()) o.segments.push_back({0xFE, comment});
    return jpegfixture::MakeJpeg(o);
}

BOOL Decode(CExifReader& reader, const std::string& bytes) {
    // An exact-size copy, so a read past the end is caught by the sanitizer.
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    return reader.DecodeBytes(copy.data(), copy.size());
}

// Make, Model, Orientation, X/Y resolution and resolution unit. The test expects a unit of 2 to
// come back as resolutionUnit 1.0.
std::vector<Entry> CameraEntries(const Builder& b) {
    return {b.Ascii(0x010F, "Canon"), b.Ascii(0x0110, "Canon PowerShot S45"), b.Short(0x0112, 6),
            b.Rational(0x011A, 180, 1), b.Rational(0x011B, 180, 1), b.Short(0x0128, 2)};
}

// The ISO value 2 is expected back as 400, while 64 in the derived-values test stays 64. The
// focal-plane entries give a CCD width of 3072 / 3443.4 cm * 10 = 8.92 mm. The 0x9204 entry uses
// format 10, the signed rational form.
std::vector<Entry> ShotEntries(const Builder& b) {
    return {b.Rational(0x829A, 1, 60),
            b.Rational(0x829D, 28, 10),
            b.Short(0x8822, 2),
            b.Short(0x8827, 2),  // stored divided by 200
            b.Undefined(0x9000, "0220"),
            b.Ascii(0x9003, "2003:05:01 10:20:30"),
            b.Rational(0x9102, 5, 1),
            b.Rational(0x9201, 8, 1),  // shutter speed: ignored, ExposureTime came first
            b.Rational(0x9202, 5, 1),  // aperture: ignored, FNumber came first
            b.Rational(0x9204, 0, 1, 10),
            b.Rational(0x9206, 0xFFFFFFFF, 1),  // infinity
            b.Short(0x9207, 5),
            b.Short(0x9208, 1),
            b.Short(0x9209, 0x19),
            b.Rational(0x920A, 217, 10),
            b.Undefined(0x9286, std::string("ASCII\0\0\0Hello   ", 16)),
            b.Long(0xA002, 3072),
            b.Long(0xA003, 2304),
            b.Rational(0xA20E, 34434, 10),
            b.Rational(0xA20F, 34434, 10),
            b.Short(0xA210, 3)};
}

// Width and height are expected from the JPEG frame (32x16), not from the EXIF image size
// 3072x2304. Process 0xC0 is the baseline frame marker.
TEST(ExifReader, SummaryHoldsWhatTheDialogShowsInBothByteOrders) {
    for (bool bigEndian : {false, true}) {
        Builder b(bigEndian);
        ExifSummary s;
        CExifReader reader(&s);
        ASSERT_EQ(Decode(reader, PhotoWithExif(b.Build(CameraEntries(b), ShotEntries(b)))), TRUE)
            << reader.LastError();
        EXPECT_TRUE(s.isExif);
        EXPECT_STREQ(s.make, "Canon");
        EXPECT_STREQ(s.model, "Canon PowerShot S45");
        EXPECT_STREQ(s.dateTime, "2003:05:01 10:20:30");
        EXPECT_STREQ(s.version, "0220");
        EXPECT_EQ(s.width, 32);
        EXPECT_EQ(s.height, 16);
        EXPECT_EQ(s.isColor, 1);
        EXPECT_EQ(s.process, 0xC0);
        EXPECT_EQ(s.orientation, 6);
        EXPECT_FLOAT_EQ(s.xResolution, 180);
        EXPECT_FLOAT_EQ(s.resolutionUnit, 1.0f);
        EXPECT_FLOAT_EQ(s.exposureTime, 1.0f / 60);
        EXPECT_FLOAT_EQ(s.fNumber, 2.8f);
        EXPECT_EQ(s.isoEquivalent, 400);
        EXPECT_EQ(s.exposureProgram, 2);
        EXPECT_EQ(s.compressionLevel, 5);
        // 0xFFFFFFFF/1 for subject distance is expected to read as -1.
        EXPECT_FLOAT_EQ(s.subjectDistance, -1);
        EXPECT_EQ(s.meteringMode, 5);
        EXPECT_EQ(s.lightSource, 1);
        EXPECT_EQ(s.flashUsed, 1);
        EXPECT_FLOAT_EQ(s.focalLength, 21.7f);
        EXPECT_STREQ(s.comments, "Hello");
        EXPECT_NEAR(s.ccdWidth, 8.92, 0.01);
    }
}

// Shutter speed 8 and aperture 5 are APEX values: 2^-8 gives 1/256 s and sqrt(2)^5 gives f/5.66.
// Flash 0x10 has bit 0 clear, so flashUsed is 0.
TEST(ExifReader, DerivedValuesWhenTheDirectValuesAreMissing) {
    Builder b(false);
    std::vector<Entry> exif = {b.Short(0x8827, 64), b.Rational(0x9201, 8, 1),
                               b.Rational(0x9202, 5, 1), b.Short(0x9209, 0x10)};
    ExifSummary s;
    CExifReader reader(&s);
    ASSERT_EQ(Decode(reader, PhotoWithExif(b.Build({b.Short(0x0112, 9)}, exif))), TRUE);
    EXPECT_EQ(s.isoEquivalent, 64);
    EXPECT_FLOAT_EQ(s.exposureTime, 1.0f / 256);
    EXPECT_NEAR(s.fNumber, 5.66, 0.01);
    EXPECT_EQ(s.flashUsed, 0);
    // An orientation of 9 is rejected but still leaves the decode successful, with only an error
    // message recorded.
    EXPECT_EQ(s.orientation, 0);  // out of range
    EXPECT_EQ(reader.LastError(), "Undefined rotation value");
    EXPECT_TRUE(s.isExif);
}

TEST(ExifReader, CommentSegmentAndEmbeddedThumbnail) {
    jpegfixture::Options small;
    small.width = 8;
    small.height = 8;
    std::string thumb = jpegfixture::MakeJpeg(small);
    jpegfixture::Options o;
    o.segments.push_back({0xE1, jpegfixture::ExifWithThumbnail(thumb)});
    o.segments.push_back({0xFE, "a\r\nb\rc\x01"});
    o.segments.push_back({0xFE, "second comment"});
    ExifSummary s;
    CExifReader reader(&s);
    ASSERT_EQ(Decode(reader, jpegfixture::MakeJpeg(o)), TRUE);
    // CR LF collapses to a newline, while a lone CR and the 0x01 byte each become '?'. The second
    // comment segment is not appended.
    EXPECT_STREQ(s.comments, "a\nb?c?");
    ASSERT_EQ(s.thumbnailSize, thumb.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.thumbnail), s.thumbnailSize), thumb);
}

TEST(ExifReader, SegmentCountPageFilesAndPadding) {
    // SOI, then count APP2 segments whose length 4 covers the length field and "xy", then SOS.
    // Nineteen segments are accepted and twenty rejected.
    auto withSegments = [](int count) {
        std::string bytes("\xFF\xD8", 2);
        for (int i = 0; i < count; ++i) bytes += std::string("\xFF\xE2\x00\x04xy", 6);
        return bytes + std::string("\xFF\xDA\x00\x02", 4);
    };
    CExifReader ok;
    EXPECT_EQ(Decode(ok, withSegments(19)), TRUE);
    CExifReader tooMany;
    EXPECT_EQ(Decode(tooMany, withSegments(20)), FALSE);
    EXPECT_EQ(tooMany.LastError(), "Too many sections in jpg file");

    CExifReader page;
    EXPECT_EQ(Decode(page, jpegfixture::AsPageFile(PhotoWithExif(Builder(false).Build({}, {})))), FALSE);
    EXPECT_FALSE(page.Summary().isExif);

    CExifReader padded;
    EXPECT_EQ(Decode(padded, std::string("\xFF\xD8\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xE2\x00\x02", 12)), FALSE);
    CExifReader cut;
    // The length field says 16 bytes, but only 4 (the length itself and "xy") remain.
    EXPECT_EQ(Decode(cut, std::string("\xFF\xD8\xFF\xE2\x00\x10xy", 8)), FALSE);
    EXPECT_EQ(cut.LastError(), "Premature end of file?");
}

// The first directory lies where the header says, however far in; the directory after it is
// the thumbnail's, whose resolution and orientation are not the photo's.
TEST(ExifReader, FirstDirectoryAnywhereAndThumbnailValuesKeptApart) {
    for (const bool big : {false, true}) {
        const Builder b(big);
        const std::vector<Entry> thumbnail = {b.Short(0x0112, 1), b.Rational(0x011A, 72, 1),
                                              b.Rational(0x011B, 1, 1), b.Short(0x0128, 3),
                                              b.Long(0x0201, 8), b.Long(0x0202, 4)};
        // 29448 places the first directory far past the header; each offset is run in both byte
        // orders.
        for (const uint32_t firstAt : {8u, 16u, 40u, 29448u}) {
            const std::string body =
                b.Build({b.Ascii(0x010F, "Nikon"), b.Ascii(0x0110, "D70"), b.Short(0x0112, 6),
                         b.Rational(0x011A, 300, 1), b.Rational(0x011B, 240, 1), b.Short(0x0128, 2)},
                        {b.Ascii(0x9003, "2004:01:02 03:04:05")}, thumbnail, firstAt);
            CExifReader reader;
            // The return value is not checked; isExif and the fields below are what matter here.
            Decode(reader, PhotoWithExif(body));
            const ExifSummary& s = reader.Summary();
            SCOPED_TRACE(std::to_string(firstAt) + (big ? " big-endian" : " little-endian"));
            ASSERT_TRUE(s.isExif) << reader.LastError();
            EXPECT_STREQ(s.make, "Nikon");
            EXPECT_STREQ(s.model, "D70");
            EXPECT_STREQ(s.dateTime, "2004:01:02 03:04:05");
            EXPECT_EQ(s.orientation, 6);
            EXPECT_FLOAT_EQ(s.xResolution, 300);
            EXPECT_FLOAT_EQ(s.yResolution, 240);
            EXPECT_FLOAT_EQ(s.resolutionUnit, 1.0f);
            // 0x0201/0x0202 give the thumbnail's offset and length, so the 4-byte length is read
            // even though the thumbnail directory's orientation and resolution must not override
            // the photo's.
            EXPECT_EQ(s.thumbnailSize, 4u);  // the thumbnail's own fields still count
        }
    }
}

TEST(ExifReader, CraftedBlocksStayInsideTheSegment) {
    Builder b(false);
    const std::string valid = b.Build(CameraEntries(b), ShotEntries(b));
    const size_t tiff = 6;  // the TIFF header's offset in the body
    // The offset of the first entry: 6 for the prefix, 8 for the header, 2 for the entry count.
    // Within an entry, +2 is the format, +4 the count and +8 the value or its offset.
    const size_t firstEntries = tiff + 8 + 2;
    auto patch = [&](size_t at, const std::string& bytes) {
        std::string s = valid;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    struct Case {
        const char* name;
        std::string body;
        const char* error;
    } cases[] = {
        {"only Exif", std::string("Exif", 4), nullptr},
        {"short header", std::string("Exif\0\0II", 8), "Invalid Exif alignment marker."},
        {"bad order", patch(tiff, "XX"), "Invalid Exif alignment marker."},
        {"bad start", patch(tiff + 2, b.U16(41)), "Invalid Exif start (1)"},
        {"first offset past the block", patch(tiff + 4, b.U32(0xFFFFFF)), "Suspicious offset of first IFD value"},
        {"first offset inside the header", patch(tiff + 4, b.U32(7)), "Suspicious offset of first IFD value"},
        {"huge entry count", patch(tiff + 8, b.U16(0xFFFF)), "Illegally sized directory"},
        {"format 13", patch(firstEntries + 2, b.U16(13)), "Illegal format code in EXIF dir"},
        {"text offset beyond", patch(firstEntries + 8, b.U32(0xFFFFFFF0)), "Illegal pointer offset value in EXIF."},
        {"text count huge", patch(firstEntries + 4, b.U32(0x7FFFFFFF)), "Illegal pointer offset value in EXIF."},
        {"header only", valid.substr(0, tiff + 8), "Suspicious offset of first IFD value"},
    };
    for (const Case& c : cases) {
        CExifReader reader;
        Decode(reader, PhotoWithExif(c.body));
        EXPECT_FALSE(reader.Summary().isExif) << c.name;
        if (c.error) {
            EXPECT_EQ(reader.LastError(), c.error) << c.name;
        }
    }

    // Directory links that loop back end the walk; the block still reads.
    std::string selfLink = Builder(false).Build({b.Short(0x0112, 1)}, {});
    // Offset 28 is the next-directory link after the single 12-byte entry; 8 is that directory's
    // own offset.
    selfLink.replace(tiff + 8 + 2 + 12, 4, b.U32(8));  // the first directory names itself as next
    CExifReader loop;
    EXPECT_EQ(Decode(loop, PhotoWithExif(selfLink)), TRUE);
    EXPECT_TRUE(loop.Summary().isExif);
    std::string exifToItself = Builder(false).Build({}, {b.Short(0x9207, 2)});
    // The EXIF link entry in little-endian order: tag 0x8769 followed by format 4; its value field
    // lies 8 bytes further on.
    size_t link = exifToItself.find(std::string("\x69\x87\x04\x00", 4));
    ASSERT_NE(link, std::string::npos);
    exifToItself.replace(link + 8, 4, b.U32(8));  // the EXIF link points at the first directory
    CExifReader back;
    EXPECT_EQ(Decode(back, PhotoWithExif(exifToItself)), TRUE);

    // A short frame header and a next-directory link cut off by the segment's end.
    CExifReader shortSof;
    // A frame header of length 4 holds only 2 bytes of frame data, too few for the dimensions, so
    // width stays 0 while decoding succeeds.
    EXPECT_EQ(Decode(shortSof, std::string("\xFF\xD8\xFF\xC0\x00\x04\x08\x00\xFF\xDA\x00\x02", 12)), TRUE);
    EXPECT_EQ(shortSof.Summary().width, 0);
    // The valid first directory has 7 entries (6 camera entries plus the EXIF link); cutting right
    // after them drops its 4-byte next link.
    std::string noLink = valid.substr(0, tiff + 8 + 2 + 12 * 7);
    CExifReader cutLink;
    Decode(cutLink, PhotoWithExif(noLink));

    // Random damage anywhere in the block never reads outside it.
    std::srand(11);
    // The fixed seed makes every round repeatable. Each round overwrites 3 random bytes past the
    // "Exif\0\0" prefix, and every third round also truncates the body.
    for (int round = 0; round < 400; ++round) {
        std::string body = valid;
        for (int k = 0; k < 3; ++k) body[6 + std::rand() % (body.size() - 6)] = static_cast<char>(std::rand());
        if (round % 3 == 0) body.resize(6 + std::rand() % (body.size() - 6));
        CExifReader reader;
        Decode(reader, PhotoWithExif(body));
    }
}

}  // namespace
