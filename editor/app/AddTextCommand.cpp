/*
 * Puts rendered text onto a document as its new floating selection, and runs the Add Text dialog
 * that produces that text. RunAddText opens the dialog with the document's last lines and the
 * saved font and colour, and after OK stores them back. It then calls AddTextToDocument, which
 * merges the pending layers while recording undo steps, places the text's selection at the view's
 * scroll offset in picture coordinates, and hands the text over as the floating layer.
 */
#include "editor/app/AddTextCommand.h"

#include "editor/app/AddTextDlg.h"
#include "editor/app/ChildFrame.h"
#include "editor/app/MainFrame.h"
#include "editor/app/QivImagerApp.h"
#include "editor/document/QivImagerDoc.h"
#include "editor/image/Raster.h"
#include "editor/strings/ImagerCommands.h"

namespace imager {

void AddTextToDocument(CQivImagerDoc& doc, IDocumentViews& views, std::unique_ptr<CRaster> text) {
    if (!doc.m_workingImage || !text || text->IsEmpty())
        return;
    // The selection is used below to place the text, so text without one is given a selection that
    // covers all of it.
    if (!text->Selection())
        text->SelectAll();
    doc.MergeImageLayer(true);
    // A floating selection is put down first; without one the step records that there was none.
    if (doc.m_floating)
        doc.MergeFloatingSelection(true);
    else
        doc.PushUndoStep(UNDO_FLOATING);
    if (doc.PageMode == kPageModeComposed && doc.PhotoActive == 1 && doc.m_pagePhoto)
        doc.FlattenActivePhoto();
    doc.SetModifiedFlag();
    const POINT scroll = views.ScrollPosition();
    // The scroll offset is in view pixels and is turned into picture pixels, rounded: a scroll of
    // 301 at zoom 2 gives 151.
    const int32_t dx = static_cast<int32_t>(float(scroll.x) / doc.ZoomFactor + 0.5f);
    const int32_t dy = static_cast<int32_t>(float(scroll.y) / doc.ZoomFactor + 0.5f);
    doc.m_workingImage->SetSelection(text->Selection()->translated(dx, dy), CRaster::RGN_COPY);
    // The selection is read from text above, before this move empties the pointer.
    doc.m_floating = std::move(text);
    doc.PageChanged = 1;
    doc.AllSelected = 0;
    doc.UpdateSelectionOutline();
    doc.SetTool(kToolRectangle);
    views.RepaintFirstView();
    views.StartOutlineTimers();
}

void RunAddText(CChildFrame& child, CMainFrame& frame) {
    CQivImagerDoc& doc = child.Document();
    if (!doc.m_workingImage)
        return;
    EditorSettings& settings = frame.App().Settings();
    QStringList lines;
    for (const std::string& line : doc.TextLines) lines << QString::fromStdString(line);
    CAddTextDlg dialog(lines, settings.TextFont, settings.TextColor, &frame);
    if (dialog.exec() != QDialog::Accepted)
        return;
    settings.TextColor = dialog.DialogTextColor();
    settings.TextFont = dialog.DialogFont();
    doc.TextLines.clear();
    for (const QString& line : dialog.Lines()) doc.TextLines.push_back(line.toStdString());
    frame.App().SaveSettings();
    AddTextToDocument(doc, child, dialog.TakeResult());
    child.UpdateAllViews(kHintLayersChanged);
}

}  // namespace imager
