// The players' window: the size a resize ends at, the skin composed for a width and the shape
// cut from it, each for ZELCab's book and Pocketreel's compact one.
#include "players/PlayerFrameSkin.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <tuple>
#include <vector>

#include "core/image/DibHelpers.h"

using player::ApplyPlayerSizeRule;
using player::PlayerFrameRegion;
using player::PlayerSizeLimits;
using player::RenderPlayerFrameSkin;
using player::SizeLimitsFor;

namespace {

// The key colour: pixels of it are cut out of the window shape and mark the skin's transparent
// parts.
constexpr QRgb kKey = qRgb(0xFF, 0, 0);
constexpr QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);
constexpr QRgb kBody = qRgb(0xD8, 0xC8, 0xA0);
// Screen width for the cases in which the screen does not limit the window.
constexpr int kScreen = 1280;

QRgb Grey(int level) {
    return qRgb(level, level, level);
}

// Turns a RECT into a tuple, so EXPECT_EQ can compare and print all four edges.
std::tuple<LONG, LONG, LONG, LONG> Edges(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

TEST(PlayerSizeRule, LimitsFollowThePlayerAndTheAlbumsPhotoWidth) {
    // PlayerSizeLimits is compared field by field.
    const auto same = [](const PlayerSizeLimits& a, const PlayerSizeLimits& b) {
        return a.minWidth == b.minWidth && a.minHeight == b.minHeight && a.maxWidth == b.maxWidth &&
               a.maxHeight == b.maxHeight;
    };
    // ZELCab's limits are 600 by 450 up to 1008 wide. Pocketreel's maximum follows the photo
    // width: 818 by 652 for 395 and 501 by 414 for 240. That width is capped by the screen and by
    // 1008, while the height is not (1164 for 728).
    struct Case {
        PlayerKind kind;
        int photoWidth, screenWidth;
        PlayerSizeLimits limits;
    } cases[] = {
        {PlayerKind::Zelcab, 395, kScreen, {600, 450, 1008, 0}},
        {PlayerKind::Pocketreel, 395, kScreen, {349, 256, 818, 652}},
        {PlayerKind::Pocketreel, 240, kScreen, {349, 256, 501, 414}},
        {PlayerKind::Pocketreel, 395, 700, {349, 256, 700, 652}},     // the screen is narrower
        {PlayerKind::Pocketreel, 728, 1600, {349, 256, 1008, 1164}},  // never wider than 1008
    };
    for (const Case& c : cases) {
        const PlayerSizeLimits got = SizeLimitsFor(c.kind, c.photoWidth, c.screenWidth);
        EXPECT_TRUE(same(got, c.limits))
            << static_cast<int>(c.kind) << " photo " << c.photoWidth << " screen " << c.screenWidth
            << ": " << got.minWidth << "x" << got.minHeight << " to " << got.maxWidth << "x"
            << got.maxHeight;
    }
    // The start rectangle for photo width 240 is 337 wide, below the 349 minimum, which the size
    // rule then raises.
    EXPECT_EQ(Edges(player::PocketreelStartRect(395)), Edges(RECT{0, 0, 549, 450}));
    EXPECT_EQ(Edges(player::PocketreelStartRect(240)), Edges(RECT{0, 0, 337, 292}));
}

TEST(PlayerSizeRule, TheHeightFollowsTheWidthWithinTheLimits) {
    // Each case asks ApplyPlayerSizeRule to turn a requested rectangle, given the previous one,
    // into the one it allows, and to say whether a limit was reached. The table pins widths to
    // heights: ZELCab 600 to 445, 800 to 571, 1008 to 701; Pocketreel 349 to 257, 549 to 383, 600
    // to 415, 818 to 551. When the height grows by more than the width, as 808 by 601 asked from
    // 800 by 571, the width is taken from the height, giving 840 by 597.
    struct Case {
        const char* what;
        PlayerKind kind;
        int photoWidth, screenWidth;
        RECT previous, requested, result;
        bool atLimit;
    } cases[] = {
        {"ZELCab 800 wide",
         PlayerKind::Zelcab,
         240,
         kScreen,
         {0, 0, 800, 572},
         {0, 0, 800, 572},
         {0, 0, 800, 571},
         false},
        {"ZELCab 1008 wide",
         PlayerKind::Zelcab,
         240,
         kScreen,
         {0, 0, 800, 571},
         {0, 0, 1008, 571},
         {0, 0, 1008, 701},
         false},
        {"ZELCab 30 taller, 8 wider: 4:3 from the height",
         PlayerKind::Zelcab,
         240,
         kScreen,
         {0, 0, 800, 571},
         {0, 0, 808, 601},
         {0, 0, 840, 597},
         false},
        {"ZELCab at least 600 wide, then 445 high",
         PlayerKind::Zelcab,
         240,
         kScreen,
         {0, 0, 800, 571},
         {0, 0, 500, 571},
         {0, 0, 600, 445},
         false},
        {"ZELCab at most 1008 wide",
         PlayerKind::Zelcab,
         240,
         kScreen,
         {0, 0, 800, 571},
         {0, 0, 1400, 571},
         {0, 0, 1008, 701},
         false},
        {"left and top stay",
         PlayerKind::Zelcab,
         240,
         kScreen,
         {100, 50, 900, 621},
         {100, 50, 1100, 621},
         {100, 50, 1100, 747},
         false},
        {"Pocketreel starts from the photo width",
         PlayerKind::Pocketreel,
         395,
         kScreen,
         {0, 0, 549, 450},
         {0, 0, 549, 450},
         {0, 0, 549, 383},
         false},
        {"Pocketreel at least 349 wide",
         PlayerKind::Pocketreel,
         240,
         kScreen,
         {0, 0, 337, 292},
         {0, 0, 337, 292},
         {0, 0, 349, 257},
         false},
        {"Pocketreel grows freely below its limits",
         PlayerKind::Pocketreel,
         395,
         kScreen,
         {0, 0, 549, 383},
         {0, 0, 600, 383},
         {0, 0, 600, 415},
         false},
        {"Pocketreel 30 taller: 4:3 from the height",
         PlayerKind::Pocketreel,
         395,
         kScreen,
         {0, 0, 549, 383},
         {0, 0, 552, 413},
         {0, 0, 589, 407},
         false},
        {"Pocketreel no wider than its photos allow",
         PlayerKind::Pocketreel,
         395,
         kScreen,
         {0, 0, 549, 383},
         {0, 0, 2000, 383},
         {0, 0, 818, 551},
         true},
        {"Pocketreel largest for the default photos",
         PlayerKind::Pocketreel,
         240,
         kScreen,
         {0, 0, 349, 257},
         {0, 0, 2000, 257},
         {0, 0, 501, 353},
         true},
        {"Pocketreel no wider than the screen",
         PlayerKind::Pocketreel,
         395,
         700,
         {0, 0, 549, 383},
         {0, 0, 900, 383},
         {0, 0, 700, 477},
         true},
        {"Pocketreel no wider than 1008",
         PlayerKind::Pocketreel,
         728,
         1600,
         {0, 0, 549, 383},
         {0, 0, 1200, 383},
         {0, 0, 1008, 669},
         true},
        // Narrower but taller: the width leads, and the height asked for reaches the maximum.
        {"Pocketreel asked for its largest height",
         PlayerKind::Pocketreel,
         240,
         kScreen,
         {0, 0, 500, 351},
         {0, 0, 416, 414},
         {0, 0, 416, 299},
         true},
    };
    for (const Case& c : cases) {
        // Starts opposite to the expected value, so a pass proves the rule wrote it.
        bool atLimit = !c.atLimit;
        // Left and top are kept and only right and bottom move, as the case with corner 100,50
        // shows.
        const RECT got = ApplyPlayerSizeRule(c.kind, c.requested, c.previous, c.photoWidth,
                                             c.screenWidth, atLimit);
        EXPECT_EQ(Edges(got), Edges(c.result)) << c.what;
        EXPECT_EQ(atLimit, c.atLimit) << c.what;
    }
}

// A body with a red margin of 8 columns, drawn one to one across a window `width` wide; the margin
// stops 30 rows above the bottom, whose rows turn white 2 columns right of it, and a few rows in
// its middle have a red hole. Each header column carries its own number.
struct Skin {
    // The book has a 14-column margin, a 64-row header and a fixed 624-row body. The compact skin
    // has a 10-column margin, a 36-row header and a body filling the rest of its height for that
    // width.
    Skin(PlayerKind kind, int width) : kind(kind), width(width) {
        const bool book = kind == PlayerKind::Zelcab;
        const int margin = book ? 14 : 10, header = book ? 64 : 36;
        const int height = player::PlayerSkinHeight(kind, width);
        QImage body(width - margin, book ? 624 : height - margin - header, QImage::Format_RGB32);
        body.fill(kBody);
        for (int y = 0; y < body.height(); ++y) {
            // The red margin covers columns 0 to 7 and stops 30 rows above the body's bottom.
            for (int x = 0; x < 8 && y < body.height() - 30; ++x) body.setPixel(x, y, kKey);
            // The last 10 rows turn white from column 10 onwards.
            if (y >= body.height() - 10)
                for (int x = 10; x < body.width(); ++x) body.setPixel(x, y, kWhite);
        }
        // A 6-row red hole in the middle column, rows 200 to 205, checked by the shape test.
        for (int y = 200; y < 206; ++y) body.setPixel(body.width() / 2, y, kKey);
        // The header source is always 1008 wide. Each column stores its own number, low byte in
        // red and high byte in green, so HeaderColumn can tell which source column was drawn
        // where.
        QImage top(1008, header, QImage::Format_RGB32);
        for (int x = 0; x < top.width(); ++x)
            for (int y = 0; y < top.height(); ++y) top.setPixel(x, y, qRgb(x & 0xFF, x >> 8, 0x80));
        // Both pictures go in as 24-bit DIBs, and the composed DIB is read back as RGB32 for pixel
        // checks.
        skin = RenderPlayerFrameSkin(kind, width, BitmapToDib(body, BI_RGB, 24),
                                     BitmapToDib(top, BI_RGB, 24));
        image = DibToImage(skin.dib).convertToFormat(QImage::Format_RGB32);
    }
    // Forces full alpha so pixels compare equal to the qRgb constants.
    QRgb At(int x, int y) const { return image.pixel(x, y) | 0xFF000000; }
    // Undoes the header's encoding: source column 898 is red 130 and green 3, and 130 + 3 * 256 =
    // 898.
    int HeaderColumn(int x, int y) const { return qRed(At(x, y)) | (qGreen(At(x, y)) << 8); }

    PlayerKind kind;
    int width;
    zel::FrameSkin skin;
    QImage image;
};

// A pixel of a composed skin and the colour it must have.
struct Pixel {
    const char* what;
    int x, y;
    QRgb colour;
};

// Checks every listed pixel and, on failure, prints its name, position and actual colour in hex.
void ExpectPixels(const Skin& s, std::initializer_list<Pixel> pixels) {
    for (const Pixel& p : pixels)
        EXPECT_EQ(s.At(p.x, p.y), p.colour)
            << p.what << " at " << p.x << "," << p.y << ": " << std::hex << s.At(p.x, p.y);
}

TEST(PlayerFrameSkin, BookSkinHasItsHeaderEdgesAndTransparentCorner) {
    const Skin s(PlayerKind::Zelcab, 1008);
    // 701 is the height the size rule gives a 1008-wide book.
    ASSERT_EQ(s.image.size(), QSize(1008, 701));
    EXPECT_EQ(s.skin.skinLeft, 8);
    EXPECT_EQ(s.skin.cornerStrip, 2);
    const int W = 1008, H = 701;
    EXPECT_EQ(s.HeaderColumn(0, 30), 2);  // the header from column 10 - 8
    // The header is drawn shifted by 2 columns, except its last 110 columns, which always show
    // source columns 898 to 1007, the source's right end.
    EXPECT_EQ(s.HeaderColumn(W - 111, 30), W - 111 + 2);
    EXPECT_EQ(s.HeaderColumn(W - 110, 30), 898);  // its right end, whatever the width
    // The right side runs outline, white band, second edge, fill and shadow. The grey blocks below
    // the header and the transparent bottom-left corner, which is key colour up to 24 rows above
    // the bottom, are checked at single pixels.
    ExpectPixels(s, {
        {"body", 500, 300, kBody},
        {"red margin", 3, 300, kKey},
        {"outline", W - 14, 300, Grey(102)},
        {"white band", W - 11, 300, kWhite},
        {"second edge", W - 10, 300, Grey(102)},
        {"bottom fill at the right", W - 2, 300, Grey(99)},
        {"shadow at the right", W - 1, 300, Grey(60)},
        {"edge block", W - 13, 66, Grey(128)},
        {"third edge block", W - 9, 75, Grey(128)},
        {"lowest edge block", W - 6, 78, Grey(128)},
        {"shadow step", W - 12, 70, Grey(60)},
        {"corner strip", 9, H - 10, Grey(99)},
        {"white band after the strip", 10, H - 10, kWhite},
        {"bottom fill", 500, H - 2, Grey(99)},
        {"bottom shadow", 500, H - 1, Grey(60)},
        {"transparent corner", 3, H - 1, kKey},
        {"transparent corner, top", 7, H - 24, kKey},
        {"above the transparent corner", 7, H - 25, kBody},
    });
}

TEST(PlayerFrameSkin, CompactSkinHasItsHeaderEdgesAndTransparentCorner) {
    const Skin s(PlayerKind::Pocketreel, 549);
    // 383 is the height the size rule gives a 549-wide compact player.
    ASSERT_EQ(s.image.size(), QSize(549, 383));
    EXPECT_EQ(s.skin.skinLeft, 8);
    EXPECT_EQ(s.skin.cornerStrip, 2);
    const int W = 549, H = 383;
    // Unlike the book, every column of the compact header is shifted by 2, its right end included.
    for (int x : {0, 100, W - 1}) EXPECT_EQ(s.HeaderColumn(x, 20), 2 + x) << x;
    // The same layers as the book with narrower edges; the transparent corner reaches 20 rows
    // above the bottom instead of 24.
    ExpectPixels(s, {
        {"body", 300, 200, kBody},
        {"red margin", 3, 200, kKey},
        {"outline", W - 10, 200, Grey(102)},
        {"white band", W - 9, 200, kWhite},
        {"first edge", W - 8, 200, Grey(102)},
        {"bottom fill at the right", W - 2, 200, Grey(99)},
        {"shadow at the right", W - 1, 200, Grey(60)},
        {"edge block", W - 9, 38, Grey(128)},
        {"lowest edge block", W - 5, 47, Grey(128)},
        {"shadow step", W - 8, 42, Grey(60)},
        {"corner strip", 9, H - 6, Grey(99)},
        {"white band after the strip", 10, H - 6, kWhite},
        {"bottom fill", 300, H - 2, Grey(99)},
        {"bottom shadow", 300, H - 1, Grey(60)},
        {"transparent corner", 3, H - 1, kKey},
        {"transparent corner, top", 7, H - 20, kKey},
        {"above the transparent corner", 7, H - 21, kBody},
    });
}

// Form 1 is the whole book; form 0 leaves out the header and the grey edge blocks beside the
// rows below it. Each row runs from its first to its last pixel that is not the key colour.
TEST(PlayerFrameRegion, ShapesCutAlongTheKeyColourWithAndWithoutTheHeader) {
    // A point, and whether it must lie inside the shape with the header (form 1) and without it
    // (form 0).
    struct Point {
        const char* what;
        int x, y;
        bool inForm1, inForm0;
    };
    const struct {
        PlayerKind kind;
        int width;
        std::vector<Point> points;
    } cases[] = {
        {PlayerKind::Zelcab,
         1008,
         {{"header", 500, 10, true, false},
          {"header's last row", 500, 63, true, false},
          {"first row of the body", 500, 64, true, true},
          {"red margin", 3, 300, false, false},
          {"body's first column", 8, 300, true, true},
          {"red hole inside the book", 497, 266, true, true},
          {"right edge", 1007, 300, true, true},
          {"edge block below the header", 1007, 66, true, false},
          {"outline beside the edge blocks", 994, 66, true, true},
          {"transparent corner", 3, 700, false, false},
          {"bottom row after the corner", 8, 700, true, true}}},
        {PlayerKind::Pocketreel,
         549,
         {{"header", 300, 10, true, false},
          {"header's last row", 300, 35, true, false},
          {"first row of the body", 300, 36, true, true},
          {"red margin", 3, 200, false, false},
          {"body's first column", 8, 200, true, true},
          {"red hole inside the book", 269, 238, true, true},
          {"right edge", 548, 200, true, true},
          {"edge block below the header", 540, 38, false, false},
          {"outline beside the edge blocks", 539, 38, true, true},
          {"lower edge block", 542, 44, false, false},
          {"edge beside the lower block", 541, 44, true, true},
          {"transparent corner", 3, 382, false, false},
          {"bottom row after the corner", 8, 382, true, true}}},
    };
    for (const auto& c : cases) {
        const Skin s(c.kind, c.width);
        for (const Point& p : c.points) {
            // The hole points must be key-coloured in the skin, so finding them inside both shapes
            // proves rows are filled between their ends rather than cut at every key pixel.
            if (std::string(p.what).find("hole") != std::string::npos) {
                ASSERT_EQ(s.At(p.x, p.y), kKey) << "the hole is in the skin";
            }
        }
        // The shape is cut from the composed DIB itself.
        const QRegion whole = PlayerFrameRegion(c.kind, s.skin.dib, 1);
        const QRegion page = PlayerFrameRegion(c.kind, s.skin.dib, 0);
        // Every point is checked against both forms, including those outside both, such as the red
        // margin and the transparent corner.
        for (const Point& p : c.points) {
            EXPECT_EQ(whole.contains(QPoint(p.x, p.y)), p.inForm1)
                << static_cast<int>(c.kind) << " form 1, " << p.what;
            EXPECT_EQ(page.contains(QPoint(p.x, p.y)), p.inForm0)
                << static_cast<int>(c.kind) << " form 0, " << p.what;
        }
    }
}

}  // namespace
