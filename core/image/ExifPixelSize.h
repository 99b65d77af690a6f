#pragma once
// The picture's size an EXIF block states (PixelXDimension and PixelYDimension of its Exif
// directory), put right when a lossless turn exchanges the sides, as jpegtran does: a viewer that
// trusts the tags would otherwise lay the turned photo out at the old shape.

#include <cstddef>
#include <cstdint>

// Sets both tags of the TIFF block (`tiff`, after the APP1 body's "Exif\0\0") to `width` and
// `height`, each as one 32-bit value, in place; a block that has neither is left as it is.
void SetExifPixelSize(uint8_t* tiff, size_t length, uint32_t width, uint32_t height);
