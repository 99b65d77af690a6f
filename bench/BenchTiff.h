#pragma once
// The TIFF pages the editor's benchmarks open, 4000 x 3000 and photo-like, one for each codec,
// depth and strip layout the editor decodes itself, and libtiff's own whole-page RGBA reading
// of a page: the reference every decode and open is measured against.

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/ScratchFolder.h"

namespace bench {

constexpr uint32_t kTiffWidth = 4000, kTiffHeight = 3000;

struct TiffLayout {
    const char* name;
    uint16_t photometric;
    uint16_t bits;
    uint16_t samples;
    uint16_t compression;
    uint16_t predictor;
    bool oneStrip;  // else the library's default strips of about 8 KB
    uint16_t planar = PLANARCONFIG_CONTIG;  // planes apart: a plane for each sample
};

inline const std::vector<TiffLayout>& TiffLayouts() {
    static const std::vector<TiffLayout> layouts = {
        {"LZW RGB one strip", PHOTOMETRIC_RGB, 8, 3, COMPRESSION_LZW, PREDICTOR_NONE, true},
        {"LZW RGB strips predictor", PHOTOMETRIC_RGB, 8, 3, COMPRESSION_LZW, PREDICTOR_HORIZONTAL, false},
        {"Deflate RGB strips predictor", PHOTOMETRIC_RGB, 8, 3, COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL,
         false},
        {"Deflate RGB one strip", PHOTOMETRIC_RGB, 8, 3, COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE, true},
        {"LZW RGB 16-bit strips", PHOTOMETRIC_RGB, 16, 3, COMPRESSION_LZW, PREDICTOR_HORIZONTAL, false},
        {"LZW palette 8-bit strips", PHOTOMETRIC_PALETTE, 8, 1, COMPRESSION_LZW, PREDICTOR_NONE, false},
        {"LZW grey 2-bit strips", PHOTOMETRIC_MINISBLACK, 2, 1, COMPRESSION_LZW, PREDICTOR_NONE, false},
        {"PackBits grey 8-bit strips", PHOTOMETRIC_MINISBLACK, 8, 1, COMPRESSION_PACKBITS, PREDICTOR_NONE, false},
        {"Deflate grey and alpha planes apart", PHOTOMETRIC_MINISBLACK, 8, 2, COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE,
         false, PLANARCONFIG_SEPARATE},
    };
    return layouts;
}

// Smooth areas, fine grain and edges, like a photo, so that every codec does real work.
inline uint32_t TiffSampleAt(uint32_t x, uint32_t y, uint32_t s, uint32_t& noise) {
    noise = noise * 1103515245u + 12345u;
    const uint32_t grain = (noise >> 16) & 15;
    const uint32_t base = s == 0 ? x / 16 : s == 1 ? y / 12 : (x + y) / 28;
    return (base + grain) & 0xFF;
}

// Writes the page of `layout` into the run's scratch folder; its path, empty on failure.
inline std::string WriteTiffLayout(const TiffLayout& layout) {
    std::string name = layout.name;
    for (char& c : name)
        if (c == ' ')
            c = '-';
    const std::string path = RunScratch().File(name + ".tif");
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t)
        return {};
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kTiffWidth);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, kTiffHeight);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, layout.bits);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, layout.planar);
    TIFFSetField(t, TIFFTAG_COMPRESSION, layout.compression);
    // A grey page's second sample is its alpha.
    if (layout.samples == 2) {
        const uint16_t alpha = EXTRASAMPLE_ASSOCALPHA;
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &alpha);
    }
    if (layout.predictor != PREDICTOR_NONE)
        TIFFSetField(t, TIFFTAG_PREDICTOR, layout.predictor);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, layout.oneStrip ? kTiffHeight : TIFFDefaultStripSize(t, 0));
    std::vector<uint16_t> map;
    if (layout.photometric == PHOTOMETRIC_PALETTE) {
        map.resize(3 * 256);
        for (uint32_t i = 0; i < 256; ++i)
            map[i] = uint16_t(i * 257), map[256 + i] = uint16_t((255 - i) * 257), map[512 + i] = uint16_t((i * 7 & 255) * 257);
        TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
    }
    // Each plane's rows: every sample of a pixel together, or one sample a plane.
    const bool apart = layout.planar == PLANARCONFIG_SEPARATE;
    const uint16_t planes = apart ? layout.samples : 1, perPixel = apart ? 1 : layout.samples;
    const size_t lineBytes = (size_t{kTiffWidth} * perPixel * layout.bits + 7) / 8;
    std::vector<uint8_t> line(lineBytes);
    uint32_t noise = 12345;
    bool written = true;
    for (uint32_t plane = 0; plane < planes && written; ++plane) {
        for (uint32_t y = 0; y < kTiffHeight && written; ++y) {
            std::fill(line.begin(), line.end(), 0);
            for (uint32_t x = 0; x < kTiffWidth; ++x) {
                for (uint32_t s = 0; s < perPixel; ++s) {
                    const uint32_t v = TiffSampleAt(x, y, layout.samples == 1 ? 1 : plane + s, noise);
                    const size_t index = size_t{x} * perPixel + s;
                    if (layout.bits == 16) {
                        const uint16_t wide = uint16_t(v * 257);
                        std::memcpy(&line[2 * index], &wide, 2);
                    } else if (layout.bits == 8) {
                        line[index] = uint8_t(v);
                    } else {
                        const size_t bit = index * layout.bits;
                        line[bit / 8] |= uint8_t((v >> (8 - layout.bits)) << (8 - layout.bits - bit % 8));
                    }
                }
            }
            written = TIFFWriteScanline(t, line.data(), y, uint16_t(plane)) >= 0;
        }
    }
    TIFFClose(t);
    return written ? path : std::string();
}

// A raster for libtiff's reading, its pages touched once: the reference pays no page faults
// for it, which is the hard side of the comparison (the editor's picture is fresh memory).
inline uint32_t* LibraryRaster() {
    static const std::unique_ptr<uint32_t[]> raster(new uint32_t[size_t{kTiffWidth} * kTiffHeight]());
    return raster.get();
}

// libtiff reading the whole page as RGBA into `raster` (kTiffWidth x kTiffHeight), top row first;
// false when the library could not read the page.
inline bool LibraryRgbaInto(const std::string& path, uint32_t* raster) {
    TIFF* t = TIFFOpen(path.c_str(), "r");
    if (!t)
        return false;
    const bool read = TIFFReadRGBAImageOriented(t, kTiffWidth, kTiffHeight, raster, ORIENTATION_TOPLEFT, 1) != 0;
    TIFFClose(t);
    return read;
}

// libtiff reading the whole page as RGBA into LibraryRaster(); false when the library could not
// read the page.
inline bool LibraryRgba(const std::string& path) {
    return LibraryRgbaInto(path, LibraryRaster());
}

}  // namespace bench
