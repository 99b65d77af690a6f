/*
 * Builds the main window's skin picture from a body and a header picture, and finds the window
 * outline that picture implies. ComposeMainSkin stretches the body into the lower area and then
 * reads back two counts from edge pixels. The first is how many key-red columns start the body's
 * first row, and the second is how many non-white pixels lie at the bottom-left. Those counts
 * place the header and size the corner patches before the borders and stepped shading are drawn.
 * ShapeFromKey then turns every pixel that differs from a key colour into a window region.
 */
#include "data/SkinPreview.h"

#include <QPainter>
#include <cmath>

#include "data/Look.h"

namespace datagen {

namespace {

// Maps a coordinate f on a 994-wide grid onto width n, rounding halves away from zero. Scaled(994,
// 15) is 15, and Scaled(497, 15) is 7.5, which rounds to 8.
int Scaled(int f, int n) { return static_cast<int>(std::lround(f * n / 994.0)); }

}  // namespace

QImage ComposeMainSkin(const QImage& body, const QImage& header, int width) {
    const int W = width;
    // The body keeps its 994:624 proportion inside the W - 14 columns left of the right border,
    // and its height is forced to be even. W = 1008 gives a = 624 and H = 701. W = 800 gives
    // 493.4, which rounds to 493 and is bumped to 494.
    int a = static_cast<int>(std::lround((W - 14) * 624.0 / 994.0));
    if (a % 2) ++a;
    const int H = a + 77;
    QImage skin(W, H, QImage::Format_RGB32);
    skin.fill(Qt::black);
    QPainter p(&skin);
    // Nearest-neighbour stretching keeps the key colours exact.
    p.drawImage(QRect(0, 64, W - 14, H - 78), body, QRect(0, 0, 994, 624));
    // Counts up to 16 key-red pixels at the start of the first body row, which must be read before
    // anything is drawn over the body. The header is shifted left by that many columns, and the
    // red corner block is that wide.
    int left = 0;
    while (left < 16 && skin.pixel(left, 64) == kKeyRed) ++left;
    // Counts up to 4 non-white pixels right of the red edge, one row above the bottom border. That
    // width becomes the dark patch at the bottom-left.
    int strip = 0;
    while (strip < 4 && left + strip < W && skin.pixel(left + strip, H - 15) != 0xFFFFFFFF) ++strip;
    // The source x of 10 - left lines the header up with the red edge found above.
    p.drawImage(QRect(0, 0, W - 110, 64), header, QRect(10 - left, 0, W - 110, 64));
    p.drawImage(QRect(W - 110, 0, 110, 64), header, QRect(898, 0, 110, 64));
    // The white borders cover the body's last rows and columns. The key-red block then re-marks
    // the bottom-left corner, 24 rows tall, after the bottom border has painted over it.
    p.fillRect(QRect(left, H - 14, W - left, 14), Qt::white);
    p.fillRect(QRect(W - 14, 64, 14, H - 64), Qt::white);
    p.fillRect(QRect(0, H - 24, left, 24), QColor(kKeyRed));
    const int f = W - 14;
    const QColor pen(102, 102, 102), brush(128, 128, 128), darkBrush(99, 99, 99), darkPen(60, 60, 60);
    p.setPen(pen);
    p.drawPolyline(QPolygon({QPoint(Scaled(f, 15), 64), QPoint(f, 64), QPoint(f, H - 14),
                             QPoint(Scaled(f, 15) - 1, H - 14)}));
    p.fillRect(QRect(QPoint(W - 13, 64), QPoint(W - 1, 69)), brush);
    p.fillRect(QRect(QPoint(W - 11, 70), QPoint(W - 1, 73)), brush);
    p.fillRect(QRect(QPoint(W - 9, 74), QPoint(W - 1, 76)), brush);
    p.fillRect(QRect(QPoint(W - 6, 77), QPoint(W - 1, 78)), brush);
    // Each row holds the inset from the right and bottom edges, the top y, and the left end on the
    // 994 grid. The four polylines nest inside one another along the right and bottom edges.
    const int steps[4][3] = {{12, 71, 17}, {10, 75, 19}, {7, 78, 21}, {3, 80, 23}};
    for (const auto& s : steps) {
        p.drawPolyline(QPolygon({QPoint(W - s[0], s[1]), QPoint(W - s[0], H - s[0]),
                                 QPoint(Scaled(f, s[2]), H - s[0])}));
    }
    p.fillRect(QRect(QPoint(left, H - 14), QPoint(left + strip - 1, H - 1)), darkBrush);
    p.fillRect(QRect(QPoint(left, H - 2), QPoint(W - 1, H - 1)), darkBrush);
    p.fillRect(QRect(QPoint(W - 2, 80), QPoint(W - 1, H - 1)), darkBrush);
    p.setPen(darkPen);
    p.drawLine(W - 13, 70, W - 11, 70);
    p.drawLine(W - 11, 74, W - 9, 74);
    p.drawLine(W - 9, 77, W - 6, 77);
    p.drawLine(W - 6, 79, W, 79);
    p.drawLine(W - 1, 79, W - 1, H - 1);
    p.drawLine(14, H - 1, W, H - 1);
    return skin;
}

// OR-ing in full alpha makes the test ignore the image's alpha byte, so key must itself carry
// alpha 0xFF to match anything. Each row adds one-pixel-high rectangles, one per run of non-key
// pixels. An image that is all key, or empty, gives an empty region.
QRegion ShapeFromKey(const QImage& skin, QRgb key) {
    QRegion shape;
    for (int y = 0; y < skin.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(skin.constScanLine(y));
        int x = 0;
        while (x < skin.width()) {
            while (x < skin.width() && (line[x] | 0xFF000000) == key) ++x;
            const int start = x;
            while (x < skin.width() && (line[x] | 0xFF000000) != key) ++x;
            if (x > start) shape += QRect(start, y, x - start, 1);
        }
    }
    return shape;
}

}  // namespace datagen
