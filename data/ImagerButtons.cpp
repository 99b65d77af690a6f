// The image editor's 47 toolbar pictures, 16 x 16, one per command: "x9kimager/<command>.bmp".
// Blue is the see-through key, as in the other image-list pictures of the skin.
#include <QPainterPath>
#include <functional>
#include <vector>

#include "data/DataSet.h"
#include "data/Encoders.h"
#include "data/Look.h"

namespace datagen {

namespace {

using Draw = std::function<void(QPainter&)>;

// Shared colours for the table: kInk outlines and dark marks, kPaper fills page shapes, and
// kAccent colours arrows and highlights.
const QColor kInk(40, 40, 48);
const QColor kPaper(250, 250, 244);
const QColor kAccent(38, 92, 170);

// Leaves the painter with a thin dashed ink pen and no fill, so the caller's next rectangle,
// ellipse or path comes out as a selection marquee outline; this state stays until the drawing
// changes it.
void Dashed(QPainter& p) {
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
}

// Draws an ink-outlined paper rectangle and leaves that pen and brush set for any later calls in
// the same drawing.
void Page(QPainter& p, QRectF r) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
}

// Lens with a handle toward the lower right. Sign 0 draws a plain lens, a negative sign adds only
// the horizontal bar (minus), and a positive sign adds the vertical bar as well (plus); the table
// passes 1 and -1.
void Magnifier(QPainter& p, int sign) {
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(QColor(210, 230, 250));
    p.drawEllipse(QRectF(1.5, 1.5, 10, 10));
    p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    p.setPen(QPen(kInk, 1.4));
    if (sign != 0)
        p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
    if (sign > 0)
        p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
}

// Bent arrow whose tail starts at x=a and whose head sits at x=b, so forward runs left to right
// and backward right to left; y shifts the whole figure down. With y=3 the tail starts at height
// 11, the curve bulges up toward 3, and the filled head spans heights 8 to 12 around x=b.
void CurvedArrow(QPainter& p, bool forward, double y) {
    QPainterPath path;
    const double a = forward ? 3 : 13, b = forward ? 13 : 3;
    path.moveTo(a, y + 8);
    path.cubicTo(a, y, b, y, b, y + 6);
    p.setPen(QPen(kAccent, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // The head is a filled triangle with no outline, drawn after the curve so it covers the
    // curve's end.
    p.setBrush(kAccent);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(b - 3, y + 5), QPointF(b + 3, y + 5), QPointF(b, y + 9)}));
}

// Centres the text in the full 16 x 16 cell, offset by shift; the font comes from LabelFont at the
// given pixel size.
void Letter(QPainter& p, const QString& text, QColor colour, double size, QPointF shift = {}) {
    QFont font = LabelFont(size);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRectF(0, 0, 16, 16).translated(shift), Qt::AlignCenter, text);
}

// Small landscape inside r: a sky box, a green hill from the lower left to the lower right peaking
// left of centre, and a sun near the top right corner. It ends with no pen set, so callers must
// set their own before drawing lines.
void Photo(QPainter& p, QRectF r) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(150, 200, 240));
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 140, 70));
    p.drawPolygon(QPolygonF({QPointF(r.left() + 1, r.bottom()), QPointF(r.center().x() - 1, r.top() + 4),
                             QPointF(r.right(), r.bottom())}));
    p.setBrush(QColor(250, 210, 60));
    p.drawEllipse(QRectF(r.right() - 4, r.top() + 1.5, 3, 3));
}

// Two opposed arrows across a dotted axis: true draws up and down arrows over a horizontal dotted
// line, false draws left and right arrows over a vertical dotted line.
void VerticalArrows(QPainter& p, bool vertical) {
    p.setPen(QPen(kAccent, 1.6));
    p.setBrush(kAccent);
    if (vertical) {
        p.drawLine(QPointF(8, 3), QPointF(8, 13));
        p.drawPolygon(QPolygonF({QPointF(5, 5), QPointF(11, 5), QPointF(8, 1.5)}));
        p.drawPolygon(QPolygonF({QPointF(5, 11), QPointF(11, 11), QPointF(8, 14.5)}));
        p.setPen(QPen(kInk, 1, Qt::DotLine));
        p.drawLine(QPointF(1, 8), QPointF(15, 8));
    } else {
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        p.drawPolygon(QPolygonF({QPointF(5, 5), QPointF(5, 11), QPointF(1.5, 8)}));
        p.drawPolygon(QPolygonF({QPointF(11, 5), QPointF(11, 11), QPointF(14.5, 8)}));
        p.setPen(QPen(kInk, 1, Qt::DotLine));
        p.drawLine(QPointF(8, 1), QPointF(8, 15));
    }
}

