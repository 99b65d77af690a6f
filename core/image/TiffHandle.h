#pragma once
// One libtiff handle per call, opened with its own silent error handler and the picture
// allocation cap; closed when it goes.

#include <memory>
#include <string>

#include <tiffio.h>

struct TiffRaster;

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// Null when the path is no regular file or does not open as TIFF.
TiffHandle OpenTiff(const std::string& path);

// OpenTiff, with the raster's width and height taken from the picture's tags.
TiffHandle OpenTiffSized(const std::string& path, TiffRaster& raster);

// Whether the pixels of the picture `tif` opened from `path` may be read: its size is within
// the caps and its stored data can hold it.
bool TiffPixelsMayBeRead(TIFF* tif, const std::string& path, const TiffRaster& raster);
