#pragma once
// What CRasterTIF's readers share: the page's tags, their work buffers and the count of the
// memory a decode holds beside the picture, which decides before any pixel is read whether
// the picture may be opened at all.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "editor/image/RasterTIF.h"

struct CRasterTIF::PageTags {
    uint16_t compression = COMPRESSION_NONE;
    uint32_t width = 0;
    uint32_t length = 0;
    uint16_t samples = 1;
    uint16_t bitsPerSample = 1;
    uint32_t rowsPerStrip = 0;
    uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    uint16_t planar = PLANARCONFIG_CONTIG;
    bool tiled = false;
    bool alphaSample = false;  // ExtraSamples names the first extra sample alpha
    uint16_t extraCount = 0;  // samples after the photometric's own, as ExtraSamples counts them
    uint16_t firstExtra = EXTRASAMPLE_UNSPECIFIED;  // the kind of the first of them
    uint64_t fileSize = 0;  // 0 when the file does not say
};

namespace tiffparts {

template <typename T>
std::unique_ptr<T[]> AllocateWork(uint64_t count) {
    if (count == 0 || count * sizeof(T) > kMaxRasterBytes)
        return nullptr;
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]);
}

// The 16-bit sample `x` of a stored row as the 8 bits the picture keeps, rounded as the library's
// colour conversion rounds it.
inline uint8_t RoundedSixteen(const uint8_t* line, uint32_t x) {
    uint16_t v;
    std::memcpy(&v, line + 2 * size_t{x}, 2);
    return static_cast<uint8_t>((v + 128u) / 257u);
}

// What decoding rows from the stored bytes a piece at a time holds: the piece read, the
// codec's state and the row being built.
uint64_t StoredRowsBytes(uint64_t scanline);

// The most stored bytes one strip or tile of the page takes in the file: the library reads a
// chunk's stored bytes whole before it decodes a tile or a whole strip.
uint64_t LargestStoredChunk(TIFF* tif, uint64_t fileSize);

// The page's tables of strip or tile offsets and byte counts.
uint64_t ChunkTableBytes(TIFF* tif);

}  // namespace tiffparts
