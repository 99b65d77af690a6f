#pragma once
// The loops the colour effects share: the runs of selected pixels of an image, visited in
// reading order, and the transparent-colour test.

#include <cstdint>
#include <vector>

#include "editor/image/ParallelRows.h"
#include "editor/image/Raster.h"

// Pixels [left, right) of picture row y.
struct PixelSpan {
    int32_t y;
    int32_t left;
    int32_t right;
};

// Runs of the region's pixels inside a width x height picture, row by row from the top and left
// to right within a row; the whole picture when there is no region.
std::vector<PixelSpan> RegionSpans(const QRegion* region, int32_t width, int32_t height);

// The selected pixels of the image (all of them without a selection).
inline std::vector<PixelSpan> SelectedSpans(const CRaster& image) {
    return RegionSpans(image.Selection(), image.Width(), image.Height());
}

// A colour is transparent when the image has a transparent index and the colour matches its
// background colour.
inline bool IsTransparentColour(const CRaster& image, RGBQUAD colour) {
    return image.TransparentIndex() >= 0 && CRaster::ColorsEqual(colour, image.BackgroundColor());
}

inline RGBQUAD ColourAt(const uint8_t* bgr) {
    return RGBQUAD{bgr[0], bgr[1], bgr[2], 0};
}
inline void StoreColour(uint8_t* bgr, RGBQUAD c) {
    bgr[0] = c.rgbBlue;
    bgr[1] = c.rgbGreen;
    bgr[2] = c.rgbRed;
}

inline int ClampChannel(int64_t v) {
    return v < 0 ? 0 : (v > 255 ? 255 : int(v));
}

// Calls change(pointer to blue, green, red) for every pixel of the spans of a true-colour image,
// on several threads: the callers' results do not depend on the order. The progress value
// follows the rows of the first band.
template <typename Change>
void ChangeSpanPixels(CRaster& image, const std::vector<PixelSpan>& spans, Change change) {
    if (spans.empty())
        return;
    const int64_t averageWidth = image.Width();
    ParallelBands(int32_t(spans.size()), averageWidth, [&](int32_t begin, int32_t end) {
        for (int32_t i = begin; i < end; ++i) {
            const PixelSpan& span = spans[size_t(i)];
            if (begin == 0)
                image.SetProgress(int32_t(int64_t{100} * i / end));
            uint8_t* p = image.Row(span.y) + size_t(span.left) * 3;
            for (int32_t x = span.left; x < span.right; ++x, p += 3) change(p);
        }
    });
}

// Calls change(entry) for every colour table entry; the nearest-colour cache is dropped.
template <typename Change>
void ChangePalette(CRaster& image, Change change) {
    for (uint32_t i = 0; i < image.ColorsUsed(); ++i) {
        RGBQUAD entry = image.PaletteEntry(i);
        change(entry);
        image.SetPaletteEntry(i, entry);
    }
}

// Changes the colour of every pixel of the spans (true colour, on several threads) or every
// colour table entry (palette pictures).
template <typename Change>
void ChangeColours(CRaster& image, const std::vector<PixelSpan>& spans, Change change) {
    if (image.BitCount() < 24) {
        ChangePalette(image, change);
        return;
    }
    ChangeSpanPixels(image, spans, [&](uint8_t* p) {
        RGBQUAD c = ColourAt(p);
        change(c);
        StoreColour(p, c);
    });
}
