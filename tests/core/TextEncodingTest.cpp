/*
 * Tests the six-bit text encoding: each three-byte group becomes four letters of the alphabet in
 * the current key material, and a short last group is padded with '='. Decoding reverses this for
 * every length, skips characters outside the alphabet, and turns partial groups into fewer bytes.
 * An enciphered variant round-trips only under the key it was written with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/account/KeyMaterial.h"
#include "core/account/TextEncoding.h"

namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

char Letter(int sixBits) { return CurrentKeyMaterial().text64Alphabet[sixBits]; }

TEST(TextEncoding, GroupTakesSixBitsAtATimeFromTheTop) {
    // The bits 11111100 00001111 11000001 split from the top as 111111, 000000, 111111, 000001.
    const uint8_t in[3] = {0b11111100, 0b00001111, 0b11000001};
    char out[4];
    EncodeText64Group(in, out);
    EXPECT_EQ(out[0], Letter(0b111111));
    EXPECT_EQ(out[1], Letter(0b000000));
    EXPECT_EQ(out[2], Letter(0b111111));
    EXPECT_EQ(out[3], Letter(0b000001));
}

TEST(TextEncoding, ShortLastGroupIsPaddedWithEquals) {
    EXPECT_EQ(EncodeText64({}), "");
    const std::string one = EncodeText64(Bytes("a"));
    const std::string two = EncodeText64(Bytes("ab"));
    const std::string three = EncodeText64(Bytes("abc"));
    // One byte still takes a full group of four characters, two of them padding.
    EXPECT_EQ(one.size(), 4u);
    EXPECT_EQ(one.substr(2), "==");
    EXPECT_EQ(two.size(), 4u);
    EXPECT_EQ(two.substr(3), "=");
    EXPECT_EQ(three.size(), 4u);
    EXPECT_EQ(three.find('='), std::string::npos);
    // Seven bytes make two full groups and one short one, so 3 × 4 = 12 characters.
    EXPECT_EQ(EncodeText64(Bytes("abcdefg")).size(), 12u);
}

TEST(TextEncoding, DecodingReversesEncodingForEveryLength) {
    std::vector<uint8_t> data;
    for (int length = 0; length < 40; ++length) {
        EXPECT_EQ(DecodeText64(EncodeText64(data)), data) << "length " << length;
        // The byte appended grows with the length (modulo 256), so each pass checks a new tail
        // length, starting from empty.
        data.push_back(static_cast<uint8_t>(length * 97 + 13));
    }
}

TEST(TextEncoding, DecodingSkipsCharactersOutsideTheAlphabet) {
    const std::vector<uint8_t> data = Bytes("Photo Protector");
    std::string text = EncodeText64(data);
    std::string noisy;
    for (size_t k = 0; k < text.size(); ++k) {
        noisy += text[k];
        // Puts CR, LF, space and '=' after every third character, starting with the first.
        if (k % 3 == 0) noisy += "\r\n =";
    }
    EXPECT_EQ(DecodeText64(noisy), data);
}

TEST(TextEncoding, PartialGroupsDecodeToFewerBytes) {
    const std::string text = EncodeText64(Bytes("xyz"));
    // One letter carries six bits, too few for a byte; two carry 12 bits (one byte); three carry
    // 18 bits (two bytes).
    EXPECT_EQ(DecodeText64(text.substr(0, 1)).size(), 0u);
    EXPECT_EQ(DecodeText64(text.substr(0, 2)), Bytes("x"));
    EXPECT_EQ(DecodeText64(text.substr(0, 3)), Bytes("xy"));

    const uint8_t none[4] = {kText64Absent, kText64Absent, kText64Absent, kText64Absent};
    uint8_t out[3];
    // A group of four absent marks writes nothing, so the returned end equals the start.
    EXPECT_EQ(DecodeText64Group(none, out), out);
}

TEST(TextEncoding, EncipheredTextRoundTripsUnderItsKey) {
    const Rc4Key key = StoredPasswordKey();
    const std::vector<uint8_t> tail = Bytes("word-of-thirty-characters-long");
    const std::string text = Rc4EncodeText64(tail, key);
    // Thirty bytes make ten full groups, so 10 × 4 = 40 characters with no padding.
    EXPECT_EQ(text.size(), 40u);
    EXPECT_NE(DecodeText64(text), tail) << "the text holds enciphered bytes";
    EXPECT_EQ(DecodeText64Rc4(text, key), tail);
    EXPECT_NE(DecodeText64Rc4(text, Rc4KeyFromText("another key")), tail);
}

}  // namespace
