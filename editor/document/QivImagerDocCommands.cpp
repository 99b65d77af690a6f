// The document's own commands: the direct image operations, the tool switches, the zoom steps,
// Select All, Deselect, Delete and Add Photo.
#include <algorithm>

#include "core/ui/QtRect.h"
#include "editor/strings/ImagerCommands.h"
#include "editor/strings/ImagerStrings.h"
#include "editor/document/QivImagerDoc.h"

namespace {

// Zoom steps double or halve the factor between these bounds, so from 1.0 four steps in reach 16
// and four steps out reach 0.0625. A factor set by FitZoomTo may lie outside them: at 20, zoom in
// is refused and zoom out gives 10.
constexpr float kMaxZoom = 16.0f;
constexpr float kMinZoom = 0.0625f;

}  // namespace

// Only acts in composed page mode with an active page photo present. PhotoActive is cleared before
// the page is composed, and the composed image becomes the page background.
void CQivImagerDoc::FlattenActivePhoto() {
    if (PageMode != kPageModeComposed || PhotoActive != 1 || !m_pagePhoto)
        return;
    PhotoActive = 0;
    SetPageBackground(ComposePageImage(), false);
}

// An operation needs a working image and something to act on: a selection, a page photo in
// composed mode, or an inner image. Without any of these the user is asked to select a region
// first and false is returned.
bool CQivImagerDoc::ImageOperationAllowed() {
    if (!m_workingImage)
        return false;
    const bool pagePhoto = PageMode == kPageModeComposed && m_pagePhoto;
    if (!m_workingImage->Selection() && !pagePhoto && !m_workingImage->InnerImage()) {
        m_views->ShowInformation(ImagerString(IDS_SELECT_REGION_FIRST));
        return false;
    }
    return true;
}

// Dispatches a command id to the raster's own operation. Unknown ids return false and leave the
// layer untouched, and OnImageOperation ignores the result either way.
bool CQivImagerDoc::ApplyImageOperation(int id, CRaster& layer) {
    switch (id) {
        case ID_VERTICAL_FLIP: return layer.FlipVertical();
        case ID_HORIZONTAL_FLIP: return layer.MirrorHorizontal();
        case ID_NEGATIVE: return layer.Negate();
        case ID_GRAY_SCALE: return layer.ToGrayScale();
        default: return false;
    }
}

// TargetLayer may first lift the selection into a floating layer. The undo step is pushed before
// the pixels change, so undo restores the earlier state; a page photo gets a copy step and other
// layers a step of their kind.
void CQivImagerDoc::OnImageOperation(int id) {
    if (!ImageOperationAllowed())
        return;
    WaitCursor wait(*m_views);
    int kind = 0;
    CRaster* target = TargetLayer(&kind);
    if (!target)
        return;
    if (kind == UNDO_PAGE_PHOTO)
        PushPhotoCopyStep();
    else
        PushUndoStep(kind);
    SetModifiedFlag();
    PageChanged = 1;
    ApplyImageOperation(id, *target);
    ImageOperationDone(id, kind);
    m_views->RepaintFirstView();
}

// A flip of a floating selection can move its region, so the selection rect is recomputed and the
// floating outline is recentred on it. The outline is invalidated before and after, so both the
// old and the new position repaint.
void CQivImagerDoc::ImageOperationDone(int id, int kind) {
    const bool flip = id == ID_VERTICAL_FLIP || id == ID_HORIZONTAL_FLIP;
    if (kind == UNDO_FLOATING) {
        m_views->InvalidateSelectionOutline();
        if (flip && m_workingImage->Selection()) {
            SelectionRect = BoundingRECT(*m_workingImage->Selection());
            UpdateFloatingOutline();
        }
        m_views->InvalidateSelectionOutline();
        return;
    }
    if (kind == UNDO_PAGE_PHOTO)
        RebuildPhotoFrameRegion();
}

// A frame with positive width was drawn, so the view repaints to erase it before the rect is
// zeroed.
void CQivImagerDoc::ClearBackgroundFrame() {
    if (BackgroundFrameRect.right > BackgroundFrameRect.left)
        m_views->RepaintFirstView();
    BackgroundFrameRect = RECT{};
}

