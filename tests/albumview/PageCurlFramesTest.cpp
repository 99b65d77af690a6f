// Whole frames pinned by checksums. The other curl tests check what a frame must show; these
// catch any pixel that moves at all, so the look of the flip parameter files stays as it is
// while the drawing is made faster. The checksums were taken from frames drawn one column batch
// at a time on a single thread.

#include "albumview/PageTurnRenderer.h"

#include "PageCurlTestScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

using namespace curltest;

namespace {

// Every byte of the frame, the unused fourth one included.
uint64_t FrameChecksum(const QImage& frame) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    const uchar* bytes = frame.constBits();
    for (qsizetype i = 0; i < frame.sizeInBytes(); ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

// Grain on every pixel, so that every mean of page pixels and every rounding shows.
QImage GrainedPicture(int width, int height, uint32_t seed) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = qRgb(static_cast<int>(seed >> 24), static_cast<int>(seed >> 16) & 255,
                          (x * 7 + y * 3 + static_cast<int>(seed >> 8)) & 255);
        }
    }
    return image;
}

struct PinnedFrame {
    const char* name;
    TurnDirection direction;
    int fold;
    CurlLight light;
    uint64_t checksum;
};

std::string ChecksumText(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The small scene with the strong effect's shading: swung columns, light band and shadow,
// drawn on the calling thread alone and shared with helper threads.
TEST(PageCurlFrames, SmallTurnMatchesItsChecksums) {
    const QImage screen = GrainedPicture(260, 170, 1);
    const QImage page = GrainedPicture(kPageWidth, kPageHeight, 2);
    const QImage under = GrainedPicture(kPageWidth, kPageHeight, 3);
    const PinnedFrame frames[] = {
        {"ForwardFlat", TurnDirection::Forward, 0, {30, 110, 72, 14}, 0x66fbd4af9376011b},
        {"ForwardStart", TurnDirection::Forward, 7, {30, 110, 72, 14}, 0x021ca68ee422a4bc},
        {"ForwardMiddle", TurnDirection::Forward, 100, {30, 110, 72, 14}, 0xaed19683a6537ffd},
        {"ForwardLate", TurnDirection::Forward, 163, {30, 110, 72, 14}, 0xda4230a33ec926ac},
        {"ForwardEnd", TurnDirection::Forward, 193, {30, 110, 72, 14}, 0x7dbe3aa5a869c13d},
        {"ForwardThreeColumns", TurnDirection::Forward, 197, {30, 110, 72, 14}, 0xbeeb7393e29b56e9},
        {"BackwardStart", TurnDirection::Backward, 181, {30, 110, 72, -9}, 0x5e7fd3cb3406213b},
        {"BackwardMiddle", TurnDirection::Backward, 77, {30, 110, 72, -9}, 0x039e72f0cefc3750},
        {"BackwardEnd", TurnDirection::Backward, 12, {30, 110, 72, -9}, 0xcfd4855d87f00ce0},
        {"BackwardSteepArc", TurnDirection::Backward, 40, {30, 110, 72, 250}, 0x91c8ad5ab0ff4867},
        // A band slanting toward the spine that starts right of the edge stays off the page.
        {"BandStartingOffThePage",
         TurnDirection::Forward,
         100,
         {104, 190, 72, -60},
         0xc35b1b5e1a72bd5f},
        {"BandStartingOnThePage",
         TurnDirection::Forward,
         100,
         {96, 190, 72, -60},
         0x26595617ebec6121},
    };
    for (const int helpers : {0, 1, 3})
        for (const PinnedFrame& pinned : frames) {
            SCOPED_TRACE(std::to_string(helpers) + " helpers");
            CPageTurnRenderer renderer;
            renderer.SetHelperThreads(helpers);
            ASSERT_TRUE(BeginScene(renderer, screen, page, under, pinned.direction)) << pinned.name;
            renderer.shadow = 1;
            renderer.shadowWidth = 9;
            renderer.shadowPower = 95;
            renderer.shadowBottom = renderer.shadowTop = kSwing + 2;
            renderer.SetLighting(1, pinned.light.left, pinned.light.right, pinned.light.power);
            renderer.lightArc = pinned.light.arc;
            const QImage* frame = renderer.DrawFrame(Turning(pinned.fold));
            ASSERT_NE(frame, nullptr) << pinned.name;
            EXPECT_EQ(ChecksumText(FrameChecksum(*frame)), ChecksumText(pinned.checksum))
                << pinned.name;
        }
}

// A whole turn at the album's usual size: a 978 × 672 page (one row more above and below)
// swinging 60 rows with the strong effect, forward and backward, with as many helper threads as
// the machine gives it and without.
TEST(PageCurlFrames, AlbumSizedTurnMatchesItsChecksums) {
    constexpr int kWidth = 978, kHeight = 674, kBigSwing = 60;
    const QImage screen = GrainedPicture(1008, 900, 4);
    const QImage page = GrainedPicture(kWidth, kHeight, 5);
    const QImage under = GrainedPicture(kWidth, kHeight, 6);
    const RECT area{15, 20, 15 + kWidth, 20 + kHeight + 2 * kBigSwing};
    const int folds[] = {36, 312, 561, 759, 886, 930};
    const uint64_t forward[] = {0xc92918ebf94edf5e, 0x8b343dca5a0706a5, 0x11bd833609289d3a,
                                0x76fad4941735356f, 0xfc8ec05e0f3ba5c4, 0x2c442cb04b04fc65};
    const uint64_t backward[] = {0x87c4907a17ef4608, 0x060e8f66f9363402, 0x6a0f89057e25d220,
                                 0x3c28dc671b059ea0, 0x6934490e78383479, 0xb53ef552d783209c};
    for (const int helpers : {-1, 0})
        for (const TurnDirection direction : {TurnDirection::Forward, TurnDirection::Backward}) {
            SCOPED_TRACE(helpers < 0 ? "helpers by size" : "no helpers");
            CPageTurnRenderer renderer;
            renderer.SetHelperThreads(helpers);
            const bool begun =
                direction == TurnDirection::Forward
                    ? renderer.Begin(screen, area, &page, kBigSwing, &under,
                                     QRect(0, 0, kWidth, kHeight), QPoint(0, kBigSwing))
                    : renderer.Begin(screen, area, &page, kBigSwing);
            ASSERT_TRUE(begun);
            renderer.shadowWidth = 18;
            renderer.shadowPower = 95;
            renderer.shadowBottom = renderer.shadowTop = kBigSwing + 2;
            renderer.SetLighting(1, 90, 290, 72);
            renderer.lightArc = 14;
            for (size_t i = 0; i < std::size(folds); ++i) {
                const RECT turning{area.left, area.top + kBigSwing, area.left + kWidth - folds[i],
                                   area.top + kBigSwing + kHeight};
                const QImage* frame = renderer.DrawFrame(turning);
                ASSERT_NE(frame, nullptr);
                const uint64_t expected =
                    direction == TurnDirection::Forward ? forward[i] : backward[i];
                EXPECT_EQ(ChecksumText(FrameChecksum(*frame)), ChecksumText(expected))
                    << (direction == TurnDirection::Forward ? "forward" : "backward") << " fold "
                    << folds[i];
            }
        }
}

// Every sum a run of 1 to kMaxCurlPackedRun pixels can give, divided by the multiplication as
// the integer division does it.
TEST(PageCurlFrames, RunDivisorIsExactForEverySum) {
    for (int length = 1; length <= kMaxCurlPackedRun; ++length) {
        const CurlRunDivisor divisor = CurlRunDivisor::For(length);
        for (uint32_t sum = 0; sum <= 255u * static_cast<uint32_t>(length); ++sum)
            ASSERT_EQ(divisor.Divide(sum), sum / static_cast<uint32_t>(length))
                << "sum " << sum << " of " << length << " pixels";
    }
}

}  // namespace
