/*
 * Writes 8-bit RGB TIFF test pictures through libtiff, taking each row from a caller's filler. The
 * pictures are stored as uncompressed strips, deflated strips, or deflated 64 × 64 tiles. Each
 * writer opens the file, sets the shared RGB tags and then its own layout tags, and writes row by
 * row or tile by tile. It stops at the first failed write, but closes the file in every case, and
 * reports whether every write succeeded. WriteRgbTiff fills a fixed gradient through the strip
 * writer.
 */
#include "tests/core/TiffFixtures.h"

#include <algorithm>
#include <vector>

#include <tiffio.h>

namespace tifffixture {
namespace {

// The tags of an 8-bit RGB picture, its samples side by side.
void SetRgbFields(TIFF* tif, int width, int height) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
}

}  // namespace

bool WriteRgbTiffRows(const std::string& path, int width, int height, int rowsPerStrip,
                      const RowFiller& fill) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) return false;
    SetRgbFields(tif, width, height);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    // One row buffer is reused; the filler overwrites all width × 3 bytes for each row.
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    bool ok = true;
    // A failed scanline ends the loop, but the file is still closed below.
    for (int y = 0; y < height && ok; ++y) {
        fill(y, row.data());
        ok = TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
    }
    TIFFClose(tif);
    return ok;
}

bool WriteDeflatedRgbTiff(const std::string& path, int width, int height, int rowsPerStrip, bool tiled,
                          const RowFiller& fill) {
    constexpr int kTile = 64;
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) return false;
    SetRgbFields(tif, width, height);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    // Deflate at level 1, the fastest setting.
    TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 1);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    bool ok = true;
    if (!tiled) {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
        for (int y = 0; y < height && ok; ++y) {
            fill(y, row.data());
            ok = TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
        }
    } else {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, kTile);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, kTile);
        // The band holds 64 full-width rows; each tile is cut from it as 64 × 64 × 3 bytes.
        std::vector<unsigned char> band(static_cast<size_t>(width) * 3 * kTile), tile(kTile * kTile * 3);
        for (int top = 0; top < height && ok; top += kTile) {
            // Rows past the bottom repeat the last row: with height 100, the second band asks for
            // rows 64 to 99 and then row 99 for the rest.
            for (int y = 0; y < kTile; ++y) fill(std::min(top + y, height - 1), &band[static_cast<size_t>(y) * width * 3]);
            for (int left = 0; left < width && ok; left += kTile) {
                // Columns past the right edge are zero: with width 100 and the tile at left 64, x
                // < 108 copies 36 pixels, and the remaining 28 pixels are zero.
                for (int y = 0; y < kTile; ++y)
                    for (int x = 0; x < kTile * 3; ++x)
                        tile[static_cast<size_t>(y) * kTile * 3 + x] =
                            left * 3 + x < width * 3 ? band[static_cast<size_t>(y) * width * 3 + left * 3 + x] : 0;
                // The tile is placed by the pixel coordinates of its top-left corner.
                ok = TIFFWriteTile(tif, tile.data(), left, top, 0, 0) >= 0;
            }
        }
    }
    TIFFClose(tif);
    return ok;
}

bool WriteRgbTiff(const std::string& path, int width, int height) {
    // Four rows per strip; the casts below wrap values modulo 256, so x = 60 gives 300, which is
    // stored as 44.
    return WriteRgbTiffRows(path, width, height, 4, [width](int y, unsigned char* row) {
        for (int x = 0; x < width; ++x) {
            row[x * 3] = static_cast<unsigned char>(x * 5);
            row[x * 3 + 1] = static_cast<unsigned char>(y * 7);
            row[x * 3 + 2] = 200;
        }
    });
}

}  // namespace tifffixture
