#pragma once
// One libtiff handle per call, opened with its own silent error handler and the picture
// allocation cap; closed when it goes.

#include <memory>
#include <string>

#include <tiffio.h>

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// Null when the path is no regular file or does not open as TIFF.
TiffHandle OpenTiff(const std::string& path);
