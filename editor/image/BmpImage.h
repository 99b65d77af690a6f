#pragma once
// CBmpImage: Windows BMP reading and writing for the editor's images (type code 1).

#include "editor/image/Raster.h"

class CBmpImage : public CRaster {
public:
    CBmpImage() { ResetFields(kImageBmp); }

    // Reads a BMP file, or a bare DIB when the stream does not start with "BM", from the
    // file's current position.
    bool Decode(CImageFile& file);
    // Writes the file header and the DIB block.
    bool Encode(CImageFile& file);

private:
    bool Fail(uint32_t text);  // a number of the string table
    bool ReadInfoHeader(CImageFile& file, bool& coreHeader);
    bool ReadColourTable(CImageFile& file, bool coreHeader, uint32_t fileColours);
    bool ReadPixels(CImageFile& file, int fileBits, DWORD redMask, DWORD greenMask, DWORD blueMask);
    void DecodeRle(CImageFile& file, bool fourBits);

    DWORD m_compression = BI_RGB;  // of the file being read; the image itself is BI_RGB
    // Bytes of a version 4 or 5 header beyond its first 40 (masks, colour space, profile).
    uint32_t m_headerExtra = 0;
};
