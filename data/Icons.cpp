// Folder and list pictures, the Create chooser strip, the settings button, the notice pictures
// and the "Processing!" clock. Everything an image list shows stands on the pure-blue key.

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>
#include <functional>

#include "data/DataSet.h"
#include "data/Encoders.h"
#include "data/Look.h"

namespace datagen {

namespace {

// Picks the folder colour and the mark drawn on the front flap. MusicRoot draws the same note as
// Note and differs only in colour.
enum class Emblem { None, Star, Lock, Unlock, Note, MusicRoot, Photo, UpArrow };

// Handed to KeyedPicture for the list pictures; the Create strip, settings button and notice
// pictures pass kDialogMatte instead.
const QColor kListMatte(0xff, 0xff, 0xff);
const QColor kDialogMatte(0xf0, 0xf0, 0xf0);

// Lock and Unlock share one brown, while None and UpArrow fall through to the default yellow.
QColor FolderColor(Emblem emblem) {
    switch (emblem) {
        case Emblem::Star: return QColor(0xe0, 0xa8, 0x3c);
        case Emblem::Lock:
        case Emblem::Unlock: return QColor(0x9a, 0x5a, 0x3c);
        case Emblem::Note: return QColor(0x6c, 0x8c, 0xc8);
        case Emblem::MusicRoot: return QColor(0x8a, 0x6c, 0xc8);
        case Emblem::Photo: return QColor(0xc8, 0x5a, 0x3a);
        default: return QColor(0xe8, 0xc0, 0x5c);
    }
}

// A folder in the 16-unit design box; `open` tilts the front flap. `contents`, when given, is
// drawn between the back and the front, in the caller's units.
void DrawFolder(QPainter& p, double s, Emblem emblem, bool open,
                const std::function<void()>& contents = {}) {
    // Saves the painter state, so the caller gets its transform, pen and brush back after the
    // folder is drawn.
    p.save();
    // From here on, coordinates are in the 16-unit design box; s = 16 leaves them unscaled.
    p.scale(s / 16.0, s / 16.0);
    const QColor base = FolderColor(emblem);
    p.setPen(QPen(base.darker(170), 0.9));
    p.setBrush(base.darker(118));
    // The back panel: a tab along the top left from x 1 to 6, a slope down to the full-width top
    // at y 4.5, then the body down to y 14.
    QPainterPath back;
    back.moveTo(1, 3);
    back.lineTo(6, 3);
    back.lineTo(7.5, 4.5);
    back.lineTo(15, 4.5);
    back.lineTo(15, 14);
    back.lineTo(1, 14);
    back.closeSubpath();
    p.drawPath(back);
    // contents is drawn after the back and before the flap, so the flap hides its lower part. The
    // inverse scale returns to the caller's units, letting the callback work in pixels of the
    // folder size s.
    if (contents) {
        p.save();
        p.scale(16.0 / s, 16.0 / s);
        contents();
        p.restore();
    }
    // An open folder shows a light sheet standing between the back and the tilted flap.
    if (open) {
        p.setBrush(QColor(0xff, 0xff, 0xf4));
        p.setPen(QPen(QColor(0xb0, 0xa8, 0x90), 0.6));
        p.drawRect(QRectF(3, 5.5, 10.5, 6));
    }
    QLinearGradient front(0, 6, 0, 14);
    front.setColorAt(0, base.lighter(125));
    front.setColorAt(1, base);
    p.setBrush(front);
    p.setPen(QPen(base.darker(170), 0.9));
    QPainterPath flap;
    // The open flap is a parallelogram whose top edge sits further right than its bottom, so it
    // seems to lean forward. It runs from x 3 to 15.6 at y 8, and from 1 to 13.5 at y 14.
    if (open) {
        flap.moveTo(3, 8);
        flap.lineTo(15.6, 8);
        flap.lineTo(13.5, 14);
        flap.lineTo(1, 14);
    } else {
        flap.moveTo(1, 6.5);
        flap.lineTo(15, 6.5);
        flap.lineTo(15, 14);
        flap.lineTo(1, 14);
    }
    flap.closeSubpath();
    p.drawPath(flap);
    const QColor mark(0xff, 0xfb, 0xee);
    // The emblem area is filled only by the Photo mark.
    const QRectF em(5.2, 8.2, 5.6, 5.2);
    switch (emblem) {
        case Emblem::Star: {
            QPolygonF star;
            for (int i = 0; i < 10; ++i) {
                // Ten points 36 degrees apart, starting straight up, alternate between radius 3
                // and 1.3 around (8.2, 11), making a five-pointed star.
                const double r = i % 2 ? 1.3 : 3.0;
                const double a = -M_PI / 2 + i * M_PI / 5;
                star << QPointF(8.2 + r * std::cos(a), 11 + r * std::sin(a));
            }
            p.setPen(Qt::NoPen);
            p.setBrush(mark);
            p.drawPolygon(star);
            break;
        }
        case Emblem::Lock:
        case Emblem::Unlock:
            p.setPen(QPen(mark, 1.1));
            p.setBrush(Qt::NoBrush);
            // The unlocked shackle is shifted 2.2 units right and 0.6 up, so it stands off the
            // body as if swung open.
            if (emblem == Emblem::Lock) {
                p.drawArc(QRectF(6.4, 7.6, 3.6, 4), 0, 180 * 16);
            } else {
                p.drawArc(QRectF(8.6, 7.0, 3.6, 4), 0, 180 * 16);
            }
            p.setPen(Qt::NoPen);
            p.setBrush(mark);
            p.drawRect(QRectF(5.8, 9.6, 4.8, 3.6));
            break;
        case Emblem::Note:
        case Emblem::MusicRoot:
            p.setPen(QPen(mark, 1));
            p.drawLine(QPointF(9.8, 8.3), QPointF(9.8, 12));
            p.drawLine(QPointF(9.8, 8.3), QPointF(11.6, 9.2));
            p.setPen(Qt::NoPen);
            p.setBrush(mark);
            p.drawEllipse(QPointF(8.6, 12.1), 1.5, 1.1);
            break;
        case Emblem::Photo:
            p.setPen(Qt::NoPen);
            p.setBrush(mark);
            p.drawRect(em);
            p.setBrush(QColor(0x4a, 0x8a, 0x3c));
            p.drawPolygon(QPolygonF({QPointF(5.6, 13), QPointF(7.6, 10), QPointF(9.4, 13)}));
            p.setBrush(QColor(0xe8, 0x9a, 0x20));
            p.drawEllipse(QPointF(9.3, 9.6), 0.9, 0.9);
            break;
        case Emblem::UpArrow:
            p.setPen(Qt::NoPen);
            p.setBrush(mark);
            p.drawPolygon(QPolygonF({QPointF(8, 7.8), QPointF(11.2, 11), QPointF(9.1, 11),
                                     QPointF(9.1, 13), QPointF(6.9, 13), QPointF(6.9, 11),
                                     QPointF(4.8, 11)}));
            break;
        case Emblem::None: break;
    }
    p.restore();
}

// A 16-pixel folder drawn at design size on the blue key.
QImage SmallFolder(Emblem emblem, bool open) {
    return KeyedPicture(16, 16, kKeyBlue, kListMatte,
                        [&](QPainter& p) { DrawFolder(p, 16, emblem, open); });
}

// Large list pictures: a folder with what it holds peeking out.
QImage LargeFolder(int width, int height, Emblem emblem) {
    return KeyedPicture(width, height, kKeyBlue, kListMatte, [&](QPainter& p) {
        // s is the side of the drawing square: the width, or 1.25 times the height truncated,
        // whichever is smaller. For 56x42 that is min(56, 52) = 52, for 80x60 it is 75, and for
        // 120x90 it is 112. The square is centred and nudged down by 2% of s. It may overhang the
        // picture vertically, since the folder only occupies y 3/16 to 14/16 of it.
        const double s = std::min(width, static_cast<int>(height * 1.25));
        p.translate((width - s) / 2.0, (height - s) / 2.0 + s * 0.02);
        // Two photos standing in the folder, their tops out of it.
        const auto photos = [&] {
            for (int i = 0; i < 2; ++i) {
                p.save();
                // The photos stand at 40% and 60% of s across and 40% down, tilted -10 and 8
                // degrees about that point. The first has a blue sky and the second an evening
                // one.
                p.translate(s * (0.4 + 0.2 * i), s * 0.4);
                p.rotate(i == 0 ? -10 : 8);
                const QRectF photo(-s * 0.2, -s * 0.2, s * 0.4, s * 0.3);
                // The outline width grows with s but never drops below 0.6 pixels.
                p.setPen(QPen(QColor(0x80, 0x70, 0x60), std::max(0.6, s / 90)));
                p.setBrush(Qt::white);
                p.drawRect(photo);
                QLinearGradient sky(photo.topLeft(), photo.bottomLeft());
                sky.setColorAt(0, i ? QColor(0xf0, 0xa0, 0x60) : QColor(0x6a, 0xa8, 0xe0));
                sky.setColorAt(1, i ? QColor(0xf8, 0xe0, 0xa0) : QColor(0xc8, 0xe4, 0xf8));
                const QRectF inner = photo.adjusted(s * 0.025, s * 0.025, -s * 0.025, -s * 0.025);
                p.fillRect(inner, sky);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0x3c, 0x7c, 0x40));
                p.drawPolygon(QPolygonF({inner.bottomLeft(),
                                         QPointF(inner.left() + inner.width() * 0.4, inner.center().y()),
                                         QPointF(inner.right(), inner.bottom())}));
                p.restore();
            }
        };
        // A Photo folder shows the photos inside instead of its flap emblem; every other emblem
        // draws its mark and nothing inside.
        if (emblem == Emblem::Photo) {
            DrawFolder(p, s, Emblem::None, false, photos);
        } else {
            DrawFolder(p, s, emblem, false);
        }
    });
}

