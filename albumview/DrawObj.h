#pragma once
// The objects an album page is made of. CDrawObj is the editable base: a position, a pen, a
// brush and eight resize handles; the picture classes derived from it show a photo, a page
// image or a bitmap in its position. Each class can be made by name (CreatePageObject), and
// the base archives its fields in a fixed 48-byte layout.

#include "platform/wintypes.h"

#include <Qt>

class CArchive;
class CDrawObj;
class CZELDoc;
class IAlbumView;
class QPainter;

// Pen and brush records as the drawing tools describe them.
struct LOGPEN {
    UINT lopnStyle = 0;
    POINT lopnWidth;
    COLORREF lopnColor = 0;
};
struct LOGBRUSH {
    UINT lbStyle = 0;
    COLORREF lbColor = 0;
    ULONG lbHatch = 0;
};
constexpr UINT PS_INSIDEFRAME = 6;
constexpr UINT BS_SOLID = 0;

// One class of page object: its name, archive schema and maker.
struct CRuntimeClass {
    const char* m_lpszClassName;
    UINT m_wSchema;
    CDrawObj* (*m_pfnCreateObject)();
    CDrawObj* CreateObject() const { return m_pfnCreateObject(); }
};

// A new, empty object of the named class ("CDrawObj", "CDrawJpeg", "CDrawCover", "CDrawBmp",
// "CDrawTiff"); null for any other name.
CDrawObj* CreatePageObject(const char* className);

class CDrawObj {
public:
    // How a selected object shows itself.
    enum TrackerState { normal = 0, selected = 1, active = 2 };

    static const CRuntimeClass classCDrawObj;
    virtual const CRuntimeClass* GetRuntimeClass() const { return &classCDrawObj; }

    CDrawObj() = default;
    explicit CDrawObj(const RECT& position);
    virtual ~CDrawObj() = default;
    CDrawObj(const CDrawObj&) = delete;
    CDrawObj& operator=(const CDrawObj&) = delete;

    virtual void Serialize(CArchive& ar);

    virtual int CountHandles() const { return 8; }
    virtual POINT HandlePoint(int handle) const;
    virtual Qt::CursorShape CursorForHandle(int handle) const;
    virtual void SetPenColor(COLORREF color);
    virtual void SetBrushColor(COLORREF color);
    virtual void Draw(QPainter& dc) { (void)dc; }
    virtual void DrawSelection(QPainter& dc, TrackerState state);
    virtual void MoveToRect(const RECT& position, IAlbumView* view);
    // The handle (1 .. CountHandles) under the point, or with `handles` cleared 1 for a point
    // inside the position; 0 for a miss.
    virtual int HitTestHandle(POINT point, const IAlbumView& view, bool handles) const;
    virtual bool IntersectsRect(const RECT& rect) const;
    virtual void DragHandle(int handle, POINT point, IAlbumView* view);
    virtual void Open(IAlbumView* view);
    virtual void EditProperties() {}
    // A copy of the object, added to the document when one is given.
    virtual CDrawObj* CloneInto(CZELDoc* document) const;
    // Destroys the object.
    virtual void Delete();
    virtual void FitToView(const IAlbumView& view) { (void)view; }
    // Draws the picture into the given rectangle without moving the object.
    virtual void DrawAt(QPainter& dc, int left, int top, int right, int bottom) {
        (void)dc, (void)left, (void)top, (void)right, (void)bottom;
    }

    // Asks every view of the document to repaint the object's area.
    void Invalidate();
    // The handle's square in logical units: 7 device pixels around the handle point.
    RECT HandleRect(int handle, const IAlbumView& view) const;

    RECT m_position;
    CZELDoc* m_pDocument = nullptr;
    BOOL m_bPen = TRUE;
    LOGPEN m_logpen{PS_INSIDEFRAME, POINT{1, 1}, RGB(0, 0, 0)};
    BOOL m_bBrush = TRUE;
    LOGBRUSH m_logbrush{BS_SOLID, RGB(192, 192, 192), 0};

protected:
    void CopyPenAndBrushTo(CDrawObj& copy) const;
};

// Left ≤ right and top ≤ bottom.
RECT NormalizedRect(const RECT& rect);
