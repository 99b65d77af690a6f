/*
 * Tests the GIF decoder and its LZW stage on byte streams built with the fixture helpers Header,
 * FrameBlocks, Solid and MakeGif, and with the LzwEncode encoder. The tests cover which headers
 * load, LZW round trips and rejected code streams, and frame decoding that loops at the trailer.
 * They also cover interlaced row order, which graphic control values carry over between frames,
 * extension handling, and damaged or cut-off files.
 */
#include "core/image/GifDecoder.h"

#include <gtest/gtest.h>

#include <random>

#include "core/image/GifLzw.h"
#include "tests/common/TestEnvironment.h"
#include "tests/core/GifFixture.h"

using namespace giffixture;

namespace {

// Four entries, so frame indices 0 to 3 are valid against this global table.
const std::vector<QRgb> kColors = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                                   qRgb(255, 255, 255)};

std::vector<uint8_t> Noise(size_t count, int colors, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> pixels(count);
    // Each index is drawn below colors; with colors 4, for example, the values run from 0 to 3.
    for (auto& p : pixels) p = uint8_t(random() % colors);
    return pixels;
}

}  // namespace

TEST(GifDecoderTest, AcceptsOnlyTheTwoSignaturesAndWholeGlobalTables) {
    const std::string body = FrameBlocks(Solid(0, 0, 2, 2, 1)) + "\x3B";
    struct Case {
        const char* signature;
        bool loads;
    } cases[] = {{"GIF87a", true}, {"GIF89a", true}, {"GIF87b", false}, {"GIF90a", false}};
    for (const Case& c : cases) {
        // Only GIF87a and GIF89a load. Any other version number or letter is refused.
        CGifDecoder decoder;
        EXPECT_EQ(decoder.LoadBytes(Header(4, 4, kColors, c.signature) + body), c.loads)
            << c.signature;
    }
    CGifDecoder decoder;
    const std::string header = Header(4, 4, kColors);
    // Dropping the last byte of the global colour table leaves the header incomplete, so the load
    // fails.
    EXPECT_FALSE(decoder.LoadBytes(header.substr(0, header.size() - 1)));
    EXPECT_FALSE(decoder.LoadBytes("GIF89a"));
    EXPECT_FALSE(decoder.Load(testenv::MakeTempFolder() + "/missing.gif"));
}

TEST(GifDecoderTest, LzwRoundTripsThroughWidthGrowthAndAFullTable) {
    // Noise over 256 colours fills the 4,096-entry table long before the end.
    for (const auto& [size, colors] : {std::pair{64 * 64, 256}, std::pair{300, 2}}) {
        const auto pixels = Noise(size, colors, 7);
        // Two colours use a minimum code size of 2, and 256 colours use 8.
        const int codeSize = colors == 2 ? 2 : 8;
        std::vector<uint8_t> decoded;
        ASSERT_TRUE(
            DecodeGifLzw(LzwEncode(pixels, codeSize), codeSize, 64, size / 64 + 1, false, decoded));
        decoded.resize(pixels.size());
        EXPECT_EQ(decoded, pixels);
    }
}

TEST(GifDecoderTest, RejectsCodeStreamsThatWouldLeaveTheTables) {
    std::vector<uint8_t> pixels;
    // Minimum code sizes of 0 and 12 or more have no valid stream.
    EXPECT_FALSE(DecodeGifLzw(LzwEncode({1, 2}, 2), 12, 2, 1, false, pixels));
    // The other end of the range: a minimum code size of 0.
    EXPECT_FALSE(DecodeGifLzw({0x00}, 0, 2, 1, false, pixels));
    // Code size 2, width 3: clear (4), literal 1, then code 7 beyond the next free code (6).
    EXPECT_FALSE(DecodeGifLzw({0xCC, 0x01}, 2, 4, 1, false, pixels));
    // A code other than a literal straight after a clear has no string to extend.
    EXPECT_FALSE(DecodeGifLzw({0x34}, 2, 4, 1, false, pixels));
    // The code equal to the next free one (KwKwK) is legal: 1, then 6 = "1 1".
    ASSERT_TRUE(DecodeGifLzw({0x8C, 0x0B}, 2, 3, 1, false, pixels));
    EXPECT_EQ(pixels, (std::vector<uint8_t>{1, 1, 1}));
}

