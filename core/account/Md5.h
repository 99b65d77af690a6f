#pragma once
// The MD5 digest: account check digests, the .ejp check field and the album password file all
// rest on it, so it must match the published algorithm bit for bit.

#include <cstddef>
#include <cstdint>
#include <string>

// Incremental digest for data that arrives in pieces.
class Md5 {
public:
    static constexpr size_t kDigestSize = 16;

    Md5();
    void Update(const void* data, size_t length);
    // Writes the 16-byte digest; the object is spent afterwards.
    void Final(uint8_t digest[kDigestSize]);

private:
    void ProcessBlocks(const uint8_t* data, size_t blockCount);

    uint32_t m_state[4];
    uint64_t m_byteCount = 0;
    uint8_t m_block[64];
};

// The raw 16-byte digest of `length` bytes.
void Md5Digest(const void* data, size_t length, uint8_t digest[Md5::kDigestSize]);

// The digest as 32 lower-case hexadecimal digits and a NUL: 33 bytes written.
void Md5Hex(const void* data, size_t length, char hex[2 * Md5::kDigestSize + 1]);

// The same 32 digits as a string, for callers that compare texts.
std::string Md5HexString(const void* data, size_t length);
