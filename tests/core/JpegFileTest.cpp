/*
 * Tests the JPEG functions against fixture files from MakeJpeg. It covers decoding colour, grey
 * and CMYK to RGB, scaled reads, thumbnails stored bottom-up as BGR, page-file wrapping and
 * in-memory input. Further tests check silent failure on files that are no JPEG, clean ends on
 * truncated or corrupt data, writing, a full disk, concurrent calls, declared sizes larger than
 * the data, and reuse of large buffers. Every call reports through a sink; a collecting sink that
 * stays empty shows the call produced no message.
 */
#include "core/files/MessageSink.h"
#include "core/image/JpegFile.h"
#include "platform/PictureMemory.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/TestEnvironment.h"
#include "tests/core/JpegFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using jpegfixture::MakeJpeg;
using jpegfixture::Options;

// The write result is not checked; a failed write shows up as a failed read later.
std::string Save(const std::string& bytes, const std::string& name = "photo.jpg") {
    std::string path = testenv::MakeTempFolder("jpeg") + "/" + name;
    testenv::WriteFile(path, bytes);
    return path;
}

// Largest difference of any channel between the decoded buffer and the fixture's pattern.
int WorstPatternError(const uint8_t* rgb, UINT width, UINT height) {
    int worst = 0;
    for (UINT y = 0; y < height; ++y) {
        for (UINT x = 0; x < width; ++x) {
            uint8_t expected[3];
            jpegfixture::PatternAt(static_cast<int>(x), static_cast<int>(y), expected);
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(rgb[(y * width + x) * 3 + c] - expected[c]));
        }
    }
    return worst;
}

TEST(JpegFile, ReadsColourGreyAndCmykPhotos) {
    CCollectingSink sink;
    UINT w = 0, h = 0;
    // The default fixture is 64 × 48.
    RgbBuffer rgb = ReadJpegToRgb(Save(MakeJpeg({})), w, h, sink);
    ASSERT_TRUE(rgb);
    EXPECT_EQ(w, 64u);
    EXPECT_EQ(h, 48u);
    EXPECT_LE(WorstPatternError(rgb.get(), w, h), 12);

    Options grey;
    grey.components = 1;
    rgb = ReadJpegToRgb(Save(MakeJpeg(grey)), w, h, sink);
    ASSERT_TRUE(rgb);
    // Grey input must come out with all three channels equal in every pixel.
    for (UINT i = 0; i < w * h; ++i) {
        ASSERT_EQ(rgb[i * 3], rgb[i * 3 + 1]);
        ASSERT_EQ(rgb[i * 3], rgb[i * 3 + 2]);
    }

    Options cmyk;
    cmyk.components = 4;
    // Quality 100 keeps the first pixel close enough for the ±2 checks.
    cmyk.quality = 100;
    rgb = ReadJpegToRgb(Save(MakeJpeg(cmyk)), w, h, sink);
    ASSERT_TRUE(rgb);
    // R = C × K / 255 and so on: 200·128/255 = 100, 100·128/255 = 50, 50·128/255 = 25.
    EXPECT_NEAR(rgb[0], 100, 2);
    EXPECT_NEAR(rgb[1], 50, 2);
    EXPECT_NEAR(rgb[2], 25, 2);
    // The thumbnail reader stores the same colour as blue, green, red.
    RgbBuffer bgr = ReadJpegThumbnailRgb(Save(MakeJpeg(cmyk)), w, h, 16, 12, sink);
    ASSERT_TRUE(bgr);
    EXPECT_EQ(w, 16u);
    EXPECT_NEAR(bgr[0], 25, 2);
    EXPECT_NEAR(bgr[2], 100, 2);
    bgr = ReadJpegThumbnailRgb(Save(MakeJpeg(grey)), w, h, 16, 12, sink);
    ASSERT_TRUE(bgr);
    EXPECT_EQ(bgr[0], bgr[1]);
    EXPECT_EQ(bgr[1], bgr[2]);
    // None of these reads, including the CMYK ones, produced a message.
    EXPECT_TRUE(sink.Messages().empty());
}

