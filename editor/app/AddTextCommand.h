#pragma once
// The Add Text command: the dialog, then the rendered text as the floating selection at the
// top-left corner of what the window shows, ready to be dragged into place.

#include <memory>

class CQivImagerDoc;
class CRaster;
class IDocumentViews;

namespace imager {

class CChildFrame;
class CMainFrame;

// Places the rendered text on the document, with its undo steps.
void AddTextToDocument(CQivImagerDoc& doc, IDocumentViews& views, std::unique_ptr<CRaster> text);

// Runs the dialog with the last used lines, font and colour; after OK keeps them for the next
// time and places the text.
void RunAddText(CChildFrame& child, CMainFrame& frame);

}  // namespace imager