TEST(GifDecoderTest, DecodesFramesAndLoopsAtTheTrailer) {
    Frame first = Solid(0, 0, 4, 4, 0);
    first.delayCs = 7;
    Frame second = Solid(1, 1, 2, 2, 3);
    second.withControl = false;  // keeps the first frame's delay
    CGifDecoder decoder;
    ASSERT_TRUE(decoder.LoadBytes(MakeGif(4, 4, kColors, {first, second})));
    EXPECT_EQ(decoder.ScreenWidth(), 4);
    // Two rounds: after the trailer, NextFrame starts again at the first frame.
    for (int loop = 0; loop < 2; ++loop) {
        auto a = decoder.NextFrame();
        ASSERT_TRUE(a);
        EXPECT_EQ(a->ColorAt(3, 3), kColors[0]);
        EXPECT_EQ(a->delayCs, 7);
        auto b = decoder.NextFrame();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->left, 1);
        EXPECT_EQ(b->ColorAt(1, 1), kColors[3]);
        EXPECT_EQ(b->delayCs, 7);
    }
}

TEST(GifDecoderTest, PlacesInterlacedRows) {
    Frame frame = Solid(0, 0, 3, 11, 0);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 3; ++x) frame.pixels[y * 3 + x] = uint8_t(y * 3 + x);
    frame.interlaced = true;
    std::vector<QRgb> table;
    for (int i = 0; i < 64; ++i) table.push_back(qRgb(i, 0, 0));
    CGifDecoder decoder;
    ASSERT_TRUE(decoder.LoadBytes(MakeGif(3, 11, table, {frame})));
    auto decoded = decoder.NextFrame();
    ASSERT_TRUE(decoded);
    // The decoder must put interlaced rows back in top-to-bottom order.
    EXPECT_EQ(decoded->pixels, frame.pixels);
}

TEST(GifDecoderTest, KeepsControlValuesButClearsDisposalBetweenFrames) {
    Frame first = Solid(0, 0, 2, 2, 1);
    first.disposal = 2;
    first.transparent = true;
    first.transparentIndex = 1;
    first.delayCs = 12;
    Frame second = Solid(0, 0, 2, 2, 2);
    second.withControl = false;
    CGifDecoder decoder;
    ASSERT_TRUE(decoder.LoadBytes(MakeGif(2, 2, kColors, {first, second})));
    auto a = decoder.NextFrame();
    auto b = decoder.NextFrame();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->disposal, 2);
    // Disposal 2 belongs only to the first frame. The second frame has no control block, so it
    // gets 0 while its transparency and delay carry over.
    EXPECT_EQ(b->disposal, 0);
    EXPECT_TRUE(b->transparent);
    // The transparent colour is compared without its alpha byte, since the mask keeps only the low
    // 24 bits.
    EXPECT_EQ(b->transparentColor, kColors[1] & 0xFFFFFF);
    EXPECT_EQ(b->delayCs, 12);
}

