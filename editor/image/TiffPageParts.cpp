#include "editor/image/TiffPageParts.h"

#include <algorithm>

namespace tiffparts {

namespace {

// zlib's window, an LZW table with the bytes it spelled lately (about 400 KB), a small Deflate
// strip decoded whole (at most 768 KB stored and 768 KB decoded), libjpeg's row buffers and the like.
constexpr uint64_t kCodecState = uint64_t{2} << 20;

}  // namespace

uint64_t StoredRowsBytes(uint64_t scanline) {
    return scanline + kCodecState;
}

uint64_t LargestStoredChunk(TIFF* tif, uint64_t fileSize) {
    const bool tiled = TIFFIsTiled(tif) != 0;
    const uint32_t chunks = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    uint64_t* offsets = nullptr;
    uint64_t* counts = nullptr;
    if (!TIFFGetField(tif, tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS, &offsets) ||
        !TIFFGetField(tif, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts) ||
        !offsets || !counts) {
        return fileSize;
    }
    uint64_t largest = 0;
    for (uint32_t i = 0; i < chunks; ++i) {
        // Bytes the file does not have are never read.
        const uint64_t present =
            fileSize == 0 ? counts[i] : offsets[i] < fileSize ? std::min(counts[i], fileSize - offsets[i]) : 0;
        largest = std::max(largest, present);
    }
    return largest + kCodecState;
}

uint64_t ChunkTableBytes(TIFF* tif) {
    const uint64_t chunks = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    return chunks * 2 * sizeof(uint64_t);
}

}  // namespace tiffparts
