#pragma once
// BMP files to and from packed DIBs.
//
// Reading accepts the 12-, 40-, 52-, 56-, 108- and 124-byte headers, 1, 4, 8, 16, 24 and 32 bits
// a pixel, bit-field masks, run-length (RLE8, RLE4) rows and top-down rows, and honours the
// file's pixel-data offset. The DIB
// it answers is always in our one form: a 40-byte header, 4-byte colour entries, BI_RGB,
// bottom-up rows (bit-field pictures become 32-bit). Every size is checked against the data
// before use; anything that does not fit answers null.

#include "core/image/PackedDib.h"
#include "core/image/RgbRows.h"

#include <cstddef>
#include <cstdint>
#include <string>

class QIODevice;

// A packed DIB from the bytes of a whole BMP file.
PackedDib ReadDibBytes(const uint8_t* data, size_t size);
// A packed DIB from an open file, read from its current position to its end.
PackedDib ReadDibFile(QIODevice& file);
// A packed DIB from a BMP file on disk; null when it cannot be read or is no BMP we accept.
PackedDib ReadDibPath(const std::string& path);

// The DIB as a BMP file (file header, then the block). False for a null DIB, a header other than
// the 40-byte kind, or a write error.
bool SaveDibFile(const PackedDib& dib, QIODevice& file);
// Writes the BMP beside `path` and renames it into place, so a failed write leaves any old file
// whole and no partial file under the name.
bool SaveDibToPath(const PackedDib& dib, const std::string& path);

// A BMP file as an RGB buffer (red, green, blue; top-down; unpadded). Width and height are set to
// 0 first and to the picture's size on success.
RgbBuffer ReadBmpToRgb(const std::string& path, UINT& width, UINT& height);
