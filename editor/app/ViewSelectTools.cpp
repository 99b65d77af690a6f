// The selection tools: rectangle and ellipse rubber bands, the free-form path, and the new
// selection they give on release (Shift adds, Ctrl cuts away).
#include <QPainter>
#include <QScrollBar>

#include "editor/strings/ImagerCommands.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/app/QivImagerView.h"

namespace imager {

namespace {

// Smallest width and height, in view pixels, that a rectangle or ellipse selection may have;
// anything smaller deselects.
constexpr int kMinSelectionPixels = 4;
// Pixels scrolled per call to AutoScroll while the pointer is outside the viewport.
constexpr int kAutoScrollStep = 15;
constexpr int kFreeFormLast = int(kFreeFormPoints) - 2;  // 9998: the closing point's room

// Shift adds to the selection and takes precedence when Ctrl is also held; Ctrl alone cuts away;
// no modifier replaces.
int CombineMode(Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ShiftModifier)
        return CRaster::RGN_OR;
    if (modifiers & Qt::ControlModifier)
        return CRaster::RGN_DIFF;
    return CRaster::RGN_COPY;
}

// Builds a rectangle from two corners given in any order. Its width and height are the absolute
// differences. Example: (5,8) and (2,3) give x 2, y 3, 3 wide and 5 high.
QRect Normalised(QPoint a, QPoint b) {
    return QRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()),
                 std::abs(a.y() - b.y()));
}

QRegion Ring(const QRect& box) {
    return QRegion(box) - QRegion(box.adjusted(1, 1, -1, -1));
}

}  // namespace

// The tool chooses between a free-form drag and a band drag. The path count and the dash counter
// restart at zero. The anchor is set only when the press lands on the zoomed picture; otherwise it
// stays as it was, and a negative x means there is no band.
void CQivImagerView::BeginSelection(QPoint client) {
    m_drag = m_doc.CurrentTool == kToolFreeForm ? Drag::FreeForm : Drag::Band;
    m_doc.m_freeFormCount = 0;
    m_dashCount = 0;
    const QPoint view = client + Scroll();
    if (QRect(QPoint(0, 0), ZoomedSize()).contains(view)) {
        m_anchor = SnapToPixel(view);
        m_current = m_previous = m_anchor;
    }
    if (m_drag == Drag::FreeForm)
        RedrawFreeFormOverlay();
}

// Returns the band's pixels in client coordinates: the ellipse's boundary or a one-pixel rectangle
// ring, minus any photo frame.
QRegion CQivImagerView::BandRegionClient() const {
    if (m_anchor.x() < 0)
        return {};
    const QRect box = Normalised(m_anchor, m_current);
    QRegion band;
    if (m_doc.CurrentTool == kToolEllipse) {
        // An ellipse under 4 pixels in either direction shows no band.
        if (box.width() < 4 || box.height() < 4)
            return {};
        band = RegionBoundary(QRegion(box, QRegion::Ellipse));
    } else {
        band = Ring(box);
    }
    if (m_doc.PageMode == kPageModeComposed && m_doc.m_pagePhoto && m_doc.PhotoFrameRegion)
        band -= *m_doc.PhotoFrameRegion;
    return band.translated(-Scroll());
}

// Moves are ignored when there is no anchor or the anchor lies beyond the picture's 4-pixel
// margin. The current point is clamped to the same margin. Example: a picture 200 wide with the
// pointer at view x 260 gives x 204.
void CQivImagerView::RubberBand(QPoint client) {
    const QSize zoomed = ZoomedSize();
    if (m_anchor.x() < 0 || m_anchor.x() >= zoomed.width() + 4 || m_anchor.y() >= zoomed.height() + 4)
        return;
    m_previous = m_current;
    QPoint view = client + Scroll();
    view.setX(std::min(view.x(), zoomed.width() + 4));
    view.setY(std::min(view.y(), zoomed.height() + 4));
    m_current = SnapToPixel(view);
    const QRegion old = m_shownBand;
    m_shownBand = BandRegionClient();
    m_outlinePhase ^= 1;
    // Only the two bands' own pixels are painted again.
    viewport()->update(old + m_shownBand);
}

