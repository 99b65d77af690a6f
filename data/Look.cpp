/*
 * Supplies the skin's shared colours, fonts and picture helpers: leather band colours worked out
 * row by row, a maker of keyed pictures that flattens antialiased art onto a solid key colour, and
 * vector glyphs. BandRowColor picks one colour per row and FillBand paints whole image rows with
 * it. KeyedPicture and DrawGlyph each give the caller's drawing its own canvas and painter and
 * apply Smooth. KeyedPicture then turns the canvas into an opaque keyed image, while DrawGlyph
 * composites it into the caller's painter. Glyphs are designed in a 24 x 24 box and scaled to
 * whatever box the caller asks for.
 */
#include "data/Look.h"

#include <QFontDatabase>
#include <QPolygonF>
#include <QTransform>
#include <cmath>

#include "core/ui/SkinWords.h"

namespace datagen {

QColor LeatherTop() { return QColor(0x8c, 0x3f, 0x2b); }
QColor LeatherMid() { return QColor(0x6a, 0x2a, 0x1c); }
QColor LeatherDark() { return QColor(0x3e, 0x17, 0x0f); }
QColor Gold() { return SkinGold(); }
QColor GoldLight() { return SkinGoldLight(); }
QColor Cream() { return SkinCream(); }
QColor Ink() { return QColor(0x4a, 0x26, 0x18); }

namespace {

// Linear blend per RGB channel: t=0 gives a, t=1 gives b, and t=0.5 the midpoint. Alpha is not
// carried over, so the result is opaque.
QColor Mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

}  // namespace

// The checks run in order, so the edge rows win: row 0 and the last row always get the highlight
// and the shadow, even where the gold line would reach them. For height 60 the gold rows are 54
// and 55 with darker rows at 53 and 56; for height 40 the gold rows are 36 and 37 with darker rows
// at 35 and 38.
QColor BandRowColor(int y, int height) {
    if (y == 0) return QColor(0xb0, 0x6a, 0x4e);            // top highlight
    if (y == height - 1) return QColor(0x24, 0x0c, 0x07);   // shadow line under the band
    // The gold tooling line, lower on the short Pocketreel band so its buttons stay above it.
    const int gold = height < 48 ? height - 4 : height - 6;
    if (y == gold || y == gold + 1) return Gold();
    if (y == gold - 1 || y == gold + 2) return QColor(0x4a, 0x1c, 0x12);
    // All other rows follow a two-stage gradient over t = y/(height-1): top to mid leather across
    // the first 45 percent, then mid to dark for the rest. For height 60 and y = 20, t is about
    // 0.339, so the colour is Mix(top, mid, 0.753).
    const double t = static_cast<double>(y) / (height - 1);
    return t < 0.45 ? Mix(LeatherTop(), LeatherMid(), t / 0.45)
                    : Mix(LeatherMid(), LeatherDark(), (t - 0.45) / 0.55);
}

// Image row y shows band row top + y, clamped into 0..bandHeight-1, so rows above or below the
// band repeat its first or last row. Each row is one flat colour written straight into the
// scanline, which requires a 32-bit pixel format.
void FillBand(QImage& image, int top, int bandHeight) {
    for (int y = 0; y < image.height(); ++y) {
        const QRgb c = BandRowColor(std::clamp(top + y, 0, bandHeight - 1), bandHeight).rgb();
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) line[x] = c;
    }
}

