/*
 * Builds small pictures and hand-made BMP byte streams for the editor's codec tests, and measures
 * how far a decoded picture drifted. MakeGradient and MakeIndexed fill a CRaster pixel by pixel,
 * and MaxDifference compares two of them after a round trip. BmpSpec holds header fields and raw
 * byte blocks, which BuildBmp writes out little-endian through Put16 and Put32. The 14-byte file
 * header is added only when fileHeader is set. CasePath puts files in one temp folder made on
 * first use.
 */
#pragma once
// Small pictures and file helpers shared by the editor's codec tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "editor/image/Raster.h"
#include "platform/ByteOrder.h"
#include "tests/common/TestEnvironment.h"

namespace edtest {

// The argument order follows RGBQUAD's layout of blue, green, red, then the reserved byte.
inline RGBQUAD Bgr(BYTE b, BYTE g, BYTE r, BYTE a = 0) {
    return RGBQUAD{b, g, r, a};
}

// A true-colour picture with gentle gradients, which JPEG keeps within a few levels.
inline std::unique_ptr<CRaster> MakeGradient(int w, int h) {
    auto image = std::make_unique<CRaster>(w, h, 24, kImageUnknown);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Example: at x=10, y=5 the pixel gets blue 60, green 70 and red 128. The BYTE cast
            // wraps values past 255.
            image->WritePixel(x, y, Bgr(BYTE(40 + x * 2), BYTE(60 + y * 2), BYTE(128)), false);
        }
    }
    return image;
}

// A palette picture whose index at (x, y) is (x + 3y) mod colours, with a distinct palette.
inline std::unique_ptr<CRaster> MakeIndexed(int w, int h, int bits) {
    auto image = std::make_unique<CRaster>(w, h, bits, kImageUnknown);
    const uint32_t n = image->ColorsUsed();
    for (uint32_t i = 0; i < n; ++i) {
        image->SetPaletteEntry(i, Bgr(BYTE(i * 7), BYTE(255 - i), BYTE(i * 3 + 1)));
    }
    for (int y = 0; y < h; ++y) {
        // Example: with 4 colours, pixel (2, 1) gets index (2 + 3) % 4 = 1.
        for (int x = 0; x < w; ++x) image->WritePixelIndex(x, y, BYTE((x + 3 * y) % n));
    }
    return image;
}

// Largest difference of any channel between the pictures; sizes must match.
inline int MaxDifference(const CRaster& a, const CRaster& b) {
    EXPECT_EQ(a.Width(), b.Width());
    EXPECT_EQ(a.Height(), b.Height());
    // 256 is above any real channel difference of 0 to 255, so a size mismatch fails every
    // tolerance.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const RGBQUAD p = a.ReadPixel(x, y);
            const RGBQUAD q = b.ReadPixel(x, y);
            // The fourth byte of RGBQUAD is not compared.
            worst = std::max({worst, std::abs(p.rgbBlue - q.rgbBlue),
                              std::abs(p.rgbGreen - q.rgbGreen), std::abs(p.rgbRed - q.rgbRed)});
        }
    }
    return worst;
}

inline std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

inline void Put16(std::string& s, uint16_t v) {
    uint8_t b[2];
    le::Write16(b, v);
    s.append(reinterpret_cast<char*>(b), 2);
}

inline void Put32(std::string& s, uint32_t v) {
    uint8_t b[4];
    le::Write32(b, v);
    s.append(reinterpret_cast<char*>(b), 4);
}

// A BMP file (or bare DIB) built field by field.
struct BmpSpec {
    uint32_t headerSize = 40;
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bits = 24;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    std::string masks;    // raw bytes after the header
    std::string palette;  // raw bytes
    std::string pixels;   // raw bytes
    bool fileHeader = true;
};

inline std::string BuildBmp(const BmpSpec& s) {
    std::string info;
    Put32(info, s.headerSize);
    // A headerSize of 12 gives the short core header with 16-bit width and height. Any other size
    // gets the 40-byte field layout, then zero padding or truncation to headerSize.
    if (s.headerSize == 12) {
        Put16(info, static_cast<uint16_t>(s.width));
        Put16(info, static_cast<uint16_t>(s.height));
        Put16(info, 1);
        Put16(info, s.bits);
    } else {
        Put32(info, static_cast<uint32_t>(s.width));
        Put32(info, static_cast<uint32_t>(s.height));
        Put16(info, 1);
        Put16(info, s.bits);
        Put32(info, s.compression);
        Put32(info, static_cast<uint32_t>(s.pixels.size()));
        // These are the two resolution fields, in pixels per metre.
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, s.colorsUsed);
        Put32(info, 0);
        info.resize(s.headerSize, '\0');
    }
    std::string body = info + s.masks + s.palette;
    std::string file;
    if (s.fileHeader) {
        file = "BM";
        // Example: a 40-byte header with no masks or palette and 4 pixel bytes gives a file size
        // of 58 and a pixel offset of 54.
        Put32(file, static_cast<uint32_t>(14 + body.size() + s.pixels.size()));
        Put32(file, 0);
        Put32(file, static_cast<uint32_t>(14 + body.size()));
    }
    return file + body + s.pixels;
}

inline std::string CasePath(const std::string& name) {
    // The static means every call in the process shares the one folder created on the first call.
    static const std::string folder = testenv::MakeTempFolder("editor");
    return folder + "/" + name;
}

}  // namespace edtest
