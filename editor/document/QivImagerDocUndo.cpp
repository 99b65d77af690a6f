// The document's Undo and Redo commands over its undo stack, and the pushes the editing
// commands make before they change a layer.
#include <string>

#include "core/files/ResString.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/strings/ImagerStrings.h"

void CQivImagerDoc::PushUndoStep(int kinds) {
    m_undo->PushUndoStep(*this, kinds);
}

void CQivImagerDoc::PushImageStep(std::unique_ptr<CRaster> image, int kind) {
    m_undo->PushImageStep(*this, std::move(image), kind);
}

void CQivImagerDoc::PushLayerStep(std::unique_ptr<CRaster> image, int kinds) {
    m_undo->PushLayerStep(*this, std::move(image), kinds);
}

void CQivImagerDoc::PushPhotoStep(std::unique_ptr<CRaster> image) {
    m_undo->PushPhotoStep(*this, std::move(image));
}

void CQivImagerDoc::PushPhotoCopyStep() {
    m_undo->PushPhotoCopyStep(*this);
}

void CQivImagerDoc::ClearUndoStack() {
    m_undo->ClearUndoStack(*this);
}

// Clearing marks the current position as saved; setting it keeps the saved range unless no step
// was just stored, in which case the stack forgets where the saved state lies.
void CQivImagerDoc::SetModifiedFlag(bool modified) {
    m_modified = modified;
    if (!modified)
        m_undo->MarkSaved();
    else if (!m_undo->TakeStoredStep())
        m_undo->ForgetSaved();
}

void CQivImagerDoc::OnEditUndo() {
    // Size before the swap, so BestFitIfResized can refit only when undo changed the picture's
    // dimensions.
    const SIZE before = WorkingSize();
    if (!m_workingImage || !m_undo->Undo(*this))
        return;
    // Modified follows the stack position rather than being set: undoing back to the saved
    // position clears it.
    m_modified = !m_undo->AtSaved();
    PageChanged = 1;
    UpdateSelectionOutline();
    AllSelected = 0;
    RefreshViews();
    BestFitIfResized(before);
    ShowImageSize();
}

void CQivImagerDoc::OnEditRedo() {
    const SIZE before = WorkingSize();
    if (!m_workingImage || !m_undo->Redo(*this))
        return;
    // Unlike undo, redo leaves PageChanged as it is.
    UpdateSelectionOutline();
    m_modified = !m_undo->AtSaved();
    AllSelected = 0;
    RefreshViews();
    BestFitIfResized(before);
    ShowImageSize();
}

CommandUpdate CQivImagerDoc::OnUpdateEditUndo() const {
    // The menu text shows the count, for three steps ending in "(3)" before the shortcut.
    const int steps = m_undo->UndoCount();
    return CommandUpdate{m_workingImage && steps > 0,
                         LoadResString(IDS_UNDO_MENU) + " (" + std::to_string(steps) + ")\tCtrl+Z"};
}

CommandUpdate CQivImagerDoc::OnUpdateEditRedo() const {
    return CommandUpdate{m_workingImage && m_undo->HasRedoStep(), std::nullopt};
}
