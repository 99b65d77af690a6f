/*
 * Turns packed DIBs into QImages and draws them with a QPainter, and builds 24- or 32-bit DIBs
 * back from QImages. A DIB whose rows a QImage format can hold is wrapped in place and drawn
 * through a vertical flip, because its rows run bottom-up. Other DIBs are expanded into an RGB888
 * copy. DrawDib first tries a raw row copy into a 32-bit image surface, then falls back to the
 * painter.
 */
#include "core/image/DibHelpers.h"

#include "platform/ByteOrder.h"

#include <QPainter>

#include <cstring>
#include <vector>

namespace {

// Only uncompressed DIBs with an info header map onto a QImage layout: 24-bit rows store blue,
// green, red (BGR888), 32-bit rows blue, green, red, reserved, which RGB32 reads alike on a
// little-endian machine, and 16-bit BI_RGB rows are 5-5-5.
QImage::Format WrappableFormat(const PackedDib& dib) {
    if (!IsDibValid(dib) || IsCoreHeader(dib) || GetDibCompression(dib) != BI_RGB) {
        return QImage::Format_Invalid;
    }
    switch (GetDibBitCount(dib)) {
    case 1: return QImage::Format_Mono;
    case 8: return QImage::Format_Indexed8;
    case 16: return QImage::Format_RGB555;
    case 24: return QImage::Format_BGR888;
    case 32: return QImage::Format_RGB32;
    default: return QImage::Format_Invalid;
    }
}

// QImage wants a full table for indexed pixels; entries the DIB lacks show black.
QList<QRgb> FullColorTable(const PackedDib& dib) {
    QList<QRgb> table = MakeDibPalette(dib);
    // Mono needs 2 entries and Indexed8 needs 256: an 8-bit DIB with a 16-colour table gets 240
    // black entries added, and a longer table is cut.
    int needed = 1 << GetDibBitCount(dib);
    if (table.size() > needed) table.resize(needed);
    while (table.size() < needed) table.append(qRgb(0, 0, 0));
    return table;
}

// The surface a painter writes straight into, when copying rows there is the same as painting:
// a 32-bit image, no clipping, at most a shift, plain source-over of opaque pixels.
QImage* DirectSurface(QPainter& painter) {
    // Any clip, other blend, transparency, scale or rotation would make a raw row copy differ from
    // what drawImage paints, so each of them answers null.
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image || painter.hasClipping() ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0 ||
        painter.worldTransform().type() > QTransform::TxTranslate) {
        return nullptr;
    }
    auto* image = static_cast<QImage*>(device);
    QImage::Format format = image->format();
    bool opaqueStore = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                       format == QImage::Format_ARGB32_Premultiplied;
    return opaqueStore ? image : nullptr;
}

// The 1:1 copy of 24- and 32-bit rows, turned upright on the way (the device's SetDIBitsToDevice).
bool CopyRowsDirectly(QPainter& painter, const QRect& destination, const PackedDib& dib, const QRect& source) {
    const WORD bits = GetDibBitCount(dib);
    if ((bits != 24 && bits != 32) || GetDibCompression(dib) != BI_RGB || IsCoreHeader(dib)) return false;
    QImage* surface = DirectSurface(painter);
    if (!surface) return false;
    const QPoint shift(qRound(painter.worldTransform().dx()), qRound(painter.worldTransform().dy()));
    // A translation of, say, (10.5, 0) rounds to (10, 0) and would shift the picture, so
    // fractional shifts are left to the painter.
    if (QPointF(painter.worldTransform().dx(), painter.worldTransform().dy()) != QPointF(shift)) return false;
    // Clip the source to the DIB and the target to the surface, keeping them paired.
    QRect src = source.intersected(QRect(0, 0, GetDibWidth(dib), GetDibHeight(dib)));
    // Example: source (-5, 0, 20, 10) at destination (100, 50) clips to src (0, 0, 15, 10), and
    // dst starts at (105, 50), since picture column 0 lies 5 to the right of the requested corner.
    QRect dst = src.translated(destination.topLeft() - source.topLeft() + shift);
    const QRect visible = dst.intersected(surface->rect());
    // Nothing lands on the surface, so there is nothing to draw, yet the copy counts as done.
    if (visible.isEmpty()) return true;
    src.translate(visible.topLeft() - dst.topLeft());
    src.setSize(visible.size());
    const int height = GetDibHeight(dib);
    const DWORD rowLength = GetDibRowLength(dib);
    const uint8_t* dibBits = GetDibBits(dib);
    const int bytesPerPixel = bits / 8;
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit surfaces hold blue, green, red, alpha in memory");
    uint8_t* surfaceBits = surface->bits();
    const qsizetype surfaceRow = surface->bytesPerLine();
    for (int line = 0; line < visible.height(); ++line) {
        // DIB rows run bottom-up: picture row y sits at memory row height - 1 - y, so with a
        // height of 10 picture row 0 is read from memory row 9.
        const uint8_t* from = dibBits + static_cast<size_t>(height - 1 - (src.y() + line)) * rowLength +
                              static_cast<size_t>(src.x()) * bytesPerPixel;
        auto* to = reinterpret_cast<uint32_t*>(surfaceBits + (visible.y() + line) * surfaceRow) + visible.x();
        const int count = visible.width();
        if (bytesPerPixel == 4) {
            // Blue, green, red, reserved is the surface's own byte order; only alpha is set.
            std::memcpy(to, from, static_cast<size_t>(count) * 4);
            // The reserved byte can hold anything; forcing it to 0xFF keeps ARGB32 surfaces from
            // reading the pixels as transparent.
            for (int x = 0; x < count; ++x) to[x] |= 0xFF000000u;
        } else {
            for (int x = 0; x < count; ++x) {
                const uint8_t* p = from + x * 3;
                to[x] = 0xFF000000u | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
            }
        }
    }
    return true;
}

}  // namespace

