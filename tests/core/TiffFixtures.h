#pragma once

#include <functional>
#include <string>

namespace tifffixture {

// Fills one row of width × 3 bytes (red, green, blue) for row y.
using RowFiller = std::function<void(int y, unsigned char* row)>;

// Writes an uncompressed 8-bit RGB TIFF whose rows come from `fill`; answers false when it
// could not be written.
bool WriteRgbTiffRows(const std::string& path, int width, int height, int rowsPerStrip,
                      const RowFiller& fill);

// The same deflated, or in 64 × 64 tiles with `tiled` (then rowsPerStrip is not used).
bool WriteDeflatedRgbTiff(const std::string& path, int width, int height, int rowsPerStrip, bool tiled,
                          const RowFiller& fill);

// Writes an uncompressed 8-bit RGB TIFF of width × height whose pixel (x, y) is
// (x × 5, y × 7, 200) modulo 256; answers false when it could not be written.
bool WriteRgbTiff(const std::string& path, int width, int height);

}  // namespace tifffixture