// Eight tiles in a 256x32 strip, tile i starting at x = i * 32. Tiles 0, 1, 2, 4, 5 and 6 are
// drawn by hand, so only indices 3 and 7 reach the glyph branch.
QImage CreateStrip() {
    const Glyph glyphs[] = {Glyph::Create, Glyph::Film, Glyph::Film, Glyph::Book,
                            Glyph::Play, Glyph::Album, Glyph::Create, Glyph::NewFolder};
    const QColor colors[] = {QColor(0x2e, 0x6c, 0xb8), QColor(0x8a, 0x3a, 0x9c),
                             QColor(0xb8, 0x3a, 0x2e), QColor(0x8c, 0x3f, 0x2b),
                             QColor(0x2e, 0x8a, 0x6a), QColor(0x3a, 0x7c, 0x2e),
                             QColor(0x6a, 0x5a, 0x3a), QColor(0xc0, 0x8a, 0x20)};
    return KeyedPicture(256, 32, kKeyBlue, kDialogMatte, [&](QPainter& p) {
        for (int i = 0; i < 8; ++i) {
            // The 1.5 inset keeps the 29-unit tile and its 1-unit outline inside the 32-pixel
            // cell.
            const QRectF tile(i * 32 + 1.5, 1.5, 29, 29);
            QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
            fill.setColorAt(0, colors[i].lighter(135));
            fill.setColorAt(1, colors[i]);
            p.setPen(QPen(colors[i].darker(160), 1));
            p.setBrush(fill);
            p.drawRoundedRect(tile, 6, 6);
            const QRectF inner = tile.adjusted(5, 5, -5, -5);
            switch (i) {
                case 0: {  // e-mail: an envelope
                    p.setPen(QPen(colors[i].darker(150), 1.2));
                    p.setBrush(Qt::white);
                    const QRectF env = inner.adjusted(0, 3, 0, -3);
                    p.drawRect(env);
                    p.drawPolyline(QPolygonF({env.topLeft(), env.center(), env.topRight()}));
                    break;
                }
                case 1:  // autorun CD: a disc
                case 2: {  // video disc: a disc with a play mark
                    p.setPen(QPen(QColor(0x60, 0x60, 0x70), 1));
                    QRadialGradient disc(inner.center(), inner.width() / 2);
                    disc.setColorAt(0, QColor(0xf4, 0xf4, 0xff));
                    disc.setColorAt(0.6, QColor(0xc8, 0xd8, 0xf0));
                    disc.setColorAt(1, QColor(0xe8, 0xc8, 0xf0));
                    p.setBrush(disc);
                    p.drawEllipse(inner);
                    p.setBrush(colors[i]);
                    p.drawEllipse(inner.center(), 3, 3);
                    // adjusted(8, 8, 2, 2) shifts the play mark right and down from the disc's
                    // centre, letting it reach 2 units past the inner box.
                    if (i == 2) DrawGlyph(p, Glyph::Play, inner.adjusted(8, 8, 2, 2), Qt::white);
                    break;
                }
                case 4: {  // screen saver: a monitor with stars
                    p.setPen(QPen(Qt::white, 1.4));
                    p.setBrush(QColor(0x10, 0x20, 0x40));
                    p.drawRect(inner.adjusted(0, 1, 0, -5));
                    p.drawLine(inner.center() + QPointF(0, 8), inner.center() + QPointF(0, 10));
                    p.drawLine(QPointF(inner.left() + 5, inner.bottom()),
                               QPointF(inner.right() - 5, inner.bottom()));
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(0xff, 0xe8, 0x80));
                    p.drawEllipse(inner.topLeft() + QPointF(6, 6), 1.5, 1.5);
                    p.drawEllipse(inner.topLeft() + QPointF(13, 10), 1.2, 1.2);
                    p.drawEllipse(inner.topLeft() + QPointF(16, 5), 1.6, 1.6);
                    break;
                }
                case 5: {  // wallpaper: a monitor with a landscape
                    p.setPen(QPen(Qt::white, 1.4));
                    p.setBrush(QColor(0x8c, 0xc8, 0xf0));
                    const QRectF screen = inner.adjusted(0, 1, 0, -5);
                    p.drawRect(screen);
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(0x3c, 0x8c, 0x3c));
                    p.drawPolygon(QPolygonF({screen.bottomLeft(), QPointF(screen.left() + 7, screen.top() + 6),
                                             QPointF(screen.left() + 12, screen.top() + 10),
                                             QPointF(screen.right() - 4, screen.top() + 5),
                                             screen.bottomRight()}));
                    p.setPen(QPen(Qt::white, 1.4));
                    p.drawLine(QPointF(inner.left() + 5, inner.bottom()),
                               QPointF(inner.right() - 5, inner.bottom()));
                    break;
                }
                case 6: {  // backup zip: a box with a zipper
                    p.setPen(QPen(QColor(0x40, 0x30, 0x20), 1));
                    p.setBrush(QColor(0xe8, 0xcc, 0x90));
                    p.drawRect(inner);
                    // Five zipper teeth 3.6 units apart alternate between the centre line and 3
                    // units left of it.
                    for (int z = 0; z < 5; ++z) {
                        p.fillRect(QRectF(inner.center().x() - (z % 2 ? 0 : 3), inner.top() + 1 + z * 3.6, 3, 2),
                                   QColor(0x40, 0x30, 0x20));
                    }
                    break;
                }
                default: DrawGlyph(p, glyphs[i], inner, Qt::white); break;
            }
        }
    });
}

