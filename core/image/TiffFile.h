#pragma once
// TIFF photos through libtiff: the whole picture as RGBA, its size as a short text, and the
// conversion to JPEG. Each call opens its own handle with its own error handler, so nothing is
// shared between threads and libtiff never prints.

#include "platform/wintypes.h"

#include <cstdint>
#include <memory>
#include <string>

class IMessageSink;

struct TiffRaster {
    uint32_t width = 0;
    uint32_t height = 0;
    // width × height values, the bottom line first; red in the lowest byte, then green, blue.
    std::unique_ptr<uint32_t[]> pixels;
};

// False when the file does not open as TIFF. Otherwise true with the width and length; the
// pixels are read when `readPixels` is set and the size is above 0 and within the caps
// (`pixels` stays null when they cannot be read).
bool ReadTiffRaster(const std::string& path, TiffRaster& raster, bool readPixels);

// The whole-number reduction (1 = none) whose picture still covers the box: the smaller of the
// two sides' ratios. A box side of 0 asks for no reduction.
uint32_t TiffReductionFor(uint32_t width, uint32_t height, uint32_t boxWidth, uint32_t boxHeight);

// As ReadTiffRaster with pixels, for a picture shown in a box: a picture at least twice the
// box is reduced by TiffReductionFor while its rows are read (each reduced pixel the mean of its
// block), so only a band of rows is ever held; width and height are then the reduced size.
// `pixels` stays null when the rows cannot be read that way within a band's memory.
bool ReadTiffRasterForBox(const std::string& path, TiffRaster& raster, uint32_t boxWidth, uint32_t boxHeight);

// "%dx%dx16M tif" with the TIFF's width and length; `text` is left as it was when the file does
// not open as TIFF.
void GetTiffInfoText(const std::string& path, std::string& text);

// Writes the TIFF as a JPEG of quality 70. FALSE when the TIFF cannot be read (nothing is
// written then) or the JPEG could not be written.
BOOL ConvertTiffToJpeg(const std::string& tiffPath, const std::string& jpegPath, IMessageSink& sink);
