#include "data/FrameSkin.h"

#include <QLinearGradient>
#include <QPainterPath>

#include "data/DataSet.h"
#include "data/Encoders.h"
#include "data/Look.h"

namespace datagen {

namespace {

// The band's outline: square at the bottom, where the body joins it, rounded at the top.
QPainterPath BandOutline(int width, int height, int radius, bool roundRight) {
    QPainterPath path;
    const double left = kHeaderLeftColumn;
    path.moveTo(left, height);
    path.lineTo(left, radius);
    path.arcTo(QRectF(left, 0, 2 * radius, 2 * radius), 180, -90);
    if (roundRight) {
        path.lineTo(width - radius, 0);
        path.arcTo(QRectF(width - 2 * radius, 0, 2 * radius, 2 * radius), 90, -90);
    } else {
        path.lineTo(width, 0);
    }
    path.lineTo(width, height);
    path.closeSubpath();
    return path;
}

// Pixels outside the outline become the red key; the edge is hard, as the window is cut there.
void CutOutline(QImage& image, const QPainterPath& outline) {
    QImage mask(image.size(), QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);  // no antialiasing: every pixel is in or out
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPath(outline);
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(in[x]) == 0) line[x] = kKeyRed;
        }
    }
}

void DrawWordmark(QPainter& painter, const QRectF& box, double size, bool caption) {
    // A small open book in gold, then the name.
    const double bookSize = size * 1.15;
    const QRectF bookBox(box.left(), box.center().y() - bookSize / 2 - (caption ? 4 : 0),
                         bookSize, bookSize);
    DrawGlyph(painter, Glyph::Book, bookBox, GoldLight());
    QRectF textBox = box.adjusted(bookSize + size * 0.3, caption ? -8 : 0, 0, 0);
    painter.setFont(TitleFont(size, true));
    painter.setPen(QColor(0x22, 0x0a, 0x05));
    painter.drawText(textBox.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Mnemora"));
    painter.setPen(GoldLight());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Mnemora"));
    // A caption's words are the album view's own: it writes them under the name.
}

// The recessed plate behind the window buttons in the header's right cap.
void DrawCapPlate(QPainter& painter) {
    const QRectF plate(930.5, 3.5, 74, 28);
    painter.setPen(QPen(QColor(0x2a, 0x0e, 0x08), 1));
    painter.setBrush(QColor(0x4f, 0x1d, 0x13));
    painter.drawRoundedRect(plate, 7, 7);
    painter.setPen(QPen(QColor(0xb0, 0x80, 0x45, 150), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(plate.adjusted(1, 1, -1, -1), 6, 6);
}

}  // namespace

QImage HeaderPicture(int variant) {
    QImage image(kHeaderWidth, kHeaderHeight, QImage::Format_RGB32);
    FillBand(image, 0, kHeaderHeight);
    {
        QPainter painter(&image);
        Smooth(painter);
        DrawWordmark(painter, QRectF(22, 6, 140, 46), 24, variant == 2);
        DrawCapPlate(painter);
    }
    CutOutline(image, BandOutline(kHeaderWidth, kHeaderHeight, 12, true));
    return image;
}

QImage PocketHeaderPicture() {
    QImage image(kPocketHeaderWidth, kPocketHeaderHeight, QImage::Format_RGB32);
    FillBand(image, 0, kPocketHeaderHeight);
    {
        QPainter painter(&image);
        Smooth(painter);
        DrawWordmark(painter, QRectF(16, 3, 92, 28), 17, false);
    }
    CutOutline(image, BandOutline(kPocketHeaderWidth, kPocketHeaderHeight, 8, false));
    return image;
}

QImage BodyPicture() {
    QImage image(kBodyWidth, kBodyHeight, QImage::Format_RGB32);
    image.fill(Cream());
    {
        QPainter painter(&image);
        // The cover's edge beside the pages: leather with a gold line.
        QLinearGradient edge(kSkinLeft, 0, 16, 0);
        edge.setColorAt(0, LeatherDark());
        edge.setColorAt(0.6, LeatherMid());
        edge.setColorAt(1, LeatherDark());
        painter.fillRect(QRect(kSkinLeft, 0, 16 - kSkinLeft, kBodyHeight), edge);
        painter.fillRect(QRect(kSkinLeft + 5, 0, 1, kBodyHeight), Gold());
        // Faint stacked page lines, seen only where the page does not cover them.
        for (int i = 0; i < 6; ++i) {
            painter.fillRect(QRect(16 + i, 1, 1, kBodyHeight - 2), QColor(0xe2, 0xd6, 0xbc));
        }
        painter.fillRect(QRect(kSkinLeft, 0, kBodyWidth - kSkinLeft, 1), LeatherDark());
    }
    // Key columns and the last row that the frame measures.
    for (int y = 0; y < kBodyHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSkinLeft; ++x) line[x] = kKeyRed;
    }
    auto* last = reinterpret_cast<QRgb*>(image.scanLine(kBodyHeight - 1));
    for (int x = kSkinLeft; x < kBodyWidth; ++x) {
        last[x] = x < kSkinLeft + kCornerStrip ? LeatherDark().rgb() : 0xFFFFFFFF;
    }
    return image;
}

void AddFrameSkin(DataSet& set) {
    set.skin["bkimage/bkbody1.bmp"] = EncodeBmp24(BodyPicture());
    set.skin["bkimage/bkhead1_l.bmp"] = EncodeBmp24(HeaderPicture(1));
    set.skin["bkimage/bkhead2_l.bmp"] = EncodeBmp24(HeaderPicture(2));
    set.skin["pocketreel/bkhead1_l.bmp"] = EncodeBmp24(PocketHeaderPicture());
}

}  // namespace datagen
