// Which of the document's commands are enabled now, and which tool buttons show pressed.
#include "editor/strings/ImagerCommands.h"
#include "editor/document/QivImagerDoc.h"

// Each command starts out enabled exactly when an image is loaded, with no text and not pressed;
// the cases below override this. Undo and redo return their own answer, text included. The pick,
// fill, selection and zoom-in/out tools are enabled even without an image.
CommandUpdate CQivImagerDoc::OnUpdateCommand(int id, bool clipboardHasImage, bool hasPaster,
                                             bool hasBackPaster) const {
    const bool image = m_workingImage != nullptr;
    const bool selection = image && m_workingImage->Selection();
    CommandUpdate update;
    update.enabled = image;
    switch (id) {
        case ID_FILE_SAVE: update.enabled = image && IsModified(); break;
        case ID_FILE_SAVE_AS_PAGE: update.enabled = CanSaveAs(); break;
        case ID_EDIT_UNDO: return OnUpdateEditUndo();
        case ID_EDIT_REDO: return OnUpdateEditRedo();
        case ID_UNDO_ALL: update.enabled = CanUndoAll(); break;
        case ID_REDO_ALL: update.enabled = CanRedoAll(); break;
        case ID_EDIT_CUT:
        case ID_EDIT_COPY:
        // Cut, copy and deselect need a selection on the working image.
        case ID_DESELECT: update.enabled = selection; break;
        case ID_EDIT_PASTE: update.enabled = image && hasPaster; break;
        case ID_PASTE_FROM_CLIPBOARD: update.enabled = image && clipboardHasImage; break;
        // Delete is also enabled, without a selection, when the working image holds an inner
        // image.
        case ID_EDIT_DELETE: update.enabled = selection || (image && m_workingImage->InnerImage()); break;
        // Background copy keeps the image-based default for enabled; only its pressed state comes
        // from the tool.
        case ID_COPY_BACKGROUND: update.pressed = CurrentTool == kToolBackgroundFrame; break;
        case ID_PASTE_BACKGROUND: update.enabled = image && hasBackPaster; break;
        case ID_PICK_COLOR:
            update.enabled = true;
            update.pressed = CurrentTool == kToolPick;
            break;
        case ID_FILL_COLOR:
            update.enabled = true;
            update.pressed = CurrentTool == kToolFill;
            break;
        case ID_SELECT_RECTANGLE:
        case ID_SELECT_ELLIPSE:
        case ID_SELECT_FREEFORM: {
            const int tool = id == ID_SELECT_RECTANGLE ? kToolRectangle
                             : id == ID_SELECT_ELLIPSE ? kToolEllipse
                                                       : kToolFreeForm;
            update.enabled = true;
            // A selection tool shows pressed only while AllSelected is 0; Select All shows pressed
            // when it is 1.
            update.pressed = CurrentTool == tool && AllSelected == 0;
            break;
        }
        case ID_SELECT_ALL: update.pressed = AllSelected == 1; break;
        // Normal zoom is disabled at exactly 1.0.
        case ID_ZOOM_NORMAL: update.enabled = image && ZoomFactor != 1.0f; break;
        case ID_ZOOM_IN:
            update.enabled = true;
            update.pressed = CurrentTool == kToolZoomIn;
            break;
        case ID_ZOOM_OUT:
            update.enabled = true;
            update.pressed = CurrentTool == kToolZoomOut;
            break;
        case ID_MIX:
        case ID_HELP_MANUAL: update.enabled = true; break;
        // Any other command keeps the default: enabled exactly when an image is loaded.
        default: break;
    }
    return update;
}
