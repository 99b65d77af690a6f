/*
 * Expects the version queries to answer Windows 2000 or later, never 95 or NT 4.
 */
#include "core/files/SystemVersion.h"

#include <gtest/gtest.h>

TEST(SystemVersion, AnswersAsTheNtFamilyVersionFiveOrLater) {
    EXPECT_FALSE(IsWindows95());
    EXPECT_FALSE(IsWindowsNT4());
    EXPECT_TRUE(IsWin2000OrLater());
}