// A round gear button for the Create settings dialogs.
QImage SettingsButton(bool lit) {
    // lit gives a brighter fill, a GoldLight rim instead of Gold, and a paler gear.
    return KeyedPicture(24, 24, kKeyBlue, kDialogMatte, [&](QPainter& p) {
        QRadialGradient fill(QPointF(9, 8), 16);
        fill.setColorAt(0, lit ? QColor(0xc8, 0x74, 0x4c) : QColor(0x9c, 0x4a, 0x31));
        fill.setColorAt(1, lit ? QColor(0x7a, 0x30, 0x1e) : QColor(0x55, 0x1f, 0x14));
        p.setPen(QPen(lit ? GoldLight() : Gold(), 1.4));
        p.setBrush(fill);
        p.drawEllipse(QRectF(1, 1, 22, 22));
        DrawGlyph(p, Glyph::Gear, QRectF(5, 5, 14, 14), lit ? QColor(0xff, 0xf6, 0xdc) : GoldLight());
    });
}

// The album view's Edit and Setting buttons at notice size.
QImage NoticePicture(Glyph glyph) {
    // The same round design as the unlit settings button, at 22 pixels with a 12-unit glyph.
    return KeyedPicture(22, 22, kKeyBlue, kDialogMatte, [&](QPainter& p) {
        QRadialGradient fill(QPointF(8, 7), 15);
        fill.setColorAt(0, QColor(0x9c, 0x4a, 0x31));
        fill.setColorAt(1, QColor(0x55, 0x1f, 0x14));
        p.setPen(QPen(Gold(), 1.2));
        p.setBrush(fill);
        p.drawEllipse(QRectF(1, 1, 20, 20));
        DrawGlyph(p, glyph, QRectF(5, 5, 12, 12), GoldLight());
    });
}