// Draws onto a transparent ARGB canvas, then flattens it to an opaque RGB32 image in which each
// pixel is either the key or an art colour.
QImage KeyedPicture(int width, int height, QRgb key, QColor matte,
                    const std::function<void(QPainter&)>& draw) {
    QImage art(width, height, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    {
        QPainter painter(&art);
        Smooth(painter);
        draw(painter);
    }
    QImage out(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(art.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int a = qAlpha(src[x]);
            // Pixels less than half opaque, including faint antialiased edges, become the key, so
            // edges are cut hard instead of fading toward the key colour.
            if (a < 128) {
                dst[x] = key;
                continue;
            }
            // The remaining pixels are blended with the matte by their alpha: at a = 255 the art
            // colour stands unchanged, and at a = 128 it is about half matte.
            const auto blend = [&](int c, int m) { return (c * a + m * (255 - a)) / 255; };
            QRgb c = qRgb(blend(qRed(src[x]), matte.red()), blend(qGreen(src[x]), matte.green()),
                          blend(qBlue(src[x]), matte.blue()));
            // qRgb sets alpha to 255, so OR-ing in the alpha compares colours only. A drawn pixel
            // equal to the key has the lowest bit of each channel flipped (200 becomes 201, 201
            // becomes 200), which keeps it from being read as see-through.
            if ((c | 0xFF000000) == key) c ^= 0x00010101;  // art never turns into the key
            dst[x] = c;
        }
    }
    return out;
}

// Turns on antialiasing for shapes and text and smooth image scaling; both picture makers call it
// on their fresh painters.
void Smooth(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Pass-throughs to the skin's title and label fonts.
QFont TitleFont(double pixelSize, bool italic) { return SkinTitleFont(pixelSize, italic); }

QFont LabelFont(double pixelSize, bool bold) { return SkinLabelFont(pixelSize, bold); }

namespace {

// Glyphs are drawn in a 24 x 24 design box.
QPolygonF Poly(std::initializer_list<QPointF> points) { return QPolygonF(points); }

// Filled triangle spanning y 5 to 19 in design units; right=true puts the tip at x1, otherwise at
// x0, with the flat side at the other x.
void Triangle(QPainter& p, double x0, double x1, bool right) {
    if (right) {
        p.drawPolygon(Poly({{x0, 5}, {x1, 12}, {x0, 19}}));
    } else {
        p.drawPolygon(Poly({{x1, 5}, {x0, 12}, {x1, 19}}));
    }
}

// Folder body with a tab at the upper left, filled with no outline. It leaves the pen and brush
// changed, and callers then erase marks out of it.
void FolderShape(QPainter& p, const QColor& color) {
    QPainterPath path;
    path.moveTo(3, 7);
    path.lineTo(9, 7);
    path.lineTo(11, 9);
    path.lineTo(21, 9);
    path.lineTo(21, 19);
    path.lineTo(3, 19);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
}

// Fill with no outline is the default; cases that stroke set their own pen, and the shared stroke
// pen is only used by CloseBook.
void DrawGlyphDesign(QPainter& p, Glyph glyph, const QColor& color) {
    const QPen stroke(color, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    switch (glyph) {
        case Glyph::Play: Triangle(p, 7, 19, true); break;
        case Glyph::Stop: p.drawRoundedRect(QRectF(6.5, 6.5, 11, 11), 1.5, 1.5); break;
        case Glyph::First:
            p.drawRect(QRectF(5, 6, 2.5, 12));
            Triangle(p, 8, 14, false);
            Triangle(p, 13, 19, false);
            break;
        case Glyph::Previous: Triangle(p, 7, 16, false); break;
        case Glyph::Next: Triangle(p, 8, 17, true); break;
        case Glyph::Last:
            Triangle(p, 5, 11, true);
            Triangle(p, 10, 16, true);
            p.drawRect(QRectF(16.5, 6, 2.5, 12));
            break;
        // Eight teeth, one rectangle rotated every 45 degrees around the centre, are merged with
        // the body disc by winding fill and simplified into one outline. The axle hole is
        // subtracted only after that, so it stays empty.
        case Glyph::Gear: {
            QPainterPath gear;
            for (int i = 0; i < 8; ++i) {
                QTransform t;
                t.translate(12, 12);
                t.rotate(i * 45.0);
                gear.addPolygon(t.map(QPolygonF(QRectF(-1.8, -9, 3.6, 4))));
            }
            gear.addEllipse(QPointF(12, 12), 6.5, 6.5);
            gear.setFillRule(Qt::WindingFill);
            QPainterPath hole;
            hole.addEllipse(QPointF(12, 12), 2.6, 2.6);
            p.drawPath(gear.simplified().subtracted(hole));
            break;
        }
        // The body rectangle and tip triangle are built upright, then rotated 45 degrees about the
        // design centre.
        case Glyph::Pencil: {
            QTransform t;
            t.translate(12, 12);
            t.rotate(45);
            QPainterPath body;
            body.addRect(QRectF(-2.6, -9, 5.2, 13));
            body.moveTo(-2.6, 4.5);
            body.lineTo(2.6, 4.5);
            body.lineTo(0, 9.5);
            body.closeSubpath();
            p.drawPath(t.map(body));
            break;
        }
        case Glyph::CloseBook:
            p.setPen(stroke);
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(6, 4, 12, 16), 1.5, 1.5);
            p.drawLine(QPointF(9, 4), QPointF(9, 20));
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawRect(QRectF(12, 9, 4, 2.5));
            break;
        case Glyph::Minimize: p.drawRect(QRectF(6, 15, 12, 3)); break;
        case Glyph::Maximize:
            p.setPen(QPen(color, 2.2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(6.5, 6.5, 11, 11));
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawRect(QRectF(6, 6, 12, 3.5));
            break;
        case Glyph::Close:
            p.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(7, 7), QPointF(17, 17));
            p.drawLine(QPointF(17, 7), QPointF(7, 17));
            break;
        case Glyph::Album:
        case Glyph::Book:
            p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath([] {
                QPainterPath book;
                book.moveTo(12, 7);
                book.cubicTo(9, 5, 5, 5, 3, 6);
                book.lineTo(3, 19);
                book.cubicTo(5, 18, 9, 18, 12, 20);
                book.cubicTo(15, 18, 19, 18, 21, 19);
                book.lineTo(21, 6);
                book.cubicTo(19, 5, 15, 5, 12, 7);
                book.lineTo(12, 20);
                return book;
            }());
            if (glyph == Glyph::Album) {
                p.setPen(Qt::NoPen);
                p.setBrush(color);
                p.drawPolygon(Poly({{14, 15}, {16.5, 11}, {19, 15}}));
                p.drawEllipse(QPointF(6.8, 10.5), 1.5, 1.5);
                p.drawPolygon(Poly({{5, 15}, {7.5, 12}, {10, 15}}));
            }
            break;
        case Glyph::Rotate: {
            p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(5, 5, 14, 14), 100 * 16, 280 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawPolygon(Poly({{9, 2.5}, {14.5, 5.5}, {9, 9.5}}));
            break;
        }
        case Glyph::Search:
            p.setPen(QPen(color, 2.6, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(10, 10), 5.5, 5.5);
            p.drawLine(QPointF(14.2, 14.2), QPointF(20, 20));
            break;
        // Clear composition erases to transparent, so the plus becomes a hole in the square.
        // SourceOver must be restored, or later drawing on this layer would erase as well.
        case Glyph::Create: {
            p.drawRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.drawRect(QRectF(11, 7, 2.2, 10));
            p.drawRect(QRectF(7, 10.9, 10, 2.2));
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        }
        case Glyph::Options:
            for (int i = 0; i < 3; ++i) {
                const double y = 6.5 + i * 5.5;
                p.drawRoundedRect(QRectF(4, y, 16, 2), 1, 1);
                // The middle slider's knob sits at x=15 on the right; the other two sit at x=9 on
                // the left.
                p.drawEllipse(QPointF(i == 1 ? 15 : 9, y + 1), 2.5, 2.5);
            }
            break;
        case Glyph::NewFolder:
            FolderShape(p, color);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.drawRect(QRectF(11, 10.5, 2, 7));
            p.drawRect(QRectF(8.5, 13, 7, 2));
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        // In Clear mode the pen's colour does not matter; only its shape erases the cross.
        case Glyph::DeleteFolder:
            FolderShape(p, color);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(9.5, 11), QPointF(14.5, 17));
            p.drawLine(QPointF(14.5, 11), QPointF(9.5, 17));
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        case Glyph::Up: p.drawPolygon(Poly({{12, 5}, {20, 16}, {4, 16}})); break;
        case Glyph::Down: p.drawPolygon(Poly({{4, 8}, {20, 8}, {12, 19}})); break;
        case Glyph::ViewMenu:
            for (int r = 0; r < 2; ++r) {
                for (int c = 0; c < 2; ++c) {
                    p.drawRect(QRectF(4 + c * 6.5, 5 + r * 6.5, 5, 5));
                }
            }
            p.drawPolygon(Poly({{15, 10}, {21, 10}, {18, 14}}));
            break;
        case Glyph::Refresh:
            p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(5, 5, 14, 14), 30 * 16, 300 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawPolygon(Poly({{14, 3.5}, {20.5, 5}, {16, 10}}));
            break;
        case Glyph::Question:
            p.setPen(color);
            p.setFont(TitleFont(20));
            p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("?"));
            break;
        case Glyph::Globe:
            p.setPen(QPen(color, 1.8));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
            p.drawEllipse(QPointF(12, 12), 3.8, 8.5);
            p.drawLine(QPointF(3.5, 12), QPointF(20.5, 12));
            p.drawLine(QPointF(12, 3.5), QPointF(12, 20.5));
            break;
        case Glyph::Key:
            p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(8, 12), 4, 4);
            p.drawLine(QPointF(12, 12), QPointF(21, 12));
            p.drawLine(QPointF(18, 12), QPointF(18, 16));
            p.drawLine(QPointF(21, 12), QPointF(21, 15));
            break;
        case Glyph::Move:
            FolderShape(p, color);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.drawPolygon(Poly({{8, 12.5}, {13, 12.5}, {13, 10.5}, {17, 14}, {13, 17.5},
                                {13, 15.5}, {8, 15.5}}));
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        case Glyph::Film:
            p.drawRoundedRect(QRectF(3, 6, 18, 12), 1.5, 1.5);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            // Five sprocket holes along each edge, 3.4 units apart; the play triangle is drawn
            // after switching back to normal painting.
            for (int i = 0; i < 5; ++i) {
                p.drawRect(QRectF(4.5 + i * 3.4, 7, 1.8, 1.6));
                p.drawRect(QRectF(4.5 + i * 3.4, 15.4, 1.8, 1.6));
            }
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.drawPolygon(Poly({{10, 9.5}, {15, 12}, {10, 14.5}}));
            break;
    }
}

}  // namespace

// Renders at four times the box size rounded up, so a 16 x 16 box gives a 64 x 64 layer with the
// 24-unit design scaled by 64/24. The layer is then drawn at that rounded-up size from the box's
// top left and smoothed down. Save and restore keep the render hint change local to this call.
void DrawGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& color) {
    // Drawn on a layer of its own: some glyphs punch holes, which must not reach the picture
    // underneath.
    const int scale = 4;
    const QSize size(static_cast<int>(std::ceil(box.width())) * scale,
                     static_cast<int>(std::ceil(box.height())) * scale);
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        Smooth(p);
        p.scale(size.width() / 24.0, size.height() / 24.0);
        DrawGlyphDesign(p, glyph, color);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(box.topLeft(), QSizeF(size) / scale), layer);
    painter.restore();
}

}  // namespace datagen
