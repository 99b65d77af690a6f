#pragma once
// Opens libtiff handles on a CImageFile through the client-open entry, with the library's
// errors and warnings captured for the image instead of printed.

#include <string>

#include <tiffio.h>

class CImageFile;

// What the library reported while a handle was open: the first error wins over warnings.
struct TiffMessages {
    std::string text;
    bool hadError = false;
};

// A handle named "TIFF IMAGE" over the file; the caller owns and closes the file itself.
// `messages` must outlive the handle.
TIFF* OpenTiffOnFile(CImageFile& file, const char* mode, TiffMessages& messages);
