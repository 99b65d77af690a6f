// The icons an installation puts into the user's hicolor theme: the program (an album with a
// photo on its cover), the uninstaller (the same album with a removal badge) and the two file
// types (a page with a photo, and a page under a padlock). Drawn on a 128-unit box and written
// as PNG in each size the theme asks for.

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>

#include "data/DataSet.h"

namespace datagen {

namespace {

using Drawing = std::function<void(QPainter&)>;

// Saves into an in-memory QBuffer so the PNG lands in a QByteArray. The returned string holds the
// whole file's bytes, ready to be stored in the data set.
std::string EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Draws a snapshot inside frame: an off-white border 5 units wide, a vertical sky gradient, and a
// sun a quarter of the width in from the right and 28% down. Every position is a fraction of the
// inner picture, so the same routine fits the three frame sizes the icons pass in.
void DrawPhoto(QPainter& p, const QRectF& frame) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xfa, 0xf7, 0xf0));
    p.drawRect(frame);
    const QRectF picture = frame.adjusted(5, 5, -5, -5);
    QLinearGradient sky(picture.topLeft(), picture.bottomLeft());
    sky.setColorAt(0, QColor(0x6f, 0xa8, 0xdc));
    sky.setColorAt(1, QColor(0xc9, 0xe2, 0xf5));
    p.setBrush(sky);
    p.drawRect(picture);
    p.setBrush(QColor(0xf2, 0xc1, 0x4e));
    p.drawEllipse(QPointF(picture.right() - picture.width() * 0.25, picture.top() + picture.height() * 0.28),
                  picture.width() * 0.1, picture.width() * 0.1);
    // The ridge starts and ends on the bottom edge and zigzags between peaks at 35% and 80% of the
    // width. Closing the path therefore fills everything below the ridge in green.
    QPainterPath hills;
    hills.moveTo(picture.bottomLeft());
    hills.lineTo(picture.left(), picture.bottom() - picture.height() * 0.3);
    hills.lineTo(picture.left() + picture.width() * 0.35, picture.top() + picture.height() * 0.45);
    hills.lineTo(picture.left() + picture.width() * 0.6, picture.bottom() - picture.height() * 0.25);
    hills.lineTo(picture.left() + picture.width() * 0.8, picture.top() + picture.height() * 0.55);
    hills.lineTo(picture.right(), picture.bottom() - picture.height() * 0.2);
    hills.lineTo(picture.bottomRight());
    hills.closeSubpath();
    p.setBrush(QColor(0x4f, 0x8a, 0x4a));
    p.drawPath(hills);
}

// Layered back to front in the 128-unit box that Render sets up. The page block sits 10 units
// right of the cover and extends 2 units below it, so a cream edge shows. The gradient cover
// follows, then a darker spine strip over the cover's left 12 units, the photo, and a gold band
// under it.
void DrawAlbum(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xee, 0xde));  // page edges
    p.drawRoundedRect(QRectF(22, 14, 94, 104), 6, 6);
    QLinearGradient cover(QPointF(14, 0), QPointF(110, 0));
    cover.setColorAt(0, QColor(0x6b, 0x2e, 0x1f));
    cover.setColorAt(1, QColor(0x9c, 0x47, 0x2c));
    p.setBrush(cover);
    p.drawRoundedRect(QRectF(12, 8, 96, 108), 7, 7);
    p.setBrush(QColor(0x4a, 0x1e, 0x14));  // spine
    p.drawRect(QRectF(12, 8, 12, 108));
    DrawPhoto(p, QRectF(36, 28, 60, 52));
    p.setBrush(QColor(0xe0, 0xb8, 0x5c));  // title band
    p.drawRect(QRectF(40, 92, 52, 6));
}

// Drawn after the album, so the red disc overlaps the album's lower right corner. Its radius of 26
// about (96,96), plus half the 5-unit white outline, ends at 124.5, inside the 128 box. The white
// bar across the middle reads as a minus sign.
void DrawBadge(QPainter& p) {
    p.setPen(QPen(Qt::white, 5));
    p.setBrush(QColor(0xc6, 0x28, 0x28));
    p.drawEllipse(QPointF(96, 96), 26, 26);
    p.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(84, 96), QPointF(108, 96));
}

// The outline cuts the top right corner diagonally from (86,6) to (106,26). The grey triangle
// drawn after it fills that cut as a folded-over corner.
void DrawPage(QPainter& p) {
    QPainterPath page;
    page.moveTo(24, 6);
    page.lineTo(86, 6);
    page.lineTo(106, 26);
    page.lineTo(106, 122);
    page.lineTo(24, 122);
    page.closeSubpath();
    p.setPen(QPen(QColor(0x8a, 0x8a, 0x8a), 2));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setBrush(QColor(0xdd, 0xdd, 0xdd));
    QPainterPath corner;
    corner.moveTo(86, 6);
    corner.lineTo(86, 26);
    corner.lineTo(106, 26);
    corner.closeSubpath();
    p.drawPath(corner);
}

void DrawPageFile(QPainter& p) {
    DrawPage(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9c, 0x47, 0x2c));  // the album page's fixed left strip
    p.drawRect(QRectF(32, 34, 8, 72));
    DrawPhoto(p, QRectF(44, 40, 54, 46));
}

void DrawProtectedFile(QPainter& p) {
    DrawPage(p);
    DrawPhoto(p, QRectF(36, 30, 58, 44));
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 7));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree, so 180 * 16 draws only the upper half as the
    // shackle. The gold lock body drawn next covers the arc's two lower ends.
    p.drawArc(QRectF(52, 62, 28, 32), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd9, 0xa4, 0x1f));
    p.drawRoundedRect(QRectF(44, 78, 44, 34), 4, 4);
    p.setBrush(QColor(0x5a, 0x3d, 0x05));
    p.drawEllipse(QPointF(66, 92), 4, 4);
    p.drawRect(QRectF(64, 93, 4, 10));
}

// Scaling by size / 128 lets every Draw routine use the same 128-unit coordinates. At 48 pixels
// the factor is 0.375, so the album cover's 96 units become 36 pixels. The fill makes everything
// the drawing leaves untouched fully transparent.
QImage Render(const Drawing& draw, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 128.0, size / 128.0);
    draw(p);
    return image;
}

}  // namespace

// Renders each of the four icons at 48 and at 128 pixels, eight PNGs in all, into the
// program-folder files. The uninstaller at 48 pixels, for example, becomes
// icons/hicolor/48x48/apps/mnemora-uninstall.png.
void AddDesktopIcons(DataSet& set) {
    const struct {
        const char* context;
        const char* name;
        // A std::function, so an entry can hold either a plain drawing routine or a lambda that
        // chains two of them, as the uninstaller does.
        Drawing draw;
    } icons[] = {
        {"apps", "mnemora", DrawAlbum},
        {"apps", "mnemora-uninstall", [](QPainter& p) { DrawAlbum(p); DrawBadge(p); }},
        {"mimetypes", "image-x-x9k", DrawPageFile},
        {"mimetypes", "application-x-ejp", DrawProtectedFile},
    };
    for (int size : {48, 128}) {
        const std::string folder =
            "icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/";
        for (const auto& icon : icons)
            set.files[folder + icon.context + "/" + icon.name + ".png"] =
                EncodePng(Render(icon.draw, size));
    }
}

}  // namespace datagen