// The reduction is the largest of 1/1, 1/2, 1/4 and 1/8 not below the larger side ratio. Example:
// box 40 × 30 gives ratio 10, so 1/8: 400/8 = 50 and 300/8 = 37.5, rounded up to 38. The result
// may exceed the box, as 200 × 150 does for a box of 130.
TEST(JpegFile, ScaledReadsUseThePowerOfTwoBelowTheRatio) {
    Options big;
    big.width = 400;
    big.height = 300;
    std::string path = Save(MakeJpeg(big));
    struct Case {
        UINT boxWidth, boxHeight, width, height;
    } cases[] = {
        {40, 30, 50, 38},     // ratio 10: 1/8, sizes rounded up
        {100, 100, 100, 75},  // ratio 4: 1/4
        {130, 130, 200, 150}, // ratio 3: 1/2, never 3/8
        {300, 300, 400, 300}, // ratio 1: whole picture
        {0, 30, 400, 300},    // a box side of 0: no reduction
    };
    CSilentSink sink;
    for (const Case& c : cases) {
        UINT w = 0, h = 0;
        RgbBuffer rgb = ReadJpegToRgbScaled(path, w, h, c.boxWidth, c.boxHeight, sink);
        ASSERT_TRUE(rgb) << c.boxWidth;
        EXPECT_EQ(w, c.width) << c.boxWidth;
        EXPECT_EQ(h, c.height) << c.boxWidth;
        UINT tw = 0, th = 0;
        // The thumbnail reader picks the same reduced size.
        ASSERT_TRUE(ReadJpegThumbnailRgb(path, tw, th, c.boxWidth, c.boxHeight, sink));
        EXPECT_EQ(tw, c.width);
        EXPECT_EQ(th, c.height);
    }
}

TEST(JpegFile, BytesInMemoryDecodeAsTheirFileDoes) {
    Options big;
    big.width = 400;
    big.height = 300;
    const std::string photo = MakeJpeg(big);
    const std::string path = Save(photo);
    CCollectingSink sink;
    // Both the bare bytes and the page-file wrapping must decode byte for byte like the file.
    for (const std::string& bytes : {photo, jpegfixture::AsPageFile(photo)}) {
        UINT fw = 0, fh = 0, mw = 0, mh = 0;
        RgbBuffer fromFile = ReadJpegToRgbScaled(path, fw, fh, 100, 100, sink);
        RgbBuffer fromBytes = ReadJpegBytesToRgbScaled(bytes, mw, mh, 100, 100, sink);
        ASSERT_TRUE(fromFile);
        ASSERT_TRUE(fromBytes);
        // A 100 × 100 box gives ratio 4, so 1/4: 100 × 75.
        ASSERT_EQ(mw, 100u);
        ASSERT_EQ(mh, 75u);
        ASSERT_EQ(fw, mw);
        EXPECT_EQ(std::memcmp(fromFile.get(), fromBytes.get(), mw * mh * 3), 0);
    }
    EXPECT_TRUE(sink.Messages().empty());
    // What is no JPEG fails without a word; a cut-off one ends cleanly, its size kept in mind.
    for (const std::string& bytes : {std::string(), std::string("X"), photo.substr(0, 600)}) {
        UINT w = 5, h = 5;
        EXPECT_FALSE(ReadJpegBytesToRgbScaled(bytes, w, h, 100, 100, sink)) << bytes.size();
        EXPECT_EQ(w, 0u);
    }
}

TEST(JpegFile, ThumbnailRowsAreBottomUpAlignedBgr) {
    Options o;
    // A 100 × 50 box gives ratio 2.5, so 1/2.
    o.width = 250;  // reduced by 1/2 to 125: rows of 375 bytes padded to 376
    o.height = 100;
    std::string path = Save(MakeJpeg(o));
    CSilentSink sink;
    UINT w = 0, h = 0, tw = 0, th = 0;
    RgbBuffer rgb = ReadJpegToRgbScaled(path, w, h, 100, 50, sink);
    RgbBuffer bgr = ReadJpegThumbnailRgb(path, tw, th, 100, 50, sink);
    ASSERT_TRUE(rgb);
    ASSERT_TRUE(bgr);
    ASSERT_EQ(tw, 125u);
    ASSERT_EQ(th, 50u);
    ASSERT_EQ(AlignedRowLength(125), 376u);
    int worst = 0;
    for (UINT y = 0; y < th; ++y) {
        // Thumbnail rows are stored bottom-up, so picture row y sits at (th − 1 − y) × 376.
        const uint8_t* row = bgr.get() + (th - 1 - y) * 376;
        for (UINT x = 0; x < tw; ++x) {
            // Index 2 − c maps BGR order back onto RGB channel c.
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(row[x * 3 + 2 - c] - rgb[(y * w + x) * 3 + c]));
        }
    }
    EXPECT_LE(worst, 6);  // only the fast DCT differs
}

