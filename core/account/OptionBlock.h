#pragma once
// The account record: the Photo Protector's user name, the enciphered tail of its password, the
// check digest of name and password head, and the Folder-Album root. 224 bytes, stored whole as
// the binary registry value "option"; the uninstaller and every start of ZELapp read it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct OptionBlock {
    static constexpr size_t kUserNameOffset = 0, kUserNameSize = 40;
    static constexpr size_t kPasswordTailOffset = 40, kPasswordTailSize = 40;
    static constexpr size_t kCheckDigestOffset = 80, kCheckDigestSize = 33;
    static constexpr size_t kRootOffset = 113, kRootSize = 60;
    static constexpr size_t kReservedOffset = 173, kReservedSize = 51;
    static constexpr size_t kSize = 224;
    static_assert(kUserNameOffset + kUserNameSize == kPasswordTailOffset);
    static_assert(kPasswordTailOffset + kPasswordTailSize == kCheckDigestOffset);
    static_assert(kCheckDigestOffset + kCheckDigestSize == kRootOffset);
    static_assert(kRootOffset + kRootSize == kReservedOffset);
    static_assert(kReservedOffset + kReservedSize == kSize);

    // The longest texts the fields hold with their NUL.
    static constexpr size_t kMaxUserName = kUserNameSize - 1;
    static constexpr size_t kMaxRoot = kRootSize - 1;

    using Bytes = std::array<uint8_t, kSize>;

    std::string userName;      // empty: no account yet
    std::string passwordTail;  // text-encoded, enciphered password from its 6th character on
    std::string checkDigest;   // 32 lower-case hex digits
    std::string root;          // Folder-Album root, no trailing separator
    std::array<uint8_t, kReservedSize> reserved{};  // kept as read

    // A record read from fewer bytes than its size has zeros in the rest.
    static OptionBlock FromBytes(std::span<const uint8_t> bytes);
    // Texts too long for their field are cut at a character boundary.
    Bytes ToBytes() const;

    bool operator==(const OptionBlock&) const = default;
};
