// Picture operations of CRaster that work through its pixel accessors: pasting a floating
// selection, cropping to a selection, filling and the flood fill.
#include <vector>

#include "editor/Raster.h"

// The floating picture is laid at the top-left of the selection's bounding box, or of the whole
// picture when there is no selection. The copied area is the smaller of the two sizes: a 50x30 box
// at (10,20) with a 40x60 float writes x 10..49 and y 20..49. Points outside the float's own
// selection are left alone.
bool CRaster::PasteFloating(const CRaster* floating) {
    if (!floating)
        return false;
    QRect area(0, 0, Width(), Height());
    if (m_selection)
        area = m_selection->boundingRect();
    const int32_t left = area.x();
    const int32_t top = area.y();
    const int32_t width = std::min(area.width(), floating->Width());
    const int32_t height = std::min(area.height(), floating->Height());

    const bool hasSkipColour = floating->TransparentIndex() >= 0;
    const RGBQUAD skip = floating->TransparentColor();
    const bool copyAlpha = HasAlpha() && floating->HasAlpha();
    for (int32_t y = top; y < top + height; ++y) {
        for (int32_t x = left; x < left + width; ++x) {
            const int32_t fx = x - left;
            const int32_t fy = y - top;
            if (floating->Selection() && !floating->InSelection(fx, fy))
                continue;
            const RGBQUAD c = floating->ReadPixel(fx, fy);
            // A point in the float's transparent colour keeps this picture's colour, but its alpha
            // is still copied below when both pictures have alpha.
            if (!(hasSkipColour && ColorsEqual(c, skip)))
                WritePixel(x, y, c, true);
            if (copyAlpha)
                SetAlphaAt(x, y, floating->AlphaAt(fx, fy));
        }
    }
    return true;
}

// Replaces this picture with a 24-bit copy of the source's selection box. The selection is then
// moved to the origin so that it lines up with the new buffer; a source without a selection leaves
// this picture unchanged.
void CRaster::CopySelectionFrom(const CRaster& source) {
    if (!source.m_selection)
        return;
    m_info = source.m_info;
    const QRect box = source.m_selection->boundingRect();
    if (!CreateBuffer(box.width(), box.height(), 24, source.Type()))
        return;
    // QRect's bottom() and right() are inclusive, hence <= in both loops.
    for (int32_t y = box.top(); y <= box.bottom(); ++y) {
        for (int32_t x = box.left(); x <= box.right(); ++x) {
            WritePixel(x - box.left(), y - box.top(), source.ReadPixel(x, y), true);
        }
    }
    m_selection = source.m_selection->translated(-box.left(), -box.top());
}

void CRaster::FillSelection(RGBQUAD colour) {
    if (!m_selection)
        return;
    const QRect box = m_selection->boundingRect();
    for (int32_t y = box.top(); y <= box.bottom(); ++y) {
        for (int32_t x = box.left(); x <= box.right(); ++x) {
            if (InSelection(x, y))
                WritePixel(x, y, colour, true);
        }
    }
}

void CRaster::FillOutsideSelection(RGBQUAD colour) {
    if (!m_selection)
        return;
    for (int32_t y = 0; y < Height(); ++y) {
        for (int32_t x = 0; x < Width(); ++x) {
            if (!InSelection(x, y))
                WritePixel(x, y, colour, true);
        }
    }
}

// Works only on a picture with a transparent index: every pixel that is neither the background
// colour nor already the paint becomes the paint. COLORREF keeps red first, and RGBQUAD keeps blue
// first.
bool CRaster::RecolorForeground(COLORREF colour) {
    if (!m_dib || m_info.transparentIndex < 0)
        return false;
    const RGBQUAD paint{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
    const RGBQUAD background = m_info.background;
    for (int32_t y = 0; y < Height(); ++y) {
        for (int32_t x = 0; x < Width(); ++x) {
            const RGBQUAD c = ReadPixel(x, y);
            if (!ColorsEqual(c, background) && !ColorsEqual(c, paint)) {
                WritePixel(x, y, paint, false);
            }
        }
    }
    return true;
}

// A breadth-first fill of four-connected pixels that match the start colour, handled one wavefront
// at a time.
void CRaster::FloodFill(RGBQUAD colour, int32_t x, int32_t y) {
    if (!m_dib || !IsInside(x, y))
        return;
    const RGBQUAD old = ReadPixel(x, y);
    if (ColorsEqual(old, colour))
        return;
    // A palette image stores the nearest entry: when that looks like the old colour, painting
    // would change nothing and the fill would never end.
    if (BitCount() < 24 && ColorsEqual(PaletteEntry(NearestPaletteIndex(colour)), old))
        return;

    struct Point {
        int32_t x, y;
    };
    std::vector<Point> current{{x, y}};
    std::vector<Point> next;
    // Each pixel is painted when it is queued, so it no longer matches old and cannot be queued a
    // second time; that is what makes the loop end.
    WritePixel(x, y, colour, false);
    static constexpr int kSteps[4][2] = {
        {-1, 0}, {0, -1}, {1, 0}, {0, 1}};  // left, up, right, down
    while (!current.empty()) {
        next.clear();
        for (const Point p : current) {
            for (const auto& step : kSteps) {
                const int32_t nx = p.x + step[0];
                const int32_t ny = p.y + step[1];
                if (!IsInside(nx, ny) || !ColorsEqual(ReadPixel(nx, ny), old))
                    continue;
                WritePixel(nx, ny, colour, false);
                next.push_back({nx, ny});
            }
        }
        // The swap reuses both vectors' storage from one wave to the next.
        current.swap(next);
    }
}
