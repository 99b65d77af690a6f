#pragma once
// The fixed key material of the suite's ciphers: the key of the stored password tail, the keys of
// the .ejp header fields, the salts, the fixed pieces of the .ejp file key, the check separators
// and the order of the text-encoding alphabet. Stored account records, .ejp files and album
// password files depend on every byte, so all programs of the suite take them from here.
//
// The values are settings whose defaults are the built-in ones: an installation may name a file
// in MNEMORA_KEY_MATERIAL holding "Name=hex" lines that replace single values. It is read once,
// at the first use; a bad line is reported on stderr and ignored.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/account/Rc4.h"

struct KeyMaterial {
    std::string storedPasswordKey;     // 128 printable characters
    std::string headerUserKey;         // 128 bytes
    std::string headerPasswordKey;     // 128 bytes
    std::string accountSalt;           // 28 bytes
    std::string fileKeyHead;           // 50 bytes
    std::string fileKeyTail;           // 70 bytes
    std::string albumSaltBefore;       // 28 bytes
    std::string albumSaltAfter;        // 28 bytes
    std::string text64Alphabet;        // 64 distinct printable characters, without "="
    std::string checkSeparatorOpen;    // 4 printable characters
    std::string checkSeparatorMiddle;  // 8 printable characters
    std::string checkSeparatorClose;   // 4 printable characters

    static KeyMaterial Defaults();

    // Applies "Name=hex" lines (names as the members above, '#' starts a comment). A line with
    // an unknown name, bad hex or a value that breaks its rule (length, no NUL, printable,
    // distinct alphabet) is skipped and described in `problems`, one line each.
    void ApplyOverrides(std::string_view text, std::string* problems);

    // Whether every value keeps its rule; the defaults do.
    bool IsValid() const;
};

// The material in force for this process: the defaults with the overrides of the file named in
// MNEMORA_KEY_MATERIAL, read at the first call.
const KeyMaterial& CurrentKeyMaterial();

// The RC4 key of the password tail in the account record.
Rc4Key StoredPasswordKey();

// The RC4 keys of the user-name and password-tail fields of an .ejp header.
Rc4Key BuildHeaderUserKey();
Rc4Key BuildHeaderPasswordKey();

// Writes the 28 bytes of the account salt at `position` (the end of a user name in a zeroed
// buffer, before the first password characters).
void AppendAccountSalt(uint8_t* position);

// The .ejp body key text: user name, the 50-byte piece, password, the 70-byte piece, in a zeroed
// 256-byte buffer. A text that would not fit with its NUL is cut at 255 bytes; the cipher only
// uses the first 128 anyway.
using FileKeyBuffer = std::array<uint8_t, 256>;
FileKeyBuffer BuildFileKey(std::string_view userName, std::string_view password);

// The first album-password salt, the text, then the second salt: the text whose digest the album
// password file stores.
std::string SaltAlbumPassword(std::string_view text);
