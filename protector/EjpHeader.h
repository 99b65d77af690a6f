#pragma once
// The 120-byte header of an .ejp file (a photo of the Photo Protector, enciphered). It names the
// format, proves which user name and password made the file, and carries the user name and the
// password tail enciphered under fixed keys. Little-endian, read and written field by field.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

struct EjpHeader {
    static constexpr size_t kMagicOffset = 0, kMagicSize = 4;
    static constexpr size_t kVersionOffset = 4;
    static constexpr size_t kCheckOffset = 8, kCheckSize = 32;
    static constexpr size_t kUserNameOffset = 40, kUserNameSize = 32;
    static constexpr size_t kPasswordTailOffset = 72, kPasswordTailSize = 32;
    static constexpr size_t kTimeOffset = 104;
    static constexpr size_t kPwnOffset = 108;
    static constexpr size_t kVersionTextOffset = 112, kVersionTextSize = 8;
    static constexpr size_t kSize = 120;
    static_assert(kMagicOffset + kMagicSize == kVersionOffset);
    static_assert(kVersionOffset + 4 == kCheckOffset);
    static_assert(kCheckOffset + kCheckSize == kUserNameOffset);
    static_assert(kUserNameOffset + kUserNameSize == kPasswordTailOffset);
    static_assert(kPasswordTailOffset + kPasswordTailSize == kTimeOffset);
    static_assert(kTimeOffset + 4 == kPwnOffset);
    static_assert(kPwnOffset + 4 == kVersionTextOffset);
    static_assert(kVersionTextOffset + kVersionTextSize == kSize);

    static constexpr std::array<uint8_t, kMagicSize> kMagic = {'E', 'P', 'G', 0};
    static constexpr uint32_t kCurrentVersion = 1;

    using Bytes = std::array<uint8_t, kSize>;

    std::array<uint8_t, kMagicSize> magic = kMagic;
    uint32_t version = kCurrentVersion;
    std::array<uint8_t, kCheckSize> check{};                 // MD5 of the check text, then zeros
    std::array<uint8_t, kUserNameSize> userName{};           // enciphered
    std::array<uint8_t, kPasswordTailSize> passwordTail{};   // enciphered
    int32_t time = 0;                                        // seconds since 1970, UTC
    uint32_t pwn = 0;
    std::array<uint8_t, kVersionTextSize> versionText{};     // NUL-terminated

    static EjpHeader FromBytes(const Bytes& bytes);
    Bytes ToBytes() const;

    bool operator==(const EjpHeader&) const = default;
};

// A header for the pair, with the given pwn, version text (cut to 7 bytes at a character
// boundary) and time.
EjpHeader MakeEjpHeader(std::string_view userName, std::string_view password, uint32_t pwn,
                        std::string_view versionText, int32_t time);
