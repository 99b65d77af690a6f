/*
 * Keeps the album page's drawing objects in one ordered list it owns, and the views attached to
 * it. Add appends an object and points it back at this document. Remove erases it, has every view
 * drop it from its selection, then deletes it. UpdateAllViews passes a notice to every view except
 * its sender. Draw paints the objects in list order.
 */
#include "albumview/ZELDoc.h"

#include "albumview/AlbumView.h"
#include "albumview/DrawObj.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

CZELDoc::~CZELDoc() {
    // Objects already taken out through Remove are no longer listed, so none is deleted twice.
    for (CDrawObj* object : m_objects) object->Delete();
}

BOOL CZELDoc::OnNewDocument() {
    // A new document starts unmodified.
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CZELDoc::OnOpenDocument(const std::string& path) {
    (void)path;
    return TRUE;
}

void CZELDoc::OnCloseDocument() {
    while (!m_objects.empty()) Remove(m_objects.front());
    // The flag is cleared only after every Remove has run.
    SetModifiedFlag(FALSE);
}

void CZELDoc::AddView(IAlbumView* view) {
    // Null and duplicate views are ignored, so a view added on each show still gets one notice per
    // change.
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
}

void CZELDoc::RemoveView(IAlbumView* view) { std::erase(m_views, view); }

void CZELDoc::UpdateAllViews(IAlbumView* sender, long hint, CDrawObj* hintObject) {
    // A copy: a view may detach itself while it handles the notice.
    const std::vector<IAlbumView*> views = m_views;
    for (IAlbumView* view : views) {
        if (view != sender) view->OnUpdate(sender, hint, hintObject);
    }
}

void CZELDoc::Draw(QPainter& dc, IAlbumView& view) {
    const QPaintDevice* device = dc.device();
    // A painter without a device counts as not printing.
    const bool printing = device && device->devType() == QInternal::Printer;
    const bool handles = view.IsSelectionShown() && !printing;
    for (CDrawObj* object : m_objects) {
        object->Draw(dc);
        if (handles && view.IsSelected(object)) object->DrawSelection(dc, CDrawObj::selected);
    }
}

void CZELDoc::FitObjectsToView(const IAlbumView& view) {
    for (CDrawObj* object : m_objects) object->FitToView(view);
}

void CZELDoc::Add(CDrawObj* object) {
    if (!object) return;
    m_objects.push_back(object);
    object->m_pDocument = this;
}

void CZELDoc::Remove(CDrawObj* object) {
    if (!object) return;
    std::erase(m_objects, object);
    // A copy of the views, for the same reason as in UpdateAllViews.
    const std::vector<IAlbumView*> views = m_views;
    for (IAlbumView* view : views) view->RemoveFromSelection(object);
    object->Delete();
}
