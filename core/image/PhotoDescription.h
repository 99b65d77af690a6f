#pragma once
// A photo's description, kept in a fixed trailer at the very end of the photo file so that it
// travels with the file through every copy, move and backup:
//   1024 bytes of text (UTF-8 here; Windows wrote its ANSI code page, read as Windows-1252),
//   zero-padded; a 32-bit little-endian length (1..1024);
//   the 8 bytes "!ZEL_DES".
// Image decoders stop at the picture's end and never see it. A length of 0 is what an emptied
// description leaves and counts as none.

#include "platform/wintypes.h"

#include <string>

constexpr int kDescriptionTextSize = 1024;
constexpr int kDescriptionTrailerSize = kDescriptionTextSize + 4 + 8;
constexpr char kDescriptionMarker[] = "!ZEL_DES";

// 1 and the description in `text` when the file ends in a valid trailer; 0 otherwise (text
// unchanged). A file that merely ends in the marker but is too short for a whole trailer has
// no description.
BOOL ReadPhotoDescription(const std::string& path, std::string& text);

// Replaces the file's trailer in place, or appends one when the file has none; a longer text is
// cut to 1024 bytes at a character boundary. 1 on success, 0 when the file cannot be opened or
// written (a file shorter than the marker included), and for a link or a read-only file, which
// are refused untouched (`WhyNotWritableInPlace` says why).
BOOL WritePhotoDescription(const std::string& path, const std::string& text);

// The trailer that holds `text`, cut as above, for a writer that appends it to a photo's bytes.
std::string PhotoDescriptionTrailer(const std::string& text);
