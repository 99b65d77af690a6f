/*
 * Turns client size and splitter position into control rectangles, button places and preview boxes
 * by fixed pixel rules and fractions of an 800 or 994 design width. The splitter position feeds
 * most of the rest: ComputeOrgControls, OrgButtonPlace and the preview functions all offset from
 * it. PlacePreviewLabel measures text with Qt fonts.
 */
#include "organizer/OrgLayout.h"

#include "albumview/AlbumWindowRules.h"
#include "core/ui/FontThatFits.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

RECT Rect(int left, int top, int right, int bottom) {
    return RECT{left, top, right, bottom};
}

bool Inside(int left, int top, int right, int bottom, POINT p) {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

}  // namespace

int InitialSplitterPos(int clientWidth) {
    // 0.3018... is 300/994 and +0.5 rounds: a client 1008 wide gives 994 × 300/994 = 300.
    return static_cast<int>((clientWidth - 14) * 0.3018108651911469 + 0.5);
}

int ClampSplitterPos(int x, int clientWidth, int labelWidth) {
    const int widest = clientWidth * 417 / 800;
    // The label starts 5 pixels into the tree; the New Folder button stands 60 left of the splitter.
    const int labelEnd = clientWidth * 66 / 800 + 5 + labelWidth + 4;
    // Client 800, label 100: widest 417, labelEnd 66+5+100+4 = 175, leftmost min(max(200, 235),
    // 417) = 235. Without a label, a client under about 384 makes 200 exceed widest; the later
    // upper clamp then wins.
    const int leftmost = labelWidth > 0 ? std::min(std::max(200, labelEnd + 60), widest) : 200;
    if (x < leftmost)
        x = leftmost;
    if (x > widest)
        x = widest;
    return x;
}

QPoint OrgButtonPlace(int slot, int W, int splitterPos, QPoint fromFile) {
    // Slots 0 to 4 share the band from 180 to W−160: W 840 gives s = 100, so x = 180, 280, … 580.
    const int s = (W - 340) / 5;
    switch (slot) {
    case 0: case 1: case 2: case 3: case 4:
        return {180 + slot * s, 9};
    case 5: return {W - 160, 9};
    case 6: return {W - 72, 7};
    case 7: return {W - 26, 7};
    case 8: return {splitterPos - 60, fromFile.y()};
    case 9: return {splitterPos - 35, fromFile.y()};
    case 10: return {W - W * 152 / 800, 84};
    case 11: return {W - W * 121 / 800, 84};
    case 12: return {W - W * 57 / 800, 83};
    case 13: return {W - W * 89 / 800, 84};
    case 14: return {W - 49, 7};
    default: return fromFile;
    }
}

OrgControlRects ComputeOrgControls(int W, int bottom, int X) {
    OrgControlRects r;
    // The bar is 2 pixels wide, centred on X; the tree stops one pixel left of it and the list
    // starts one pixel right, ending 21 short of W.
    r.splitterBar = Rect(X - 1, 79, X + 1, 79 + (bottom - 109));
    const int treeLeft = W * 66 / 800;
    r.tree = Rect(treeLeft, 107, X - 1, 107 + (bottom - 138));
    r.list = Rect(X + 1, 106, X + 1 + (W - X - 22), 106 + (bottom - 260));
    return r;
}

int InsideStripWidth(int clientWidth) {
    return static_cast<int>((clientWidth - 14) * 0.06036217303822938 + 0.5);
}

PreviewBoxes ComputePreviewBoxes(int mode, int X, int Lb, int Lr) {
    PreviewBoxes b;
    switch (mode) {
    case 1:
        b.photo = Rect(X + 88, Lb + 12, X + 248, Lb + 132);
        b.page = Rect(X + 88, Lb + 16, X + 248, Lb + 136);
        break;
    case 2:
        b.photo = Rect(X + 85, Lb + 16, X + 209, Lb + 109);
        b.page = Rect(X + 110, Lb + 10, X + 282, Lb + 120);
        break;
    default: {
        b.photo = Rect(X + 88, Lb + 18, X + 212, Lb + 111);
        // In Normal mode each box slides left by as much as its right end would pass the list's
        // right edge: Lr = X+380 shifts the photo box by 14.
        if (X + 394 > Lr) {
            const int shift = X + 394 - Lr;
            b.photo.left -= shift;
            b.photo.right -= shift;
        }
        b.page = Rect(X + 356, Lb + 14, X + 528, Lb + 124);
        if (X + 528 > Lr) {
            const int shift = X + 528 - Lr;
            b.page.left -= shift;
            b.page.right -= shift;
        }
        break;
    }
    }
    return b;
}

RECT DescriptionPanelRect(int X, int Lb, int Lr, int treeBottom) {
    // Without room, both panels are empty rectangles at their corner, so nothing is drawn or hit
    // there.
    if (Lr > X + 330 && treeBottom > Lb + 64)
        return Rect(X + 330, Lb + 64, Lr, treeBottom);
    return Rect(X + 330, Lb + 64, X + 330, Lb + 64);
}

RECT FileTextRect(int X, int Lb, int Lr, int treeBottom) {
    if (Lr > X + 360)
        return Rect(X + 360, Lb + 16, Lr, treeBottom);
    return Rect(X + 330, Lb + 16, X + 330, Lb + 16);
}

PreviewLabelPlace PlacePreviewLabel(const QFont& font, const QString& label, int left, int lineTop,
                                    const RECT& box) {
    constexpr int kGap = 1;  // between the label and its box
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    // The width is at least 1, so the font search never gets an empty rectangle when the box
    // begins at or left of `left`.
    const QRect room(left, box.top, std::max(box.left - kGap - left, 1), box.bottom - box.top);
    PreviewLabelPlace place{{}, FontThatFits(font, label, room, flags)};
    const QFontMetrics metrics(place.font);
    const QRect needed = metrics.boundingRect(QRect(left, 0, room.width(), room.height()), flags, label);
    // Centred where its one line stood, within the box's height.
    const int top = std::clamp(lineTop + metrics.height() / 2 - needed.height() / 2, room.top(),
                               std::max(room.top(), room.bottom() + 1 - needed.height()));
    place.rect = QRect(left, top, room.width(), needed.height());
    return place;
}

RECT DescriptionLabelRect(int X, int Lb, int Lr, int treeBottom) {
    return Rect(X + 330, Lb + 46, Lr, treeBottom);
}

int OrgDragZoneAt(const RECT& c, POINT p) {
    const DragMode edge = DragZoneAt(c, p);
    if (edge != DragMode::Move)
        return static_cast<int>(edge);
    // The move zone splits again: the top 64 pixels and the last 6 answer 1 (an immediate move),
    // the rest 0.
    return Inside(c.left, c.top + 64, c.right, c.bottom - 6, p) ? 0 : 1;
}