// The "Processing!" clock: a gold-rimmed face whose hand goes round once in 12 frames.
std::string ClockGif() {
    constexpr int kSize = 32;
    constexpr int kFrames = 12;
    // Index 0 is transparent; the rest is a colour cube plus a grey ramp.
    std::vector<QRgb> palette = {qRgb(0xf0, 0xf0, 0xf0)};
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) palette.push_back(qRgb(r * 51, g * 51, b * 51));
    for (int i = 0; i < 39; ++i) palette.push_back(qRgb(i * 255 / 38, i * 255 / 38, i * 255 / 38));
    // The search starts at index 1, so an opaque pixel never maps to the transparent index.
    // Squared differences are weighted 3, 4 and 2 for red, green and blue. On a tie the lower
    // index wins, because only a strictly smaller distance replaces it.
    const auto nearest = [&](QRgb c) {
        int best = 1;
        int bestDistance = 1 << 30;
        for (int i = 1; i < static_cast<int>(palette.size()); ++i) {
            const int dr = qRed(c) - qRed(palette[i]);
            const int dg = qGreen(c) - qGreen(palette[i]);
            const int db = qBlue(c) - qBlue(palette[i]);
            const int d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return static_cast<uint8_t>(best);
    };
    std::vector<GifFrame> frames;
    for (int f = 0; f < kFrames; ++f) {
        QImage art(kSize, kSize, QImage::Format_ARGB32);
        art.fill(Qt::transparent);
        {
            QPainter p(&art);
            Smooth(p);
            const QPointF c(16, 16);
            p.setPen(QPen(QColor(0x99, 0x66, 0x33), 2.5));
            p.setBrush(QColor(0xff, 0xff, 0xee));
            p.drawEllipse(c, 14, 14);
            p.setPen(QPen(QColor(0x66, 0x33, 0x00), 1.4));
            // h = 0, 3, 6 and 9 give ticks at the top, right, bottom and left, from radius 9.5 to
            // 12.
            for (int h = 0; h < 12; h += 3) {
                const double a = h * M_PI / 6;
                p.drawLine(c + QPointF(std::sin(a), -std::cos(a)) * 9.5,
                           c + QPointF(std::sin(a), -std::cos(a)) * 12);
            }
            p.setPen(QPen(QColor(0x33, 0x00, 0x00), 2.4, Qt::SolidLine, Qt::RoundCap));
            // The short hand moves pi/30 (6 degrees) per frame, 66 degrees by frame 11. The long
            // hand below moves 30 degrees per frame and goes all the way round in 12 frames.
            p.drawLine(c, c + QPointF(std::sin(f * M_PI / 30), -std::cos(f * M_PI / 30)) * 6.5);
            p.setPen(QPen(QColor(0xcc, 0x33, 0x00), 1.8, Qt::SolidLine, Qt::RoundCap));
            const double a = f * 2 * M_PI / kFrames;
            p.drawLine(c, c + QPointF(std::sin(a), -std::cos(a)) * 10.5);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x33, 0x00, 0x00));
            p.drawEllipse(c, 1.8, 1.8);
        }
        GifFrame frame;
        frame.delayCs = 10;
        frame.pixels.resize(kSize * kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const QRgb px = art.pixel(x, y);
                // Alpha below 128 becomes the transparent index, so antialiased edge pixels end up
                // either fully clear or fully opaque.
                frame.pixels[static_cast<size_t>(y * kSize + x)] = qAlpha(px) < 128 ? 0 : nearest(px);
            }
        }
        frames.push_back(std::move(frame));
    }
    // 12 frames at 10 hundredths of a second make one 1.2-second turn, which the GIF repeats
    // forever.
    return EncodeGif(kSize, kSize, palette, frames, 0);
}

}  // namespace