TEST(JpegFile, PageFilesDecodeLikeTheirPhotoEvenWithAnExifThumbnailFirst) {
    Options small;
    small.width = 16;
    small.height = 8;
    Options photo;
    // An EXIF segment holding a 16 × 8 JPEG comes first, so the readers must skip that embedded
    // thumbnail and decode the 64-wide main picture.
    photo.jfif = false;  // the EXIF segment is the stream's first
    photo.segments.push_back({0xE1, jpegfixture::ExifWithThumbnail(MakeJpeg(small))});
    for (const std::string& jpeg : {MakeJpeg({}), MakeJpeg(photo)}) {
        CCollectingSink sink;
        UINT w = 0, h = 0, pw = 0, ph = 0;
        RgbBuffer fromPhoto = ReadJpegToRgb(Save(jpeg), w, h, sink);
        std::string pagePath = Save(jpegfixture::AsPageFile(jpeg), "photo.x9k");
        RgbBuffer fromPage = ReadJpegToRgb(pagePath, pw, ph, sink);
        ASSERT_TRUE(fromPhoto);
        ASSERT_TRUE(fromPage);
        ASSERT_EQ(pw, w);
        ASSERT_EQ(ph, h);
        EXPECT_EQ(std::memcmp(fromPhoto.get(), fromPage.get(), w * h * 3), 0);
        UINT sw = 0, sh = 0;
        ASSERT_TRUE(ReadJpegSize(pagePath, sw, sh, sink));
        // The size comes from the main frame, not the embedded thumbnail.
        EXPECT_EQ(sw, 64u);
        EXPECT_TRUE(ReadJpegThumbnailRgb(pagePath, sw, sh, 32, 24, sink));
        // A 32 × 24 box over 64 × 48 gives ratio 2, so 1/2.
        EXPECT_EQ(sw, 32u);
        EXPECT_TRUE(sink.Messages().empty());
    }
}

TEST(JpegFile, FilesThatAreNoJpegFailSilently) {
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // An end marker before the start marker, a PNG header, one byte and an empty file.
    for (const std::string& bytes : {std::string("\xFF\xD9\xFF\xD8", 4), png, std::string("X"),
                                     std::string()}) {
        std::string path = Save(bytes);
        CCollectingSink sink;
        UINT w = 5, h = 6;
        EXPECT_EQ(ReadJpegSize(path, w, h, sink), FALSE);
        // ReadJpegSize leaves its outputs untouched on failure, while ReadJpegToRgb sets them to
        // 0.
        EXPECT_EQ(w, 5u);
        EXPECT_EQ(h, 6u);
        EXPECT_FALSE(ReadJpegToRgb(path, w, h, sink));
        EXPECT_EQ(w, 0u);
        EXPECT_FALSE(ReadJpegThumbnailRgb(path, w, h, 10, 10, sink));
        EXPECT_EQ(RotateJpegLossless(path, 90, path + ".turned"), FALSE);
        EXPECT_FALSE(std::filesystem::exists(path + ".turned"));
        EXPECT_TRUE(sink.Messages().empty());
    }
    CCollectingSink sink;
    UINT w = 0, h = 0;
    EXPECT_FALSE(ReadJpegToRgb("/nonexistent/photo.jpg", w, h, sink));
    EXPECT_TRUE(sink.Messages().empty());
}

