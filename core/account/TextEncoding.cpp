/*
 * Converts bytes to and from text at six bits per character, using the alphabet from the current
 * key material. EncodeText64 feeds three-byte groups to EncodeText64Group and pads the last one.
 * DecodeText64 maps characters through a lookup table, gathers four values at a time and passes
 * them to DecodeText64Group, which writes only the bytes the present values cover. The RC4
 * wrappers encipher before encoding or decipher after decoding.
 */
#include "core/account/TextEncoding.h"

#include <algorithm>
#include <array>

#include "core/account/KeyMaterial.h"

namespace {

const std::string& Alphabet() { return CurrentKeyMaterial().text64Alphabet; }

// Character -> six-bit value, kText64Absent for characters outside the alphabet.
const std::array<uint8_t, 256>& DecodeTable() {
    // Built once, on the first call, from the alphabet current then; every character not in it
    // keeps kText64Absent.
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> t;
        t.fill(kText64Absent);
        const std::string& alphabet = Alphabet();
        for (size_t k = 0; k < alphabet.size(); ++k)
            t[static_cast<uint8_t>(alphabet[k])] = static_cast<uint8_t>(k);
        return t;
    }();
    return table;
}

}  // namespace

void EncodeText64Group(const uint8_t in[3], char out[4]) {
    const std::string& alphabet = Alphabet();
    // Example: bytes 0x01 0x02 0x03 give alphabet indices 0, 16, 8 and 3.
    out[0] = alphabet[in[0] >> 2];
    out[1] = alphabet[((in[0] & 0x03) << 4) | (in[1] >> 4)];
    out[2] = alphabet[((in[1] & 0x0f) << 2) | (in[2] >> 6)];
    out[3] = alphabet[in[2] & 0x3f];
}

std::string EncodeText64(std::span<const uint8_t> source) {
    std::string text;
    text.reserve((source.size() + 2) / 3 * 4);
    for (size_t n = 0; n < source.size(); n += 3) {
        const size_t groupSize = source.size() - n < 3 ? source.size() - n : 3;
        uint8_t group[3] = {0, 0, 0};
        for (size_t k = 0; k < groupSize; ++k) group[k] = source[n + k];
        char encoded[4];
        EncodeText64Group(group, encoded);
        // A last group of two bytes (16 bits) needs three characters, so groupSize + 1 are kept
        // and one '=' pads to four.
        text.append(encoded, groupSize + 1);
        text.append(3 - groupSize, '=');
    }
    return text;
}

uint8_t* DecodeText64Group(const uint8_t sixBits[4], uint8_t* out) {
    int present = 0;
    while (present < 4 && sixBits[present] != kText64Absent) ++present;
    if (present < 2) return out;
    *out++ = static_cast<uint8_t>((sixBits[0] << 2) | (sixBits[1] >> 4));
    if (present < 3) return out;
    *out++ = static_cast<uint8_t>((sixBits[1] << 4) | (sixBits[2] >> 2));
    if (present < 4) return out;
    *out++ = static_cast<uint8_t>((sixBits[2] << 6) | sixBits[3]);
    return out;
}

std::vector<uint8_t> DecodeText64(std::string_view text) {
    const auto& table = DecodeTable();
    // Each four alphabet characters make at most three bytes, and the +3 leaves room for a partial
    // last group; the vector is cut to the real count at the end.
    std::vector<uint8_t> bytes(text.size() / 4 * 3 + 3);
    uint8_t* out = bytes.data();
    uint8_t group[4] = {kText64Absent, kText64Absent, kText64Absent, kText64Absent};
    int filled = 0;
    for (char c : text) {
        const uint8_t value = table[static_cast<uint8_t>(c)];
        if (value == kText64Absent) continue;
        group[filled++] = value;
        if (filled == 4) {
            out = DecodeText64Group(group, out);
            std::fill(group, group + 4, kText64Absent);
            filled = 0;
        }
    }
    out = DecodeText64Group(group, out);
    bytes.resize(static_cast<size_t>(out - bytes.data()));
    return bytes;
}

std::string Rc4EncodeText64(std::span<const uint8_t> data, const Rc4Key& key) {
    std::vector<uint8_t> enciphered(data.begin(), data.end());
    Rc4CryptWithKey(enciphered.data(), key, enciphered.size());
    return EncodeText64(enciphered);
}

std::vector<uint8_t> DecodeText64Rc4(std::string_view text, const Rc4Key& key) {
    std::vector<uint8_t> bytes = DecodeText64(text);
    Rc4CryptWithKey(bytes.data(), key, bytes.size());
    return bytes;
}
