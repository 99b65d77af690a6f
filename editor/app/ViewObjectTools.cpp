// The view's other mouse work: moving and resizing the selection's contents, the added photo
// and the page photo with the tracker; dragging a floating selection; fill, pick and the zoom
// clicks; the background frame of Copy Background; the cursors.
#include <QCursor>
#include <QPainter>
#include <QPixmap>

#include "core/ui/QtRect.h"
#include "editor/strings/ImagerCommands.h"
#include "editor/document/LayerGeometry.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/app/QivImagerView.h"

namespace imager {

namespace {

// Half the width and height, in image pixels, of the Copy Background frame that
// MoveBackgroundFrame centres on the pointer.
constexpr int kFrameHalfWidth = 444;
constexpr int kFrameHalfHeight = 311;

// The tools whose outline can be moved or resized with the tracker and dragged as a floating
// selection.
bool IsSelectionTool(int tool) {
    return tool == kToolRectangle || tool == kToolFreeForm || tool == kToolEllipse;
}

// A magnifier with a plus, a minus or no sign (the zoom limit is reached).
QCursor MagnifierCursor(int sign) {
    // A wide white stroke under a thin black one keeps the lens visible on both dark and light
    // pictures. The hot spot (11, 11) is the centre of the lens circle.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 4));
    painter.drawEllipse(QRectF(3, 3, 16, 16));
    painter.drawLine(17, 17, 27, 27);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawEllipse(QRectF(3, 3, 16, 16));
    painter.drawLine(17, 17, 27, 27);
    // Any sign draws the horizontal bar (minus); a positive sign adds the vertical bar, making a
    // plus.
    if (sign != 0)
        painter.drawLine(7, 11, 15, 11);
    if (sign > 0)
        painter.drawLine(11, 7, 11, 15);
    return QCursor(pixmap, 11, 11);
}

// A placement never shrinks below one pixel inside its border.
RECT KeepSize(RECT r) {
    // For example left 10, right 8 becomes right 11.
    if (r.right <= r.left)
        r.right = r.left + 1;
    if (r.bottom <= r.top)
        r.bottom = r.top + 1;
    return r;
}

}  // namespace

// The placement grown by the border on each side, in unscrolled view coordinates, so callers
// subtract Scroll(). It is empty when there is no page photo or no inner image.
QRect CQivImagerView::ObjectRectView(Tracked what) const {
    const CRaster* object = what == Tracked::Photo ? m_doc.m_pagePhoto.get()
                            : m_doc.m_workingImage ? m_doc.m_workingImage->InnerImage()
                                                   : nullptr;
    if (!object)
        return {};
    const int border = object->BorderWidth();
    RECT r = object->Placement();
    r.left -= border;
    r.top -= border;
    r.right += border;
    r.bottom += border;
    m_doc.ImageToView(&r, true);
    return ToQRect(r);
}

// A hit on the middle of the selection's outline box starts a drag of the floating selection. A
// hit on an edge or a corner starts a tracker resize. It returns false when there is no outline or
// the press misses the box, leaving the press to the caller.
bool CQivImagerView::TrackSelection(QPoint client) {
    RECT box{};
    if (!m_doc.GetOutlineBox(box))
        return false;
    const CRectTracker tracker(ToQRect(box).translated(-Scroll()), true);
    const int hit = tracker.HitTest(client);
    if (hit < 0)
        return false;
    if (hit == CRectTracker::hitMiddle) {
        // The selection is lifted once the pointer moves it: a click in place changes nothing.
        m_liftOnMove = !m_doc.m_floating;
        m_dragStart = client + Scroll();
        m_drag = Drag::Floating;
        m_dragRegion = m_doc.SelectionOutline;
        InvalidateSelectionOutline();
        return true;
    }
    m_drag = Drag::Tracker;
    m_tracked = Tracked::Selection;
    m_tracker = tracker;
    m_trackHit = hit;
    m_trackStart = client;
    m_trackRect = tracker.Rect();
    return true;
}

// The tracker is built on the bordered rectangle in client coordinates. False when the object is
// missing or not hit.
bool CQivImagerView::TrackObject(QPoint client, Tracked what) {
    const QRect rect = ObjectRectView(what).translated(-Scroll());
    if (rect.isEmpty())
        return false;
    const CRectTracker tracker(rect, false);
    const int hit = tracker.HitTest(client);
    if (hit < 0)
        return false;
    m_drag = Drag::Tracker;
    m_tracked = what;
    m_tracker = tracker;
    m_trackHit = hit;
    m_trackStart = client;
    m_trackRect = rect;
    return true;
}

// The new rectangle comes from the total offset since the press, not from the last move. Only the
// areas the old and new tracker drew are repainted.
void CQivImagerView::MoveTracker(QPoint client) {
    const QRect old = m_trackRect;
    m_trackRect = m_tracker.Dragged(m_trackHit, client - m_trackStart);
    viewport()->update(CRectTracker(old, true).DrawnArea());
    viewport()->update(CRectTracker(m_trackRect, true).DrawnArea());
}

void CQivImagerView::FinishTracker() {
    CQivImagerDoc& doc = m_doc;
    viewport()->update();
    // Comparing with the tracker's starting rectangle catches a press and release in place.
    if (m_trackRect == m_tracker.Rect())
        return;  // released where it started: nothing changes
    const QSize zoomed = ZoomedSize();
    // The tracker works in client coordinates; adding the scroll gives view coordinates.
    RECT r = ToRECT(m_trackRect.translated(Scroll()));
    const bool corner = CRectTracker::IsCorner(m_trackHit);
    if (m_tracked == Tracked::Selection) {
        RECT selection{};
        doc.m_workingImage->SelectionBox(selection);
        // A corner drag keeps the selection box's proportions, anchored by the corner that was
        // dragged. The rectangle goes to ResizeFloating in view coordinates.
        if (corner)
            AnchorRectKeepAspect(r, selection.right - selection.left, selection.bottom - selection.top,
                                 m_trackHit);
        InvalidateSelectionOutline();
        doc.ResizeFloating(&r);
        PixelsChanged();
        StartOutlineTimers();
        return;
    }
    CRaster* object = m_tracked == Tracked::Photo ? doc.m_pagePhoto.get()
                                                   : doc.m_workingImage->InnerImage();
    if (!object)
        return;
    const CRaster* picture = object;
    const int border = object->BorderWidth();
    const auto shrink = [border](RECT& rect) {
        rect.left += border;
        rect.top += border;
        rect.right -= border;
        rect.bottom -= border;
    };
    // A move keeps its size. Entirely above the image, top -105 and bottom -5 become -99 and 1, so
    // one row stays visible; entirely left, left -105 and right -5 become -100 and 0.
    if (m_trackHit == CRectTracker::hitMiddle) {
        // Pulled back when it left the image completely.
        if (r.bottom < 0) { r.top += 1 - r.bottom; r.bottom = 1; }
        if (r.right < 0) { r.left -= r.right; r.right = 0; }
        if (r.left > zoomed.width()) { const int d = zoomed.width() - r.left + 1; r.left += d; r.right += d; }
        if (r.top > zoomed.height()) { const int d = zoomed.height() - r.top; r.top += d; r.bottom += d; }
        doc.ViewToImage(&r, true);
        shrink(r);
    } else {
        // A resize is clamped to the zoomed image.
        r.left = std::max<int32_t>(r.left, 0);
        r.top = std::max<int32_t>(r.top, 0);
        r.right = std::min<int32_t>(r.right, zoomed.width());
        r.bottom = std::min<int32_t>(r.bottom, zoomed.height());
        // For the inner image the border is stripped and the rectangle mapped back to the view
        // first, so the aspect is kept by the picture inside the border and not by the bordered
        // box.
        if (m_tracked == Tracked::Inner) {
            doc.ViewToImage(&r, true);
            shrink(r);
            doc.ImageToView(&r, true);
            if (corner)
                AnchorRectKeepAspect(r, picture->Width(), picture->Height(), m_trackHit);
            doc.ViewToImage(&r, true);
        } else {
            // Other objects keep the aspect of the bordered rectangle, and the border comes off
            // after the conversion.
            if (corner)
                AnchorRectKeepAspect(r, picture->Width(), picture->Height(), m_trackHit);
            doc.ViewToImage(&r, true);
            shrink(r);
        }
    }
    // KeepSize leaves at least one pixel inside the border, however small the drag.
    const RECT placement = KeepSize(r), was = object->Placement();
    // A move or resize that rounds back to the pixels it had changes nothing.
    if (placement.left == was.left && placement.top == was.top && placement.right == was.right &&
        placement.bottom == was.bottom)
        return;
    object->SetPlacement(placement);
    // The photo's frame region is built from its placement, so it must follow the new one.
    if (m_tracked == Tracked::Photo)
        doc.RebuildPhotoFrameRegion();
    doc.PageChanged = 1;
    doc.SetModifiedFlag();
    viewport()->update();
}

// Moves the dragged outline by the pointer's offset, kept within limits. Zoomed width 1000, box at
// x 900 and 200 wide: an offset of 300 is cut to 100, putting the box's left edge at 1000. Box at
// x 0 and 50 wide: an offset of -80 passes -50 and becomes 2 - 50 = -48, leaving the right edge at
// 2.
void CQivImagerView::DragFloating(QPoint client) {
    const int tool = m_doc.CurrentTool;
    if ((!m_doc.m_floating && !m_liftOnMove) || !m_dragRegion || !IsSelectionTool(tool))
        return;
    const QPoint p = client + Scroll();
    if (p == m_dragStart)
        return;
    QPoint offset = p - m_dragStart;
    const QRect box = m_dragRegion->boundingRect();
    const QSize zoomed = ZoomedSize();
    const int boxRight = box.x() + box.width(), boxBottom = box.y() + box.height();
    // Right and down the box may go until its near edge meets the image's far edge; left and
    // up its far edge stops two pixels inside the image.
    offset.setX(std::min(offset.x(), zoomed.width() - box.x()));
    if (offset.x() < -boxRight)
        offset.setX(2 - boxRight);
    offset.setY(std::min(offset.y(), zoomed.height() - box.y()));
    if (offset.y() < -boxBottom)
        offset.setY(2 - boxBottom);
    if (offset.isNull())
        return;
    // The first real move lifts the selection. If MakeFloating leaves nothing floating, the drag
    // stops here.
    if (m_liftOnMove) {
        m_liftOnMove = false;
        m_doc.MakeFloating();
        PixelsChanged();
        if (!m_doc.m_floating)
            return;
    }
    // The old and the moved box are repainted together, in client coordinates.
    const QRect oldBox = box.translated(-Scroll());
    m_dragRegion->translate(offset);
    viewport()->update(oldBox.united(oldBox.translated(offset)));
    // The start advances only by the offset actually applied, so an offset cut at the edge is not
    // stored up for the next move.
    m_dragStart += offset;
}

void CQivImagerView::FinishFloatingDrag() {
    m_liftOnMove = false;
    if (!m_dragRegion)
        return;
    const RECT box = ToRECT(m_dragRegion->boundingRect());
    // Put down where it was picked up: nothing moved.
    const bool moved = m_doc.SelectionOutline && m_dragRegion->boundingRect().topLeft() !=
                                                     m_doc.SelectionOutline->boundingRect().topLeft();
    // The moved box goes to the document in view coordinates, and the outline timers start again
    // only if the move is accepted.
    if (moved && m_doc.MoveSelectionTo(&box))
        StartOutlineTimers();
    m_dragRegion.reset();
    m_boundaryCache.reset();
    viewport()->update();
}

// Chooses the layer under a view point and the pixel in it, trying in order: the page photo in
// composed mode, the floating selection, the inner image (for pick only), and finally the working
// image.
CRaster* CQivImagerView::SourceLayer(QPoint view, bool forPick, QPoint& pixel, bool& isBorder) const {
    CQivImagerDoc& doc = m_doc;
    isBorder = false;
    if (!doc.m_workingImage || !QRect(QPoint(0, 0), ZoomedSize()).contains(view))
        return nullptr;
    POINT image{view.x(), view.y()};
    doc.ViewToImage(&image, false);
    // Scales the image point into a layer drawn over `box`: a layer 400 wide in a box from 100 to
    // 300, at image x 150, gives 400 * 50 / 200 = 100. A width or height of at least 1 avoids
    // dividing by zero.
    const auto mapped = [&image](const CRaster& layer, RECT box, QPoint& out) {
        const int64_t w = std::max<int64_t>(1, box.right - box.left);
        const int64_t h = std::max<int64_t>(1, box.bottom - box.top);
        out = QPoint(int(layer.Width() * (image.x - box.left) / w),
                     int(layer.Height() * (image.y - box.top) / h));
    };
    pixel = QPoint(image.x, image.y);
    if (doc.PageMode == kPageModeComposed && doc.m_pagePhoto) {
        if (doc.PhotoFrameRegion && doc.PhotoFrameRegion->contains(view)) {
            RECT box = ToRECT(doc.PhotoFrameRegion->boundingRect());
            doc.ViewToImage(&box, false);
            mapped(*doc.m_pagePhoto, box, pixel);
            return doc.m_pagePhoto.get();
        }
        return doc.m_workingImage.get();
    }
    if (doc.m_floating) {
        if (doc.SelectionOutline && doc.SelectionOutline->contains(view)) {
            // The offset from the outline's top-left, turned into image pixels, is the pixel in
            // the floating layer.
            POINT at{view.x() - doc.SelectionOutline->boundingRect().x(),
                     view.y() - doc.SelectionOutline->boundingRect().y()};
            doc.ViewToImage(&at, false);
            pixel = QPoint(at.x, at.y);
            return doc.m_floating.get();
        }
        return doc.m_workingImage.get();
    }
    const CRaster* inner = doc.m_workingImage->InnerImage();
    // Only picking looks into the inner image. A point on its border reports the border without a
    // pixel of its own.
    if (forPick && inner) {
        const RECT placement = inner->Placement();
        RECT zoomed = placement;
        doc.ImageToView(&zoomed, false);
        if (ToQRect(zoomed).contains(view)) {
            mapped(*inner, placement, pixel);
            return doc.m_workingImage->InnerImage();
        }
        const QRect withBorder = ObjectRectView(Tracked::Inner);
        if (withBorder.contains(view)) {
            isBorder = true;
            return doc.m_workingImage.get();
        }
    }
    return doc.m_workingImage.get();
}

bool CQivImagerView::ColorUnderCursor(COLORREF& colour, int& x, int& y) const {
    // The last known pointer position is used; with forPick false, the inner image is never the
    // answer.
    if (!m_pointer || !OverImage(*m_pointer))
        return false;
    const QPoint client = *m_pointer;
    QPoint pixel;
    bool border = false;
    const CRaster* layer = SourceLayer(client + Scroll(), false, pixel, border);
    if (!layer)
        return false;
    const RGBQUAD c = layer->ReadPixel(pixel.x(), pixel.y());
    // RGBQUAD keeps the channels as blue, green, red; RGB takes them red first.
    colour = RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
    x = pixel.x();
    y = pixel.y();
    return true;
}

void CQivImagerView::PickOrFill(QPoint client) {
    CQivImagerDoc& doc = m_doc;
    if (!viewport()->rect().contains(client))
        return;
    const bool pick = doc.CurrentTool == kToolPick;
    QPoint pixel;
    bool border = false;
    CRaster* layer = SourceLayer(client + Scroll(), pick, pixel, border);
    // Over the grey surround there is no pixel: nothing is picked, filled or recorded.
    if (!layer || (!border && !layer->IsInside(pixel.x(), pixel.y())))
        return;
    if (pick) {
        if (border) {
            doc.CurrentColor = doc.m_workingImage->InnerImage()->BorderColor();
        } else {
            const RGBQUAD c = layer->ReadPixel(pixel.x(), pixel.y());
            doc.CurrentColor = RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
        }
        if (m_events.colorPicked)
            m_events.colorPicked(doc.CurrentColor);
        // After a pick the tool turns into fill, ready to paint with the colour just picked.
        doc.CurrentTool = kToolFill;
        return;
    }
    const RGBQUAD old = layer->ReadPixel(pixel.x(), pixel.y());
    // RGBQUAD order is blue, green, red, reserved.
    const RGBQUAD paint{GetBValue(doc.CurrentColor), GetGValue(doc.CurrentColor),
                        GetRValue(doc.CurrentColor), 0};
    // A fill in the colour the pixel already has returns before the page is marked modified.
    if (CRaster::ColorsEqual(old, paint))
        return;
    doc.SetModifiedFlag();
    doc.PageChanged = 1;
    doc.FillLayerAt(*layer, paint, pixel.x(), pixel.y());
    PixelsChanged();
}

void CQivImagerView::ZoomClick(QPoint client) {
    // The anchor holds the image point in [0] and [1] and the client point in [2] and [3]; all
    // four are -1 after a click off the image.
    int* anchor = m_doc.m_zoomAnchor;
    const QPoint view = client + Scroll();
    if (!QRect(QPoint(0, 0), ZoomedSize()).contains(view)) {
        for (int i = 0; i < 4; ++i) anchor[i] = -1;
        return;
    }
    POINT p{view.x(), view.y()};
    m_doc.ViewToImage(&p, true);
    anchor[0] = p.x;
    anchor[1] = p.y;
    anchor[2] = client.x();
    anchor[3] = client.y();
    if (m_events.command)
        m_events.command(m_doc.CurrentTool == kToolZoomIn ? ID_ZOOM_IN_AT : ID_ZOOM_OUT_AT);
}

void CQivImagerView::MoveBackgroundFrame(QPoint client) {
    CQivImagerDoc& doc = m_doc;
    if (!OverImage(client)) {
        doc.ClearBackgroundFrame();
        viewport()->update();
        return;
    }
    // Client to view by adding the scroll, then view to image.
    POINT c{client.x() + Scroll().x(), client.y() + Scroll().y()};
    doc.ViewToImage(&c, true);
    const int32_t w = doc.m_workingImage->Width(), h = doc.m_workingImage->Height();
    RECT frame{c.x - kFrameHalfWidth, c.y - kFrameHalfHeight, c.x + kFrameHalfWidth,
               c.y + kFrameHalfHeight};
    const RECT unshifted = frame;
    const auto shift = [&frame](int dx, int dy) {
        frame.left += dx;
        frame.right += dx;
        frame.top += dy;
        frame.bottom += dy;
    };
    // The frame is shifted inside the image: with width 2000 and the pointer at image x 1800,
    // right 2244 shifts by -244 to left 1112, right 2000. In an image narrower than the frame the
    // right edge ends at w and the left edge below 0.
    if (frame.left < 0) shift(-frame.left, 0);
    if (frame.top < 0) shift(0, -frame.top);
    if (frame.right > w) shift(w - frame.right, 0);
    if (frame.bottom > h) shift(0, h - frame.bottom);
    const RECT old = doc.BackgroundFrameRect;
    doc.BackgroundFrameRect = frame;
    // Old and new frames are repainted, each padded by a pixel for the drawn outline.
    RECT a = old, b = frame;
    doc.ImageToView(&a, true);
    doc.ImageToView(&b, true);
    viewport()->update(ToQRect(a).translated(-Scroll()).adjusted(-1, -1, 1, 1));
    viewport()->update(ToQRect(b).translated(-Scroll()).adjusted(-1, -1, 1, 1));
    // Auto-scroll looks at the unshifted corners, so the view still scrolls when the frame is held
    // back at an edge. It stops at the first corner that scrolls.
    RECT corners = unshifted;
    doc.ImageToView(&corners, true);
    const QPoint points[4] = {{corners.left, corners.top}, {corners.right, corners.top},
                              {corners.left, corners.bottom}, {corners.right, corners.bottom}};
    for (const QPoint& point : points) {
        if (AutoScroll(point - Scroll()))
            break;
    }
}

void CQivImagerView::FinishBackgroundFrame() {
    // The piece goes to the listener; with no listener it is dropped here.
    std::unique_ptr<CRaster> piece = m_doc.TakeBackgroundFrame();
    if (piece && m_events.backgroundCopied)
        m_events.backgroundCopied(std::move(piece));
    viewport()->update();
}

// Releasing with a selection tool inside the viewport but outside the active photo's frame region
// flattens the photo into the page background. A tracker drag never flattens.
void CQivImagerView::FlattenPhotoOnRelease(QPoint client) {
    CQivImagerDoc& doc = m_doc;
    if (!m_buttonDown && m_drag == Drag::None)
        return;
    if (doc.PageMode != kPageModeComposed || !doc.m_pagePhoto || doc.PhotoActive != 1 ||
        !viewport()->rect().contains(client) || !IsSelectionTool(doc.CurrentTool) ||
        !doc.PhotoFrameRegion || m_drag == Drag::Tracker ||
        doc.PhotoFrameRegion->contains(client + Scroll()))
        return;
    // The photo is marked inactive before the page is composed.
    doc.PhotoActive = 0;
    doc.SetPageBackground(doc.ComposePageImage(), false);
    PixelsChanged();
}

// Later assignments win: the arrow, then the cross for selection tools, then tracker shapes for
// the selection, the inner image and the active photo in that order, and last the tool's own
// cursor over the image.
void CQivImagerView::UpdateCursor(QPoint client) {
    const int tool = m_doc.CurrentTool;
    const bool over = OverImage(client);
    QCursor cursor(Qt::ArrowCursor);
    if (IsSelectionTool(tool) && over)
        cursor = QCursor(Qt::CrossCursor);
    const auto trackerCursor = [&cursor, client](const QRect& rect, bool outside) {
        // Indexed by the hit code HitTest returns; the nine entries cover codes 0 to 8, and a
        // negative code leaves the cursor unchanged.
        static const Qt::CursorShape shapes[9] = {
            Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,
            Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeVerCursor,   Qt::SizeHorCursor,
            Qt::SizeAllCursor};
        const int hit = CRectTracker(rect, outside).HitTest(client);
        if (hit >= 0)
            cursor = QCursor(shapes[hit]);
    };
    if (viewport()->rect().contains(client)) {
        RECT box{};
        if (m_doc.GetOutlineBox(box))
            trackerCursor(ToQRect(box).translated(-Scroll()), true);
        if (m_doc.m_workingImage->InnerImage())
            trackerCursor(ObjectRectView(Tracked::Inner).translated(-Scroll()), false);
        if (m_doc.PageMode == kPageModeComposed && m_doc.m_pagePhoto && m_doc.PhotoActive == 1)
            trackerCursor(ObjectRectView(Tracked::Photo).translated(-Scroll()), false);
    }
    // Built once, on the first call, and kept for every later call.
    static const QCursor plus = MagnifierCursor(1), minus = MagnifierCursor(-1),
                         none = MagnifierCursor(0);
    if (over) {
        if (tool == kToolFill)
            cursor = QCursor(Qt::PointingHandCursor);
        else if (tool == kToolPick)
            cursor = QCursor(Qt::CrossCursor);
        else if (tool == kToolZoomIn)
            cursor = m_doc.ZoomFactor < 16.0f ? plus : none;
        else if (tool == kToolZoomOut)
            cursor = m_doc.ZoomFactor > 0.0625f ? minus : none;
        else if (tool == kToolBackgroundFrame)
            cursor = none;
    }
    viewport()->setCursor(cursor);
}

}  // namespace imager
