/*
 * Checks the RC4 routines: Rc4Init builds a state from a key, and Rc4Crypt XORs that state's
 * keystream into a buffer and advances the state. Rc4KeyFromText turns text into a 128-byte key,
 * and Rc4CryptWithKey is checked to give the same bytes as one Init followed by one Crypt over the
 * whole buffer. The tests compare keystream excerpts with RFC 6229, check that calls made piece by
 * piece continue one keystream, check that a second pass undoes the first, and check that the zero
 * padding of a text key is part of the key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/account/Rc4.h"

namespace {

// Each pair of hex digits becomes one byte, so every key and excerpt in the table has an even
// length.
std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t k = 0; k < hex.size(); k += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(k, 2), nullptr, 16)));
    return bytes;
}

// The output is lowercase, so it can be compared as text with the lowercase excerpts in the table.
std::string ToHex(const uint8_t* bytes, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (size_t k = 0; k < n; ++k) {
        hex.push_back(digits[bytes[k] >> 4]);
        hex.push_back(digits[bytes[k] & 15]);
    }
    return hex;
}

// The sixteen keystream bytes expected at a byte offset into the stream.
struct KeystreamAt {
    size_t offset;
    const char* hex;
};

struct Rfc6229Case {
    const char* key;
    std::vector<KeystreamAt> keystream;
};

// Keystream excerpts of RFC 6229 for keys of 40, 128 and 256 bits.
const Rfc6229Case kRfc6229[] = {
    {"0102030405",
     {{0, "b2396305f03dc027ccc3524a0a1118a8"},
      {16, "6982944f18fc82d589c403a47a0d0919"},
      {240, "28cb1132c96ce286421dcaadb8b69eae"},
      {1008, "45129048e6a0ed0b56b490338f078da5"},
      {4080, "068326a2118416d21f9d04b2cd1ca050"},
      {4096, "ff25b58995996707e51fbdf08b34d875"}}},
    {"0102030405060708090a0b0c0d0e0f10",
     {{0, "9ac7cc9a609d1ef7b2932899cde41b97"},
      {256, "d39d566bc6bce3010768151549f3873f"},
      {4096, "a36a4c301ae8ac13610ccbc12256cacc"}}},
    {"833222772a",
     {{0, "80ad97bdc973df8a2e879e92a497efda"}, {1024, "7828d074119cab5c22b294d7a9bfa0bb"}}},
    {"1ada31d5cf688221c109163908ebe51d",
     {{0, "5442ccb9d5c7a086b1a3429bc686c29b"}, {1008, "312bee3de56a57f8753b6949019d7b2c"}}},
    {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20",
     {{0, "eaa6bd25880bf93d3f5d1e4ca2611d91"}}},
};

TEST(Rc4, MatchesRfc6229Keystreams) {
    for (const Rfc6229Case& c : kRfc6229) {
        const std::vector<uint8_t> key = FromHex(c.key);
        Rc4State state;
        Rc4Init(key.data(), key.size(), state);
        // The buffer is 4096 + 16 bytes, so the excerpt at offset 4096 still fits. It starts as
        // zeros, so after Rc4Crypt it holds the bare keystream.
        std::vector<uint8_t> stream(4112, 0);
        Rc4Crypt(stream.data(), stream.size(), state);
        for (const KeystreamAt& at : c.keystream)
            EXPECT_EQ(ToHex(stream.data() + at.offset, 16), at.hex)
                << "key " << c.key << " offset " << at.offset;
    }
}

// The state carries i and j between calls: pieces of any size continue one keystream, which is
// what a file enciphered block by block relies on.
TEST(Rc4, CallsOnOneStateContinueTheKeystream) {
    // Rc4CryptWithKey over the whole buffer gives the reference that the pieces must match.
    const Rc4Key key = Rc4KeyFromText("continuation");
    std::vector<uint8_t> whole(1000), pieces(1000);
    for (size_t k = 0; k < whole.size(); ++k) whole[k] = pieces[k] = static_cast<uint8_t>(k);
    Rc4CryptWithKey(whole.data(), key, whole.size());

    Rc4State state;
    Rc4Init(key.data(), key.size(), state);
    size_t at = 0;
    // The pieces add up to 5 + 7 + 1 + 8 + 9 + 16 + 954 = 1000, so they cover the buffer exactly.
    // Odd sizes and a single byte check that no piece restarts or skips the stream.
    for (size_t piece : {5u, 7u, 1u, 8u, 9u, 16u, 954u}) {
        Rc4Crypt(pieces.data() + at, piece, state);
        at += piece;
    }
    ASSERT_EQ(at, pieces.size());
    EXPECT_EQ(whole, pieces);
}

TEST(Rc4, CryptTwiceRestoresTheBuffer) {
    const Rc4Key key = Rc4KeyFromText("symmetric");
    std::vector<uint8_t> data = {'p', 'h', 'o', 't', 'o', 0, 1, 2, 255};
    const std::vector<uint8_t> original = data;
    Rc4CryptWithKey(data.data(), key, data.size());
    // Without this check, a Crypt that changed nothing would also pass the restore check below.
    EXPECT_NE(data, original);
    Rc4CryptWithKey(data.data(), key, data.size());
    EXPECT_EQ(data, original);
}

// A 20-character key text is those 20 bytes and 108 zeros: the schedule sees all 128.
TEST(Rc4, KeyTextIsPaddedWithZerosTo128Bytes) {
    const Rc4Key key = Rc4KeyFromText("twenty characters!!!");
    std::vector<uint8_t> padded(128, 0);
    std::copy_n("twenty characters!!!", 20, padded.begin());
    EXPECT_TRUE(std::equal(padded.begin(), padded.end(), key.begin()));

    // Both buffers start as zeros, so each holds only its keystream. The RC4 key schedule cycles
    // through the key by its length, so a 20-byte key and the same bytes followed by 108 zeros
    // give different streams.
    uint8_t a[32] = {}, b[32] = {};
    Rc4CryptWithKey(a, key, sizeof a);
    Rc4State state;
    Rc4Init(reinterpret_cast<const uint8_t*>("twenty characters!!!"), 20, state);
    Rc4Crypt(b, sizeof b, state);
    EXPECT_NE(0, memcmp(a, b, sizeof a)) << "the zero bytes are part of the key";
}

}  // namespace
