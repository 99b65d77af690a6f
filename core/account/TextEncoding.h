#pragma once
// A text encoding with the bit layout of base64 and an alphabet of the suite's own (from
// KeyMaterial), used to store enciphered bytes in text fields. "=" pads a short last group.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/account/Rc4.h"

// Marks a place of a decoding group that no character filled.
constexpr uint8_t kText64Absent = 0xFF;

// Three bytes as four alphabet characters.
void EncodeText64Group(const uint8_t in[3], char out[4]);

// Each group of three bytes gives four characters; a last group of one or two bytes gives two or
// three characters and "=" up to four. The result has 4 x ceil(size / 3) characters.
std::string EncodeText64(std::span<const uint8_t> source);

// Four six-bit values (kText64Absent where missing) to bytes at `out`: four present give three
// bytes, three give two, two give one, fewer give none. Answers the position after them.
uint8_t* DecodeText64Group(const uint8_t sixBits[4], uint8_t* out);

// Every alphabet character fills the next place of a group of four; any other character ("=",
// blanks, line breaks) is skipped. A partial last group decodes by the rule above.
std::vector<uint8_t> DecodeText64(std::string_view text);

// RC4 with a fresh state from the key, then the text encoding.
std::string Rc4EncodeText64(std::span<const uint8_t> data, const Rc4Key& key);

// The text decoding, then RC4 with a fresh state from the key.
std::vector<uint8_t> DecodeText64Rc4(std::string_view text, const Rc4Key& key);
