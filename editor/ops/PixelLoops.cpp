#include "editor/ops/PixelLoops.h"

#include <algorithm>

std::vector<PixelSpan> RegionSpans(const QRegion* region, int32_t width, int32_t height) {
    std::vector<PixelSpan> spans;
    if (!region) {
        spans.reserve(size_t(std::max(height, 0)));
        for (int32_t y = 0; y < height; ++y) spans.push_back({y, 0, width});
        return spans;
    }
    // A region's rectangles come in bands of one top and one height, sorted by x inside a band;
    // walking each band's rows in turn gives reading order.
    const QRect* rect = region->begin();
    const QRect* last = region->end();
    while (rect != last) {
        const QRect* bandEnd = rect;
        while (bandEnd != last && bandEnd->top() == rect->top()) ++bandEnd;
        int32_t bandBottom = rect->bottom();
        for (const QRect* r = rect; r != bandEnd; ++r)
            bandBottom = std::max(bandBottom, r->bottom());
        const int32_t top = std::max(rect->top(), 0);
        const int32_t bottom = std::min(bandBottom + 1, height);
        for (int32_t y = top; y < bottom; ++y) {
            for (const QRect* r = rect; r != bandEnd; ++r) {
                if (y > r->bottom())
                    continue;
                const int32_t left = std::max(r->left(), 0);
                const int32_t right = std::min(r->right() + 1, width);
                if (left < right)
                    spans.push_back({y, left, right});
            }
        }
        rect = bandEnd;
    }
    return spans;
}
