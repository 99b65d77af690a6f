#pragma once
// Small pictures the effect tests build their cases on.

#include <vector>

#include "editor/image/Raster.h"
#include "tests/editor/EditorTestImages.h"

namespace effecttest {

using edtest::Bgr;
inline RGBQUAD Gray(BYTE v) {
    return RGBQUAD{v, v, v, 0};
}

// A one-row true-colour picture of the given colours.
inline void MakeRow(CRaster& image, const std::vector<RGBQUAD>& colours) {
    image.CreateBuffer(int32_t(colours.size()), 1, 24, kImageBmp);
    for (size_t x = 0; x < colours.size(); ++x) image.WritePixel(int32_t(x), 0, colours[x], false);
}

// A w x h true-colour picture whose pixel (x, y) is (blue 60 + 10 x, green 60 + 10 y,
// red 100 + x + y).
inline void MakeGradient(CRaster& image, int32_t width, int32_t height) {
    image.CreateBuffer(width, height, 24, kImageBmp);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            image.WritePixel(x, y, Bgr(BYTE(60 + x * 10), BYTE(60 + y * 10), BYTE(100 + x + y)),
                             false);
        }
    }
}

// Every pixel's blue, green and red, row by row.
inline std::vector<int> Pixels(const CRaster& image) {
    std::vector<int> out;
    for (int32_t y = 0; y < image.Height(); ++y) {
        for (int32_t x = 0; x < image.Width(); ++x) {
            const RGBQUAD c = image.ReadPixel(x, y);
            out.insert(out.end(), {c.rgbBlue, c.rgbGreen, c.rgbRed});
        }
    }
    return out;
}

inline std::vector<int> Channels(RGBQUAD c) {
    return {c.rgbBlue, c.rgbGreen, c.rgbRed};
}

}  // namespace effecttest
