/*
 * Sizes and draws the players' borderless book window for both kinds. PlayerKind::Zelcab goes to
 * the shared zel and frame functions; every other kind gets the compact rules here. Photo widths
 * are clamped first, and the size limits, the start rectangle and the resize rule are all derived
 * from them. RenderPocketSkin composes the skin bitmap. PlayerFrameRegion then cuts the window
 * region from that bitmap.
 */
#include "players/PlayerFrameSkin.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "albumview/BookFrameGeometry.h"
#include "core/image/DibHelpers.h"
#include "core/image/Regions.h"

namespace player {
namespace {

constexpr QRgb kKey = qRgb(0xFF, 0, 0);
constexpr QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);
constexpr int kPocketMargin = 10, kPocketHeader = 36;
constexpr int kLargestWindow = 1008;
// Album photo widths Pocketreel accepts; e-mail albums use 240 to 728.
constexpr int kSmallestPhotoWidth = 120, kLargestPhotoWidth = 728;

// Rounds odd values up to the next even one: 7 gives 8, and 8 stays 8.
int Even(int value) { return value % 2 != 0 ? value + 1 : value; }
int Round(double value) { return static_cast<int>(std::lround(value)); }

void Fill(QPainter& painter, int left, int top, int right, int bottom, const QColor& color) {
    if (right > left && bottom > top)
        painter.fillRect(QRect(left, top, right - left, bottom - top), color);
}

// Leaves out each segment's last pixel by stopping one unit step short. From (0,36) to (10,36) it
// draws up to (9,36). Repeated points draw nothing.
void Polyline(QPainter& painter, std::initializer_list<QPoint> points) {
    const QPoint* previous = nullptr;
    for (const QPoint& point : points) {
        if (previous && *previous != point) {
            const QPoint step((point.x() > previous->x()) - (point.x() < previous->x()),
                              (point.y() > previous->y()) - (point.y() < previous->y()));
            painter.drawLine(*previous, point - step);
        }
        previous = &point;
    }
}

// Pocketreel's three page edges along the right and the bottom.
void DrawPocketEdges(QPainter& painter, int W, int H, int border, int bottomOffset) {
    const int f = W - kPocketMargin;
    // Scales an x position drawn for a design width to f = W - 10. With W = 509, at(7.5, 499)
    // rounds 7.5 to 8 and at(18, 994) gives 9.
    auto at = [f](double n, double design) { return Round(f * n / design); };
    painter.setPen(QColor(102, 102, 102));
    Polyline(painter, {{at(7.5, 499), 36}, {f, 36}, {f, H - 10}, {at(7.5, 499) - 1, H - 10}});
    const QColor edge(128, 128, 128);
    Fill(painter, W - 9, 36, W, 42, edge);
    Fill(painter, W - 7, 42, W, 46, edge);
    Fill(painter, W - 5, 46, W, 48, edge);
    Polyline(painter, {{W - 8, 42}, {W - 8, H - 8}, {at(18, 994), H - 8}});
    Polyline(painter, {{W - 6, 47}, {W - 6, H - 6}, {at(19, 994), H - 6}});
    Polyline(painter, {{W - 3, 48}, {W - 3, H - 3}, {at(21, 994), H - 3}});
    const QColor bottom(99, 99, 99);
    Fill(painter, border, H - 10, border + bottomOffset, H, bottom);
    Fill(painter, border, H - 2, W, H, bottom);
    Fill(painter, W - 2, 48, W, H, bottom);
    painter.setPen(QColor(60, 60, 60));
    Polyline(painter, {{W - 9, 42}, {W - 7, 42}});
    Polyline(painter, {{W - 7, 46}, {W - 5, 46}});
    Polyline(painter, {{W - 5, 48}, {W, 48}});
    Polyline(painter, {{W - 1, 48}, {W - 1, H - 1}});
    Polyline(painter, {{10, H - 1}, {W, H - 1}});
}

// Paints the body below the header inside the right and bottom margins, measures two widths from
// those pixels, then paints the header, margins and edges over it. If the surface cannot be
// allocated, the FrameSkin comes back default-constructed.
zel::FrameSkin RenderPocketSkin(int W, const PackedDib& body, const PackedDib& header) {
    zel::FrameSkin skin;
    const int H = PlayerSkinHeight(PlayerKind::Pocketreel, W);
    QImage surface(W, H, QImage::Format_RGB32);
    if (surface.isNull())
        return skin;
    surface.fill(Qt::black);
    {
        QPainter painter(&surface);
        DrawDib(painter, QRect(0, kPocketHeader, W - kPocketMargin, H - kPocketMargin - kPocketHeader), body,
                QRect(0, 0, GetDibWidth(body), std::abs(GetDibHeight(body))), false);
    }
    // Counts up to 16 columns from the left that are key-coloured on row 37, just below the
    // header. This becomes skinLeft and shifts the header's source. The first painter's scope has
    // closed, and the header, white margins and key strip are not drawn yet, so only the body is
    // read.
    int border = 0;
    while (border < 16 && surface.pixel(border, 37) == kKey) ++border;
    // Counts up to 4 non-white pixels on row H-11, starting at border and staying inside the
    // width. The count is returned as cornerStrip.
    int bottomOffset = 0;
    while (bottomOffset < 4 && border + bottomOffset < W && surface.pixel(border + bottomOffset, H - 11) != kWhite)
        ++bottomOffset;
    {
        QPainter painter(&surface);
        DrawDib(painter, QRect(0, 0, W, kPocketHeader), header, QRect(10 - border, 0, W, kPocketHeader), false);
        Fill(painter, border, H - kPocketMargin, W, H, Qt::white);
        Fill(painter, W - kPocketMargin, kPocketHeader, W, H, Qt::white);
        Fill(painter, 0, H - 20, border, H, QColor(kKey));
        DrawPocketEdges(painter, W, H, border, bottomOffset);
    }
    skin.skinLeft = border;
    skin.cornerStrip = bottomOffset;
    skin.dib = BitmapToDib(surface, BI_RGB, 24);
    return skin;
}

}  // namespace

