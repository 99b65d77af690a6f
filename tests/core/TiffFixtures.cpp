#include "tests/core/TiffFixtures.h"

#include <vector>

#include <tiffio.h>

namespace tifffixture {

bool WriteRgbTiffRows(const std::string& path, int width, int height, int rowsPerStrip,
                      const RowFiller& fill) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        fill(y, row.data());
        ok = TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
    }
    TIFFClose(tif);
    return ok;
}

bool WriteRgbTiff(const std::string& path, int width, int height) {
    return WriteRgbTiffRows(path, width, height, 4, [width](int y, unsigned char* row) {
        for (int x = 0; x < width; ++x) {
            row[x * 3] = static_cast<unsigned char>(x * 5);
            row[x * 3 + 1] = static_cast<unsigned char>(y * 7);
            row[x * 3 + 2] = 200;
        }
    });
}

}  // namespace tifffixture