TEST(JpegFile, TruncatedAndCorruptFilesEndCleanly) {
    Options o;
    o.width = 48;
    o.height = 40;
    const std::string good = MakeJpeg(o);
    std::string folder = testenv::MakeTempFolder("broken");
    CCollectingSink sink;
    // Cuts every 13th length from 2; the other calls are only required to return, whatever they
    // answer.
    for (size_t cut = 2; cut < good.size(); cut += 13) {
        std::string path = folder + "/cut.jpg";
        testenv::WriteFile(path, good.substr(0, cut));
        UINT w = 0, h = 0;
        RgbBuffer rgb = ReadJpegToRgb(path, w, h, sink);
        if (cut < 200) {
            EXPECT_FALSE(rgb) << cut;  // cut inside the headers: nothing to show
        }
        if (rgb) {
            EXPECT_EQ(w, 48u);  // cut in the data: the rest decodes grey
        }
        ReadJpegThumbnailRgb(path, w, h, 12, 10, sink);
        ReadJpegSize(path, w, h, sink);
        RotateJpegLossless(path, 90, folder + "/turned.jpg");
    }
    // A fixed seed makes the corruptions repeatable; positions from 2 on keep the start marker
    // intact.
    srand(7);
    for (int round = 0; round < 60; ++round) {
        std::string bad = good;
        for (int k = 0; k < 4; ++k) bad[2 + rand() % (bad.size() - 2)] = static_cast<char>(rand());
        std::string path = folder + "/bad.jpg";
        testenv::WriteFile(path, bad);
        UINT w = 0, h = 0;
        RgbBuffer rgb = ReadJpegToRgb(path, w, h, sink);
        if (!rgb) {
            EXPECT_EQ(w, 0u);
        }
        ReadJpegThumbnailRgb(path, w, h, 12, 10, sink);
        RotateJpegLossless(path, 270, folder + "/turned.jpg");
    }
    // A frame header claiming 65500 × 65500 is refused before anything is allocated.
    std::string huge = good;
    size_t sof = huge.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // After the marker come a 2-byte length and the precision, so offsets 5–6 hold the height and
    // 7–8 the width: 0xFFDC is 65500.
    huge[sof + 5] = huge[sof + 7] = '\xFF';
    huge[sof + 6] = huge[sof + 8] = '\xDC';
    std::string path = folder + "/huge.jpg";
    testenv::WriteFile(path, huge);
    UINT w = 0, h = 0;
    EXPECT_FALSE(ReadJpegToRgb(path, w, h, sink));
    EXPECT_EQ(RotateJpegLossless(path, 90, folder + "/huge-turned.jpg"), FALSE);
}

TEST(JpegFile, WritesColourAndGreyAndLeavesNothingOnFailure) {
    const UINT w = 40, h = 30;
    std::vector<uint8_t> rgb(w * h * 3);
    for (UINT y = 0; y < h; ++y)
        for (UINT x = 0; x < w; ++x) jpegfixture::PatternAt(x, y, &rgb[(y * w + x) * 3]);
    std::string folder = testenv::MakeTempFolder("write");
    CCollectingSink sink;
    ASSERT_EQ(WriteRgbToJpeg(folder + "/colour.jpg", rgb.data(), w, h, TRUE, 90, sink), TRUE);
    UINT rw = 0, rh = 0;
    RgbBuffer back = ReadJpegToRgb(folder + "/colour.jpg", rw, rh, sink);
    ASSERT_TRUE(back);
    EXPECT_LE(WorstPatternError(back.get(), rw, rh), 16);

    ASSERT_EQ(WriteRgbToJpeg(folder + "/grey.jpg", rgb.data(), w, h, FALSE, 90, sink), TRUE);
    std::string grey = testenv::ReadFile(folder + "/grey.jpg");
    size_t sof = grey.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // Offset 9 in the frame header is the component count.
    EXPECT_EQ(grey[sof + 9], 1);  // one component
    EXPECT_TRUE(sink.Messages().empty());

    EXPECT_EQ(WriteRgbToJpeg(folder + "/none.jpg", nullptr, w, h, TRUE, 90, sink), FALSE);
    EXPECT_EQ(WriteRgbToJpeg(folder + "/zero.jpg", rgb.data(), 0, h, TRUE, 90, sink), FALSE);
    EXPECT_EQ(WriteRgbToJpeg(folder + "/no/such/folder/x.jpg", rgb.data(), w, h, TRUE, 90, sink), FALSE);
    // Across the three failed writes exactly one message is collected.
    EXPECT_EQ(sink.Messages().size(), 1u);
    // Only the two successful outputs may exist, so no failed write left a file behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "colour.jpg" || name == "grey.jpg") << name;
    }
}