TEST(GifDecoderTest, SkipsKnownExtensionsAndStopsAtUnknownBlocks) {
    const std::string loopOnce = std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x01\x00\x00", 19);
    const std::string comment = std::string(
        "\x21\xFE\x03"
        "abc\x00",
        7);
    CGifDecoder decoder;
    ASSERT_TRUE(decoder.LoadBytes(Header(2, 2, kColors) + loopOnce + comment +
                                  FrameBlocks(Solid(0, 0, 2, 2, 1)) + "\x3B"));
    // One frame, then the trailer: all three calls yield a frame because the decoder starts over.
    for (int loop = 0; loop < 3; ++loop) EXPECT_TRUE(decoder.NextFrame()) << loop;

    ASSERT_TRUE(decoder.LoadBytes(Header(2, 2, kColors) + std::string("\x21\x42\x00", 3) +
                                  FrameBlocks(Solid(0, 0, 2, 2, 1)) + "\x3B"));
    // The unknown extension label still lets the file load, but it stops frame decoding, so no
    // frame comes.
    EXPECT_FALSE(decoder.NextFrame());

    ASSERT_TRUE(decoder.LoadBytes(Header(2, 2, kColors) + "\x3B"));
    EXPECT_FALSE(decoder.NextFrame());  // nothing but a trailer: no endless loop
}

TEST(GifDecoderTest, BadFramesYieldNothingAndTheNextFrameStillDecodes) {
    Frame tooWide = Solid(0, 0, 5, 2, 1);
    Frame badCodeSize = Solid(0, 0, 2, 2, 1);
    badCodeSize.minCodeSize = 12;
    Frame good = Solid(0, 0, 2, 2, 3);
    CGifDecoder decoder;
    ASSERT_TRUE(decoder.LoadBytes(MakeGif(4, 4, kColors, {tooWide, badCodeSize, good})));
    // A frame 5 pixels wide does not fit the 4-wide screen, and code size 12 is refused. Each bad
    // frame yields nothing, yet the decoder moves on and decodes the good frame after them.
    EXPECT_FALSE(decoder.NextFrame());
    EXPECT_FALSE(decoder.NextFrame());
    auto frame = decoder.NextFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->ColorAt(0, 0), kColors[3]);
}

TEST(GifDecoderTest, TruncatedFileYieldsNoFrameAndStartsOver) {
    const std::string whole = MakeGif(8, 8, kColors, {Solid(0, 0, 8, 8, 2)});
    CGifDecoder decoder;
    ASSERT_TRUE(decoder.LoadBytes(whole));
    // Every cut from one byte past the full header to before the last two bytes keeps the header
    // whole, so the load succeeds while the frame data is incomplete.
    for (size_t cut = Header(8, 8, kColors).size() + 1; cut < whole.size() - 2; ++cut) {
        ASSERT_TRUE(decoder.LoadBytes(whole.substr(0, cut)));
        EXPECT_FALSE(decoder.NextFrame()) << cut;
        // A second call, after starting over, fails the same way rather than producing a frame.
        EXPECT_FALSE(decoder.NextFrame()) << cut;
    }
}

TEST(GifDecoderTest, DamagedFilesNeverLeaveTheirBuffers) {
    // Run under the address sanitizer in CI: every byte of a real animation flipped in turn,
    // then decoded for a few loops, must neither crash nor hang.
    Frame first = Solid(0, 0, 16, 16, 0);
    first.pixels = Noise(256, 4, 3);
    first.interlaced = true;
    Frame second = Solid(4, 4, 8, 8, 2);
    second.transparent = true;
    second.disposal = 2;
    const std::string whole = MakeGif(16, 16, kColors, {first, second});
    std::mt19937 random(11);
    // Starting at 6 leaves the signature intact, so most damaged copies still load and reach the
    // frame decoder. The random byte may also equal the original one.
    for (size_t at = 6; at < whole.size(); ++at) {
        std::string damaged = whole;
        damaged[at] = char(random());
        CGifDecoder decoder;
        if (!decoder.LoadBytes(damaged))
            continue;
        for (int i = 0; i < 6; ++i) {
            auto frame = decoder.NextFrame();
            if (frame) {
                // Any frame handed out must have exactly width times height pixels and fit within
                // the screen width.
                ASSERT_EQ(frame->pixels.size(), size_t(frame->width) * frame->height);
                ASSERT_LE(frame->width, decoder.ScreenWidth());
            }
        }
    }
}
