#pragma once
// What the album document and its page objects need of the view that shows them. The album
// view implements it; tests and preview users can give a small stand-in.
//
// Coordinates are the view's logical units (client pixels of the album view); rectangles have
// their right and bottom edges exclusive.

#include "platform/wintypes.h"

class CDrawObj;

// Update hint that asks a view to repaint the area of the hint object.
constexpr long kHintInvalidateObject = 1;

class IAlbumView {
public:
    virtual ~IAlbumView() = default;

    // Where a photo of a photo page goes, and where a whole page image goes.
    virtual RECT GetPhotoRect() const = 0;
    virtual RECT GetPageRect() const = 0;

    // Whether a photo smaller than its rectangle is enlarged to touch it (the compact book of
    // the e-mail album player); otherwise photos are only ever shrunk.
    virtual bool EnlargesPhotos() const { return false; }

    virtual POINT LogicalToDevice(POINT point) const { return point; }
    virtual RECT DeviceRectToLogical(RECT rect) const { return rect; }

    // Repaints the area the object covers now.
    virtual void InvalidateObject(CDrawObj* object) { (void)object; }

    virtual bool IsSelected(const CDrawObj* object) const {
        (void)object;
        return false;
    }
    // Whether selected objects show their handles at all.
    virtual bool IsSelectionShown() const { return false; }
    virtual void RemoveFromSelection(CDrawObj* object) { (void)object; }

    // The document's change notice; `sender` is the view that caused it, or null.
    virtual void OnUpdate(IAlbumView* sender, long hint, CDrawObj* hintObject) {
        (void)sender;
        (void)hint;
        (void)hintObject;
    }
};
