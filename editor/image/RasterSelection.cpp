// The selection and shape regions of CRaster, in top-down pixel coordinates.
#include "editor/image/Raster.h"

#include "core/ui/QtRect.h"

// An absent target counts as empty. AND then gives nothing, while OR, XOR and any other mode give
// region; DIFF returns false and leaves target unchanged. An empty result is stored as no region
// at all.
bool CRaster::CombineRegion(std::optional<QRegion>& target, const QRegion& region, int mode) {
    if (!target) {
        if (mode == RGN_DIFF)
            return false;
        target.emplace();
    }
    switch (mode) {
        case RGN_AND:
            *target = target->intersected(region);
            break;
        case RGN_OR:
            *target = target->united(region);
            break;
        case RGN_XOR:
            *target = target->xored(region);
            break;
        case RGN_DIFF:
            *target = target->subtracted(region);
            break;
        default:
            *target = region;
            break;
    }
    if (target->isEmpty())
        target.reset();
    return true;
}

bool CRaster::SetSelection(const QRegion& region, int mode) {
    if (!CombineRegion(m_selection, region, mode))
        return false;
    // Without a selection the box covers the whole picture.
    m_info.selectionBox =
        m_selection ? ToRECT(m_selection->boundingRect()) : RECT{0, 0, Width(), Height()};
    return true;
}

bool CRaster::CombineShape(const QRegion& region, int mode) {
    return CombineRegion(m_shape, region, mode);
}

void CRaster::DeleteSelection() {
    m_selection.reset();
    m_info.selectionBox = RECT{Width(), 0, 0, Height()};
}

void CRaster::SelectAll() {
    m_selection = QRegion(0, 0, Width(), Height());
}

void CRaster::ResetShape() {
    m_shape = QRegion(0, 0, Width(), Height());
}

// With no selection every pixel in the picture counts as selected.
bool CRaster::InSelection(int32_t x, int32_t y) const {
    if (!IsInside(x, y))
        return false;
    return !m_selection || m_selection->contains(QPoint(x, y));
}

bool CRaster::InShape(int32_t x, int32_t y) const {
    if (!IsInside(x, y))
        return false;
    return !m_shape || m_shape->contains(QPoint(x, y));
}

// Leaves box as it was when there is no selection.
void CRaster::SelectionBox(RECT& box) const {
    if (m_selection)
        box = ToRECT(m_selection->boundingRect());
}

void CRaster::MoveSelectionTo(int32_t x, int32_t y) {
    if (!m_selection)
        return;
    const QRect box = m_selection->boundingRect();
    // Shifts by the box's offset so that its top-left corner lands on (x, y). A box at (4, 6)
    // moved to (10, 10) shifts by (6, 4).
    m_selection->translate(x - box.x(), y - box.y());
    m_info.selectionBox = ToRECT(m_selection->boundingRect());
}

// Only the width of rect is used. Each piece's new left is that width minus the piece's right edge
// as ToRECT gives it. Top and size stay the same, and the result is not clipped.
std::optional<QRegion> CRaster::MirrorRegion(const QRegion* region, const RECT& rect) {
    if (!region)
        return std::nullopt;
    const int width = rect.right - rect.left;
    QRegion mirrored;
    for (const QRect& r : *region) {
        const RECT g = ToRECT(r);
        mirrored += QRect(width - g.right, g.top, g.right - g.left, g.bottom - g.top);
    }
    return mirrored;
}

std::optional<QRegion> CRaster::FlipRegion(const QRegion* region, const RECT& rect) {
    if (!region)
        return std::nullopt;
    // As in MirrorRegion, only the height is used: a piece's new top is that height minus its
    // bottom edge.
    const int height = rect.bottom - rect.top;
    QRegion flipped;
    for (const QRect& r : *region) {
        const RECT g = ToRECT(r);
        flipped += QRect(g.left, height - g.bottom, g.right - g.left, g.bottom - g.top);
    }
    return flipped;
}
