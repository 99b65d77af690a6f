/*
 * Tests the text helpers: thousands grouping of 64-bit numbers, splitting on a separator that may
 * be longer than one character, and substring search that ignores case.
 */
#include "core/files/TextHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(TextHelpers, FormatThousandsGroupsFromTheRight) {
    const struct {
        int64_t number;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {3221225472, "3,221,225,472"},
        {-1234, "-1,234"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    // 3221225472 needs more than 32 bits, and the int64 minimum has no positive counterpart, yet
    // both are grouped like any other number.
    for (const auto& c : cases) EXPECT_EQ(FormatThousands(c.number), c.text);
}

TEST(TextHelpers, SplitStringKeepsEmptyPiecesAndCountsWhatWasThere) {
    std::vector<std::string> pieces;
    // Two separators give three pieces, and the empty piece between them is kept.
    EXPECT_EQ(SplitString("a||b", pieces, "|"), 3);
    EXPECT_EQ(pieces, (std::vector<std::string>{"a", "", "b"}));

    // Pieces are appended, and the return is the vector's whole size: 3 earlier pieces plus 1
    // gives 4.
    EXPECT_EQ(SplitString("whole", pieces, "|"), 4);  // appended, earlier elements count
    EXPECT_EQ(pieces.back(), "whole");

    std::vector<std::string> fresh;
    // Even empty text yields one empty piece.
    EXPECT_EQ(SplitString("", fresh, "|"), 1);
    EXPECT_EQ(fresh, (std::vector<std::string>{""}));

    fresh.clear();
    // A trailing separator leaves an empty last piece.
    EXPECT_EQ(SplitString("x, y, ", fresh, ", "), 3);
    EXPECT_EQ(fresh, (std::vector<std::string>{"x", "y", ""}));

    fresh.clear();  // an empty separator cannot split: the text stays whole
    EXPECT_EQ(SplitString("abc", fresh, ""), 1);
}

TEST(TextHelpers, ContainsNoCase) {
    EXPECT_TRUE(ContainsNoCase("/home/u/Mnemora/Folder-Album", "folder-album"));
    // The case of non-ASCII letters is ignored as well.
    EXPECT_TRUE(ContainsNoCase("Straße ÄRGER", "äRger"));
    EXPECT_TRUE(ContainsNoCase("abc", ""));
    // Only case is ignored: a space does not match a hyphen.
    EXPECT_FALSE(ContainsNoCase("Folder Album", "folder-album"));
}