// Photo widths below 120 become 120 and above 728 become 728.
int ClampPhotoWidth(int photoWidth) {
    return std::clamp(photoWidth, kSmallestPhotoWidth, kLargestPhotoWidth);
}

PlayerSizeLimits SizeLimitsFor(PlayerKind kind, int photoWidth, int screenWidth) {
    if (kind == PlayerKind::Zelcab)
        return {kFrameMinWidth, kFrameMinHeight, kFrameMaxWidth, 0};
    const int p = ClampPhotoWidth(photoWidth);
    // With p = 240, maxWidth is 240*2982/1456 + 10 = 501, then capped at 1008 and the screen
    // width. The height limit is Even(240*8946/5824 + 46) = 414. The Zelcab limits carry maxHeight
    // 0.
    int maxWidth = std::min(p * 2982 / 1456 + 10, kLargestWindow);
    if (screenWidth > 0)
        maxWidth = std::min(maxWidth, screenWidth);
    return {349, 256, maxWidth, Even(p * 8946 / 5824 + 46)};
}

int PlayerSkinHeight(PlayerKind kind, int width) {
    if (kind == PlayerKind::Zelcab)
        return SkinHeightForWidth(width);
    // A 509-wide window gives Even(Round(499*312/499)) + 45 = 357.
    return Even(Round((width - kPocketMargin) * 312.0 / 499.0)) + 45;
}

RECT PocketreelStartRect(int photoWidth) {
    const int p = ClampPhotoWidth(photoWidth);
    // With p = 240, h is 983/4 = 245, so bottom is 291, bumped to 292. The width is 240*994/728 +
    // 10 = 337.
    const int h = (p * 2982 / 728) / 4;
    int bottom = h + 46;
    if (bottom % 2 != 0)
        ++bottom;
    return RECT{0, 0, p * 994 / 728 + 10, bottom};
}

RECT ApplyPlayerSizeRule(PlayerKind kind, const RECT& requested, const RECT& previous,
                         int photoWidth, int screenWidth, bool& atLimit) {
    atLimit = false;
    if (kind == PlayerKind::Zelcab)
        return ApplyFrameSizeRule(requested, previous);
    RECT r = requested;
    const int dW = requested.Width() - previous.Width();
    const int dH = requested.Height() - previous.Height();
    int width = requested.Width();
    // The height leads when it changed relatively more. Going from 500 wide to 504 wide while 30
    // taller gives 4/4 = 1 < 30/3 = 10, so width = 500 + 30*4/3 = 540. With no height change, the
    // requested width stands.
    if (dH != 0 && std::abs(dW) / 4 < std::abs(dH) / 3)
        width = previous.Width() + dH * 4 / 3;
    const PlayerSizeLimits limits = SizeLimitsFor(kind, photoWidth, screenWidth);
    width = std::max(width, limits.minWidth);
    if (width >= limits.maxWidth) {
        width = limits.maxWidth;
        atLimit = true;
    }
    // The height asked for counts against the maximum, even when the width led the resize;
    // the skin's own rule gives the height in the end.
    if (std::max(requested.Height(), limits.minHeight) >= limits.maxHeight)
        atLimit = true;
    // Keeps the requested left and top. The height always follows the skin rule for the final
    // width, never the requested height.
    r.right = r.left + width;
    r.bottom = r.top + PlayerSkinHeight(kind, width);
    return r;
}

zel::FrameSkin RenderPlayerFrameSkin(PlayerKind kind, int width, const PackedDib& body,
                                     const PackedDib& header) {
    if (kind == PlayerKind::Zelcab)
        return zel::ComposeFrameSkin(width, body, header);
    return RenderPocketSkin(width, body, header);
}

QRegion PlayerFrameRegion(PlayerKind kind, const PackedDib& skin, int form) {
    if (kind == PlayerKind::Zelcab)
        return zel::FrameRegionFromSkin(skin, form);
    // form 1 includes the header strip. form 0 cuts the region below it.
    return CreateRegionFromDibEx(skin, kPocketHeader, zel::kSkinTransparent, 22, 0x808080, form == 1);
}

int HeaderHeight(PlayerKind kind) { return kind == PlayerKind::Zelcab ? 64 : kPocketHeader; }
int HoverBand(PlayerKind kind) { return kind == PlayerKind::Zelcab ? 76 : 48; }

}  // namespace player
