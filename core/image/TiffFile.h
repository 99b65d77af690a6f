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

// "%dx%dx16M tif" with the TIFF's width and length; `text` is left as it was when the file does
// not open as TIFF.
void GetTiffInfoText(const std::string& path, std::string& text);

// Writes the TIFF as a JPEG of quality 70. FALSE when the TIFF cannot be read (nothing is
// written then) or the JPEG could not be written.
BOOL ConvertTiffToJpeg(const std::string& tiffPath, const std::string& jpegPath, IMessageSink& sink);
