/*
 * Checks the MD5 routines against the RFC 1321 test vectors, checks that the raw digest holds the
 * bytes its hex form spells, and checks that feeding data in pieces through Md5::Update gives the
 * one-shot digest.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/account/Md5.h"

namespace {

struct Vector {
    std::string message;
    const char* hex;
};

// The test suite of RFC 1321.
const Vector kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, MatchesRfc1321Vectors) {
    for (const Vector& v : kRfc1321) {
        // 32 hex digits plus the terminating NUL that EXPECT_STREQ relies on.
        char hex[33];
        Md5Hex(v.message.data(), v.message.size(), hex);
        EXPECT_STREQ(hex, v.hex) << '"' << v.message << '"';
        EXPECT_EQ(Md5HexString(v.message.data(), v.message.size()), v.hex);
    }
}

TEST(Md5, RawDigestIsTheHexDigitsAsBytes) {
    uint8_t digest[16];
    Md5Digest("abc", 3, digest);
    // The hex of "abc" begins 90 and ends 72, so byte 0 is the first two digits and byte 15 the
    // last two.
    EXPECT_EQ(digest[0], 0x90);
    EXPECT_EQ(digest[15], 0x72);
}

// Feeding the data in pieces of every size around the 64-byte block must not change the
// digest: the buffering across blocks and the padding at 55/56/64 bytes are where it breaks.
TEST(Md5, IncrementalUpdatesGiveTheOneShotDigest) {
    std::string data;
    // k * 31 + 7, truncated to char, gives 300 varied bytes that are the same on every run.
    for (int k = 0; k < 300; ++k) data.push_back(static_cast<char>(k * 31 + 7));
    for (size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 300u}) {
        uint8_t whole[16];
        Md5Digest(data.data(), length, whole);
        for (size_t piece : {1u, 3u, 63u, 64u, 65u}) {
            Md5 md5;
            // The last piece is shortened to what is left: length 55 with pieces of 64 is a single
            // Update of 55 bytes.
            for (size_t at = 0; at < length; at += piece)
                md5.Update(data.data() + at, std::min(piece, length - at));
            uint8_t pieces[16];
            md5.Final(pieces);
            EXPECT_EQ(0, memcmp(whole, pieces, 16)) << "length " << length << " piece " << piece;
        }
    }
}

}  // namespace
