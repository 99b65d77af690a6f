/*
 * Store writes text into a fixed-size byte field, keeping one byte for the NUL and cutting only at
 * a whole UTF-8 character, then zero-fills the rest. Load reads back up to a NUL or the field's
 * end. The little-endian helpers are checked by round trips.
 */
#include "platform/FixedText.h"

#include <gtest/gtest.h>

#include "platform/ByteOrder.h"

TEST(FixedText, CutsAtCharacterBoundaryAndPadsWithNul) {
    struct Case {
        std::string text;
        size_t capacity;
        std::string stored;
    } cases[] = {
        {"abc", 8, "abc"},
        {"abcdefgh", 8, "abcdefg"},
        {"ab\xC3\xA9", 4, "ab"},             // "é" would lose its second byte
        {"a\xE2\x82\xAC", 5, "a\xE2\x82\xAC"},  // "€" fits exactly with its NUL
        {"x", 1, ""},
    };
    // With capacity 8, "abcdefgh" keeps 7 bytes because one byte goes to the NUL. With capacity 1,
    // nothing but the NUL fits.
    for (const auto& c : cases) {
        uint8_t field[16];
        // The 0xAA fill makes any write past the capacity visible to the check below.
        std::memset(field, 0xAA, sizeof field);
        fixedtext::Store(field, c.capacity, c.text);
        EXPECT_EQ(fixedtext::Load(field, c.capacity), c.stored) << c.text;
        for (size_t i = c.stored.size(); i < c.capacity; ++i) EXPECT_EQ(field[i], 0) << c.text;
        EXPECT_EQ(field[c.capacity], 0xAA) << "wrote past the field for " << c.text;
    }
}

TEST(FixedText, LoadStopsAtFieldEndWithoutNul) {
    const uint8_t field[4] = {'w', 'x', 'y', 'z'};
    EXPECT_EQ(fixedtext::Load(field, 4), "wxyz");
}

TEST(ByteOrder, RoundTripsLittleEndian) {
    uint8_t b[8];
    le::Write32(b, 0x11223344);
    // Little-endian order puts the least significant byte first.
    EXPECT_EQ(b[0], 0x44);
    EXPECT_EQ(le::Read32(b), 0x11223344u);
    le::WriteS32(b, -2);
    EXPECT_EQ(le::ReadS32(b), -2);
    le::Write64(b, 0x0102030405060708ull);
    EXPECT_EQ(le::Read64(b), 0x0102030405060708ull);
    le::Write16(b, 0xBEEF);
    EXPECT_EQ(le::Read16(b), 0xBEEF);
}
