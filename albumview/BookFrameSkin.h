#pragma once
// The book window's skin (ZELapp's main window and the ZELCab player): the book body and the header band from the skin archive, stretched
// and cut to the window's width, with the stacked page edges drawn along the right and the
// bottom. Pure red (0xFF0000) in the result is transparent: the window's outline is cut there.

#include <QRegion>

#include "core/image/PackedDib.h"

class QPainter;

namespace zel {

constexpr uint32_t kSkinTransparent = 0xFF0000;
constexpr int kSkinBodyWidth = 994, kSkinBodyHeight = 624;
constexpr int kSkinHeaderWidth = 1008;
constexpr int kSkinMaxLeftMargin = 16;
// The skin archive's pictures the skin is composed of.
constexpr const char* kFrameBodyEntry = "bkimage\\bkbody1.bmp";
constexpr const char* kFrameHeaderEntry = "bkimage\\bkhead1_l.bmp";

struct FrameSkin {
    PackedDib dib;        // 24-bit, width x SkinHeightForWidth(width)
    int skinLeft = 0;     // width of the pure-red margin left of the body, 0..16
    int cornerStrip = 0;  // width of the dark strip at the bottom-left corner, 0..4
};

// Composes the skin for a window `width` wide. A null body or header leaves its area black.
FrameSkin ComposeFrameSkin(int width, const PackedDib& body, const PackedDib& header);

// The page edges along the right and the bottom, over a skin `width` x `height`.
void DrawFrameSkin(QPainter& painter, int width, int height, int skinLeft, int cornerStrip);

// The window shape cut from the skin: form 1 the whole skin, form 0 without the header band.
QRegion FrameRegionFromSkin(const PackedDib& skin, int form);

}  // namespace zel
