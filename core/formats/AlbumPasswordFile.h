#pragma once
// The album password file: the first entry of a password-protected album's package. ZELapp
// writes it, ZELCab checks the typed password against it; the password itself is never stored.
// Layout (integers 32-bit little-endian):
//
//   0   8  tag, two numbers both sides share
//   8  32  32 lower-case hex digits of the MD5 digest of the salted password
//  40   4  L, description length in bytes (signed)
//  44   L  description, no terminator
//
// The salted password is the first album salt, the password up to its first NUL, the second
// salt (KeyMaterial); it must fit the 260-byte buffer the players have always used, so a
// password of more than 203 bytes is refused on both sides.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr uint32_t kAlbumPasswordTag0 = 0x44575051;  // "QPWD"
constexpr uint32_t kAlbumPasswordTag1 = 0x00010000;
constexpr size_t kAlbumPasswordBlockSize = 40;
constexpr size_t kAlbumPasswordMaxLength = 260 - 2 * 28 - 1;
constexpr int32_t kAlbumDescriptionMaxLength = 1024;  // longer ones are not shown by players

// Fills out with the tag and the digest of text; answers 40, or 0 for a text too long to salt.
size_t MakePasswordBlock(std::string_view text, uint8_t out[kAlbumPasswordBlockSize]);

// Writes the file at path (created or truncated). The description is cut at a character
// boundary to the 1024 bytes a player shows. False on any failure; no partial file remains.
bool WriteAlbumPasswordRecord(const std::string& path, std::string_view password,
                              std::string_view description);

// Writes the file under a new unique name "qiv_pwd..." in the suite's temp folder and puts its
// path in outPath. False when there is no temp folder, no name, or the file cannot be written.
bool WriteAlbumPasswordFile(std::string& outPath, std::string_view password,
                            std::string_view description);

// 1 when the file's first 40 bytes equal the block of typed, else 0 (missing or short file,
// wrong password: letters are compared exactly).
int CheckAlbumPassword(const std::string& path, std::string_view typed);

// Whether the file begins with a password block as the writer makes it: the tag and 32
// lower-case hex digits. A file that does not was damaged on its way: no password matches it.
bool HoldsAlbumPasswordBlock(const std::string& path);

// The stored description up to its first NUL; empty when there is none, when its length is
// outside 1..1024 or when the file holds fewer bytes than the length says.
std::string ReadPasswordDescription(const std::string& path);