// A disk that fills while the picture is written: the writer and the rotation answer FALSE,
// the file under the target name stays as it was, and no partial file is left beside it.
TEST(JpegFile, FullDiskLeavesTheOldFileAndNoPartialOne) {
    const UINT w = 160, h = 120;
    std::vector<uint8_t> noise(w * h * 3);
    uint32_t x = 7;
    // A linear congruential generator's top byte gives noise that compresses badly, so the file
    // grows past the 8192-byte limit below.
    for (uint8_t& b : noise) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    const std::string folder = testenv::MakeTempFolder("full");
    CCollectingSink sink;
    ASSERT_EQ(WriteRgbToJpeg(folder + "/photo.jpg", noise.data(), w, h, TRUE, 95, sink), TRUE);
    ASSERT_GT(testenv::ReadFile(folder + "/photo.jpg").size(), 20000u);
    ASSERT_TRUE(testenv::WriteFile(folder + "/old.jpg", "the old photo"));
    BOOL written = TRUE, turned = TRUE;
    {
        // The limit holds only inside this scope; Active confirms it could be applied.
        testenv::FileSizeLimit full(8192);
        ASSERT_TRUE(full.Active());
        written = WriteRgbToJpeg(folder + "/old.jpg", noise.data(), w, h, TRUE, 95, sink);
        turned = RotateJpegLossless(folder + "/photo.jpg", 90, folder + "/old.jpg");
    }
    EXPECT_EQ(written, FALSE);
    EXPECT_EQ(turned, FALSE);
    EXPECT_EQ(testenv::ReadFile(folder + "/old.jpg"), "the old photo");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Sorting makes the comparison independent of directory order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"old.jpg", "photo.jpg"}));
}

}  // namespace

