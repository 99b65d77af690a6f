// Picture operations of CRaster that work through its pixel accessors: pasting a floating
// selection, cropping to a selection, filling and the flood fill.
#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/image/Raster.h"

// Pastes the floating image with its top-left at the selection's bounding-box corner, or at (0, 0)
// when there is no selection, and returns false only for a null image. For a box at (10, 5) sized
// 40×30 and a 50×20 floating image, the limit is 40×20 and floating pixel (0, 0) lands on (10, 5).
bool CRaster::PasteFloating(const CRaster* floating) {
    if (!floating)
        return false;
    QRect area(0, 0, Width(), Height());
    if (m_selection)
        area = m_selection->boundingRect();
    const int32_t left = area.x();
    const int32_t top = area.y();
    const QRect limit(0, 0, std::min(area.width(), floating->Width()),
                      std::min(area.height(), floating->Height()));
    // The floating selection's shape is walked as the spans it is made of.
    const QRegion shape = floating->Selection() ? (*floating->Selection() & limit) : QRegion(limit);

    const bool hasSkipColour = floating->TransparentIndex() >= 0;
    const RGBQUAD skip = floating->TransparentColor();
    const bool copyAlpha = HasAlpha() && floating->HasAlpha();
    // The block copy needs both images 24-bit, no alpha plane here and no transparent index on the
    // floating image. Every other case goes through ReadPixel and WritePixel below.
    if (BitCount() == 24 && floating->BitCount() == 24 && !HasAlpha() && !hasSkipColour) {
        // Plain pixels on both sides: each span is one block copy.
        const QRegion inside = shape & QRect(-left, -top, Width(), Height());
        for (const QRect& span : inside) {
            for (int32_t fy = span.top(); fy <= span.bottom(); ++fy) {
                // inside is in floating coordinates and holds only what lands within this picture.
                // Row fy of the floating image goes to row fy + top here, moved right by left
                // pixels of 3 bytes each.
                std::memcpy(Row(fy + top) + 3 * (span.left() + left), floating->Row(fy) + 3 * span.left(),
                            size_t(span.width()) * 3);
            }
        }
        return true;
    }
    for (const QRect& span : shape) {
        for (int32_t fy = span.top(); fy <= span.bottom(); ++fy) {
            const int32_t y = fy + top;
            if (y < 0 || y >= Height())
                continue;
            for (int32_t fx = span.left(); fx <= span.right(); ++fx) {
                const int32_t x = fx + left;
                if (x < 0 || x >= Width())
                    continue;
                const RGBQUAD c = floating->ReadPixel(fx, fy);
                // Pixels of the floating image's transparent colour leave the colour here as it
                // was, but their alpha is still copied below when both images have an alpha plane.
                if (!(hasSkipColour && ColorsEqual(c, skip)))
                    WritePixel(x, y, c, true);
                if (copyAlpha)
                    SetAlphaAt(x, y, floating->AlphaAt(fx, fy));
            }
        }
    }
    return true;
}

// Makes this image a 24-bit copy of the source's selection bounding box, with the selection moved
// so the box starts at (0, 0). Box pixels outside the source picture take ReadPixel's fallback
// colour. Nothing happens without a source selection, and when CreateBuffer fails only m_info has
// been copied.
void CRaster::CopySelectionFrom(const CRaster& source) {
    if (!source.m_selection)
        return;
    m_info = source.m_info;
    const QRect box = source.m_selection->boundingRect();
    if (!CreateBuffer(box.width(), box.height(), 24, source.Type()))
        return;
    const QRect inside = box & QRect(0, 0, source.Width(), source.Height());
    // Row blocks are copied only from a 24-bit source without alpha. This image is created 24-bit,
    // so the two row layouts match.
    const bool plainRows = source.BitCount() == 24 && !source.HasAlpha();
    for (int32_t y = box.top(); y <= box.bottom(); ++y) {
        if (plainRows && y >= inside.top() && y <= inside.bottom() && !inside.isEmpty()) {
            // Whole rows of the box at once; only the part outside the picture goes pixel by pixel.
            std::memcpy(Row(y - box.top()) + 3 * (inside.left() - box.left()),
                        source.Row(y) + 3 * inside.left(), size_t(inside.width()) * 3);
            for (int32_t x = box.left(); x <= box.right(); ++x) {
                if (x < inside.left() || x > inside.right())
                    WritePixel(x - box.left(), y - box.top(), source.ReadPixel(x, y), true);
            }
            continue;
        }
        for (int32_t x = box.left(); x <= box.right(); ++x) {
            WritePixel(x - box.left(), y - box.top(), source.ReadPixel(x, y), true);
        }
    }
    m_selection = source.m_selection->translated(-box.left(), -box.top());
}

