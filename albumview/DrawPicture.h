#pragma once
// What every picture object of a page shares: the file it shows, no archive fields, no moving
// or resizing by its handles, and a plain arrow over its handles. The picture is decoded once,
// when the object is made.

#include "albumview/DrawObj.h"

#include <string>

class CDrawPicture : public CDrawObj {
public:
    const std::string& GetPath() const { return m_path; }

    // Picture objects keep nothing in an archive.
    void Serialize(CArchive& ar) override { (void)ar; }
    Qt::CursorShape CursorForHandle(int handle) const override {
        (void)handle;
        return Qt::ArrowCursor;
    }
    // Pictures are placed by the view, never moved by the mouse.
    void MoveToRect(const RECT& position, IAlbumView* view) override { (void)position, (void)view; }
    // A copy of the same class at the same place, with pen, brush and path but no picture.
    CDrawObj* CloneInto(CZELDoc* document) const override;

protected:
    CDrawPicture() = default;
    CDrawPicture(const RECT& position, std::string path);
    // A blank object of the own class for CloneInto; null makes the copy a plain CDrawObj.
    virtual CDrawPicture* NewBlank(const RECT& position) const {
        (void)position;
        return nullptr;
    }

    std::string m_path;
};
