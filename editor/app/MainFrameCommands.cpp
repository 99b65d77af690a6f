// Routing the commands: the application's own, the active document's, copy and paste with the
// kept pieces and the clipboard, and the effects a later part of the program registers.
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>

#include "core/files/MessageFormat.h"
#include "editor/app/ChildFrame.h"
#include "editor/image/ClipboardImage.h"
#include "editor/app/ColorBar.h"
#include "editor/app/HintDialog.h"
#include "editor/app/ImageOpenDialog.h"
#include "editor/app/ImageOperations.h"
#include "editor/strings/ImagerCommands.h"
#include "editor/strings/ImagerStrings.h"
#include "editor/app/MainFrame.h"
#include "editor/document/PictureBudget.h"
#include "editor/app/PicturePrinting.h"
#include "editor/app/QivImagerApp.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/app/QivImagerView.h"

namespace imager {

namespace {

bool IsEffectCommand(int id) {
    switch (id) {
        case ID_ROTATE: case ID_MIX: case ID_CONVERT_SIZE: case ID_RESIZE_REGION:
        case ID_REMOVE_RED_EYE: case ID_REMOVE_WRINKLES: case ID_REPAIR: case ID_GAMMA:
        case ID_BRIGHTNESS: case ID_CONTRAST: case ID_ADJUST_HUE: case ID_ADJUST_SATURATION:
        case ID_ADJUST_RGB: case ID_SOLARIZE: case ID_EMBOSS: case ID_ADD_NOISE:
        case ID_TEXT_EFFECT: case ID_PHOTO_BORDER: case ID_ADD_TEXT:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Application commands and New return before any document is looked at. Every other command needs
// an active child whose document holds a working image, or it is ignored. After an effect or a
// handled document command, the view rebuilds its screen levels and every action's state is
// refreshed.
void CMainFrame::Dispatch(int id) {
    switch (id) {
        case ID_FILE_OPEN: m_app.OnFileOpen(); return;
        case ID_CLOSE_ALL: m_app.OnCloseAll(); return;
        case ID_APP_ABOUT: m_app.OnAppAbout(); return;
        case ID_APP_EXIT: close(); return;
        case ID_WINDOW_CASCADE: m_mdi->cascadeSubWindows(); return;
        case ID_WINDOW_TILE: m_mdi->tileSubWindows(); return;
        case ID_HELP_MANUAL: m_app.OnHelpManual(); return;
        // A document exists only for a file: a new one would be empty, so nothing opens.
        case ID_FILE_NEW: return;
        default: break;
    }
    // The QPointer reads null if the child frame is destroyed while the command runs, which the
    // check before MakeLevelsAside relies on.
    QPointer<CChildFrame> child = ActiveChild();
    if (!child || !child->Document().m_workingImage)
        return;
    // An effect id with no registered function runs nothing, yet still reaches the level rebuild
    // and refresh below.
    if (IsEffectCommand(id)) {
        if (m_effects.contains(id))
            m_effects[id](*child);
    } else if (!DispatchDocumentCommand(id, *child)) {
        return;
    }
    // What the command changed is shown from screen copies made off the window's thread.
    if (child)
        child->View().MakeLevelsAside();
    RefreshCommands();
}

// Returns false only for an id no case handles. Every handled case returns true, whether or not
// its call changed anything. Flips, negative and gray scale refresh the commands here and again in
// Dispatch afterwards.
bool CMainFrame::DispatchDocumentCommand(int id, CChildFrame& child) {
    CQivImagerDoc& doc = child.Document();
    switch (id) {
        case ID_FILE_CLOSE: child.close(); break;
        case ID_FILE_SAVE: {
            // The path is held in a local so DoSave gets a pointer that stays valid through the
            // call.
            const std::string path = doc.GetPathName();
            doc.DoSave(&path);
            break;
        }
        case ID_FILE_SAVE_AS_PAGE: doc.OnFileSaveAs(); break;
        case ID_FILE_PRINT: PrintDocument(this, doc); break;
        case ID_EDIT_UNDO: doc.OnEditUndo(); break;
        case ID_EDIT_REDO: doc.OnEditRedo(); break;
        case ID_UNDO_ALL: doc.OnUndoAll(); break;
        case ID_REDO_ALL: doc.OnRedoAll(); break;
        case ID_EDIT_CUT:
        case ID_EDIT_COPY:
        case ID_EDIT_PASTE:
        case ID_PASTE_FROM_CLIPBOARD:
        case ID_PASTE_BACKGROUND: ClipboardCommand(id, child); break;
        case ID_COPY_BACKGROUND: CopyBackground(child); break;
        case ID_EDIT_DELETE: doc.OnEditDelete(); break;
        case ID_VERTICAL_FLIP:
        case ID_HORIZONTAL_FLIP:
        case ID_NEGATIVE:
        case ID_GRAY_SCALE:
            RunImageOperation(id, child);
            RefreshCommands();
            break;
        case ID_SELECT_RECTANGLE:
        case ID_SELECT_ELLIPSE:
        case ID_SELECT_FREEFORM:
        case ID_PICK_COLOR:
        case ID_FILL_COLOR:
        case ID_ZOOM_IN:
        case ID_ZOOM_OUT: doc.OnToolCommand(id); break;
        case ID_SELECT_ALL: doc.OnSelectAll(); break;
        case ID_DESELECT: doc.OnDeselect(); break;
        case ID_ZOOM_IN_AT: doc.OnZoomAt(true); break;
        case ID_ZOOM_OUT_AT: doc.OnZoomAt(false); break;
        case ID_ZOOM_NORMAL: doc.OnZoomNormal(); break;
        case ID_BEST_FIT: doc.OnBestFit(); break;
        case ID_ADD_PHOTO: AddPhoto(child); break;
        // The colour bar's current colour becomes the colour the document's tools use.
        case ID_COLOR_CHOSEN: doc.CurrentColor = m_colorBar->BarColor(); break;
        default: return false;
    }
    return true;
}

// Copy and Cut share one path. The three pastes take their piece from the kept piece on the
// application object, from the system clipboard, or from the kept background piece.
void CMainFrame::ClipboardCommand(int id, CChildFrame& child) {
    CQivImagerDoc& doc = child.Document();
    QClipboard* clipboard = QApplication::clipboard();
    switch (id) {
        case ID_EDIT_COPY:
        case ID_EDIT_CUT: {
            // Copying a photo-sized piece twice and converting it for the clipboard takes longer
            // than a frame: it is done on a worker, the window painting meanwhile.
            std::unique_ptr<CRaster> kept;
            QImage shared;
            // The job fills kept and shared through references, and both are read only after
            // RunWaitedJob returns.
            child.RunWaitedJob([&] {
                std::unique_ptr<CRaster> piece = doc.CopySelectionImage();
                if (!piece)
                    return;
                // The kept copy is taken before FillOutsideSelection, so Paste inside the editor
                // gets the pixels around the selection as they were, whatever the clipboard
                // received.
                kept = std::make_unique<CRaster>(*piece, true, true);
                // Copy shows other programs the piece on white; Cut gives it as it was.
                if (id == ID_EDIT_COPY)
                    piece->FillOutsideSelection(kWhitePixel);
                shared = piece->MakeBitmap();
            });
            // The kept piece is replaced only by a copy that exists.
            if (!kept || kept->IsEmpty())
                return;
            // The previous kept piece is released only here, after the new copy proved non-empty.
            // A failed copy leaves the kept piece, the clipboard and the selection unchanged.
            m_app.m_paster = std::move(kept);
            clipboard->setMimeData(MimeDataOfBitmap(shared));
            // The selection is removed only once the piece is kept and on the clipboard, so a
            // failed Cut loses nothing.
            if (id == ID_EDIT_CUT)
                doc.RemoveCutSelection();
            break;
        }
        case ID_EDIT_PASTE:
            if (m_app.m_paster)
                doc.PastePiece(std::make_unique<CRaster>(*m_app.m_paster, true, true));
            break;
        case ID_PASTE_FROM_CLIPBOARD:
            doc.PastePiece(ImageFromMimeData(clipboard->mimeData()));
            break;
        case ID_PASTE_BACKGROUND:
            if (m_app.m_backPaster)
                doc.PasteBackgroundPiece(*m_app.m_backPaster);
            break;
        default: break;
    }
}

// If StartBackgroundFrame fails, the view only repaints and no tool starts. Otherwise the best-fit
// hint shows while the setting is 1; a true answer from RunHintDialog sets it to 0 and saves it,
// so the hint stops appearing. The background-frame tool starts either way.
void CMainFrame::CopyBackground(CChildFrame& child) {
    CQivImagerDoc& doc = child.Document();
    if (!doc.StartBackgroundFrame()) {
        child.View().PixelsChanged();
        return;
    }
    EditorSettings& settings = m_app.Settings();
    if (settings.ShowBestFitHint == 1 &&
        RunHintDialog(this, ImagerString(IDS_BEST_FIT_HINT))) {
        settings.ShowBestFitHint = 0;
        m_app.SaveSettings();
    }
    doc.EnterBackgroundFrameTool();
}

// Any nonzero setting shows the hint, and the answer rewrites it as 0 or 1. Settings are saved
// only when it becomes 0.
void CMainFrame::ShowUndoAllHint(CChildFrame& child) {
    EditorSettings& settings = m_app.Settings();
    if (settings.ShowUndoAllHint == 0)
        return;
    const bool dontShow = RunHintDialog(
        &child.View(), ImagerString(IDS_UNDO_ALL_HINT));
    settings.ShowUndoAllHint = dontShow ? 0 : 1;
    if (dontShow)
        m_app.SaveSettings();
}

// Cancelling the chooser, or choosing a path that cannot be stat'ed or is not a regular file, ends
// silently. Only a load failure is reported, with the path and the loader's reason filled into the
// message.
void CMainFrame::AddPhoto(CChildFrame& child) {
    CQivImagerDoc& doc = child.Document();
    CImageOpenDialog dialog(doc.Folder, this);
    const std::optional<std::string> path = dialog.Choose();
    if (!path)
        return;
    // A pipe or device named like a photo would block the decoder for good.
    struct stat info {};
    if (stat(path->c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    std::string reason;
    std::unique_ptr<CRaster> photo = LoadPictureForEditing(*path, kImageUnknown, reason);
    if (!photo) {
        child.ShowInformation(FillPlaceholders(ImagerString(IDS_NOT_OPENED), {*path, reason}));
        return;
    }
    doc.AddPhoto(std::move(photo));
}

// The clipboard is asked only while m_clipboardHasImage holds no value; once it is set, the stored
// answer is returned.
bool CMainFrame::ClipboardHasImage() {
    if (!m_clipboardHasImage)
        m_clipboardHasImage = MimeDataHasImage(QApplication::clipboard()->mimeData());
    return *m_clipboardHasImage;
}

// Application commands are always enabled, Close needs only a document, and every other action
// needs an open working image. An effect also needs a registered function. For the rest,
// OnUpdateCommand decides from the clipboard, the kept piece and the kept background piece.
void CMainFrame::RefreshCommands() {
    CChildFrame* child = ActiveChild();
    CQivImagerDoc* doc = child ? &child->Document() : nullptr;
    const bool open = doc && doc->m_workingImage;
    // Because of the &&, the clipboard is not queried while no image is open.
    const bool clipboardImage = open && ClipboardHasImage();
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it) {
        const int id = it.key();
        QAction* action = it.value();
        CommandUpdate update;
        switch (id) {
            case ID_FILE_OPEN: case ID_APP_EXIT: case ID_APP_ABOUT: case ID_CLOSE_ALL:
            case ID_WINDOW_CASCADE: case ID_WINDOW_TILE: case ID_HELP_MANUAL:
                update.enabled = true;
                break;
            case ID_FILE_CLOSE: update.enabled = doc != nullptr; break;
            default:
                if (IsEffectCommand(id) && !m_effects.contains(id))
                    update.enabled = false;
                else if (open)
                    update = doc->OnUpdateCommand(id, clipboardImage, m_app.m_paster != nullptr,
                                                  m_app.m_backPaster != nullptr);
                // This forces the action off whatever the default-constructed update says.
                if (!open)
                    update.enabled = false;
                break;
        }
        action->setEnabled(update.enabled);
        if (action->isCheckable())
            action->setChecked(update.pressed);
        // Only the text before a tab is kept, so "Undo\tCtrl+Z" shows as "Undo". A text without a
        // tab stays whole, since find returns npos and substr takes everything.
        if (update.text)
            action->setText(QString::fromStdString(update.text->substr(0, update.text->find('\t'))));
    }
    // The document menus show only while a document is open.
    for (QMenu* menu : m_documentMenus) {
        if (menu)
            menu->menuAction()->setVisible(doc != nullptr);
    }
    // A non-null child means doc was taken from it, so doc is not null here.
    if (child)
        child->setWindowModified(doc->IsModified());
}

}  // namespace imager
