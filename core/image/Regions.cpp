/*
 * Builds a window region from a DIB line by line. Each line is expanded to RGB and trimmed of
 * transparent pixels at both ends; within an optional band of lines, a second colour is trimmed
 * too. Each remaining span becomes a rectangle one line high. The plain call takes every line and
 * uses no band.
 */
#include "core/image/Regions.h"

#include <QRect>

#include <vector>

namespace {

// Packs the pixel's bytes first-high, so red, green, blue in memory give 0xRRGGBB to compare with
// the caller's colours.
uint32_t ColorAt(const uint8_t* rgb, int x) {
    const uint8_t* p = rgb + x * 3;
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

int SkipFromLeft(const uint8_t* rgb, int from, int width, uint32_t color) {
    while (from < width && ColorAt(rgb, from) == color) ++from;
    return from;
}

int SkipFromRight(const uint8_t* rgb, int from, int stop, uint32_t color) {
    while (from > stop && ColorAt(rgb, from) == color) --from;
    return from;
}

}  // namespace

QRegion CreateRegionFromDibEx(const PackedDib& dib, int top, uint32_t transparent, int band,
                              uint32_t second, bool keepAll) {
    if (!IsDibValid(dib)) return {};
    const int width = GetDibWidth(dib);
    const int height = GetDibHeight(dib);
    std::vector<uint8_t> line(static_cast<size_t>(width) * 3);
    std::vector<QRect> rects;
    rects.reserve(height);
    for (int y = keepAll ? 0 : std::max(top, 0); y < height; ++y) {
        if (!ExpandDibLineToRgb(dib, y, line.data())) return {};
        const bool inBand = y >= top && y <= top + band - 2;
        int left = SkipFromLeft(line.data(), 0, width, transparent);
        if (left == width) continue;  // the whole line is transparent
        // Stops at left at the latest, and that pixel is opaque, so right ≥ left here.
        int right = SkipFromRight(line.data(), width - 1, left, transparent);
        if (inBand) {
            left = SkipFromLeft(line.data(), left, right + 1, second);
            // Every pixel between the transparent ends was the second colour: the line adds
            // nothing.
            if (left > right) continue;
            right = SkipFromRight(line.data(), right, left, second);
        }
        rects.emplace_back(left, y, right - left + 1, 1);
    }
    QRegion region;
    // One rectangle a line, top to bottom: already the banded order the region wants.
    if (!rects.empty()) region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

QRegion CreateRegionFromDib(const PackedDib& dib, uint32_t transparent) {
    return CreateRegionFromDibEx(dib, 0, transparent, 0, 0, true);
}
