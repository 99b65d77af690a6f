#include <gtest/gtest.h>

#include "editor/app/PicturePrinting.h"

namespace {

TEST(PicturePrinting, PlacementKeepsThePhysicalSizeOrShrinksToThePageCentred) {
    const QRect page(0, 0, 4800, 6600);  // A4-ish at 600 dpi
    struct Case {
        QSize picture;
        QSizeF dpi;
        QRect expected;
    } cases[] = {
        // 4 x 2 inches at 300 dpi stay 4 x 2 inches at 600 dpi, centred.
        {{1200, 600}, {300, 300}, QRect(1200, 2700, 2400, 1200)},
        // Too wide for the page: made as wide as the page, proportions kept.
        {{9600, 2400}, {300, 300}, QRect(0, 2700, 4800, 1200)},
        // Too tall: as tall as the page.
        {{1000, 13200}, {300, 300}, QRect(2150, 0, 500, 6600)},
        // No resolution in the file: taken at 96 dpi.
        {{96, 48}, {0, 0}, QRect(2100, 3150, 600, 300)},
        // Different resolutions across and down.
        {{300, 300}, {300, 150}, QRect(2100, 2700, 600, 1200)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imager::PrintedPlacement(c.picture, c.dpi, page, QSizeF(600, 600)), c.expected)
            << c.picture.width() << "x" << c.picture.height();
    EXPECT_TRUE(imager::PrintedPlacement({}, {300, 300}, page, {600, 600}).isEmpty());
    EXPECT_TRUE(imager::PrintedPlacement({10, 10}, {300, 300}, QRect(), {600, 600}).isEmpty());
    // Offset printable areas keep their offset.
    EXPECT_EQ(imager::PrintedPlacement({600, 600}, {600, 600}, QRect(100, 200, 600, 600), {600, 600}),
              QRect(100, 200, 600, 600));
}

}  // namespace
