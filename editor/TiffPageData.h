#pragma once
// Whether the stored data of the TIFF page a handle is on can hold the picture its tags
// declare, before any buffer for the picture is made.
//
// Each byte of the file counts once: strips or tiles that share bytes (a file of a few hundred
// bytes can point a hundred strips at the same bytes) add nothing, and bytes past the file's end
// are not there. Uncompressed data must be all present; compressed data may expand only as far
// as any TIFF compression can. So a tiny file that declares the largest picture is refused
// before the reader asks for hundreds of megabytes.

#include <cstdint>

#include <tiffio.h>

bool TiffPageDataCanHold(TIFF* tif, uint64_t fileSize);
