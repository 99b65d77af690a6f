// The inner image: a photo placed on a page image at a rectangle, shown inside its shape with
// an optional border ring, and merged into the page's own pixels when the page is saved.
#include <QPainter>

#include "editor/image/Raster.h"

namespace {

// The inner image's shape scaled to its placement rectangle.
QRegion ShapeAtPlacement(const CRaster& inner) {
    QRegion shape = inner.Shape() ? *inner.Shape() : QRegion(0, 0, inner.Width(), inner.Height());
    const QRect box = shape.boundingRect();
    const RECT& place = inner.Placement();
    if (box.isEmpty())
        return shape;
    CRaster::StretchRegion(&shape, float(place.right - place.left) / float(box.width()),
                           float(place.bottom - place.top) / float(box.height()));
    return shape;
}

// The shape grown so that a rectangle gains `border` pixels on every side.
void GrowByBorder(QRegion& region, int border) {
    const QRect box = region.boundingRect();
    if (box.isEmpty())
        return;
    CRaster::StretchRegion(&region, float(2 * border + box.width()) / float(box.width()),
                           float(2 * border + box.height()) / float(box.height()));
}

void MoveTo(QRegion& region, int x, int y) {
    const QRect box = region.boundingRect();
    region.translate(x - box.left(), y - box.top());
}

}  // namespace

bool CRaster::PlacePhoto(std::unique_ptr<CRaster> photo) {
    if (!photo || photo->IsEmpty())
        return false;
    photo->SetBorder(0, 0);
    photo->ResetShape();
    const int32_t width = Width(), height = Height();
    const int32_t w = photo->Width(), h = photo->Height();
    const float fx = float(width / 2) / float(w);
    const float fy = float(height / 2) / float(h);
    const double f = fx <= fy ? fx : fy;
    photo->SetPlacement(
        RECT{width / 4, height / 4, width / 4 + int32_t(w * f), height / 4 + int32_t(h * f)});
    m_inner = std::move(photo);
    return true;
}

bool CRaster::MergeInnerImage() {
    if (!m_inner || m_inner->IsEmpty() || !m_dib)
        return false;
    const CRaster& inner = *m_inner;
    const RECT place = inner.Placement();
    const int border = inner.BorderWidth();
    // The page keeps its own colours under the photo, its transparent colour included.
    QImage surface = MakeBitmap().convertToFormat(QImage::Format_RGB32);
    if (surface.isNull())
        return false;
    QRegion clip = ShapeAtPlacement(inner);
    QRegion shape = clip;
    if (border != 0)
        GrowByBorder(clip, border);
    MoveTo(clip, place.left - border, place.top - border);
    {
        QPainter painter(&surface);
        painter.setClipRegion(clip);
        inner.Draw(&painter, place.left, place.top, place.right - place.left,
                   place.bottom - place.top);
        if (border != 0) {
            MoveTo(shape, place.left, place.top);
            const QRegion ring = clip.subtracted(shape);
            const COLORREF c = inner.BorderColor();
            painter.setClipRegion(ring);
            painter.fillRect(ring.boundingRect(), QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    }
    CRaster merged;
    merged.CopyInfoBlock(*this);
    merged.CreateFromBitmap(&surface);
    if (merged.IsEmpty())
        return false;
    merged.SetType(Type());
    // A palette page's transparent colour was its palette entry; as 24 bits it is the
    // background colour.
    if (TransparentIndex() >= 0)
        merged.SetBackgroundColor(TransparentColor());
    TakeOver(merged);
    return true;
}

std::optional<QRegion> CRaster::InnerImageRegion(float sx, float sy, bool withBorder) const {
    if (!m_inner)
        return std::nullopt;
    return PlacedShapeRegion(*m_inner, sx, sy, withBorder);
}

std::optional<QRegion> CRaster::PlacedShapeRegion(const CRaster& inner, float sx, float sy,
                                                  bool withBorder) {
    if (!inner.Shape())
        return std::nullopt;
    const int border = withBorder ? inner.BorderWidth() : 0;
    QRegion region = ShapeAtPlacement(inner);
    if (border != 0)
        GrowByBorder(region, border);
    if (sx != 1.0f || sy != 1.0f)
        StretchRegion(&region, sx, sy);
    const RECT& place = inner.Placement();
    MoveTo(region, int(sx * double(place.left - border)), int(sy * double(place.top - border)));
    return region;
}
