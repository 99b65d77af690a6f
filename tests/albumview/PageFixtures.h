#pragma once
// Small pictures on disk and a stand-in album view for the page object tests.

#include "albumview/AlbumView.h"

#include <QColor>
#include <QImage>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pagefixture {

// One-colour pictures of the given size; false when the file could not be written.
bool WriteSolidJpeg(const std::string& path, int width, int height, QColor color);
bool WriteSolidTiff(const std::string& path, int width, int height, QColor color);
// Left half one colour, right half (the larger one for odd widths) another.
bool WriteSplitTiff(const std::string& path, int width, int height, QColor left, QColor right);
// Upper half (rows 0 to height/2 - 1, as the file's top) one colour, lower half another.
bool WriteTopBottomJpeg(const std::string& path, int width, int height, QColor top, QColor bottom);
bool WriteTopBottomTiff(const std::string& path, int width, int height, QColor top, QColor bottom);
bool WriteSolidBmp(const std::string& path, int width, int height, QColor color);

// A white surface of the given size.
QImage WhiteSurface(int width, int height);
// Whether the pixel is within a few steps of the colour (JPEG rounding).
bool Near(QRgb pixel, QColor color, int tolerance = 8);

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class FakeView : public IAlbumView {
public:
    RECT photoRect{170, 39, 898, 585};
    RECT pageRect{0, 0, 1024, 768};
    bool selectionShown = true;
    std::set<const CDrawObj*> selection;
    std::vector<CDrawObj*> dropped;
    std::vector<CDrawObj*> invalidated;
    std::vector<std::pair<long, CDrawObj*>> updates;

    RECT GetPhotoRect() const override { return photoRect; }
    RECT GetPageRect() const override { return pageRect; }
    void InvalidateObject(CDrawObj* object) override { invalidated.push_back(object); }
    bool IsSelected(const CDrawObj* object) const override { return selection.count(object) > 0; }
    bool IsSelectionShown() const override { return selectionShown; }
    void RemoveFromSelection(CDrawObj* object) override {
        dropped.push_back(object);
        selection.erase(object);
    }
    void OnUpdate(IAlbumView*, long hint, CDrawObj* object) override { updates.emplace_back(hint, object); }
};

}  // namespace pagefixture
