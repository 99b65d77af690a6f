/*
 * Composes the main window's skin bitmap for a given width and draws its frame. ComposeFrameSkin
 * first scales the body picture below the header. It then measures from that picture how far the
 * red margin reaches at the left and how wide the corner strip is. Next it lays the header over
 * the top and adds white bands at the right and bottom, and DrawFrameSkin draws the grey frame
 * from those measures. FrameRegionFromSkin turns a composed skin into the window's region.
 */
#include "albumview/BookFrameSkin.h"

#include <QImage>
#include <QPainter>
#include <cmath>

#include "core/image/DibHelpers.h"
#include "core/image/Regions.h"
#include "albumview/BookFrameGeometry.h"

namespace zel {
namespace {

constexpr QRgb kRed = qRgb(0xFF, 0, 0);
constexpr QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);

QColor Grey(int level) {
    return QColor(level, level, level);
}

// GDI rectangles: right and bottom are outside.
void Fill(QPainter& painter, int left, int top, int right, int bottom, const QColor& color) {
    if (right > left && bottom > top)
        painter.fillRect(QRect(left, top, right - left, bottom - top), color);
}

// A GDI line from `from` up to, not including, `to`.
void Line(QPainter& painter, QPoint from, QPoint to) {
    // Each component is -1, 0 or 1, the sign of the distance, so the line stops one pixel short of
    // `to`, as a GDI line does.
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                      (to.y() > from.y()) - (to.y() < from.y()));
    if (from != to)
        painter.drawLine(from, to - step);
}

void Polyline(QPainter& painter, std::initializer_list<QPoint> points) {
    const QPoint* previous = nullptr;
    // Each segment leaves out its end point, where the next segment starts, so the last point of
    // the list is never drawn.
    for (const QPoint& point : points) {
        if (previous)
            Line(painter, *previous, point);
        previous = &point;
    }
}

int MeasureSkinLeft(const QImage& surface) {
    int left = 0;
    while (left < kSkinMaxLeftMargin && surface.pixel(left, kSkinHeaderHeight) == kRed) ++left;
    return left;
}

int MeasureCornerStrip(const QImage& surface, int skinLeft, int height) {
    int strip = 0;
    while (strip < 4 && surface.pixel(skinLeft + strip, height - 15) != kWhite) ++strip;
    return strip;
}

}  // namespace

void DrawFrameSkin(QPainter& painter, int width, int height, int skinLeft, int cornerStrip) {
    // f is the column where the right band begins.
    const int W = width, H = height, f = W - kSkinEdgeBand;
    // Scales a body x coordinate n onto the drawn body width f, rounded to the nearest pixel.
    auto at = [f](int n) { return static_cast<int>(std::lround(f * n / double(kSkinBodyWidth))); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);

    painter.setPen(Grey(102));
    Polyline(painter, {{at(15), 64}, {f, 64}, {f, H - 14}, {at(15) - 1, H - 14}});

    // Four fills step the top of the right band inward, giving its upper end a stepped edge.
    Fill(painter, W - 13, 64, W, 70, Grey(128));
    Fill(painter, W - 11, 70, W, 74, Grey(128));
    Fill(painter, W - 9, 74, W, 77, Grey(128));
    Fill(painter, W - 6, 77, W, 79, Grey(128));
    Polyline(painter, {{W - 12, 71}, {W - 12, H - 12}, {at(17), H - 12}});
    Polyline(painter, {{W - 10, 75}, {W - 10, H - 10}, {at(19), H - 10}});
    Polyline(painter, {{W - 7, 78}, {W - 7, H - 7}, {at(21), H - 7}});
    Polyline(painter, {{W - 3, 80}, {W - 3, H - 3}, {at(23), H - 3}});

    Fill(painter, skinLeft, H - 14, skinLeft + cornerStrip, H, Grey(99));
    Fill(painter, skinLeft, H - 2, W, H, Grey(99));
    Fill(painter, W - 2, 80, W, H, Grey(99));

    painter.setPen(Grey(60));
    Line(painter, {W - 13, 70}, {W - 11, 70});
    Line(painter, {W - 11, 74}, {W - 9, 74});
    Line(painter, {W - 9, 77}, {W - 6, 77});
    Line(painter, {W - 6, 79}, {W, 79});
    Line(painter, {W - 1, 79}, {W - 1, H - 1});
    Line(painter, {14, H - 1}, {W, H - 1});
    painter.restore();
}

FrameSkin ComposeFrameSkin(int width, const PackedDib& body, const PackedDib& header) {
    FrameSkin skin;
    // For width 800: (800 - 14) * 624 / 994 rounds to 493, which is made even to 494, so H is 571.
    const int W = width, H = SkinHeightForWidth(width);
    QImage surface(W, H, QImage::Format_RGB32);
    // A failed allocation answers a default FrameSkin.
    if (surface.isNull())
        return skin;
    surface.fill(Qt::black);
    {
        QPainter painter(&surface);
        // Nearest-pixel stretching keeps the transparent red exact along the outline.
        DrawDib(
            painter,
            QRect(0, kSkinHeaderHeight, W - kSkinEdgeBand, H - kSkinEdgeBand - kSkinHeaderHeight),
            body, QRect(0, 0, kSkinBodyWidth, kSkinBodyHeight), false);
        painter.end();
    }
    // Both measures come from the scaled body before anything else is painted, because the header
    // offset and the fills below depend on skinLeft.
    skin.skinLeft = MeasureSkinLeft(surface);
    skin.cornerStrip = MeasureCornerStrip(surface, skin.skinLeft, H);
    {
        QPainter painter(&surface);
        const int left = skin.skinLeft;
        // The header's left part is read from column 10 - skinLeft on, and its last 110 columns
        // always land at the right end, so only the middle of the header is cut as the width
        // changes.
        DrawDib(painter, QRect(0, 0, W - 110, kSkinHeaderHeight), header,
                QRect(10 - left, 0, W - 110, kSkinHeaderHeight), false);
        DrawDib(painter, QRect(W - 110, 0, 110, kSkinHeaderHeight), header,
                QRect(kSkinHeaderWidth - 110, 0, 110, kSkinHeaderHeight), false);
        Fill(painter, left, H - kSkinEdgeBand, W, H, Qt::white);
        Fill(painter, W - kSkinEdgeBand, kSkinHeaderHeight, W, H, Qt::white);
        // Paints the lower left corner, 24 rows high and as wide as the measured margin, in the
        // same red.
        Fill(painter, 0, H - 24, left, H, QColor(kRed));
        DrawFrameSkin(painter, W, H, left, skin.cornerStrip);
    }
    // Stored as a 24-bit uncompressed DIB.
    skin.dib = BitmapToDib(surface, BI_RGB, 24);
    return skin;
}

QRegion FrameRegionFromSkin(const PackedDib& skin, int form) {
    // Form 1 uses the plain region builder; any other value uses the extended one, which is given
    // the header height.
    if (form == 1)
        return CreateRegionFromDib(skin, kSkinTransparent);
    return CreateRegionFromDibEx(skin, kSkinHeaderHeight, kSkinTransparent, 22, 0x808080, false);
}

}  // namespace zel
