// Copy, Cut and the paste commands on the document's side; the application keeps the pieces
// and the system clipboard.
#include <cmath>

#include "editor/strings/ImagerCommands.h"
#include "editor/strings/ImagerStrings.h"
#include "editor/document/QivImagerDoc.h"

namespace {

// The size of the editable part of an album page: the least a background piece must have.
constexpr int32_t kBackgroundWidth = 888;
// StartBackgroundFrame refuses any working image below these sizes in either direction: 887 by 700
// fails on width alone.
constexpr int32_t kBackgroundHeight = 622;

}  // namespace

// With a floating piece the copy is of that piece, wholly selected if it has no selection of its
// own; otherwise only the selected pixels of the working image are copied. An empty result comes
// back as null.
std::unique_ptr<CRaster> CQivImagerDoc::CopySelectionImage() const {
    if (!m_workingImage || !m_workingImage->Selection())
        return nullptr;
    if (m_floating) {
        auto copy = std::make_unique<CRaster>(*m_floating, true, true);
        if (!copy->Selection())
            copy->SelectAll();
        return copy->IsEmpty() ? nullptr : std::move(copy);
    }
    auto piece = std::make_unique<CRaster>();
    piece->CopySelectionFrom(*m_workingImage);
    return piece->IsEmpty() ? nullptr : std::move(piece);
}

void CQivImagerDoc::RemoveCutSelection() {
    if (!m_workingImage || !m_workingImage->Selection())
        return;
    if (m_floating) {
        DropFloatingWithUndo();
    } else {
        // The step is pushed before the white fill, so Undo brings the cut pixels back.
        PushUndoStep(UNDO_WORKING_IMAGE);
        m_workingImage->FillSelection(kWhitePixel);
    }
    PageChanged = 1;
    SetModifiedFlag();
    m_views->InvalidateSelectionOutline();
    // Runs after the cut, so what merges is the state left once the piece is gone or the area is
    // white.
    MergeFloatingSelection(true);
    m_views->StopOutlineTimer();
    m_views->RepaintFirstView();
}

// Takes ownership of the piece, which becomes the new floating selection and releases any previous
// one; a piece without a selection is wholly selected first.
void CQivImagerDoc::PastePiece(std::unique_ptr<CRaster> piece) {
    if (!m_workingImage || !piece || piece->IsEmpty())
        return;
    if (!piece->Selection())
        piece->SelectAll();
    MergeImageLayer(true);
    // Only one of the two runs: in a composed page with an active photo the photo is flattened,
    // otherwise a floating step is pushed.
    if (PageMode == kPageModeComposed && PhotoActive == 1 && m_pagePhoto)
        FlattenActivePhoto();
    else
        PushUndoStep(UNDO_FLOATING);
    // At the top-left corner of what the window shows.
    const POINT scroll = m_views->ScrollPosition();
    // Window scroll is in screen pixels, so it is divided by the zoom and rounded: scroll 301 at
    // zoom 2.0 gives 150.5 + 0.5 = 151.
    const int32_t dx = static_cast<int32_t>(float(scroll.x) / ZoomFactor + 0.5f);
    const int32_t dy = static_cast<int32_t>(float(scroll.y) / ZoomFactor + 0.5f);
    // Moving the selection by the scroll puts the pasted piece at the visible top-left corner
    // instead of the picture's.
    m_workingImage->SetSelection(piece->Selection()->translated(dx, dy), CRaster::RGN_COPY);
    AllSelected = 0;
    m_floating = std::move(piece);
    SetModifiedFlag();
    UpdateSelectionOutline();
    PageChanged = 1;
    SetTool(kToolRectangle);
    m_views->RepaintFirstView();
    m_views->StartOutlineTimers();
}

// Pastes a copy of the piece at the top-left corner with its whole extent selected, then drops the
// selection so the piece becomes part of the working image rather than floating.
void CQivImagerDoc::PasteBackgroundPiece(const CRaster& backPaster) {
    if (!m_workingImage || backPaster.IsEmpty())
        return;
    CRaster piece(backPaster, true, true);
    if (piece.IsEmpty())
        return;
    MergeImageLayer(true);
    MergeFloatingSelection(true);
    // Pushed after both merges, so Undo returns the merged image and not the layers.
    PushUndoStep(UNDO_WORKING_IMAGE);
    const QRegion whole(0, 0, piece.Width(), piece.Height());
    piece.SetSelection(whole, CRaster::RGN_COPY);
    m_workingImage->SetSelection(whole, CRaster::RGN_COPY);
    m_workingImage->PasteFloating(&piece);
    SetModifiedFlag();
    PageChanged = 1;
    m_workingImage->DeleteSelection();
    UpdateSelectionOutline();
    m_views->StopOutlineTimer();
    m_views->RepaintFirstView();
}

// True only when the caller should go on to EnterBackgroundFrameTool; a second call while that
// tool is active leaves it instead.
bool CQivImagerDoc::StartBackgroundFrame() {
    if (!m_workingImage)
        return false;
    if (CurrentTool == kToolBackgroundFrame) {
        LeaveBackgroundFrameTool();
        return false;
    }
    if (m_workingImage->Width() < kBackgroundWidth || m_workingImage->Height() < kBackgroundHeight) {
        m_views->ShowInformation(ImagerString(IDS_TOO_SMALL_FOR_BACKGROUND));
        return false;
    }
    return true;
}

void CQivImagerDoc::EnterBackgroundFrameTool() {
    CurrentTool = kToolBackgroundFrame;
    BackgroundFrameRect = RECT{};
    AllSelected = 0;
    MergeImageLayer(true);
    MergeFloatingSelection(true);
    FlattenActivePhoto();
    m_views->StopOutlineTimer();
    m_views->RepaintFirstView();
}

std::unique_ptr<CRaster> CQivImagerDoc::TakeBackgroundFrame() {
    // Copied before ClearBackgroundFrame; the tool returns to the rectangle even when the frame is
    // empty, and a frame with left 10 and right 10 yields null.
    const RECT frame = BackgroundFrameRect;
    ClearBackgroundFrame();
    CurrentTool = kToolRectangle;
    if (!m_workingImage || frame.right <= frame.left || frame.bottom <= frame.top)
        return nullptr;
    m_workingImage->SetSelection(
        QRegion(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top),
        CRaster::RGN_COPY);
    auto piece = std::make_unique<CRaster>();
    piece->CopySelectionFrom(*m_workingImage);
    // The frame only marks what to copy: no selection of it may stay behind, unseen.
    m_workingImage->DeleteSelection();
    SelectionOutline.reset();
    return piece->IsEmpty() ? nullptr : std::move(piece);
}