namespace {

// Readers, writer and rotation keep their state per call: threads decoding good and damaged
// files at once each get their own answers and messages.
TEST(JpegFile, CallsOnManyThreadsKeepTheirOwnState) {
    std::string folder = testenv::MakeTempFolder("threads");
    const std::string good = MakeJpeg({});
    std::string bad = good;
    // Offset 4 in the frame header is the sample precision.
    bad[bad.find("\xFF\xC0") + 4] = 12;  // a sample precision this library rejects
    testenv::WriteFile(folder + "/good.jpg", good);
    testenv::WriteFile(folder + "/bad.jpg", bad);
    std::vector<std::thread> workers;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 6; ++t) {
        workers.emplace_back([&, t] {
            CCollectingSink sink;
            for (int i = 0; i < 20; ++i) {
                UINT w = 0, h = 0;
                // (t + i) % 2 alternates good and damaged files, so each thread reads 10 of each.
                const bool damaged = (t + i) % 2 == 1;
                RgbBuffer rgb = ReadJpegToRgb(folder + (damaged ? "/bad.jpg" : "/good.jpg"), w, h, sink);
                if (damaged == static_cast<bool>(rgb)) ++wrong;
                // Each thread rotates into its own file, so writes never collide.
                std::string out = folder + "/turned" + std::to_string(t) + ".jpg";
                if (!damaged && !RotateJpegLossless(folder + "/good.jpg", 90, out)) ++wrong;
            }
            // Exactly 10 messages shows that no thread's messages reached another's sink.
            if (sink.Messages().size() != 10) ++wrong;  // one library message per damaged read
        });
    }
    for (auto& w : workers) w.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace

namespace {

// The frame header's height and width (big-endian, after length and precision).
std::string WithDeclaredSize(std::string jpeg, int width, int height) {
    // Offsets follow the 2-byte marker, 2-byte length and 1-byte precision, with values
    // big-endian.
    const size_t sof = jpeg.find("\xFF\xC0");
    EXPECT_NE(sof, std::string::npos);
    jpeg[sof + 5] = static_cast<char>(height >> 8);
    jpeg[sof + 6] = static_cast<char>(height);
    jpeg[sof + 7] = static_cast<char>(width >> 8);
    jpeg[sof + 8] = static_cast<char>(width);
    return jpeg;
}

}  // namespace

// A small file that declares the largest picture is refused before anything is made for it;
// a large picture whose data really is there still decodes.
TEST(JpegFile, DeclaredSizeMustFitTheData) {
    const std::string folder = testenv::MakeTempFolder("declared");
    jpegfixture::Options small;
    small.width = 16;
    small.height = 16;
    // 16 × 16 of data declaring 65500 × 2049 pixels, in under 2000 bytes.
    const std::string tiny = WithDeclaredSize(jpegfixture::MakeJpeg(small), 65500, 2049);
    ASSERT_LT(tiny.size(), 2000u);
    const std::string path = folder + "/tiny.jpg";
    ASSERT_TRUE(testenv::WriteFile(path, tiny));
    CSilentSink sink;
    UINT w = 0, h = 0;
    EXPECT_EQ(ReadJpegSize(path, w, h, sink), TRUE);  // the header alone is read
    EXPECT_EQ(w, 65500u);
    EXPECT_EQ(ReadJpegToRgb(path, w, h, sink), nullptr);
    EXPECT_EQ(ReadJpegToRgbScaled(path, w, h, 100, 100, sink), nullptr);
    EXPECT_EQ(ReadJpegThumbnailRgb(path, w, h, 100, 100, sink), nullptr);
    // Rotation has to refuse quickly, not after working through the declared size.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RotateJpegLossless(path, 90, folder + "/turned.jpg"), FALSE);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

    jpegfixture::Options big;
    big.width = 2400;
    big.height = 1800;
    // Quality 10 keeps the file small while its data really covers 2400 × 1800, which must still
    // decode and rotate.
    big.quality = 10;
    const std::string bigPath = folder + "/big.jpg";
    ASSERT_TRUE(testenv::WriteFile(bigPath, jpegfixture::MakeJpeg(big)));
    EXPECT_NE(ReadJpegToRgb(bigPath, w, h, sink), nullptr);
    EXPECT_EQ(RotateJpegLossless(bigPath, 90, folder + "/big-turned.jpg"), TRUE);
}

// Photo-sized buffers are reused from one decode to the next: where a new picture has no data
// (a file cut short, here also turned by its EXIF tag) not one pixel of the earlier one shows.
TEST(JpegFile, AReusedBufferNeverShowsAnEarlierPicture) {
    // Emptying the pool first makes the count below start from zero.
    platform::DropKeptPictureBlocks();
    Options red;
    red.width = 2048;
    // 2048 × 1536 × 3 = 9,437,184 bytes.
    red.height = 1536;  // over 8 MB of RGB: a reused block
    red.quality = 50;
    red.pattern = [](int, int, uint8_t rgb[3]) { rgb[0] = 255, rgb[1] = rgb[2] = 0; };
    const std::string redPath = Save(MakeJpeg(red), "red.jpg");
    CCollectingSink sink;
    UINT w = 0, h = 0;
    {
        // Both buffers are alive at once, so two blocks are in use; leaving the scope returns both
        // to the pool.
        RgbBuffer first = ReadJpegToRgb(redPath, w, h, sink);
        RgbBuffer second = ReadJpegToRgb(redPath, w, h, sink);
        ASSERT_TRUE(first && second);
    }
    ASSERT_EQ(platform::KeptPictureBlockCount(), 2u);

    Options blue = red;
    blue.pattern = [](int, int, uint8_t rgb[3]) { rgb[0] = rgb[1] = 0, rgb[2] = 255; };
    // Orientation 6 turns the picture, which is why width and height come back swapped below.
    blue.segments.push_back({0xE1, jpegfixture::ExifWithOrientation(6)});
    const std::string whole = MakeJpeg(blue);
    // Only a third of the data remains, so most of the picture has nothing decoded into it.
    const std::string cutPath = Save(whole.substr(0, whole.size() / 3), "cut.jpg");
    RgbBuffer rgb = ReadJpegToRgb(cutPath, w, h, sink);
    ASSERT_TRUE(rgb);
    ASSERT_EQ(w, 1536u);
    ASSERT_EQ(h, 2048u);
    uint64_t redPixels = 0, bluePixels = 0;
    for (uint64_t i = 0; i < uint64_t{w} * h; ++i) {
        const uint8_t* p = rgb.get() + i * 3;
        // A pixel counts as red when R > 160 and B < 96, and as blue when the reverse holds; any
        // red could only come from the earlier picture.
        redPixels += p[0] > 160 && p[2] < 96;
        bluePixels += p[2] > 160 && p[0] < 96;
    }
    EXPECT_EQ(redPixels, 0u);
    EXPECT_GT(bluePixels, uint64_t{w} * h / 5);
    EXPECT_LT(bluePixels, uint64_t{w} * h / 2);  // the rest is the grey of missing data
}
