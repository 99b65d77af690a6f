#pragma once
// The language an album program speaks before its album is open. A protected album's archive is
// enciphered, and every album's archive is unpacked only after the first windows (the password
// question, "Opening! Please wait ...", the box that says the album is damaged), so the player's
// language file and its language (langid) also travel in the clear, right behind the player
// program and before the package's first entry:
//
//   player program | "!QUOX_LNG!" | id length | id | text length | text | entry 0 | ... | directory
//
// (lengths 32-bit little-endian). Neither holds a secret. A player finds the block where its own
// program image ends, so it reads it even when the package's end, with its directory, is lost.
// Players that read only the directory never see it: every entry keeps its absolute offset, the
// count and the end marker are unchanged, and the language file stays in the archive as before.

#include <cstddef>
#include <optional>
#include <string>

struct AlbumPackageLanguage {
    std::string id;    // the album's langid: "de", "pt_BR", or an older number
    std::string text;  // the player's language file
};

constexpr char kAlbumLanguageMarker[] = "!QUOX_LNG!";
constexpr int kAlbumLanguageMarkerLength = 10;
// A player's language file is some tens of kilobytes; anything far larger is no language file.
constexpr size_t kAlbumLanguageMaxText = 1024 * 1024;
constexpr size_t kAlbumLanguageMaxId = 64;

// The block's bytes; nothing for an id or text beyond the limits above.
std::optional<std::string> AlbumPackageLanguageBlock(const AlbumPackageLanguage& language);

// The block behind the player program in the open package file fd (read at explicit offsets);
// nothing when the program image cannot be measured, no block is there (an album made before the
// block existed, or without a language) or the block is damaged.
std::optional<AlbumPackageLanguage> ReadAlbumPackageLanguage(int fd);

// Whether the open package file holds anything beyond its player program: an album, whole or not.
// A player as built holds nothing more; a file whose program cannot be measured counts as holding
// more.
bool HoldsMoreThanItsProgram(int fd);
