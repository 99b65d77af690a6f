#pragma once
// The EXIF orientation of a photo and the turn that stands its pixels upright. Every view,
// output and player shows a photo the way the editor does: turned by this tag on decode.
//
// Values are the tag's own: 1 as stored, 2 mirrored, 3 half turn, 4 flipped, 5 transposed,
// 6 stored a quarter turn counter-clockwise (shown turned clockwise), 7 transverse, 8 stored a
// quarter turn clockwise. Anything else counts as 1.

#include "core/image/RgbRows.h"
#include "platform/wintypes.h"

#include <cstddef>
#include <cstdint>

// The orientation an APP1 body ("Exif\0\0" and on, `bodyLength` bytes) gives the photo by the tag
// of its first directory, where the standard puts it; 1 when
// it is no EXIF block the suite's reader accepts (as the editor reads it).
int ExifOrientationOfSegment(const uint8_t* body, size_t bodyLength);

// The orientation of the first APP1 segment that carries "Exif" in a whole JPEG file's bytes.
int JpegFileOrientation(const uint8_t* bytes, size_t size);

// True for 5-8: the upright picture's width is the stored height.
inline bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// Pixels of 3 bytes in rows of `rowLength` bytes (bottom row first with `bottomUp`), turned
// upright into a new buffer of the same layout: rows of width × 3 bytes, or padded to a
// multiple of 4 with `bottomUp`. Width and height become the upright size. Null when memory is
// short; the caller keeps the stored pixels then.
RgbBuffer OrientPixels(const uint8_t* pixels, UINT& width, UINT& height, uint64_t rowLength,
                       bool bottomUp, int orientation);

// Sets the orientation in an APP1 body ("Exif\0\0" and on, `bodyLength` bytes) to 1, in place:
// in the first directory and in any copy of the tag in its Exif and Interop sub-directories.
// False when there is no orientation tag to set.
bool SetExifOrientationUpright(uint8_t* body, size_t bodyLength);
