#pragma once
// Whether a TIFF page's stored data can hold the picture its tags declare. A tiny file may
// declare the largest picture; without this check a reader makes buffers of hundreds of
// megabytes and decodes for seconds before it finds there is nothing to decode.
//
// Each byte of the file counts once: strips or tiles that share bytes (a file of a few hundred
// bytes can point a hundred strips at the same bytes) add nothing, and bytes past the file's end
// are not there. Uncompressed data must be all present; compressed data may expand only as far
// as any TIFF compression can.

#include <cstdint>

#include <tiffio.h>

// No compression a TIFF may use expands one stored byte to more than this many decoded bytes
// (Deflate stays near 1000, LZW under 3000, a blank fax row a few thousand).
constexpr uint64_t kMaxTiffExpansion = 8192;

// True when the strips or tiles of the current directory, as far as they lie inside the file
// of `fileSize` bytes, can hold the decoded page.
bool TiffDataCanHold(TIFF* tif, uint64_t fileSize);
