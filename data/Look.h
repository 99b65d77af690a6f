#pragma once
// The one look of the installation: a photo album as a leather-bound book with gold tooling.
// Colours, the key colours the programs cut by, and the drawing helpers every picture shares.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <functional>

namespace datagen {

// Key colours: exact values, compared pixel by pixel by the programs.
inline constexpr QRgb kKeyRed = 0xFFFF0000;   // see-through part of the window shape
inline constexpr QRgb kKeyBlue = 0xFF0000FF;  // see-through part of image-list pictures
inline constexpr QRgb kEdgeGrey = 0xFF808080;  // page-edge grey of the composed frame

// The colour written 0xRRGGBB, as the palettes of the themes and sample photos are listed.
inline QColor Hex(int rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Leather and gold.
QColor LeatherTop();
QColor LeatherMid();
QColor LeatherDark();
QColor Gold();
QColor GoldLight();
QColor Cream();
QColor Ink();  // dark brown for glyphs on light plates

// Colour of header-band row y (of `height` rows). Depends on the row only, so a button picture
// cut from any column of the band matches the band around it.
QColor BandRowColor(int y, int height);
// Fills `image` with the band rows starting at band row `top`.
void FillBand(QImage& image, int top, int bandHeight);

// A picture drawn with antialiasing, then given hard edges against a key colour: pixels less
// than half covered become the key, the rest are flattened onto `matte` (the colour the picture
// will most likely stand on), so no half-blended key colour is left.
QImage KeyedPicture(int width, int height, QRgb key, QColor matte,
                    const std::function<void(QPainter&)>& draw);

// A painter with antialiasing on, for pictures that keep every pixel.
void Smooth(QPainter& painter);

QFont TitleFont(double pixelSize, bool italic = false);
QFont LabelFont(double pixelSize, bool bold = true);

// Simple vector glyphs for the buttons and icons, drawn into `box`.
enum class Glyph {
    Play, Stop, First, Previous, Next, Last, Gear, Pencil, CloseBook, Minimize, Maximize,
    Close, Album, Rotate, Search, Create, Options, NewFolder, DeleteFolder, Up, Down, ViewMenu,
    Refresh, Book, Question, Globe, Key, Move, Film
};
void DrawGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& color);

}  // namespace datagen
