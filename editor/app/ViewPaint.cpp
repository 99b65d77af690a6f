// Painting the view: the grey surround, the layers each clipped so that a layer drawn later is
// never drawn under, and the outlines, handles and bands on top.
#include <QPainter>
#include <cmath>

#include "editor/strings/ImagerCommands.h"
#include "editor/document/LayerGeometry.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/app/QivImagerView.h"

namespace imager {

namespace {

// Grey painted outside the picture, and over the working image while its effect preview is moved.
const QColor kSurround(128, 128, 128);
// Fill colour of the 4×4 handle squares drawn by DrawHandles.
const QColor kHandleColour(10, 26, 106);

// Turns a COLORREF into an opaque QColor from its red, green and blue parts; used for the layers'
// border colours.
QColor FromColorRef(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// A placement rectangle (image coordinates) times the zoom, rounded.
QRectF ZoomedPlacement(const RECT& r, float zoom) {
    // Each edge is scaled in float and rounded half up, and the size is the difference of the
    // rounded edges. Example: left 3, right 10, zoom 1.5 gives 4.5→5 and 15→15, so the width is
    // 10, while 7×1.5 = 10.5 on its own would round to 11.
    const auto at = [zoom](int32_t v) { return std::floor(double(float(v) * zoom) + 0.5); };
    const double left = at(r.left), top = at(r.top);
    return QRectF(left, top, at(r.right) - left, at(r.bottom) - top);
}

}  // namespace

QRegion RegionBoundary(const QRegion& region) {
    QRegion inner = region.translated(1, 0) & region.translated(-1, 0);
    inner = inner.translated(0, 1) & inner.translated(0, -1);
    return region - inner;
}

// Picks one of the two checker colours by m_outlinePhase. RubberBand flips the phase on each move,
// so the band's pattern alternates.
QBrush CQivImagerView::PhaseBrush() const {
    return QBrush(m_outlinePhase ? m_checkerA : m_checkerB);
}

// Grows the box by 3 pixels on each side. That is enough to hold the handle squares DrawHandles
// centres on the box's edges, which reach 2 pixels past them.
QRect CQivImagerView::HandlesArea(const QRect& box) const {
    return box.adjusted(-3, -3, 3, 3);
}

// The boundary is cached together with a copy of the outline it came from, and is rebuilt only
// when the outline differs. The cache holds unscrolled view coordinates, so scrolling only
// translates it and never rebuilds it.
QRegion CQivImagerView::SelectionBoundaryClient() {
    // With no outline there is no boundary, and callers draw nothing.
    if (!m_doc.SelectionOutline)
        return {};
    if (!m_boundaryCache || m_boundarySource != *m_doc.SelectionOutline) {
        m_boundarySource = *m_doc.SelectionOutline;
        QRegion boundary = RegionBoundary(m_boundarySource);
        // On a composed page with a photo frame, the boundary is removed where it lies under the
        // frame.
        if (m_doc.PageMode == kPageModeComposed && m_doc.m_pagePhoto && m_doc.PhotoFrameRegion)
            boundary -= *m_doc.PhotoFrameRegion;
        m_boundaryCache = boundary;
    }
    return m_boundaryCache->translated(-Scroll());
}

// Draws eight squares: down the left side, along the bottom, up the right and back to the top
// middle. Half sizes use integer division. Example: a box 9 wide gives w = 4, so the right column
// is at left+8; a box 10 wide gives w = 5 and puts it at left+10.
void CQivImagerView::DrawHandles(QPainter& painter, const QRect& box) const {
    const int left = box.left(), top = box.top();
    const int w = box.width() / 2, h = box.height() / 2;
    const QPoint points[8] = {{left, top},         {left, top + h},         {left, top + 2 * h},
                              {left + w, top + 2 * h}, {left + 2 * w, top + 2 * h},
                              {left + 2 * w, top + h}, {left + 2 * w, top},     {left + w, top}};
    // Each square covers p−2 to p+1, so it sits centred on its point.
    for (const QPoint& p : points) painter.fillRect(QRect(p.x() - 2, p.y() - 2, 4, 4), kHandleColour);
}

void CQivImagerView::DrawOutlineRing(QPainter& painter, const QRect& box) const {
    const QRegion ring = QRegion(box) - QRegion(box.adjusted(1, 1, -1, -1));
    painter.save();
    // IntersectClip keeps the caller's clip, so the one-pixel ring is never drawn outside the
    // exposed area.
    painter.setClipRegion(ring, Qt::IntersectClip);
    painter.fillRect(box, QBrush(m_checkerA));
    painter.restore();
    DrawHandles(painter, box);
}

// Paints in a fixed order, surround then layers then overlays, so each step covers the one before.
// The clip is set to the exposed region first, and every later save and restore returns to it.
void CQivImagerView::PaintTo(QPainter& painter, const QRegion& exposed) {
    painter.setClipRegion(exposed);
    PaintSurround(painter, exposed);
    // Without a working image, only the grey surround is painted.
    if (!m_doc.m_workingImage)
        return;
    PaintLayers(painter, exposed);
    PaintOverlays(painter, exposed);
}

void CQivImagerView::PaintSurround(QPainter& painter, const QRegion& exposed) {
    // Only exposed parts outside the picture's client rectangle are filled, so the picture area is
    // not overdrawn.
    const QRegion surround = exposed - QRegion(ImageRectClient());
    for (const QRect& r : surround) painter.fillRect(r, kSurround);
}

// rest begins as the exposed part of the picture. Every layer that lies above the working image is
// cut out of rest, so the working image is drawn only where nothing covers it. The layers are then
// drawn from bottom to top: inner image, working image, floating piece, photo. Outline rings and
// the moved preview come last.
void CQivImagerView::PaintLayers(QPainter& painter, const QRegion& exposed) {
    CQivImagerDoc& doc = m_doc;
    const QPoint scroll = Scroll();
    const QRect imageRect = ImageRectClient();
    // The bounding rectangle of what is exposed on the picture; every DrawLayer call limits its
    // work to it.
    const QRect visible = exposed.boundingRect() & imageRect;
    const float zoom = doc.ZoomFactor;
    QRegion rest = exposed & QRegion(imageRect);

    CRaster* floating = doc.m_floating.get();
    if (floating && !doc.SelectionOutline) {
        // An outline lost on the way is rebuilt from the selection: painting never changes what
        // the document holds.
        if (!doc.m_workingImage->Selection())
            doc.m_workingImage->SetSelection(FloatingShape(*floating), CRaster::RGN_COPY);
        doc.UpdateSelectionOutline();
    }
    // While a floating piece is dragged, its place is the drag region instead of the selection
    // outline.
    const bool dragging = m_drag == Drag::Floating && m_dragRegion;
    const std::optional<QRegion> floatingPlace =
        !floating ? std::nullopt : (dragging ? m_dragRegion : doc.SelectionOutline);
    // The floating place is cut from rest only when TransparentIndex() is negative; otherwise the
    // working image is painted under the piece as well. A piece hidden by its preview is not cut
    // out, since nothing of it is drawn.
    if (floatingPlace && floating->TransparentIndex() < 0 && !HiddenByPreview(floating))
        rest -= floatingPlace->translated(-scroll);
    const bool pagePhoto = doc.PageMode == kPageModeComposed && doc.m_pagePhoto;
    if (pagePhoto && doc.PhotoFrameRegion)
        rest -= doc.PhotoFrameRegion->translated(-scroll);

    const CRaster* inner = doc.m_workingImage->InnerImage();
    QRect innerBox;
    if (inner) {
        // Passing true asks for the inner image's region with its border, at the current zoom, in
        // unscrolled view coordinates.
        const std::optional<QRegion> withBorder = doc.m_workingImage->InnerImageRegion(zoom, zoom, true);
        if (withBorder) {
            // The inner image is clipped to its own shape, kept within the picture and the exposed
            // area.
            const QRegion placed = withBorder->translated(-scroll) & QRegion(imageRect) & exposed;
            innerBox = withBorder->boundingRect().translated(-scroll);
            painter.save();
            painter.setClipRegion(placed);
            DrawLayer(painter, m_innerCopy, *inner,
                      ZoomedPlacement(inner->Placement(), zoom).translated(-scroll), visible);
            // A bordered inner image gets the band between its region with the border and its
            // region without it, filled with the border colour.
            if (inner->BorderWidth() != 0) {
                const std::optional<QRegion> plain =
                    doc.m_workingImage->InnerImageRegion(zoom, zoom, false);
                const QRegion ring = placed - (plain ? plain->translated(-scroll) : QRegion());
                for (const QRect& r : ring)
                    painter.fillRect(r, FromColorRef(inner->BorderColor()));
            }
            painter.restore();
            // The whole bordered region leaves rest, so the working image is not drawn beneath it.
            rest -= withBorder->translated(-scroll);
        }
    }

    painter.save();
    painter.setClipRegion(rest);
    // A working image whose preview has moved is covered with grey here; PaintMovedPreview draws
    // the moved pixels later.
    if (HiddenByPreview(doc.m_workingImage.get()))
        painter.fillRect(imageRect, kSurround);
    else
        DrawLayer(painter, m_workingCopy, *doc.m_workingImage, QRectF(imageRect), visible);
    painter.restore();

    if (floating && floatingPlace) {
        const QRegion place = floatingPlace->translated(-scroll) & QRegion(imageRect) & exposed;
        painter.save();
        painter.setClipRegion(place);
        // The floating piece is stretched over the bounding rectangle of its place and clipped to
        // the place's shape.
        DrawLayer(painter, m_floatingCopy, *floating,
                  QRectF(floatingPlace->boundingRect().translated(-scroll)), visible);
        painter.restore();
    }

    if (pagePhoto && doc.PhotoFrameRegion) {
        const QRegion frame = doc.PhotoFrameRegion->translated(-scroll) & QRegion(imageRect) & exposed;
        painter.save();
        painter.setClipRegion(frame);
        DrawLayer(painter, m_photoCopy, *doc.m_pagePhoto,
                  ZoomedPlacement(doc.m_pagePhoto->Placement(), zoom).translated(-scroll), visible);
        // The photo's border band and its outline ring are drawn only when PhotoActive is 1.
        if (doc.PhotoActive == 1 && doc.m_pagePhoto->BorderWidth() != 0) {
            const std::optional<QRegion> plain = CRaster::PlacedShapeRegion(*doc.m_pagePhoto, zoom, zoom, false);
            const QRegion ring = frame - (plain ? plain->translated(-scroll) : QRegion());
            for (const QRect& r : ring) painter.fillRect(r, FromColorRef(doc.m_pagePhoto->BorderColor()));
        }
        painter.restore();
        // The ring is drawn after the restore, so it is clipped to the exposed area rather than to
        // the frame.
        if (doc.PhotoActive == 1)
            DrawOutlineRing(painter, doc.PhotoFrameRegion->boundingRect().translated(-scroll));
    }
    // innerBox stays empty when the inner image has no region, and then no ring is drawn.
    if (inner && !innerBox.isEmpty())
        DrawOutlineRing(painter, innerBox);
    // The moved preview goes over every layer but under the overlays, which PaintTo draws next.
    PaintMovedPreview(painter, exposed);
}

// Copies the preview, or clears it when given null, then repaints the whole viewport.
void CQivImagerView::SetEffectPreview(const EffectPreview* preview) {
    if (preview)
        m_effectPreview = *preview;
    else
        m_effectPreview.reset();
    viewport()->update();
}

// Finds the display copy that caches a layer by comparing the pointer with the document's current
// layers. Any other pointer, or null, gives null.
CDisplayCopy* CQivImagerView::CopyOf(const CRaster* layer) {
    if (!layer)
        return nullptr;
    if (layer == m_doc.m_workingImage.get())
        return &m_workingCopy;
    if (layer == m_doc.m_floating.get())
        return &m_floatingCopy;
    if (m_doc.m_workingImage && layer == m_doc.m_workingImage->InnerImage())
        return &m_innerCopy;
    if (layer == m_doc.m_pagePhoto.get())
        return &m_photoCopy;
    return nullptr;
}

// When a layer is replaced, the copy for the new layer carries over if it still shows the old one.
// The copy then adopts any levels made for it elsewhere. Levels whose layer no longer has a copy
// are left in change and dropped with it.
void CQivImagerView::LayersPlaced(LayerChange change) {
    if (change.was && change.now) {
        if (CDisplayCopy* copy = CopyOf(change.now); copy && copy->Shows(*change.was))
            copy->Carry(*change.now);
    }
    for (ScreenCopy& ready : change.ready) {
        if (CDisplayCopy* copy = CopyOf(ready.layer))
            copy->Adopt(*ready.layer, std::move(ready.levels));
    }
    // A placement change goes through OnUpdate with its hint; otherwise a repaint is enough.
    if (change.placed)
        OnUpdate(kHintLayersPlaced);
    else
        viewport()->update();
}

// True only for the preview's own layer, and only while that preview is moved.
bool CQivImagerView::HiddenByPreview(const CRaster* layer) const {
    return m_effectPreview && m_effectPreview->moved && m_effectPreview->layer == layer;
}

// Lists the working image, floating piece, inner image and photo that exist, each with its display
// copy and on-screen width. The photo is listed on any composed page that has one.
std::vector<CQivImagerView::LayerOnScreen> CQivImagerView::LayersOnScreen() {
    std::vector<LayerOnScreen> layers;
    const CRaster* working = m_doc.m_workingImage.get();
    if (!working)
        return layers;
    const float zoom = m_doc.ZoomFactor;
    // The widths PaintLayers draws them at.
    layers.push_back({&m_workingCopy, working, ZoomedSize().width()});
    // The floating place is chosen the same way as in PaintLayers: the drag region while the piece
    // is dragged.
    const std::optional<QRegion>& floatingPlace =
        m_drag == Drag::Floating && m_dragRegion ? m_dragRegion : m_doc.SelectionOutline;
    if (m_doc.m_floating && floatingPlace)
        layers.push_back({&m_floatingCopy, m_doc.m_floating.get(), floatingPlace->boundingRect().width()});
    if (const CRaster* inner = working->InnerImage())
        layers.push_back({&m_innerCopy, inner, int(ZoomedPlacement(inner->Placement(), zoom).width())});
    if (const CRaster* photo = m_doc.PageMode == kPageModeComposed ? m_doc.m_pagePhoto.get() : nullptr)
        layers.push_back({&m_photoCopy, photo, int(ZoomedPlacement(photo->Placement(), zoom).width())});
    return layers;
}

// A layer hidden by a moved preview draws nothing. A layer with no preview pixels of its own is
// drawn by its copy; otherwise the preview image is drawn in its place.
void CQivImagerView::DrawLayer(QPainter& painter, CDisplayCopy& copy, const CRaster& layer,
                               const QRectF& target, const QRect& visible) {
    if (HiddenByPreview(&layer))
        return;
    if (!m_effectPreview || m_effectPreview->layer != &layer || m_effectPreview->pixels.isNull()) {
        // A level made by a pass over a large picture (its rows, or a large level halved) is
        // left to a worker: the paint shows what it has meanwhile. A drag draws the piece it
        // moves at once.
        const bool aside = !copy.StandIn() && !DragGoesOn() &&
                           copy.LargeLevelToMake(layer, int(target.width())).has_value();
        if (aside) {
            copy.SetStandIn(true);
            ScheduleLevelsAside();
        }
        copy.Draw(painter, layer, target, visible);
        if (aside)
            copy.SetStandIn(false);
        return;
    }
    // The preview is smaller than the layer: it is stretched over the layer's place.
    const QImage& pixels = m_effectPreview->pixels;
    // Only the part of the target that is both visible and exposed is drawn; nothing is drawn if
    // that part is empty.
    const QRectF shown = target.intersected(QRectF(visible));
    if (shown.isEmpty())
        return;
    // sx and sy are preview pixels per screen pixel. Example: a preview 500 wide over a target
    // 1000 wide gives sx 0.5. A shown strip 200 in from the target's left and 300 wide then reads
    // preview x 100, width 150. Smoothing is on only when sx > 1, that is, when the preview is
    // shrunk.
    const double sx = pixels.width() / target.width(), sy = pixels.height() / target.height();
    const QRectF source((shown.x() - target.x()) * sx, (shown.y() - target.y()) * sy,
                        shown.width() * sx, shown.height() * sy);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, sx > 1.0);
    painter.drawImage(shown, pixels, source);
    painter.restore();
}

// Only a moved or lifting preview that has pixels is drawn here.
void CQivImagerView::PaintMovedPreview(QPainter& painter, const QRegion& exposed) {
    if (!m_effectPreview || !(m_effectPreview->moved || m_effectPreview->lifting) ||
        m_effectPreview->pixels.isNull())
        return;
    const float zoom = m_doc.ZoomFactor;
    const QRectF& place = m_effectPreview->place;
    // The preview's place, in image coordinates, is scaled by the zoom without rounding and
    // shifted by the scroll.
    const QRectF target = QRectF(place.x() * zoom, place.y() * zoom, place.width() * zoom,
                                 place.height() * zoom).translated(-Scroll());
    painter.save();
    // A photo or selection stays on the picture; a picture that changes its size may reach
    // past its old edge.
    QRegion clip = exposed;
    if (m_effectPreview->layer != m_doc.m_workingImage.get())
        clip &= QRegion(ImageRectClient());
    if (m_effectPreview->lifting && m_doc.m_workingImage && m_doc.m_workingImage->Selection()) {
        // The picture still holds the selection: show its place as the lift will leave it.
        QRegion selection = m_doc.SelectionOutline.value_or(*m_doc.m_workingImage->Selection());
        if (!m_doc.SelectionOutline)
            ScaleRegion(&selection, zoom, zoom);
        selection = selection.translated(-Scroll()) & clip;
        // When moved, the selection's old place is filled with the lifted colour, and the preview
        // may cover the whole clip. When only lifting, the preview is confined to the selection.
        if (m_effectPreview->moved) {
            for (const QRect& r : selection) painter.fillRect(r, QColor(kLiftedPlaceRgb));
        } else {
            clip = selection;
        }
    }
    painter.setClipRegion(clip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, m_effectPreview->pixels);
    painter.restore();
}

// Draws, in this order: the background-frame ring, the free-form path, the rubber band, the
// selection boundary with its handles, and the tracker. Each is limited to the exposed area.
void CQivImagerView::PaintOverlays(QPainter& painter, const QRegion& exposed) {
    CQivImagerDoc& doc = m_doc;
    const QPoint scroll = Scroll();
    const RECT frame = doc.BackgroundFrameRect;
    // Drawn only with the background-frame tool and a frame wider than zero.
    if (doc.CurrentTool == kToolBackgroundFrame && frame.right > frame.left) {
        RECT view = frame;
        // The frame is converted to view coordinates, then shifted by the scroll into client
        // coordinates.
        doc.ImageToView(&view, true);
        const QRect box(view.left - scroll.x(), view.top - scroll.y(), view.right - view.left,
                        view.bottom - view.top);
        const QRegion ring = QRegion(box) - QRegion(box.adjusted(1, 1, -1, -1));
        painter.save();
        painter.setClipRegion(ring & exposed);
        painter.fillRect(box, QBrush(m_checkerA));
        painter.restore();
    }
    // The overlay is viewport-sized and drawn at the client origin; it is shown only while a
    // free-form path is being drawn.
    if (!m_freeFormOverlay.isNull() && m_drag == Drag::FreeForm)
        painter.drawImage(QPoint(0, 0), m_freeFormOverlay);
    if (!m_shownBand.isEmpty()) {
        painter.save();
        painter.setClipRegion(m_shownBand & exposed);
        // The band is in client coordinates. Its bounding rectangle is filled with the phase
        // brush, clipped to the band's own pixels.
        painter.fillRect(m_shownBand.boundingRect(), PhaseBrush());
        painter.restore();
    }
    // Not drawn while a floating piece is dragged, when the piece is drawn at the drag region
    // rather than at the outline.
    if (doc.SelectionOutline && m_drag != Drag::Floating) {
        const QRegion boundary = SelectionBoundaryClient();
        painter.save();
        painter.setClipRegion(boundary & exposed);
        painter.fillRect(boundary.boundingRect(), PhaseBrush());
        painter.restore();
        painter.save();
        painter.setClipRegion(exposed);
        // The handles sit on the boundary's bounding box and are clipped only to the exposed area.
        DrawHandles(painter, boundary.boundingRect());
        painter.restore();
    }
    if (m_drag == Drag::Tracker) {
        painter.save();
        painter.setClipRegion(exposed);
        // The second argument is true when the tracker follows the selection.
        CRectTracker(m_trackRect, m_tracked == Tracked::Selection).Draw(painter);
        painter.restore();
    }
}

}  // namespace imager
