// The document's layer helpers shared by the commands and the view: coordinates, outlines, and
// lifting a selection into a floating selection and putting it back.
#include <QPainter>

#include "core/ui/QtRect.h"
#include "editor/document/LayerGeometry.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/ops/Resample.h"

namespace {

// Divides for view to image and multiplies for image to view. round adds 0.5 before truncation, so
// view 7 at zoom 2 gives 3.5, which becomes 4 when rounded and 3 when not.
int32_t Converted(int32_t c, float factor, bool divide, bool round) {
    const double value = divide ? double(float(c) / factor) : double(float(c) * factor);
    return static_cast<int32_t>(round ? value + 0.5 : value);
}

// Each edge is converted on its own, so a rect's width can change by one through rounding. A null
// rect is ignored.
void ConvertRect(RECT* rect, float factor, bool divide, bool round) {
    if (!rect)
        return;
    rect->left = Converted(rect->left, factor, divide, round);
    rect->top = Converted(rect->top, factor, divide, round);
    rect->right = Converted(rect->right, factor, divide, round);
    rect->bottom = Converted(rect->bottom, factor, divide, round);
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// Gives the floating raster's own selection if it has one, otherwise its full rectangle at the
// origin.
QRegion FloatingShape(const CRaster& floating) {
    return floating.Selection() ? *floating.Selection()
                                : QRegion(0, 0, floating.Width(), floating.Height());
}

void CQivImagerDoc::ViewToImage(POINT* point, bool round) const {
    if (!point)
        return;
    point->x = Converted(point->x, ZoomFactor, true, round);
    point->y = Converted(point->y, ZoomFactor, true, round);
}

void CQivImagerDoc::ViewToImage(RECT* rect, bool round) const {
    ConvertRect(rect, ZoomFactor, true, round);
}

void CQivImagerDoc::ImageToView(POINT* point, bool round) const {
    if (!point)
        return;
    point->x = Converted(point->x, ZoomFactor, false, round);
    point->y = Converted(point->y, ZoomFactor, false, round);
}

void CQivImagerDoc::ImageToView(RECT* rect, bool round) const {
    ConvertRect(rect, ZoomFactor, false, round);
}

// Works only in composed mode with a page photo; otherwise it returns nullopt and leaves the
// stored region alone. With store set, a computed region replaces PhotoFrameRegion, while a
// nullopt result keeps the old one.
std::optional<QRegion> CQivImagerDoc::GetPhotoFrameRegion(bool withBorder, float fx, float fy,
                                                          bool store) {
    if (PageMode != kPageModeComposed || !m_pagePhoto)
        return std::nullopt;
    std::optional<QRegion> region = CRaster::PlacedShapeRegion(*m_pagePhoto, fx, fy, withBorder);
    if (region && store)
        PhotoFrameRegion = region;
    return region;
}

// Scales both axes by the zoom, with the border, and stores the result. Callers run it after every
// zoom change so the frame matches the view.
void CQivImagerDoc::RebuildPhotoFrameRegion() {
    GetPhotoFrameRegion(true, ZoomFactor, ZoomFactor, true);
}

// The outline is the selection in view coordinates: it is copied and scaled by the zoom. With no
// selection the outline is cleared and null returned.
const QRegion* CQivImagerDoc::UpdateSelectionOutline() {
    if (!m_workingImage || !m_workingImage->Selection()) {
        SelectionOutline.reset();
        return nullptr;
    }
    SelectionOutline = *m_workingImage->Selection();
    if (ZoomFactor != 1.0f)
        ScaleRegion(&*SelectionOutline, ZoomFactor, ZoomFactor);
    return &*SelectionOutline;
}

// Moves the floating shape so its centre matches SelectionRect, using integer halves:
// SelectionRect 10..30 and a box 0..20 give (40-20)/2, an offset of 10. The moved shape replaces
// the working image's selection, and the outline is then scaled to the view.
const QRegion* CQivImagerDoc::UpdateFloatingOutline() {
    if (!m_workingImage || !m_workingImage->Selection() || !m_floating) {
        SelectionOutline.reset();
        return nullptr;
    }
    QRegion region = FloatingShape(*m_floating);
    const RECT box = BoundingRECT(region);
    region.translate((SelectionRect.left + SelectionRect.right - box.left - box.right) / 2,
                     (SelectionRect.top + SelectionRect.bottom - box.top - box.bottom) / 2);
    m_workingImage->SetSelection(region, CRaster::RGN_COPY);
    SelectionOutline = region;
    ScaleRegion(&*SelectionOutline, ZoomFactor, ZoomFactor);
    return &*SelectionOutline;
}

// The box is in view coordinates, since the outline is stored already scaled.
BOOL CQivImagerDoc::GetOutlineBox(RECT& box) const {
    if (!SelectionOutline)
        return FALSE;
    box = BoundingRECT(*SelectionOutline);
    return TRUE;
}

// Copies the selected pixels into m_floating and fills the hole white. The undo step is pushed
// first, and StepKeptSaved is called on it only while the document is unmodified. An empty copy
// leaves no floating layer and the image unfilled.
void CQivImagerDoc::MakeFloating() {
    if (m_floating || !m_workingImage || !m_workingImage->Selection())
        return;
    // Lifting changes nothing yet: pasted back unchanged, the picture is as it was. What moves,
    // changes or drops the lifted pixels marks the document.
    PageChanged = 1;
    PushUndoStep(UNDO_WORKING_IMAGE | UNDO_FLOATING);
    if (!m_modified)
        m_undo->StepKeptSaved();
    auto floating = std::make_unique<CRaster>();
    floating->CopySelectionFrom(*m_workingImage);
    if (floating->IsEmpty())
        return;
    m_floating = std::move(floating);
    m_workingImage->FillSelection(kWhitePixel);
}

// Refuses, leaving both arguments untouched, when something already floats or any input is missing
// or empty. The swap makes picture the working image and hands the old one to the lift step, and
// floating becomes the lifted layer.
bool CQivImagerDoc::PlaceFloating(std::unique_ptr<CRaster>& picture,
                                  std::unique_ptr<CRaster>& floating) {
    if (m_floating || !m_workingImage || !m_workingImage->Selection() || !picture ||
        picture->IsEmpty() || !floating || floating->IsEmpty())
        return false;
    PageChanged = 1;
    std::swap(m_workingImage, picture);
    m_undo->PushLiftStep(*this, std::move(picture));
    if (!m_modified)
        m_undo->StepKeptSaved();
    m_floating = std::move(floating);
    return true;
}

// The change runs on a copy inside the wait job and leaves layer itself untouched. The result is
// null when the copy comes out empty.
std::unique_ptr<CRaster> CQivImagerDoc::ChangedCopy(const CRaster& layer,
                                                   const std::function<void(CRaster&)>& change) {
    // Taken here: a paint meanwhile may set the layer's selection again.
    const std::optional<QRegion> selection =
        layer.Selection() ? std::optional<QRegion>(*layer.Selection()) : std::nullopt;
    std::unique_ptr<CRaster> changed;
    m_views->RunWaitedJob([&] {
        auto copy = std::make_unique<CRaster>(layer, true, false);
        if (copy->IsEmpty())
            return;
        if (selection)
            copy->SetSelection(*selection, CRaster::RGN_COPY);
        change(*copy);
        changed = std::move(copy);
    });
    return changed;
}

// Pasting into a copy keeps the old working image and the floating layer intact for the merge
// step. On success both are moved into it, so m_floating is null afterwards.
bool CQivImagerDoc::PasteFloatingAside() {
    if (!m_workingImage || !m_floating)
        return false;
    const CRaster& floating = *m_floating;
    std::unique_ptr<CRaster> merged =
        ChangedCopy(*m_workingImage, [&floating](CRaster& copy) { copy.PasteFloating(&floating); });
    if (!merged)
        return false;
    std::unique_ptr<CRaster> before = std::move(m_workingImage);
    m_workingImage = std::move(merged);
    m_undo->PushMergeStep(*this, std::move(before), std::move(m_floating));
    return true;
}

// After the in-place fallback m_floating still holds the layer, so callers reset it themselves.
void CQivImagerDoc::PasteFloatingWithUndo() {
    if (PasteFloatingAside())
        return;
    // No memory for the pasted copy: pasted in place, with the step the stack can still make.
    PushUndoStep(UNDO_WORKING_IMAGE | UNDO_FLOATING);
    if (m_workingImage)
        m_workingImage->PasteFloating(m_floating.get());
}

// Finds which owned slot holds the layer, and an inner image matches none of them. For a slot, the
// fill is made on a copy and swapped in, and the old raster becomes the undo step, so no snapshot
// is taken before the fill.
void CQivImagerDoc::FillLayerAt(CRaster& layer, RGBQUAD colour, int32_t x, int32_t y) {
    std::unique_ptr<CRaster>* slot = &layer == m_workingImage.get() ? &m_workingImage
                                     : &layer == m_floating.get()   ? &m_floating
                                     : &layer == m_pagePhoto.get()  ? &m_pagePhoto
                                                                    : nullptr;
    std::unique_ptr<CRaster> filled;
    if (slot)
        filled = ChangedCopy(layer, [&](CRaster& copy) { copy.FloodFill(colour, x, y); });
    if (!filled) {
        // An inner image, or no memory for the copy: filled in place.
        if (&layer == m_pagePhoto.get())
            PushPhotoCopyStep();
        else
            PushUndoStep(&layer == m_floating.get() ? UNDO_FLOATING : UNDO_WORKING_IMAGE);
        layer.FloodFill(colour, x, y);
        return;
    }
    std::swap(*slot, filled);  // `filled` holds the layer as it was
    if (slot == &m_pagePhoto)
        PushPhotoStep(std::move(filled));
    else if (slot == &m_floating)
        PushLayerStep(std::move(filled), UNDO_FLOATING);
    else
        PushImageStep(std::move(filled), UNDO_WORKING_IMAGE);
}

// The floating layer moves into the undo step, so m_floating is null afterwards.
void CQivImagerDoc::DropFloatingWithUndo() {
    if (m_floating)
        PushLayerStep(std::move(m_floating), UNDO_FLOATING);
}

// paste pastes the layer back, while false drops it with an undo step and marks the document.
// Either way a select-all ends with CurrentTool set to 1, the selection is deleted and the outline
// cleared.
void CQivImagerDoc::MergeFloatingSelection(bool paste) {
    if (m_floating) {
        if (paste) {
            PasteFloatingWithUndo();
        } else {
            PushUndoStep(UNDO_FLOATING);
        }
        m_floating.reset();
        // Dropped, the lifted pixels are gone; pasted back, they changed the picture only where
        // a move or an edit of them already marked it.
        if (!paste)
            SetModifiedFlag();
    }
    if (AllSelected) {
        AllSelected = 0;
        CurrentTool = 1;
    }
    if (m_workingImage)
        m_workingImage->DeleteSelection();
    SelectionOutline.reset();
}

// Pastes the floating layer and discards it, but keeps the working image's selection and the
// outline.
void CQivImagerDoc::PasteFloatingKeepSelection() {
    if (!m_floating)
        return;
    PasteFloatingWithUndo();
    m_floating.reset();
}

// Changing the selection while something floats drops the floating layer first. mode is passed on
// to the raster, and the call returns false without a working image.
bool CQivImagerDoc::SetSelectionRegion(const QRegion& region, int mode) {
    if (m_floating) {
        // Dropped without pasting: undo brings the lifted pixels back.
        PushUndoStep(UNDO_WORKING_IMAGE | UNDO_FLOATING);
        m_floating.reset();
    }
    return m_workingImage && m_workingImage->SetSelection(region, mode);
}

// Without an inner image nothing happens. With withUndo false the merge leaves no undo step.
void CQivImagerDoc::MergeImageLayer(bool withUndo) {
    if (!m_workingImage || !m_workingImage->InnerImage())
        return;
    if (withUndo)
        PushUndoStep(UNDO_WORKING_IMAGE);
    m_workingImage->MergeInnerImage();
    SetModifiedFlag();
}

// viewRect is converted to image coordinates with rounding: the view rect 20,20,60,40 at zoom 2
// gives 10,10,30,20, which is 20x10. An unchanged box returns TRUE without lifting, and an empty
// or inverted one returns FALSE. Otherwise the selection is lifted, resampled, and its shape moved
// so its top-left meets the target corner.
BOOL CQivImagerDoc::ResizeFloating(const RECT* viewRect) {
    if (!m_workingImage || !m_workingImage->Selection() || !SelectionOutline || !viewRect)
        return FALSE;
    RECT target = *viewRect;
    ViewToImage(&target, true);
    // The size it has already: nothing is lifted, nothing changes.
    if (SameRect(target, BoundingRECT(*m_workingImage->Selection())))
        return TRUE;
    if (target.right - target.left <= 0 || target.bottom - target.top <= 0)
        return FALSE;
    MakeFloating();
    if (!m_floating)
        return FALSE;
    PushUndoStep(UNDO_FLOATING);
    SetModifiedFlag();
    if (!ResampleImage(*m_floating, target.right - target.left, target.bottom - target.top))
        return FALSE;
    QRegion region = FloatingShape(*m_floating);
    const QRect box = region.boundingRect();
    region.translate(target.left - box.x(), target.top - box.y());
    m_workingImage->SetSelection(region, CRaster::RGN_COPY);
    UpdateSelectionOutline();
    return TRUE;
}

// If the corner is unchanged, the current outline is returned as it is. Otherwise the selection
// moves and the outline is rebuilt.
const QRegion* CQivImagerDoc::MoveSelectionTo(const RECT* viewRect) {
    if (!SelectionOutline || !m_workingImage || !m_workingImage->Selection() || !viewRect)
        return nullptr;
    RECT target = *viewRect;
    ViewToImage(&target, true);
    // Only the corner counts: the box's far edges, scaled to the view and back, may round
    // otherwise than the selection's own.
    const RECT box = BoundingRECT(*m_workingImage->Selection());
    if (target.left == box.left && target.top == box.top)
        return &*SelectionOutline;
    m_workingImage->MoveSelectionTo(target.left, target.top);
    if (m_floating)
        SetModifiedFlag();  // the lifted pixels land elsewhere
    return UpdateSelectionOutline();
}

// MakeFloating runs first, so an existing selection is lifted and wins. The order after that is
// the active page photo, the inner image, then the working image. Without a working image the kind
// is 0 and the result is null.
CRaster* CQivImagerDoc::TargetLayer(int* undoKind) {
    MakeFloating();
    int kind = 0;
    CRaster* target = nullptr;
    if (m_floating) {
        kind = UNDO_FLOATING;
        target = m_floating.get();
    } else if (PageMode == kPageModeComposed && PhotoActive == 1 && m_pagePhoto) {
        kind = UNDO_PAGE_PHOTO;
        target = m_pagePhoto.get();
    } else if (m_workingImage && m_workingImage->InnerImage()) {
        kind = UNDO_INNER_IMAGE;
        target = m_workingImage->InnerImage();
    } else if (m_workingImage) {
        kind = UNDO_WORKING_IMAGE;
        target = m_workingImage.get();
    }
    if (undoKind)
        *undoKind = kind;
    return target;
}

// count cycles 1..8, where 8 becomes 8%8+1 = 1, giving four white points then four black. Points
// inside the scroll-shifted photo frame are skipped after count advances, so the dash phase
// continues across the gap.
void MarchingDotProc(int x, int y, MarchingDots* dots) {
    if (!dots || !dots->painter)
        return;
    dots->count = dots->count % 8 + 1;
    const CQivImagerDoc* doc = dots->doc;
    // No dots on the page photo: the path is drawn over the page only.
    if (doc && doc->PageMode == kPageModeComposed && doc->m_pagePhoto && doc->PhotoFrameRegion &&
        doc->PhotoFrameRegion->translated(-dots->scroll.x, -dots->scroll.y).contains(QPoint(x, y)))
        return;
    dots->painter->setPen(dots->count <= 4 ? Qt::white : Qt::black);
    dots->painter->drawPoint(x, y);
}