// One table row: id becomes the file name, and draw paints the 16 x 16 picture onto a transparent
// canvas.
struct ImagerButton {
    int id;
    Draw draw;
};

// Builds the table fresh on every call; the order only sets the order in which pictures are
// written.
std::vector<ImagerButton> ImagerButtonTable() {
    return {
        {57601, [](QPainter& p) {  // Open
             // Folder back in darker yellow, then a lighter front flap slanted to the right over
             // its lower half.
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(235, 190, 80));
             p.drawPolygon(QPolygonF({QPointF(1.5, 4), QPointF(6, 4), QPointF(7.5, 5.5), QPointF(14.5, 5.5),
                                      QPointF(14.5, 13.5), QPointF(1.5, 13.5)}));
             p.setBrush(QColor(250, 215, 120));
             p.drawPolygon(QPolygonF({QPointF(3.5, 8), QPointF(15.5, 8), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
         }},
        {57603, [](QPainter& p) {  // Save
             p.setPen(QPen(kInk, 1));
             p.setBrush(kAccent);
             p.drawRect(QRectF(1.5, 1.5, 13, 13));
             p.setBrush(kPaper);
             p.drawRect(QRectF(4, 1.5, 8, 5));
             p.drawRect(QRectF(3.5, 9.5, 9, 5));
         }},
        {32780, [](QPainter& p) {  // Best Fit
             // Page with a double-headed horizontal arrow spanning its width.
             Page(p, QRectF(1.5, 3.5, 13, 9));
             p.setPen(QPen(kAccent, 1.4));
             p.drawLine(QPointF(4, 8), QPointF(12, 8));
             p.drawLine(QPointF(4, 8), QPointF(6, 6));
             p.drawLine(QPointF(4, 8), QPointF(6, 10));
             p.drawLine(QPointF(12, 8), QPointF(10, 6));
             p.drawLine(QPointF(12, 8), QPointF(10, 10));
         }},
        {32788, [](QPainter& p) { Letter(p, "1:1", kInk, 7.5); }},
        {32786, [](QPainter& p) { Magnifier(p, 1); }},
        {32787, [](QPainter& p) { Magnifier(p, -1); }},
        {57635, [](QPainter& p) {  // Cut
             // Two handle rings with crossed blades, drawn as outlines only.
             p.setPen(QPen(kInk, 1.3));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(1.5, 10, 4, 4));
             p.drawEllipse(QRectF(10.5, 10, 4, 4));
             p.drawLine(QPointF(5, 11), QPointF(11, 1.5));
             p.drawLine(QPointF(11, 11), QPointF(5, 1.5));
         }},
        {57634, [](QPainter& p) {  // Copy
             Page(p, QRectF(1.5, 1.5, 8, 10));
             Page(p, QRectF(6.5, 4.5, 8, 10));
         }},
        {57637, [](QPainter& p) {  // Paste
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(180, 130, 70));
             p.drawRect(QRectF(1.5, 2.5, 10, 12));
             Page(p, QRectF(6.5, 6.5, 8, 8));
         }},
        {32772, [](QPainter& p) {  // Paste From Clipboard
             // Board with a grey clip tab at its top, and a photo laid over its lower right.
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(180, 130, 70));
             p.drawRect(QRectF(1.5, 2.5, 10, 12));
             p.setBrush(QColor(220, 220, 220));
             p.drawRect(QRectF(4.5, 1.5, 4, 3));
             Photo(p, QRectF(6.5, 7.5, 8, 7));
         }},
        {32932, [](QPainter& p) {  // Copy Background
             Page(p, QRectF(1.5, 1.5, 13, 13));
             Dashed(p);
             p.drawRect(QRectF(3.5, 3.5, 9, 7));
         }},
        {32933, [](QPainter& p) {  // Paste Background
             Page(p, QRectF(1.5, 1.5, 13, 13));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(200, 170, 120));
             p.drawRect(QRectF(3, 3, 10, 8));
         }},
        {57643, [](QPainter& p) { CurvedArrow(p, false, 3); }},
        {57644, [](QPainter& p) { CurvedArrow(p, true, 3); }},
        {32907, [](QPainter& p) {  // Undo All
             // Two backward arrows stacked at offsets 0 and 6; each is about 9 units tall, so they
             // overlap.
             CurvedArrow(p, false, 0);
             CurvedArrow(p, false, 6);
         }},
        {32908, [](QPainter& p) {  // Redo All
             CurvedArrow(p, true, 0);
             CurvedArrow(p, true, 6);
         }},
        {32871, [](QPainter& p) { Dashed(p); p.drawRect(QRectF(2.5, 3.5, 11, 9)); }},
        {32931, [](QPainter& p) { Dashed(p); p.drawEllipse(QRectF(1.5, 3.5, 13, 9)); }},
        {32904, [](QPainter& p) {  // Free Form
             // Three cubic segments that end back at (3, 4), closing a lasso-shaped outline in the
             // dashed pen.
             Dashed(p);
             QPainterPath path;
             path.moveTo(3, 4);
             path.cubicTo(9, 0, 16, 6, 12, 9);
             path.cubicTo(9, 12, 10, 15, 4, 13);
             path.cubicTo(0, 11, 2, 8, 3, 4);
             p.drawPath(path);
         }},
        {32945, [](QPainter& p) {  // All
             // The marquee is drawn after the photo so it sits on top of it.
             Photo(p, QRectF(2.5, 3.5, 11, 9));
             Dashed(p);
             p.drawRect(QRectF(1.5, 2.5, 13, 11));
         }},
        {32925, [](QPainter& p) {  // Deselect
             Dashed(p);
             p.drawRect(QRectF(1.5, 2.5, 13, 11));
             p.setPen(QPen(QColor(200, 40, 40), 1.6));
             p.drawLine(QPointF(5, 5), QPointF(11, 11));
             p.drawLine(QPointF(11, 5), QPointF(5, 11));
         }},
        {32927, [](QPainter& p) {  // Pick Color
             // The dropper stem is a thick round-capped line; the bulb and the red drop are filled
             // ellipses with no outline.
             p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(3, 13), QPointF(10, 6));
             p.setPen(Qt::NoPen);
             p.setBrush(kInk);
             p.drawEllipse(QRectF(9, 1.5, 5.5, 5.5));
             p.setBrush(QColor(200, 40, 40));
             p.drawEllipse(QRectF(1.5, 12, 3, 3));
         }},
        {32930, [](QPainter& p) {  // Fill With Color
             p.setPen(QPen(kInk, 1));
             p.setBrush(kPaper);
             // Tilted paper-filled bucket outline, then red paint inside it and a drip at the
             // lower right.
             p.drawPolygon(QPolygonF({QPointF(2, 7), QPointF(8, 1.5), QPointF(13, 7), QPointF(7, 13)}));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(200, 40, 40));
             p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(12, 8), QPointF(7, 12.5)}));
             p.drawEllipse(QRectF(12, 10, 3, 4.5));
         }},
        {32886, [](QPainter& p) { Letter(p, "A", kInk, 13); }},
        {32773, [](QPainter& p) {  // Text Effect
             // Two copies of the letter: the grey one shifted 1.5 px right and down first, then
             // the accent letter on top, giving a drop shadow.
             Letter(p, "A", QColor(150, 150, 160), 13, QPointF(1.5, 1.5));
             Letter(p, "A", kAccent, 13);
         }},
        {32776, [](QPainter& p) {  // Add Photo
             Photo(p, QRectF(1.5, 3.5, 10, 8));
             // Green plus at the lower right, drawn over the photo's corner.
             p.setPen(QPen(QColor(30, 140, 40), 2));
             p.drawLine(QPointF(12.5, 9.5), QPointF(12.5, 15));
             p.drawLine(QPointF(9.5, 12.5), QPointF(15, 12.5));
         }},
        {32781, [](QPainter& p) {  // Photo Border
             // A 3 px brown frame first, then a smaller photo inside it.
             p.setPen(QPen(QColor(160, 110, 40), 3));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(2.5, 2.5, 11, 11));
             Photo(p, QRectF(4.5, 4.5, 7, 7));
         }},
        {32775, [](QPainter& p) { VerticalArrows(p, true); }},
        {32774, [](QPainter& p) { VerticalArrows(p, false); }},
        {32779, [](QPainter& p) {  // Rotate
             p.setPen(QPen(kAccent, 1.8));
             p.setBrush(Qt::NoBrush);
             // Qt arc angles are in sixteenths of a degree, counted counter-clockwise from three
             // o'clock. This arc starts at twelve o'clock and sweeps 270 degrees, leaving the
             // upper right quarter open for the arrow head.
             p.drawArc(QRectF(2.5, 2.5, 11, 11), 90 * 16, 270 * 16);
             p.setBrush(kAccent);
             p.setPen(Qt::NoPen);
             p.drawPolygon(QPolygonF({QPointF(8, 0.5), QPointF(11.5, 2.5), QPointF(8, 5)}));
         }},
        {32905, [](QPainter& p) {  // Mix
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(220, 60, 60, 190));
             // The discs have alpha 190 and overlap in the middle. Since 190 is at least 128,
             // KeyedPicture keeps them and blends them with the matte: red channel 220 becomes
             // (220*190 + 225*65)/255 = 221.
             p.drawEllipse(QRectF(1, 3, 9, 9));
             p.setBrush(QColor(50, 110, 220, 190));
             p.drawEllipse(QRectF(6, 3, 9, 9));
         }},
        {32948, [](QPainter& p) {  // Convert Image Size
             Page(p, QRectF(1.5, 6.5, 6, 6));
             Page(p, QRectF(6.5, 1.5, 8, 8));
         }},
        {32794, [](QPainter& p) {  // Resize Region
             Dashed(p);
             p.drawRect(QRectF(1.5, 1.5, 8, 8));
             p.setPen(QPen(kAccent, 1.6));
             p.drawLine(QPointF(8, 8), QPointF(14, 14));
             p.drawLine(QPointF(14, 14), QPointF(14, 10));
             p.drawLine(QPointF(14, 14), QPointF(10, 14));
         }},
        {32910, [](QPainter& p) {  // Remove Red Eye
             p.setPen(QPen(kInk, 1));
             p.setBrush(Qt::white);
             // White eye outline with a red pupil drawn over its centre.
             p.drawEllipse(QRectF(1.5, 4.5, 13, 7));
             p.setBrush(QColor(210, 30, 30));
             p.drawEllipse(QRectF(5.5, 5, 5, 6));
         }},
        {32913, [](QPainter& p) {  // Remove Wrinkles
             p.setPen(QPen(kInk, 1.2));
             p.setBrush(Qt::NoBrush);
             // Three identical waves 4 px apart, starting at heights 4, 8 and 12.
             for (int row = 0; row < 3; ++row) {
                 QPainterPath wave;
                 wave.moveTo(1, 4 + 4 * row);
                 wave.cubicTo(5, 1 + 4 * row, 10, 7 + 4 * row, 15, 4 + 4 * row);
                 p.drawPath(wave);
             }
         }},
        {32883, [](QPainter& p) {  // Repair
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(230, 190, 150));
             // The translate and rotate stay on the painter to the end of this drawing;
             // KeyedPicture creates a new painter for each picture, so they do not carry over to
             // other buttons. The result is a plaster: a rounded strip turned 45 degrees about the
             // centre, with a pad in its middle.
             p.translate(8, 8);
             p.rotate(45);
             p.drawRoundedRect(QRectF(-7, -2.5, 14, 5), 2, 2);
             p.drawRect(QRectF(-2, -2.5, 4, 5));
         }},
        {32863, [](QPainter& p) { Letter(p, QString(QChar(0x03B3)), kInk, 12); }},
        {32778, [](QPainter& p) {  // Gray Scale
             // The gradient spans the full 16 px width, so the rectangle runs from near black at
             // its left edge to near white at its right.
             QLinearGradient g(0, 0, 16, 0);
             g.setColorAt(0, Qt::black);
             g.setColorAt(1, Qt::white);
             p.setPen(QPen(kInk, 1));
             p.setBrush(g);
             p.drawRect(QRectF(1.5, 3.5, 13, 9));
         }},
        {32777, [](QPainter& p) {  // Negative
             p.setPen(QPen(kInk, 1));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(1.5, 1.5, 13, 13));
             p.setBrush(Qt::black);
             // Fills the lower right triangle of the white square with black, splitting it along
             // the diagonal.
             p.drawPolygon(QPolygonF({QPointF(1.5, 14.5), QPointF(14.5, 1.5), QPointF(14.5, 14.5)}));
         }},
        {32809, [](QPainter& p) {  // Brightness
             p.setPen(QPen(QColor(230, 160, 20), 1.4));
             // Eight rays, one every 45 degrees around (8, 8), each from radius 5 to 7;
             // save/restore undoes each rotation so the next ray starts from an untransformed
             // painter. The disc drawn afterwards keeps the orange ray pen as its outline.
             for (int i = 0; i < 8; ++i) {
                 p.save();
                 p.translate(8, 8);
                 p.rotate(45 * i);
                 p.drawLine(QPointF(0, 5), QPointF(0, 7));
                 p.restore();
             }
             p.setBrush(QColor(250, 200, 40));
             p.drawEllipse(QRectF(4.5, 4.5, 7, 7));
         }},
        {32811, [](QPainter& p) {  // Contrast
             p.setPen(QPen(kInk, 1));
             p.setBrush(Qt::white);
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             p.setBrush(Qt::black);
             // The pie starts at twelve o'clock and spans 180 degrees counter-clockwise,
             // blackening the left half of the disc.
             p.drawPie(QRectF(1.5, 1.5, 13, 13), 90 * 16, 180 * 16);
         }},
        {32949, [](QPainter& p) {  // Adjust Hue
             QConicalGradient g(8, 8, 0);
             // Seven stops for i = 0..6 place hues 0, 60, ..., 300 and then 360 % 360 = 0 again at
             // position 1, so the conical wheel closes on red without a seam.
             for (int i = 0; i <= 6; ++i) g.setColorAt(i / 6.0, QColor::fromHsv((60 * i) % 360, 255, 255));
             p.setPen(QPen(kInk, 1));
             p.setBrush(g);
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
         }},
        {32906, [](QPainter& p) {  // Adjust Saturation
             // Four swatches 3 px wide at x = 1.5, 5, 8.5 and 12 with saturation 60, 125, 190 and
             // 255, all of hue 0; fillRect ignores the pen and brush.
             for (int i = 0; i < 4; ++i)
                 p.fillRect(QRectF(1.5 + 3.5 * i, 3, 3, 10), QColor::fromHsv(0, 60 + 65 * i, 230));
         }},
        {32808, [](QPainter& p) {  // Adjust RGB
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(230, 40, 40, 200));
             p.drawEllipse(QRectF(1, 1, 8, 8));
             p.setBrush(QColor(40, 190, 40, 200));
             p.drawEllipse(QRectF(7, 1, 8, 8));
             p.setBrush(QColor(40, 80, 230, 200));
             p.drawEllipse(QRectF(4, 7, 8, 8));
         }},
        {32799, [](QPainter& p) {  // Solarize
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(250, 200, 40));
             p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
             p.setBrush(QColor(60, 40, 120));
             // The chord from 200 to 340 degrees cuts off a dark segment across the lower part of
             // the disc.
             p.drawChord(QRectF(2.5, 2.5, 11, 11), 200 * 16, 140 * 16);
         }},
        {32812, [](QPainter& p) {  // Emboss
             // Grey plate with white top and left edges and dark right and bottom edges, giving a
             // raised look.
             p.fillRect(QRectF(1, 1, 14, 14), QColor(170, 170, 170));
             p.setPen(QPen(Qt::white, 1.5));
             p.drawLine(QPointF(4, 12), QPointF(4, 4));
             p.drawLine(QPointF(4, 4), QPointF(12, 4));
             p.setPen(QPen(QColor(70, 70, 70), 1.5));
             p.drawLine(QPointF(12, 4), QPointF(12, 12));
             p.drawLine(QPointF(12, 12), QPointF(4, 12));
         }},
        {32865, [](QPainter& p) {  // Add Noise
             p.fillRect(QRectF(1, 1, 14, 14), QColor(200, 200, 200));
             // Dot positions are fixed, so the picture is identical on every run.
             const int dots[][2] = {{3, 3}, {7, 2}, {12, 4}, {5, 7}, {10, 8}, {2, 11}, {8, 12}, {13, 12}, {11, 2}, {6, 10}};
             for (const auto& d : dots) p.fillRect(QRectF(d[0], d[1], 1.5, 1.5), kInk);
         }},
    };
}

}  // namespace

// Writes each table picture into the skin under "x9kimager/<id>.bmp", so id 57601 gives
// "x9kimager/57601.bmp". KeyedPicture turns pixels less than half opaque into kKeyBlue and blends
// the rest with light grey (225, 225, 225); the result is stored as a 24-bit BMP.
void AddImagerButtons(DataSet& set) {
    for (const ImagerButton& button : ImagerButtonTable()) {
        const QImage picture = KeyedPicture(16, 16, kKeyBlue, QColor(225, 225, 225), button.draw);
        set.skin["x9kimager/" + std::to_string(button.id) + ".bmp"] = EncodeBmp24(picture);
    }
}

}  // namespace datagen
