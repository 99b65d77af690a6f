/*
 * Computes MD5 incrementally. Update keeps a partial 64-byte block in m_block and sends whole
 * blocks to TransformBlock, which runs the four 16-step rounds on the block's little-endian words
 * and adds the result into m_state. Final pads through Update itself, so the padding and the
 * length field pass through the same buffering, then writes the state words little-endian. The
 * free functions wrap one Md5 object for a one-shot digest, raw or as hex.
 */
#include "core/account/Md5.h"

#include <cstring>

#include "platform/ByteOrder.h"

namespace {

// The step calls pass shifts from 4 to 23 only, never 0 or 32, where the right shift would be
// undefined.
inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// One step of each round; the forms of F and G need one operation fewer than the textbook ones.
#define MD5_STEP_F(a, b, c, d, x, s, t) \
    a += ((d) ^ ((b) & ((c) ^ (d)))) + (x) + (t); a = RotateLeft(a, s) + (b)
// c ^ (d & (b ^ c)) takes b's bit where d's is 1 and c's elsewhere; F's form likewise takes c
// where b is 1 and d elsewhere.
#define MD5_STEP_G(a, b, c, d, x, s, t) \
    a += ((c) ^ ((d) & ((b) ^ (c)))) + (x) + (t); a = RotateLeft(a, s) + (b)
#define MD5_STEP_H(a, b, c, d, x, s, t) \
    a += ((b) ^ (c) ^ (d)) + (x) + (t); a = RotateLeft(a, s) + (b)
#define MD5_STEP_I(a, b, c, d, x, s, t) \
    a += ((c) ^ ((b) | ~(d))) + (x) + (t); a = RotateLeft(a, s) + (b)

// The roles of a, b, c and d rotate from step to step by the order of the arguments, so no values
// are moved between steps.
void TransformBlock(uint32_t state[4], const uint8_t* block) {
    uint32_t x[16];
    // Words are read little-endian whatever the host's byte order, as the algorithm defines them.
    for (int k = 0; k < 16; ++k) x[k] = le::Read32(block + 4 * k);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    MD5_STEP_F(a, b, c, d, x[0], 7, 0xd76aa478);
    MD5_STEP_F(d, a, b, c, x[1], 12, 0xe8c7b756);
    MD5_STEP_F(c, d, a, b, x[2], 17, 0x242070db);
    MD5_STEP_F(b, c, d, a, x[3], 22, 0xc1bdceee);
    MD5_STEP_F(a, b, c, d, x[4], 7, 0xf57c0faf);
    MD5_STEP_F(d, a, b, c, x[5], 12, 0x4787c62a);
    MD5_STEP_F(c, d, a, b, x[6], 17, 0xa8304613);
    MD5_STEP_F(b, c, d, a, x[7], 22, 0xfd469501);
    MD5_STEP_F(a, b, c, d, x[8], 7, 0x698098d8);
    MD5_STEP_F(d, a, b, c, x[9], 12, 0x8b44f7af);
    MD5_STEP_F(c, d, a, b, x[10], 17, 0xffff5bb1);
    MD5_STEP_F(b, c, d, a, x[11], 22, 0x895cd7be);
    MD5_STEP_F(a, b, c, d, x[12], 7, 0x6b901122);
    MD5_STEP_F(d, a, b, c, x[13], 12, 0xfd987193);
    MD5_STEP_F(c, d, a, b, x[14], 17, 0xa679438e);
    MD5_STEP_F(b, c, d, a, x[15], 22, 0x49b40821);

    MD5_STEP_G(a, b, c, d, x[1], 5, 0xf61e2562);
    MD5_STEP_G(d, a, b, c, x[6], 9, 0xc040b340);
    MD5_STEP_G(c, d, a, b, x[11], 14, 0x265e5a51);
    MD5_STEP_G(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    MD5_STEP_G(a, b, c, d, x[5], 5, 0xd62f105d);
    MD5_STEP_G(d, a, b, c, x[10], 9, 0x02441453);
    MD5_STEP_G(c, d, a, b, x[15], 14, 0xd8a1e681);
    MD5_STEP_G(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    MD5_STEP_G(a, b, c, d, x[9], 5, 0x21e1cde6);
    MD5_STEP_G(d, a, b, c, x[14], 9, 0xc33707d6);
    MD5_STEP_G(c, d, a, b, x[3], 14, 0xf4d50d87);
    MD5_STEP_G(b, c, d, a, x[8], 20, 0x455a14ed);
    MD5_STEP_G(a, b, c, d, x[13], 5, 0xa9e3e905);
    MD5_STEP_G(d, a, b, c, x[2], 9, 0xfcefa3f8);
    MD5_STEP_G(c, d, a, b, x[7], 14, 0x676f02d9);
    MD5_STEP_G(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    MD5_STEP_H(a, b, c, d, x[5], 4, 0xfffa3942);
    MD5_STEP_H(d, a, b, c, x[8], 11, 0x8771f681);
    MD5_STEP_H(c, d, a, b, x[11], 16, 0x6d9d6122);
    MD5_STEP_H(b, c, d, a, x[14], 23, 0xfde5380c);
    MD5_STEP_H(a, b, c, d, x[1], 4, 0xa4beea44);
    MD5_STEP_H(d, a, b, c, x[4], 11, 0x4bdecfa9);
    MD5_STEP_H(c, d, a, b, x[7], 16, 0xf6bb4b60);
    MD5_STEP_H(b, c, d, a, x[10], 23, 0xbebfbc70);
    MD5_STEP_H(a, b, c, d, x[13], 4, 0x289b7ec6);
    MD5_STEP_H(d, a, b, c, x[0], 11, 0xeaa127fa);
    MD5_STEP_H(c, d, a, b, x[3], 16, 0xd4ef3085);
    MD5_STEP_H(b, c, d, a, x[6], 23, 0x04881d05);
    MD5_STEP_H(a, b, c, d, x[9], 4, 0xd9d4d039);
    MD5_STEP_H(d, a, b, c, x[12], 11, 0xe6db99e5);
    MD5_STEP_H(c, d, a, b, x[15], 16, 0x1fa27cf8);
    MD5_STEP_H(b, c, d, a, x[2], 23, 0xc4ac5665);

    MD5_STEP_I(a, b, c, d, x[0], 6, 0xf4292244);
    MD5_STEP_I(d, a, b, c, x[7], 10, 0x432aff97);
    MD5_STEP_I(c, d, a, b, x[14], 15, 0xab9423a7);
    MD5_STEP_I(b, c, d, a, x[5], 21, 0xfc93a039);
    MD5_STEP_I(a, b, c, d, x[12], 6, 0x655b59c3);
    MD5_STEP_I(d, a, b, c, x[3], 10, 0x8f0ccc92);
    MD5_STEP_I(c, d, a, b, x[10], 15, 0xffeff47d);
    MD5_STEP_I(b, c, d, a, x[1], 21, 0x85845dd1);
    MD5_STEP_I(a, b, c, d, x[8], 6, 0x6fa87e4f);
    MD5_STEP_I(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    MD5_STEP_I(c, d, a, b, x[6], 15, 0xa3014314);
    MD5_STEP_I(b, c, d, a, x[13], 21, 0x4e0811a1);
    MD5_STEP_I(a, b, c, d, x[4], 6, 0xf7537e82);
    MD5_STEP_I(d, a, b, c, x[11], 10, 0xbd3af235);
    MD5_STEP_I(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    MD5_STEP_I(b, c, d, a, x[9], 21, 0xeb86d391);

    // The feed-forward: unsigned addition wraps modulo 2^32.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

#undef MD5_STEP_F
#undef MD5_STEP_G
#undef MD5_STEP_H
#undef MD5_STEP_I

}  // namespace

Md5::Md5() : m_state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

void Md5::ProcessBlocks(const uint8_t* data, size_t blockCount) {
    for (size_t n = 0; n < blockCount; ++n) TransformBlock(m_state, data + 64 * n);
}

// m_byteCount modulo 64 is the number of bytes already waiting in m_block. For example, with 10
// waiting and 100 arriving, 54 complete the block, which is processed; the 46 left hold no whole
// block and are copied to m_block. The count becomes 110, and 110 mod 64 is 46.
void Md5::Update(const void* data, size_t length) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t buffered = static_cast<size_t>(m_byteCount % 64);
    m_byteCount += length;
    if (buffered > 0) {
        const size_t take = length < 64 - buffered ? length : 64 - buffered;
        std::memcpy(m_block + buffered, bytes, take);
        bytes += take;
        length -= take;
        // The block is still not full, so all the new bytes are buffered and nothing is processed.
        if (buffered + take < 64) return;
        ProcessBlocks(m_block, 1);
    }
    ProcessBlocks(bytes, length / 64);
    // length & ~63 skips the whole blocks just processed. m_block is free here, because either
    // nothing was buffered or the block was just processed.
    std::memcpy(m_block, bytes + (length & ~size_t{63}), length % 64);
}

// The bit count is taken before padding, because the Update calls below raise m_byteCount. With 55
// bytes buffered the pad is the single 0x80 byte. With 56 it is 64 bytes, a whole extra block.
// With 0 it is 56. The longest pad is 64, so the 64-byte padding array always suffices.
void Md5::Final(uint8_t digest[kDigestSize]) {
    const uint64_t bitCount = m_byteCount * 8;
    static const uint8_t padding[64] = {0x80};
    const size_t buffered = static_cast<size_t>(m_byteCount % 64);
    Update(padding, buffered < 56 ? 56 - buffered : 120 - buffered);
    uint8_t lengthField[8];
    le::Write64(lengthField, bitCount);
    Update(lengthField, 8);
    for (int k = 0; k < 4; ++k) le::Write32(digest + 4 * k, m_state[k]);
}

void Md5Digest(const void* data, size_t length, uint8_t digest[Md5::kDigestSize]) {
    Md5 md5;
    md5.Update(data, length);
    md5.Final(digest);
}

void Md5Hex(const void* data, size_t length, char hex[2 * Md5::kDigestSize + 1]) {
    static const char digits[] = "0123456789abcdef";
    uint8_t digest[Md5::kDigestSize];
    Md5Digest(data, length, digest);
    for (size_t k = 0; k < Md5::kDigestSize; ++k) {
        hex[2 * k] = digits[digest[k] >> 4];
        hex[2 * k + 1] = digits[digest[k] & 0x0f];
    }
    hex[2 * Md5::kDigestSize] = '\0';
}

// The string is built from the NUL-terminated buffer Md5Hex fills, so it always holds 32
// characters.
std::string Md5HexString(const void* data, size_t length) {
    char hex[2 * Md5::kDigestSize + 1];
    Md5Hex(data, length, hex);
    return hex;
}