QImage DibRowsAsImage(const PackedDib& dib) {
    QImage::Format format = WrappableFormat(dib);
    if (format == QImage::Format_Invalid) return {};
    // The QImage points at the DIB's bits with its row stride, so row-end padding is honoured and
    // no pixel is copied.
    QImage image(GetDibBits(dib), GetDibWidth(dib), GetDibHeight(dib), GetDibRowLength(dib), format);
    if (format == QImage::Format_Mono || format == QImage::Format_Indexed8) {
        image.setColorTable(FullColorTable(dib));
    }
    return image;
}

QImage DibToImage(const PackedDib& dib) {
    if (!IsDibValid(dib)) return {};
    QImage rows = DibRowsAsImage(dib);
    if (!rows.isNull()) return rows.mirrored(false, true).convertToFormat(QImage::Format_RGB32);
    LONG width = GetDibWidth(dib);
    LONG height = GetDibHeight(dib);
    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull()) return image;
    for (LONG line = 0; line < height; ++line) {
        if (!ExpandDibLineToRgb(dib, line, image.scanLine(line))) return {};
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

void DrawBottomUpImage(QPainter& painter, const QRect& destination, const QImage& rows,
                       const QRect& source, bool smooth) {
    // Take the mirrored source rectangle and mirror the drawing back.
    QRect memorySource(source.x(), rows.height() - source.y() - source.height(), source.width(),
                       source.height());
    // Example: with rows 100 high, picture rows 10 to 29 are memory rows 89 down to 70.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    // With the scale this maps y to 2 * top + height - y, swapping the destination's top and
    // bottom edges in place, so memory row 89 ends up at the top.
    painter.translate(0, 2.0 * destination.y() + destination.height());
    painter.scale(1, -1);
    painter.drawImage(QRectF(destination), rows, QRectF(memorySource));
    painter.restore();
}

int DrawDib(QPainter& painter, const QRect& destination, const PackedDib& dib, const QRect& source,
            bool halftone) {
    if (!IsDibValid(dib)) return 0;
    // Equal sizes mean a 1:1 draw, the only case the row copy handles; when it answers false the
    // painter draws instead.
    if (destination.size() == source.size() && CopyRowsDirectly(painter, destination, dib, source)) {
        return source.height();
    }
    QImage rows = DibRowsAsImage(dib);
    if (!rows.isNull()) {
        DrawBottomUpImage(painter, destination, rows, source, halftone);
    } else {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, halftone);
        painter.drawImage(QRectF(destination), DibToImage(dib), QRectF(source));
        painter.restore();
    }
    return source.height();
}

QList<QRgb> MakeDibPalette(const PackedDib& dib) {
    QList<QRgb> table;
    int count = GetDibColorCount(dib);
    table.reserve(count);
    for (int i = 0; i < count; ++i) {
        RGBQUAD c = GetDibColor(dib, i);
        table.append(qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue));
    }
    return table;
}

PackedDib BitmapToDib(const QImage& bitmap, DWORD compression, WORD bitCount) {
    if (bitmap.isNull() || compression != BI_RGB || (bitCount != 24 && bitCount != 32)) return {};
    // After the conversion every pixel is 0xFFRRGGBB, so on a little-endian machine its bytes are
    // blue, green, red, 0xFF: a 32-bit DIB row, copied as is below.
    QImage source = bitmap.convertToFormat(QImage::Format_RGB32);
    PackedDib dib = CreateDib(source.width(), source.height(), bitCount);
    if (!dib || source.isNull()) return {};
    uint8_t* bits = GetDibBits(dib);
    DWORD rowLength = GetDibRowLength(dib);
    const int height = source.height();
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        // Image row 0 goes to the last DIB row.
        uint8_t* target = bits + static_cast<size_t>(height - 1 - y) * rowLength;
        if (bitCount == 32) {
            std::memcpy(target, line, static_cast<size_t>(source.width()) * 4);
            continue;
        }
        for (int x = 0; x < source.width(); ++x) {
            target[x * 3 + 0] = static_cast<uint8_t>(qBlue(line[x]));
            target[x * 3 + 1] = static_cast<uint8_t>(qGreen(line[x]));
            target[x * 3 + 2] = static_cast<uint8_t>(qRed(line[x]));
        }
    }
    return dib;
}

PackedDib CaptureDcToDib(const QImage& surface, int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return {};
    QImage captured(right - left, bottom - top, QImage::Format_RGB32);
    if (captured.isNull()) return {};
    // The black fill stays wherever the drawn rectangle leaves pixels untouched.
    captured.fill(Qt::black);
    {
        QPainter painter(&captured);
        painter.drawImage(QPoint(0, 0), surface, QRect(left, top, right - left, bottom - top));
    }
    return BitmapToDib(captured, BI_RGB, 24);
}