// Only the background frame tool is left: it falls back to the rectangle tool and its frame is
// cleared. Any other tool is untouched.
void CQivImagerDoc::LeaveBackgroundFrameTool() {
    if (CurrentTool != kToolBackgroundFrame)
        return;
    CurrentTool = kToolRectangle;
    ClearBackgroundFrame();
}

// Picking the current tool again does nothing, and AllSelected then survives. Any real change
// clears it.
void CQivImagerDoc::SetTool(int tool) {
    if (tool == CurrentTool)
        return;
    LeaveBackgroundFrameTool();
    CurrentTool = tool;
    AllSelected = 0;
}

// releaseAll pastes a select-all's floating selection back and ends the select-all state. toggle
// sends a second press of the same tool back to the rectangle tool, and it clears AllSelected only
// when the tool becomes active.
void CQivImagerDoc::OnToolCommand(int id) {
    if (!m_workingImage)
        return;
    const auto releaseAll = [this] {
        if (AllSelected == 1) {
            AllSelected = 0;
            MergeFloatingSelection(true);
            m_views->RepaintFirstView();
        }
    };
    const auto toggle = [this](int tool) {
        CurrentTool = CurrentTool == tool ? kToolRectangle : tool;
        if (CurrentTool == tool)
            AllSelected = 0;
    };
    // Zoom commands skip this step, so switching to a zoom tool does not clear a background frame.
    if (id != ID_ZOOM_IN && id != ID_ZOOM_OUT)
        LeaveBackgroundFrameTool();
    switch (id) {
        case ID_SELECT_RECTANGLE:
            CurrentTool = kToolRectangle;
            releaseAll();
            break;
        case ID_SELECT_FREEFORM:
        // A second press returns to the rectangle tool, like toggle does, but activating either of
        // these tools also releases a select-all.
        case ID_SELECT_ELLIPSE: {
            const int tool = id == ID_SELECT_FREEFORM ? kToolFreeForm : kToolEllipse;
            if (CurrentTool == tool) {
                CurrentTool = kToolRectangle;
            } else {
                CurrentTool = tool;
                releaseAll();
            }
            break;
        }
        case ID_FILL_COLOR: toggle(kToolFill); break;
        case ID_PICK_COLOR: toggle(kToolPick); break;
        case ID_ZOOM_IN: toggle(kToolZoomIn); break;
        case ID_ZOOM_OUT: toggle(kToolZoomOut); break;
        default: break;
    }
}

// At the limit the zoom anchor is reset to -1 in every entry and the factor stays as it is.
// Otherwise one step out from 0.125 gives 0.0625, and the next step out is refused.
void CQivImagerDoc::OnZoomAt(bool zoomIn) {
    if (!m_workingImage)
        return;
    if (zoomIn ? ZoomFactor >= kMaxZoom : ZoomFactor <= kMinZoom) {
        std::fill(std::begin(m_zoomAnchor), std::end(m_zoomAnchor), -1);
        return;
    }
    ZoomFactor = zoomIn ? ZoomFactor * 2 : ZoomFactor / 2;
    RebuildPhotoFrameRegion();
    UpdateSelectionOutline();
    m_views->UpdateAllViews(kHintZoomChanged);
}

// Resets the view to a factor of 1.0 and drops a zoom tool. The frame region and outline are then
// rebuilt at that scale.
void CQivImagerDoc::OnZoomNormal() {
    if (!m_workingImage)
        return;
    ZoomFactor = 1.0f;
    if (CurrentTool == kToolZoomIn || CurrentTool == kToolZoomOut)
        CurrentTool = kToolRectangle;
    RebuildPhotoFrameRegion();
    UpdateSelectionOutline();
    m_views->UpdateAllViews(kHintZoomChanged);
}

// Takes the smaller ratio so the whole image fits: a client of 800x600 and an image of 1600x800
// give 0.5 and 0.75, so 0.5 is used. Sizes of zero or less return false with the zoom unchanged,
// and the views are not updated here.
bool CQivImagerDoc::FitZoomTo(SIZE client) {
    if (!m_workingImage || client.cx <= 0 || client.cy <= 0 || m_workingImage->Width() <= 0 ||
        m_workingImage->Height() <= 0)
        return false;
    const float fx = float(client.cx) / float(m_workingImage->Width());
    const float fy = float(client.cy) / float(m_workingImage->Height());
    ZoomFactor = fx < fy ? fx : fy;
    RebuildPhotoFrameRegion();
    return true;
}