// Steps the scroll bars 15 pixels toward a pointer outside the viewport, clamped between 0 and
// their maximum. It returns true only when a scroll position changed.
bool CQivImagerView::AutoScroll(QPoint client) {
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const QRect area = viewport()->rect();
    int sx = h->value(), sy = v->value();
    if (client.x() < area.left())
        sx = std::max(sx - kAutoScrollStep, 0);
    else if (client.x() > area.right())
        sx = std::min(sx + kAutoScrollStep, h->maximum());
    if (client.y() < area.top())
        sy = std::max(sy - kAutoScrollStep, 0);
    else if (client.y() > area.bottom())
        sy = std::min(sy + kAutoScrollStep, v->maximum());
    const QSize zoomed = ZoomedSize();
    // A picture narrower or shorter than the viewport is never scrolled along that axis.
    if (zoomed.width() < area.width() || sx < 0) sx = 0;
    if (zoomed.height() < area.height() || sy < 0) sy = 0;
    if (sx == h->value() && sy == v->value())
        return false;
    ScrollTo(QPoint(sx, sy));
    return true;
}

// The pointer is converted to image coordinates and clamped to 0…Width and 0…Height inclusive. Its
// view position is computed back from the image point, so it lies on the image's pixel grid.
void CQivImagerView::CollectFreeFormPoint(QPoint client) {
    CQivImagerDoc& doc = m_doc;
    POINT p{client.x() + Scroll().x(), client.y() + Scroll().y()};
    doc.ViewToImage(&p, true);
    p.x = std::clamp<int32_t>(p.x, 0, doc.m_workingImage->Width());
    p.y = std::clamp<int32_t>(p.y, 0, doc.m_workingImage->Height());
    const int n = doc.m_freeFormCount;
    POINT view = p;
    doc.ImageToView(&view, true);
    doc.m_freeFormPoints[size_t(n)] = p;
    doc.m_freeFormViewPoints[size_t(n)] = view;
    // Once the count reaches kFreeFormLast it stops growing, and each later point overwrites the
    // last slot.
    if (n < kFreeFormLast)
        doc.m_freeFormCount = n + 1;
    // Nothing is drawn on a move that scrolls. Below the cap the index is n, the segment from the
    // previous point to the new one.
    if (!AutoScroll(client) && n >= 1)
        DrawFreeFormSegment(std::min(n, doc.m_freeFormCount - 1));
}

// Steps along the longer axis with integer interpolation and leaves the end point itself unset.
// Example: (0,0) to (10,4) takes 10 steps, and step 5 sets (5,2). The dash counter cycles 1…8,
// giving four white pixels then four black, and carries on across segments. It also counts pixels
// skipped for lying off the overlay or on the photo frame.
void CQivImagerView::DrawFreeFormSegment(int index) {
    // Each move adds one stroke to the overlay; the path drawn so far stays as it is.
    if (index < 1 || m_freeFormOverlay.isNull())
        return;
    const POINT a = m_doc.m_freeFormViewPoints[size_t(index - 1)];
    const POINT b = m_doc.m_freeFormViewPoints[size_t(index)];
    // Overlay coordinates are view coordinates minus the scroll recorded when the overlay was last
    // rebuilt.
    const QPoint from = QPoint(a.x, a.y) - m_overlayScroll;
    const QPoint to = QPoint(b.x, b.y) - m_overlayScroll;
    const int dx = std::abs(to.x() - from.x()), dy = std::abs(to.y() - from.y());
    const int steps = std::max(dx, dy);
    const bool onPhoto = m_doc.PageMode == kPageModeComposed && m_doc.m_pagePhoto && m_doc.PhotoFrameRegion;
    for (int i = 0; i < steps; ++i) {
        const int x = from.x() + (to.x() - from.x()) * i / steps;
        const int y = from.y() + (to.y() - from.y()) * i / steps;
        m_dashCount = m_dashCount % 8 + 1;
        if (!m_freeFormOverlay.rect().contains(x, y))
            continue;
        if (onPhoto && m_doc.PhotoFrameRegion->contains(QPoint(x, y) + m_overlayScroll))
            continue;
        m_freeFormOverlay.setPixel(x, y, m_dashCount <= 4 ? 0xFFFFFFFF : 0xFF000000);
    }
    // Normalised leaves the right and bottom ends out, so the area is widened by 1 to the left and
    // top and by 2 to the right and bottom.
    viewport()->update(Normalised(from, to).adjusted(-1, -1, 2, 2));
}