void AddIcons(DataSet& set) {
    struct Small {
        const char* name;
        Emblem emblem;
        bool open;
    };
    // The names ending in o are open-folder pictures drawn with the same emblem as their closed
    // partner.
    const Small smalls[] = {
        {"list_f1", Emblem::Star, false},    {"list_f1o", Emblem::Star, true},
        {"list_f2", Emblem::Lock, false},    {"list_f2u", Emblem::Unlock, false},
        {"list_f2uo", Emblem::Unlock, true}, {"list_f3", Emblem::None, false},
        {"list_f3o", Emblem::None, true},    {"list_f4", Emblem::Note, false},
        {"list_f4o", Emblem::Note, true},    {"list_a1", Emblem::Photo, false},
        {"list_a1o", Emblem::Photo, true},   {"list_a2", Emblem::Note, false},
        {"list_a2o", Emblem::Note, true},    {"list_f5", Emblem::UpArrow, false},
    };
    for (const Small& s : smalls) {
        set.skin[std::string("bkimage/") + s.name + ".bmp"] = EncodeBmp24(SmallFolder(s.emblem, s.open));
    }
    // The sizes are numbered 2 to 4 in the file names: list_av2.bmp is 56x42 and list_av4.bmp is
    // 120x90. av holds photos, wv a note and fv a plain folder.
    const QSize sizes[] = {{56, 42}, {80, 60}, {120, 90}};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 2) + ".bmp";
        const QSize z = sizes[i];
        set.skin["bkimage/list_av" + n] = EncodeBmp24(LargeFolder(z.width(), z.height(), Emblem::Photo));
        set.skin["bkimage/list_wv" + n] = EncodeBmp24(LargeFolder(z.width(), z.height(), Emblem::Note));
        set.skin["bkimage/list_fv" + n] = EncodeBmp24(LargeFolder(z.width(), z.height(), Emblem::None));
    }
    set.skin["bkimage/btn_create.bmp"] = EncodeBmp24(CreateStrip());
    // "on" is the settings button's normal picture and "off" its hover picture.
    set.skin["bkimage/btn_set_on.bmp"] = EncodeBmp24(SettingsButton(false));
    set.skin["bkimage/btn_set_off.bmp"] = EncodeBmp24(SettingsButton(true));
    set.skin["bkimage/edit.bmp"] = EncodeBmp24(NoticePicture(Glyph::Pencil));
    set.skin["bkimage/setting.bmp"] = EncodeBmp24(NoticePicture(Glyph::Gear));
    // The clock is stored as an animated GIF, not a BMP like the other pictures.
    set.skin["bkimage/time.gif"] = ClockGif();
}

}  // namespace datagen
