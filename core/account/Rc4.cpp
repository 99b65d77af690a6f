/*
 * Implements RC4. Rc4Init runs the key schedule into a caller-owned Rc4State. Rc4Crypt XORs
 * keystream into a buffer and stores i and j back, so consecutive calls continue one stream.
 * Rc4CryptWithKey does both for a single buffer.
 */
#include "core/account/Rc4.h"

#include <algorithm>
#include <cstring>

#include "platform/ByteOrder.h"

// A 20-byte text gives its 20 bytes followed by 108 zeros.
Rc4Key Rc4KeyFromText(std::string_view text) {
    Rc4Key key{};
    std::memcpy(key.data(), text.data(), std::min(text.size(), key.size()));
    return key;
}

// keyIndex wraps to 0 on reaching keyLength, so a 128-byte key is used twice over the 256 steps.
void Rc4Init(const uint8_t* key, size_t keyLength, Rc4State& state) {
    for (int k = 0; k < 256; ++k) state.S[k] = static_cast<uint8_t>(k);
    uint8_t j = 0;
    size_t keyIndex = 0;
    for (int k = 0; k < 256; ++k) {
        const uint8_t t = state.S[k];
        j = static_cast<uint8_t>(j + t + key[keyIndex]);
        state.S[k] = state.S[j];
        state.S[j] = t;
        if (++keyIndex == keyLength) keyIndex = 0;
    }
    state.i = 0;
    state.j = 0;
}

// One keystream byte XORed into the buffer; `si` and `sj` stay in registers.
#define RC4_NEXT_BYTE(out)                   \
    do {                                     \
        i = static_cast<uint8_t>(i + 1);     \
        const uint8_t si = S[i];             \
        j = static_cast<uint8_t>(j + si);    \
        const uint8_t sj = S[j];             \
        S[i] = sj;                           \
        S[j] = si;                           \
        out = S[static_cast<uint8_t>(si + sj)]; \
    } while (0)

void Rc4Crypt(uint8_t* buffer, size_t length, Rc4State& state) {
    uint8_t* const S = state.S;
    uint8_t i = state.i;
    uint8_t j = state.j;
    size_t n = 0;
    // Eight keystream bytes gathered into one word, then one XOR per word: the byte loop is
    // bound by the state's dependency chain, not by the buffer.
    for (; n + 8 <= length; n += 8) {
        uint8_t k[8];
        RC4_NEXT_BYTE(k[0]);
        RC4_NEXT_BYTE(k[1]);
        RC4_NEXT_BYTE(k[2]);
        RC4_NEXT_BYTE(k[3]);
        RC4_NEXT_BYTE(k[4]);
        RC4_NEXT_BYTE(k[5]);
        RC4_NEXT_BYTE(k[6]);
        RC4_NEXT_BYTE(k[7]);
        // Both words are read in the same byte order, so keystream byte k[0] meets buffer[n]; the
        // result is the same as XORing byte by byte.
        const uint64_t keystream = le::Read64(k);
        le::Write64(buffer + n, le::Read64(buffer + n) ^ keystream);
    }
    // For a length of 21, the loop above handles 16 bytes and this one handles the last 5.
    for (; n < length; ++n) {
        uint8_t k;
        RC4_NEXT_BYTE(k);
        buffer[n] ^= k;
    }
    // Storing i and j (S was changed in place) lets the next call continue the same keystream.
    state.i = i;
    state.j = j;
}

#undef RC4_NEXT_BYTE

void Rc4CryptWithKey(uint8_t* buffer, const Rc4Key& key, size_t length) {
    Rc4State state;
    Rc4Init(key.data(), key.size(), state);
    Rc4Crypt(buffer, length, state);
}
