#pragma once
// The RC4 stream cipher, as published. The account record, the .ejp files and the album password
// file are stored with it, so its output must stay exactly the standard keystream.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The cipher's whole state: the permutation, then the two index bytes. Callers own it, so a
// file can be enciphered as one stream across many calls.
struct Rc4State {
    uint8_t S[256];
    uint8_t i;
    uint8_t j;
};
static_assert(sizeof(Rc4State) == 258);

// Every key of the suite is 128 bytes; a shorter key text is followed by zero bytes.
constexpr size_t kRc4KeyLength = 128;
using Rc4Key = std::array<uint8_t, kRc4KeyLength>;

// A key made of the text's bytes followed by zeros; bytes past the 128th are not used.
Rc4Key Rc4KeyFromText(std::string_view text);

// The key schedule; i and j are zero afterwards. `keyLength` must be at least 1.
void Rc4Init(const uint8_t* key, size_t keyLength, Rc4State& state);

// XORs the next `length` keystream bytes into the buffer and keeps i and j, so a second call
// continues the same keystream. Enciphering and deciphering are the same operation.
void Rc4Crypt(uint8_t* buffer, size_t length, Rc4State& state);

// A fresh state from the 128-byte key, then one Rc4Crypt over the buffer.
void Rc4CryptWithKey(uint8_t* buffer, const Rc4Key& key, size_t length);
