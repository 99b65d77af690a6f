/*
 * Checks a 32-bit section of 10×5 pixels: its width is rounded up to 12, so 12 × 4 gives 48 bytes
 * a row, and Row(0) is the image's bottom line, y = 4.
 */
#include "platform/DibSection.h"

#include <gtest/gtest.h>

namespace {

TEST(DibSection, RowsAreAlignedAndBottomUp) {
    CDibSection section;
    section.Create(10, 5, 32);
    ASSERT_TRUE(section.IsValid());
    EXPECT_EQ(section.AlignedWidth(), 12);
    EXPECT_EQ(section.RowLength(), 48);
    section.Row(0)[2] = 0xFF;  // bottom line, first pixel, red
    EXPECT_EQ(section.Image().pixel(0, 4) & 0xFFFFFF, 0xFF0000u);
    section.Destroy();
    EXPECT_FALSE(section.IsValid());
    EXPECT_EQ(section.Row(0), nullptr);
}

}  // namespace