void CQivImagerDoc::OnBestFit() {
    if (!FitZoomTo(m_views->ClientSize()))
        return;
    UpdateSelectionOutline();
    m_views->UpdateAllViews(kHintZoomChanged);
}

SIZE CQivImagerDoc::WorkingSize() const {
    return m_workingImage ? SIZE{m_workingImage->Width(), m_workingImage->Height()} : SIZE{0, 0};
}

// before must be taken with WorkingSize ahead of the operation. A change in either dimension
// refits the image to the view.
void CQivImagerDoc::BestFitIfResized(SIZE before) {
    const SIZE now = WorkingSize();
    if (m_workingImage && (now.cx != before.cx || now.cy != before.cy))
        OnBestFit();
}

// While everything is already selected, Select All only pastes the floating selection back and
// stops there, so a second press ends the select-all. Otherwise the inner image and the floating
// layer are merged and the active photo is flattened before the whole image is selected.
void CQivImagerDoc::OnSelectAll() {
    if (!m_workingImage)
        return;
    m_views->StopOutlineTimer();
    m_views->InvalidateSelectionOutline();
    MergeImageLayer(true);
    if (AllSelected == 1) {
        MergeFloatingSelection(true);
        m_views->RepaintFirstView();
        return;
    }
    MergeFloatingSelection(true);
    FlattenActivePhoto();
    m_workingImage->SelectAll();
    AllSelected = 1;
    CurrentTool = kToolRectangle;
    UpdateSelectionOutline();
    m_views->RepaintFirstView();
    m_views->StartOutlineTimers();
    m_views->EraseRubberBand();
}

// Pastes back the inner image and the floating selection, which also deletes the selection. A
// freeform or ellipse tool reverts to the rectangle tool.
void CQivImagerDoc::OnDeselect() {
    if (!m_workingImage)
        return;
    m_views->InvalidateSelectionOutline();
    MergeImageLayer(true);
    MergeFloatingSelection(true);
    if (CurrentTool == kToolFreeForm || CurrentTool == kToolEllipse)
        CurrentTool = kToolRectangle;
    m_views->StopOutlineTimer();
    m_views->RepaintFirstView();
}

// A floating selection is dropped into its own undo step. A selection or an inner image pushes a
// working-image step, and with neither of them nothing happens. Then the floating layer is
// discarded, or the inner image is removed, or the selection is filled white and cleared.
void CQivImagerDoc::OnEditDelete() {
    if (!m_workingImage)
        return;
    int kind = 0;
    if (m_workingImage->Selection())
        kind = m_floating ? UNDO_FLOATING : UNDO_WORKING_IMAGE;
    else if (m_workingImage->InnerImage())
        kind = UNDO_WORKING_IMAGE;
    if (kind == 0)
        return;
    const bool lifted = kind == UNDO_FLOATING;
    if (lifted)
        DropFloatingWithUndo();
    else
        PushUndoStep(kind);
    PageChanged = 1;
    SetModifiedFlag();
    if (lifted || m_floating) {
        m_floating.reset();
        MergeFloatingSelection(true);
    } else if (m_workingImage->InnerImage()) {
        m_workingImage->SetInnerImage(nullptr);
    } else {
        m_workingImage->FillSelection(kWhitePixel);
        MergeFloatingSelection(true);
    }
    m_views->StopOutlineTimer();
    m_views->RepaintFirstView();
}

// A null or empty photo is ignored. Pending layers are merged and the active photo is flattened
// before the undo step, so undo returns the image without the new photo. SetTool last switches to
// the rectangle tool.
void CQivImagerDoc::AddPhoto(std::unique_ptr<CRaster> photo) {
    if (!m_workingImage || !photo || photo->IsEmpty())
        return;
    MergeImageLayer(true);
    FlattenActivePhoto();
    MergeFloatingSelection(true);
    PushUndoStep(UNDO_WORKING_IMAGE);
    m_workingImage->PlacePhoto(std::move(photo));
    m_views->RepaintFirstView();
    SetModifiedFlag();
    PageChanged = 1;
    SetTool(kToolRectangle);
}
