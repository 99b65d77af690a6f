#pragma once
// The one document of ZELapp: the page objects of the album page on show, in drawing order.
// It stores and reads nothing; the album itself is the main frame's page list and every page
// is built afresh from files when it is shown.

#include "platform/wintypes.h"

#include <string>
#include <vector>

class CArchive;
class CDrawObj;
class IAlbumView;
class QPainter;

class CZELDoc {
public:
    CZELDoc() = default;
    // Deletes the objects still in the list.
    virtual ~CZELDoc();
    CZELDoc(const CZELDoc&) = delete;
    CZELDoc& operator=(const CZELDoc&) = delete;

    // Nothing is loaded or saved: the page objects are rebuilt from files on every page.
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const std::string& path);
    virtual void Serialize(CArchive& ar) { (void)ar; }
    // Removes (and so deletes) every object, then forgets the modified flag.
    virtual void OnCloseDocument();

    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    // The views shown for this document; they are told about changes and removed objects.
    void AddView(IAlbumView* view);
    void RemoveView(IAlbumView* view);
    void UpdateAllViews(IAlbumView* sender, long hint, CDrawObj* hintObject);

    // Draws the objects in list order, with the handles of selected ones when the view shows
    // its selection and the painter is not printing.
    void Draw(QPainter& dc, IAlbumView& view);
    void FitObjectsToView(const IAlbumView& view);
    // Takes the object over, appends it and makes this its document.
    void Add(CDrawObj* object);
    // Unlinks the object when listed, has every view drop it from its selection and deletes it,
    // also when it was not listed.
    void Remove(CDrawObj* object);

    const std::vector<CDrawObj*>& GetObjects() const { return m_objects; }

private:
    std::vector<CDrawObj*> m_objects;
    std::vector<IAlbumView*> m_views;
    BOOL m_bModified = FALSE;
};
