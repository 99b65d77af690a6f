#include "core/image/TiffDataCheck.h"

#include <algorithm>

bool TiffDataCanHold(TIFF* tif, uint64_t fileSize) {
    if (!tif) return false;
    uint64_t* offsets = nullptr;
    uint64_t* counts = nullptr;
    const bool tiled = TIFFIsTiled(tif) != 0;
    const uint32_t chunks = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    if (!TIFFGetField(tif, tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS, &offsets) ||
        !TIFFGetField(tif, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts) ||
        !offsets || !counts) {
        return false;
    }
    // Only the bytes inside the file count: a count past its end promises data that is not there.
    uint64_t stored = 0;
    for (uint32_t i = 0; i < chunks; ++i) {
        if (offsets[i] < fileSize) stored += std::min(counts[i], fileSize - offsets[i]);
    }
    const uint64_t decoded = tiled ? static_cast<uint64_t>(TIFFTileSize64(tif)) * chunks
                                   : static_cast<uint64_t>(TIFFStripSize64(tif)) * chunks;
    return decoded / kMaxTiffExpansion <= stored;
}