void CQivImagerView::RedrawFreeFormOverlay() {
    m_overlayScroll = Scroll();
    // The overlay is the window's size: it exists only while a path is drawn, not at every
    // resize and scroll.
    if (m_drag != Drag::FreeForm) {
        m_freeFormOverlay = QImage();
        return;
    }
    // A new image is made only when the viewport's size has changed; otherwise the old one is
    // cleared and reused.
    if (m_freeFormOverlay.size() != viewport()->size())
        m_freeFormOverlay = QImage(viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    m_freeFormOverlay.fill(Qt::transparent);
    const int count = m_doc.m_freeFormCount;
    // Every stored segment is drawn again on the cleared overlay.
    for (int i = 1; i < count; ++i) DrawFreeFormSegment(i);
    viewport()->update();
}

// Pastes any floating piece and merges the layers before anything else. Every failure goes through
// deselect, which merges again, drops the floating selection and returns false. On success it
// returns whether the image holds a selection after combining.
bool CQivImagerView::FinishRectangle(Qt::KeyboardModifiers modifiers, bool ellipse) {
    CQivImagerDoc& doc = m_doc;
    doc.PasteFloatingKeepSelection();
    doc.MergeImageLayer(true);
    PixelsChanged();
    const auto deselect = [&doc, this] {
        doc.MergeImageLayer(true);
        doc.MergeFloatingSelection(true);
        StopOutlineTimer();
        PixelsChanged();
        return false;
    };
    if (m_anchor.x() < 0)
        return deselect();
    QPoint current = m_current;
    if (!ellipse) {
        const QRect client = viewport()->rect();
        // Only a rectangle is clamped to the visible client area, with one extra pixel allowed at
        // the right and bottom.
        QPoint c = current - Scroll();
        c.setX(std::clamp(c.x(), client.left(), client.right() + 1));
        c.setY(std::clamp(c.y(), client.top(), client.bottom() + 1));
        current = c + Scroll();
    }
    RECT box{std::min(m_anchor.x(), current.x()), std::min(m_anchor.y(), current.y()),
             std::max(m_anchor.x(), current.x()), std::max(m_anchor.y(), current.y())};
    doc.ViewToImage(&box, true);
    // An ellipse may reach one pixel past the image's right and bottom edges. Example: an image
    // 100 wide allows an ellipse box whose right edge is 101.
    const int extra = ellipse ? 1 : 0;
    box.left = std::max<int32_t>(box.left, 0);
    box.top = std::max<int32_t>(box.top, 0);
    box.right = std::min<int32_t>(box.right, doc.m_workingImage->Width() + extra);
    box.bottom = std::min<int32_t>(box.bottom, doc.m_workingImage->Height() + extra);
    RECT view = box;
    doc.ImageToView(&view, true);
    // The size is measured in view pixels, after the clamped box has been converted back from
    // image coordinates.
    if (view.right - view.left < kMinSelectionPixels || view.bottom - view.top < kMinSelectionPixels)
        return deselect();
    const QRect rect(box.left, box.top, box.right - box.left, box.bottom - box.top);
    const QRegion region = ellipse ? QRegion(rect, QRegion::Ellipse) : QRegion(rect);
    if (region.isEmpty())
        return deselect();
    // An ellipse drawn on a composed page sets PhotoActive to 0.
    if (ellipse && doc.PageMode == kPageModeComposed)
        doc.PhotoActive = 0;
    doc.SetSelectionRegion(region, CombineMode(modifiers));
    doc.UpdateSelectionOutline();
    PixelsChanged();
    return doc.m_workingImage->Selection() != nullptr;
}

bool CQivImagerView::FinishFreeForm(Qt::KeyboardModifiers modifiers) {
    CQivImagerDoc& doc = m_doc;
    doc.MergeImageLayer(true);
    doc.PasteFloatingKeepSelection();
    PixelsChanged();
    const int count = doc.m_freeFormCount;
    // Fewer than two points cannot enclose anything, so the selection is dropped.
    if (count < 2) {
        doc.MergeImageLayer(true);
        doc.MergeFloatingSelection(true);
        StopOutlineTimer();
        return false;
    }
    // The path is closed by copying the first point to index count. This stays in range because
    // count never exceeds kFreeFormLast.
    doc.m_freeFormPoints[size_t(count)] = doc.m_freeFormPoints[0];
    doc.m_freeFormViewPoints[size_t(count)] = doc.m_freeFormViewPoints[0];
    doc.m_freeFormCount = count + 1;
    QPolygon polygon;
    polygon.reserve(count + 1);
    for (int i = 0; i <= count; ++i)
        polygon << QPoint(doc.m_freeFormPoints[size_t(i)].x, doc.m_freeFormPoints[size_t(i)].y);
    // Odd-even fill leaves holes where the path crosses itself.
    const QRegion region(polygon, Qt::OddEvenFill);
    if (region.isEmpty()) {
        doc.MergeFloatingSelection(true);
        StopOutlineTimer();
        return false;
    }
    doc.SetSelectionRegion(region, CombineMode(modifiers));
    doc.UpdateSelectionOutline();
    return doc.m_workingImage->Selection() != nullptr;
}

}  // namespace imager