// Fills the selection clipped to the picture, and paints nothing when there is no selection.
// WritePixel with withAlpha set also stores colour.rgbReserved wherever an alpha plane exists.
void CRaster::FillSelection(RGBQUAD colour) {
    if (!m_selection)
        return;
    const QRegion inside = *m_selection & QRect(0, 0, Width(), Height());
    if (BitCount() == 24 && !HasAlpha()) {
        // One row of the colour, copied into every span.
        std::vector<uint8_t> pattern(size_t(Width()) * 3);
        for (int32_t x = 0; x < Width(); ++x) {
            // The bytes go blue, green, red, the 24-bit layout that ReadPixel reads back.
            pattern[3 * size_t(x)] = colour.rgbBlue;
            pattern[3 * size_t(x) + 1] = colour.rgbGreen;
            pattern[3 * size_t(x) + 2] = colour.rgbRed;
        }
        for (const QRect& span : inside) {
            for (int32_t y = span.top(); y <= span.bottom(); ++y)
                std::memcpy(Row(y) + 3 * span.left(), pattern.data(), size_t(span.width()) * 3);
        }
        return;
    }
    for (const QRect& span : inside) {
        for (int32_t y = span.top(); y <= span.bottom(); ++y) {
            for (int32_t x = span.left(); x <= span.right(); ++x) WritePixel(x, y, colour, true);
        }
    }
}

// Paints the picture minus the selection. With no selection nothing is painted, not the whole
// picture.
void CRaster::FillOutsideSelection(RGBQUAD colour) {
    if (!m_selection)
        return;
    const QRegion outside = QRegion(0, 0, Width(), Height()) - *m_selection;
    for (const QRect& span : outside) {
        for (int32_t y = span.top(); y <= span.bottom(); ++y) {
            for (int32_t x = span.left(); x <= span.right(); ++x) WritePixel(x, y, colour, true);
        }
    }
}

// Works only on images with a transparent index. Every pixel that is neither the background colour
// nor already the paint becomes the paint, and alpha is left untouched. COLORREF keeps red in its
// low byte, so its channels are taken apart into RGBQUAD's blue, green, red order.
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

// Fills the four-connected region of pixels equal to the colour at (x, y), one ring at a time:
// current holds the last painted ring and next holds the pixels it reaches. Each pixel is painted
// as it is queued, so it no longer matches old and is queued only once.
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
    // The seed is painted before the loop so that its neighbours cannot queue it again.
    WritePixel(x, y, colour, false);
    static constexpr int kSteps[4][2] = {
        {-1, 0}, {0, -1}, {1, 0}, {0, 1}};  // left, up, right, down
    while (!current.empty()) {
        next.clear();
        for (const Point p : current) {
            for (const auto& step : kSteps) {
                const int32_t nx = p.x + step[0];
                const int32_t ny = p.y + step[1];
                // IsInside is tested first because ReadPixel off the picture returns a fallback
                // colour that may equal old.
                if (!IsInside(nx, ny) || !ColorsEqual(ReadPixel(nx, ny), old))
                    continue;
                WritePixel(nx, ny, colour, false);
                next.push_back({nx, ny});
            }
        }
        current.swap(next);
    }
}
