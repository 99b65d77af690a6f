#pragma once

#include <string>

namespace tifffixture {

// Writes an uncompressed 8-bit RGB TIFF of width × height whose pixel (x, y) is
// (x × 5, y × 7, 200) modulo 256; answers false when it could not be written.
bool WriteRgbTiff(const std::string& path, int width, int height);

}  // namespace tifffixture
