/*
 * Decides whether a TIFF directory's strips or tiles can hold what the page decodes to.
 * CoveredBytes merges the chunk ranges, clipped to the file, into a count of distinct stored
 * bytes. DecodedBytes sizes the decoded page from the tags. TiffDataCanHold compares the two,
 * after dividing the decoded size by the largest expansion the compression allows.
 */
#include "core/image/TiffDataCheck.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Bytes of the file that the chunks' ranges cover, overlaps counted once.
uint64_t CoveredBytes(const uint64_t* offsets, const uint64_t* counts, uint32_t chunks,
                      uint64_t fileSize) {
    std::vector<std::pair<uint64_t, uint64_t>> ranges;
    ranges.reserve(chunks);
    for (uint32_t i = 0; i < chunks; ++i) {
        // A chunk that starts at or past the file's end, or has zero bytes, adds nothing; one that
        // runs past the end is cut at it.
        if (offsets[i] < fileSize && counts[i] > 0)
            ranges.emplace_back(offsets[i], offsets[i] + std::min(counts[i], fileSize - offsets[i]));
    }
    std::sort(ranges.begin(), ranges.end());
    uint64_t covered = 0, reached = 0;
    for (const auto& [begin, end] : ranges) {
        // Sorted by start, each range counts only what lies beyond the furthest end so far: with
        // [100,400) and [200,1000), the first adds 300 and reaches 400, and the second counts from
        // 400 and adds 600, for 900 in all.
        const uint64_t from = std::max(begin, reached);
        if (end > from)
            covered += end - from;
        reached = std::max(reached, end);
    }
    return covered;
}

// Bytes the page decodes to: whole tiles, or the rows of each plane (the last strip is short).
uint64_t DecodedBytes(TIFF* tif, bool tiled, uint32_t chunks) {
    if (tiled)
        return static_cast<uint64_t>(TIFFTileSize64(tif)) * chunks;
    uint32_t length = 0;
    uint16_t planar = PLANARCONFIG_CONTIG, samples = 1;
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &length);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const uint64_t planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
    return static_cast<uint64_t>(TIFFVStripSize64(tif, length)) * planes;
}

}  // namespace

bool TiffDataCanHold(TIFF* tif, uint64_t fileSize) {
    if (!tif)
        return false;
    uint64_t* offsets = nullptr;
    uint64_t* counts = nullptr;
    const bool tiled = TIFFIsTiled(tif) != 0;
    const uint32_t chunks = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    // No chunks, or no offset or byte-count array, means there is nothing to compare, so the page
    // is refused.
    if (chunks == 0 ||
        !TIFFGetField(tif, tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS, &offsets) ||
        !TIFFGetField(tif, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts) ||
        !offsets || !counts) {
        return false;
    }
    const uint64_t stored = CoveredBytes(offsets, counts, chunks, fileSize);
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    const uint64_t expansion = compression == COMPRESSION_NONE ? 1 : kMaxTiffExpansion;
    // The decoded size is divided rather than the stored size multiplied, so no product can
    // overflow; a compressed page of 81,920,000 decoded bytes needs at least 10,000 covered bytes.
    return DecodedBytes(tif, tiled, chunks) / expansion <= stored;
}
