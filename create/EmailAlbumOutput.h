#pragma once
// The e-mail-sized album's choices and its ZIP: the nine album sizes, the JPEG quality of each
// compression step, the estimate's text, and the ZIP that carries the album program to mail.

#include <cstdint>
#include <optional>
#include <string>

inline constexpr char kEmailProgramName[] = "Email_Album.exe";
inline constexpr int kEmailAlbumSizeCount = 9;
inline constexpr int kEmailAlbumDefaultSize = 4;         // "550 x 380"
inline constexpr int kEmailAlbumDefaultCompression = 2;  // "Recommended"
inline constexpr int kEmailAlbumMaxCompression = 7;

// "350 x 260" ... "750 x 510".
const char* EmailAlbumSizeEntry(int index);
// The album width of a size entry: the number its first three characters make.
int EmailAlbumWidth(const std::string& sizeEntry);
// The JPEG quality of a compression position 0..7 (99 down to 30).
int EmailAlbumQuality(int compression);

// The estimate box's text: the size in whole kilobytes (rounded up, "," between thousands), or,
// when nothing could be measured, that it could not be.
std::string EmailEstimateText(std::optional<uint64_t> bytes);

// Writes a new ZIP at zipPath holding only the program, as "Email_Album.exe" with its
// permissions. The ZIP is written beside and renamed over an old one only when complete, so an
// old ZIP's other entries never travel with the album. False when it could not be written.
bool WriteEmailAlbumZip(const std::string& programPath, const std::string& zipPath);
