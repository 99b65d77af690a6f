/*
 * Paints every picture a book theme needs and stores the encoded images in the data set. AllThemes
 * builds the theme list once, joining each inside-theme name with a local design table, that
 * name's page colour and whether it is also a cover theme. Page, Strip and the preview functions
 * draw from one Theme. Each layers a diagonal fill, the theme's motif, depth shading, the spine,
 * and a title plate or glyph. The random placements come from a generator seeded by the theme name
 * and a salt, so every run paints the same pictures. AddThemes chooses which pictures each theme
 * gets and under which paths.
 */
#include "data/Themes.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "core/formats/ThemeTables.h"
#include "data/DataSet.h"
#include "data/Encoders.h"
#include "data/Look.h"

namespace datagen {

namespace {

// Takes the colour by value, so the caller's colour keeps its alpha.
QColor Alpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

// Same pictures on every run: the generator's output only changes when its code does.
std::mt19937 SeededRandom(const std::string& name, int salt) {
    // Hashes the name byte by byte with xor and multiply, starting from a value mixed with salt.
    // The same name with a different salt gives an unrelated sequence, and changing either one
    // changes every placement drawn from it.
    uint32_t h = 2166136261u ^ static_cast<uint32_t>(salt);
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    return std::mt19937(h);
}

double Uniform(std::mt19937& rng, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// Builds a pointed oval from two mirrored cubic curves, running from (0, -size) at the top to (0,
// size) at the bottom and centred on the origin.
QPainterPath LeafPath(double size) {
    QPainterPath leaf;
    leaf.moveTo(0, -size);
    leaf.cubicTo(size * 0.7, -size * 0.5, size * 0.6, size * 0.5, 0, size);
    leaf.cubicTo(-size * 0.6, size * 0.5, -size * 0.7, -size * 0.5, 0, -size);
    return leaf;
}

// Builds a 12-point star starting straight up at 30-degree steps. The radii alternate between lobe
// tips and notches, scaled by s.
QPainterPath MaplePath(double s) {
    QPolygonF poly;
    const double radii[] = {1.0, 0.45, 0.8, 0.4, 0.95, 0.35, 0.55, 0.35, 0.95, 0.4, 0.8, 0.45};
    for (int i = 0; i < 12; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 6;
        poly << QPointF(std::cos(a), std::sin(a)) * radii[i] * s;
    }
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    return path;
}

// Builds a heart with its tip at (0, 0.9 s) and its top notch at (0, -0.45 s), drawn as two
// mirrored cubics.
QPainterPath HeartPath(double s) {
    QPainterPath shape;
    shape.moveTo(0, s * 0.9);
    shape.cubicTo(-s * 1.3, 0, -s * 0.9, -s * 1.1, 0, -s * 0.45);
    shape.cubicTo(s * 0.9, -s * 1.1, s * 1.3, 0, 0, s * 0.9);
    return shape;
}

// Draws six spokes 60 degrees apart. Each spoke gets a V-shaped branch that starts 55% of the way
// out and splays sideways by 0.22 r.
void Snowflake(QPainter& p, QPointF c, double r, const QColor& color) {
    p.setPen(QPen(color, std::max(1.0, r / 7), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        const QPointF d(std::cos(a), std::sin(a));
        const QPointF n(-d.y(), d.x());
        p.drawLine(c, c + d * r);
        p.drawLine(c + d * r * 0.55, c + d * r * 0.8 + n * r * 0.22);
        p.drawLine(c + d * r * 0.55, c + d * r * 0.8 - n * r * 0.22);
    }
}

// Each petal is an ellipse above the centre, rotated into place. The save and restore keep the
// rotations from adding up between petals.
void Flower(QPainter& p, QPointF c, double r, const QColor& petal, const QColor& heart, int petals) {
    p.setPen(Qt::NoPen);
    p.setBrush(petal);
    for (int i = 0; i < petals; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 360.0 / petals);
        p.drawEllipse(QPointF(0, -r * 0.55), r * 0.36, r * 0.55);
        p.restore();
    }
    p.setBrush(heart);
    p.drawEllipse(c, r * 0.28, r * 0.28);
}

void Rose(QPainter& p, QPointF c, double r, const QColor& color) {
    p.setPen(QPen(color.darker(140), std::max(1.0, r / 12)));
    // Draws the largest ellipse first so the smaller ones stay visible. Even rings (4 and 2) use
    // the lighter shade, and odd rings (3 and 1) the base colour.
    for (int i = 4; i >= 1; --i) {
        p.setBrush(i % 2 ? color : color.lighter(115));
        p.drawEllipse(c, r * i / 4.0, r * i / 4.2);
    }
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, so this arc starts at 30 degrees and sweeps 240
    // degrees.
    p.drawArc(QRectF(c.x() - r * 0.5, c.y() - r * 0.45, r, r * 0.9), 30 * 16, 240 * 16);
}

// The pad sits below the origin and the toes above it, so an angle of 0 points the toes toward
// negative y.
void Paw(QPainter& p, QPointF c, double s, double angle, const QColor& color) {
    p.save();
    p.translate(c);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(0, s * 0.35), s * 0.55, s * 0.45);
    for (int i = 0; i < 4; ++i) {
        // The four toes fan out at -65, -22, 21 and 64 degrees from straight up.
        const double a = (-65 + i * 43) * M_PI / 180;
        p.drawEllipse(QPointF(std::sin(a) * s * 0.75, -std::cos(a) * s * 0.62), s * 0.19, s * 0.24);
    }
    p.restore();
}

void Cloud(QPainter& p, QPointF c, double s, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(c + QPointF(-s * 0.6, 0), s * 0.55, s * 0.4);
    p.drawEllipse(c + QPointF(0, -s * 0.25), s * 0.6, s * 0.55);
    p.drawEllipse(c + QPointF(s * 0.65, 0), s * 0.5, s * 0.38);
    p.drawRoundedRect(QRectF(c.x() - s * 1.1, c.y() - s * 0.05, s * 2.2, s * 0.42), s * 0.2, s * 0.2);
}

void Dandelion(QPainter& p, QPointF c, double r, const QColor& color) {
    p.setPen(QPen(Alpha(color, 200), std::max(0.8, r / 30)));
    // Draws 28 evenly spaced seed stalks, each ending in a small dot, with a solid centre drawn
    // last.
    for (int i = 0; i < 28; ++i) {
        const double a = i * 2 * M_PI / 28;
        const QPointF tip = c + QPointF(std::cos(a), std::sin(a)) * r;
        p.drawLine(c, tip);
        p.drawEllipse(tip, r * 0.06, r * 0.06);
    }
    p.setBrush(color);
    p.drawEllipse(c, r * 0.1, r * 0.1);
}

void Seigaiha(QPainter& p, const QRectF& area, double r, const QColor& line, const QColor& fill) {
    // Rows are r / 2 apart, and odd rows shift by r so the fans interlock. The loop runs one
    // radius past the bottom so no gap shows.
    for (int row = 0; row * r * 0.5 < area.height() + r; ++row) {
        const double y = area.top() + row * r * 0.5;
        const double shift = (row % 2) ? r : 0;
        for (double x = area.left() - 2 * r + shift; x < area.right() + r; x += 2 * r) {
            // Each fan is four nested upper half-discs, largest first; k = 4 has radius r. Fills
            // alternate between fill and a lighter line colour.
            for (int k = 4; k >= 1; --k) {
                p.setPen(QPen(line, std::max(1.0, r / 14)));
                p.setBrush(k % 2 ? fill : line.lighter(170));
                p.drawPie(QRectF(x - r * k / 4.0, y - r * k / 4.0, r * k / 2.0, r * k / 2.0), 0, 180 * 16);
            }
        }
    }
}

// The hull is a trapezoid below base, and two triangular sails stand above it on either side of
// the mast line.
void Sailboat(QPainter& p, QPointF base, double s) {
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0x7a4a2a));
    QPainterPath hull;
    hull.moveTo(base + QPointF(-s, 0));
    hull.lineTo(base + QPointF(s, 0));
    hull.lineTo(base + QPointF(s * 0.7, s * 0.3));
    hull.lineTo(base + QPointF(-s * 0.75, s * 0.3));
    hull.closeSubpath();
    p.drawPath(hull);
    p.setBrush(Hex(0xfffaf0));
    p.drawPolygon(QPolygonF({base + QPointF(-s * 0.05, -s * 1.6), base + QPointF(-s * 0.05, -s * 0.1),
                             base + QPointF(-s * 0.85, -s * 0.1)}));
    p.setBrush(Hex(0xf0e0c0));
    p.drawPolygon(QPolygonF({base + QPointF(s * 0.05, -s * 1.4), base + QPointF(s * 0.05, -s * 0.1),
                             base + QPointF(s * 0.7, -s * 0.1)}));
}

// The gull is two quadratic arcs meeting at c, with the wings raised 0.6 s above their tips.
void Gull(QPainter& p, QPointF c, double s, const QColor& color) {
    p.setPen(QPen(color, std::max(1.0, s / 8), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath w;
    w.moveTo(c + QPointF(-s, 0));
    w.quadTo(c + QPointF(-s * 0.5, -s * 0.6), c);
    w.quadTo(c + QPointF(s * 0.5, -s * 0.6), c + QPointF(s, 0));
    p.drawPath(w);
}

// The theme's pattern over `area`; `scale` 1 is cover size, `density` thins it on back covers.
void DrawMotif(QPainter& p, const Theme& t, const QRectF& area, double scale, double density,
               int salt) {
    auto rng = SeededRandom(t.name, salt);
    // The shape count grows with area and density and shrinks with the square of scale. A 900 by
    // 600 area at scale 1 gives 60 shapes at density 1, and 27 at the back cover's 0.45.
    const int count = static_cast<int>(std::lround(area.width() * area.height() / 9000.0 * density / (scale * scale)));
    // Each call takes two draws from rng. Reordering spot() calls against other draws moves every
    // later shape.
    const auto spot = [&] {
        return QPointF(Uniform(rng, area.left(), area.right()), Uniform(rng, area.top(), area.bottom()));
    };
    p.save();
    // The clip cuts off shapes that cross the area's edges, and the restore at the end removes it.
    p.setClipRect(area);
    switch (t.motif) {
        case Motif::Leaves:
        case Motif::FallingLeaves: {
            const QColor tones[] = {Hex(0xd9661f), Hex(0xe8a22c), Hex(0xb8401c), Hex(0xc98a2e), Hex(0x8a3a16)};
            for (int i = 0; i < count; ++i) {
                p.save();
                p.translate(spot());
                p.rotate(Uniform(rng, 0, 360));
                const double s = Uniform(rng, 14, 30) * scale;
                p.setPen(Qt::NoPen);
                // Colours cycle through the five tones by index. Leaves get maple shapes at alpha
                // 170, while FallingLeaves get smaller plain leaves at alpha 210.
                p.setBrush(Alpha(tones[i % 5], t.motif == Motif::Leaves ? 170 : 210));
                p.drawPath(t.motif == Motif::Leaves ? MaplePath(s) : LeafPath(s * 0.8));
                // A darker vein is drawn through each shape in the same rotated frame.
                p.setPen(QPen(Alpha(tones[i % 5].darker(150), 160), std::max(0.8, scale)));
                p.drawLine(QPointF(0, -s * 0.6), QPointF(0, s * 1.1));
                p.restore();
            }
            break;
        }
        case Motif::Nature: {
            const QColor tones[] = {Hex(0x3c8a3a), Hex(0x68a84a), Hex(0x2c6a30), Hex(0x8cc060)};
            for (int i = 0; i < count; ++i) {
                p.save();
                p.translate(spot());
                p.rotate(Uniform(rng, -60, 60));
                p.setPen(Qt::NoPen);
                p.setBrush(Alpha(tones[i % 4], 180));
                const double s = Uniform(rng, 14, 28) * scale;
                p.drawPath(LeafPath(s));
                p.setPen(QPen(Alpha(Hex(0xe8f4d0), 150), std::max(0.8, scale)));
                p.drawLine(QPointF(0, -s * 0.8), QPointF(0, s * 0.8));
                p.restore();
            }
            break;
        }
        case Motif::Snow:
        case Motif::SnowPurple:
            for (int i = 0; i < count; ++i) {
                // The radius is drawn before the position, and every third item is a full
                // snowflake while the rest are small dots.
                const double r = Uniform(rng, 6, 20) * scale;
                if (i % 3 == 0) {
                    Snowflake(p, spot(), r, Alpha(Qt::white, 230));
                } else {
                    p.setPen(Qt::NoPen);
                    p.setBrush(Alpha(Qt::white, 200));
                    p.drawEllipse(spot(), r * 0.18, r * 0.18);
                }
            }
            break;
        case Motif::Paws: {
            // A bear's trail across the cover, left and right feet in turn.
            const double step = 64 * scale;
            const QPointF from(area.left() + area.width() * 0.05, area.bottom() - area.height() * 0.08);
            const QPointF to(area.right() - area.width() * 0.04, area.top() + area.height() * 0.1);
            // along is the unit direction of the trail from near the bottom-left to near the
            // top-right, and side is perpendicular to it.
            const QPointF along = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
            const QPointF side(-along.y(), along.x());
            // Adding 90 degrees turns Paw's toes, which point toward negative y, onto the
            // direction of travel.
            const double angle = std::atan2(along.y(), along.x()) * 180 / M_PI + 90;
            // The trail has floor(length / step) + 1 prints, because k runs from 0 to steps
            // inclusive. Prints alternate 18 * scale to either side of the line.
            const int steps = static_cast<int>(std::hypot(to.x() - from.x(), to.y() - from.y()) / step);
            for (int k = 0; k <= steps; ++k) {
                const QPointF c = from + along * (k * step) + side * ((k % 2 ? 1 : -1) * 18 * scale);
                Paw(p, c, 19 * scale, angle, Alpha(Hex(0x5a3418), 170));
            }
            break;
        }
        case Motif::Linen:
            for (double x = area.left(); x < area.right(); x += 3 * scale) {
                // Each thread line gets its own alpha between 28 and 52, drawn from rng, which
                // gives the weave its unevenness.
                p.setPen(QPen(Alpha(Hex(0x8a7a5a), 28 + static_cast<int>(Uniform(rng, 0, 24))), 1));
                p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
            }
            for (double y = area.top(); y < area.bottom(); y += 3 * scale) {
                p.setPen(QPen(Alpha(Hex(0x8a7a5a), 28 + static_cast<int>(Uniform(rng, 0, 24))), 1));
                p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
            }
            break;
        case Motif::Cyber: {
            p.setPen(QPen(Alpha(Hex(0x40e0ff), 70), 1));
            for (double x = area.left(); x < area.right(); x += 28 * scale) p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
            for (double y = area.top(); y < area.bottom(); y += 28 * scale) p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
            // The globe sits right of centre with a radius of 36% of the shorter side.
            const QPointF c = area.center() + QPointF(area.width() * 0.18, 0);
            const double r = std::min(area.width(), area.height()) * 0.36;
            p.setPen(QPen(Alpha(Hex(0x70f0ff), 170), 1.6 * scale));
            p.setBrush(Alpha(Hex(0x0a3a6a), 120));
            p.drawEllipse(c, r, r);
            p.setBrush(Qt::NoBrush);
            // The meridians are ellipses of full height and widths r/4, r/2 and 3r/4.
            for (int i = 1; i < 4; ++i) p.drawEllipse(c, r * i / 4.0, r);
            for (int i = -2; i <= 2; ++i) {
                const double y = c.y() + r * i / 3.0;
                // Latitude lines at offsets of r * i / 3 are clipped to the circle by the
                // half-chord. At i = 2 that is r * sqrt(5) / 3, about 0.75 r. The max keeps the
                // root from going negative.
                const double half = std::sqrt(std::max(0.0, r * r - (y - c.y()) * (y - c.y())));
                p.drawLine(QPointF(c.x() - half, y), QPointF(c.x() + half, y));
            }
            p.setPen(Qt::NoPen);
            p.setBrush(Alpha(Hex(0xb0ffff), 200));
            for (int i = 0; i < count / 3; ++i) p.drawEllipse(spot(), 2 * scale, 2 * scale);
            break;
        }
        case Motif::Dandelion:
            // Draws at least two dandelions. Each stem is drawn first, hanging three radii below
            // the head, so the head covers its top.
            for (int i = 0; i < std::max(2, count / 5); ++i) {
                const QPointF c = spot();
                const double r = Uniform(rng, 24, 48) * scale;
                p.setPen(QPen(Alpha(Hex(0x7a9a5a), 160), 1.5 * scale));
                p.drawLine(c, c + QPointF(Uniform(rng, -20, 20) * scale, r * 3));
                Dandelion(p, c, r, Alpha(Qt::white, 235));
            }
            break;
        case Motif::Hearts:
            for (int i = 0; i < count; ++i) {
                p.save();
                p.translate(spot());
                p.rotate(Uniform(rng, -25, 25));
                p.setPen(Qt::NoPen);
                p.setBrush(Alpha(i % 3 ? Hex(0xd8283c) : Hex(0xff8098), 190));
                p.drawPath(HeartPath(Uniform(rng, 10, 26) * scale));
                p.restore();
            }
            break;
        case Motif::DreamSky:
            p.setPen(Qt::NoPen);
            for (int i = 0; i < count; ++i) {
                p.setBrush(Alpha(Hex(0xfff8d0), 220));
                p.drawEllipse(spot(), 1.6 * scale, 1.6 * scale);
            }
            // Draws the stars first, then at least one cloud over them.
            for (int i = 0; i < std::max(1, count / 8); ++i) Cloud(p, spot(), Uniform(rng, 40, 80) * scale, Alpha(Qt::white, 170));
            p.setBrush(Alpha(Hex(0xfff4c0), 230));
            p.drawEllipse(QPointF(area.right() - 120 * scale, area.top() + 110 * scale), 42 * scale, 42 * scale);
            p.setBrush(Alpha(t.dark, 255));
            // A disc in the theme's dark colour, offset up and right over the pale disc, leaves a
            // crescent showing.
            p.drawEllipse(QPointF(area.right() - 100 * scale, area.top() + 98 * scale), 38 * scale, 38 * scale);
            break;
        case Motif::Japanese:
            // The wave band covers the bottom 28% and runs 2% past the bottom edge, where the clip
            // cuts it.
            Seigaiha(p, QRectF(area.left(), area.bottom() - area.height() * 0.28, area.width(), area.height() * 0.3),
                     34 * scale, Alpha(Hex(0x2a4a7a), 170), Alpha(Hex(0xf4ecd8), 255));
            p.setPen(Qt::NoPen);
            p.setBrush(Hex(0xc8283a));
            p.drawEllipse(QPointF(area.left() + area.width() * 0.72, area.top() + area.height() * 0.3), 70 * scale, 70 * scale);
            // Draws at least three five-petal flowers, scattered after the red disc so they lie
            // over it.
            for (int i = 0; i < std::max(3, count / 4); ++i) {
                Flower(p, spot(), Uniform(rng, 8, 16) * scale, Alpha(Hex(0xf6b8c8), 220), Hex(0xc83a5a), 5);
            }
            break;
        case Motif::MexicanChecks: {
            const QColor stripes[] = {Hex(0xd8283a), Hex(0xf0b020), Hex(0x2a9a4a), Hex(0x2a6ac8), Hex(0xe86a1a), Hex(0x8a2a9a)};
            const double w = 34 * scale;
            for (int i = 0; area.left() + i * w < area.right(); ++i) {
                // The vertical stripes cycle through six colours, and the horizontal stripes use
                // the same colours offset by three, so each crossing mixes two different colours.
                p.fillRect(QRectF(area.left() + i * w, area.top(), w, area.height()), Alpha(stripes[i % 6], 120));
            }
            for (int j = 0; area.top() + j * w < area.bottom(); ++j) {
                p.fillRect(QRectF(area.left(), area.top() + j * w, area.width(), w), Alpha(stripes[(j + 3) % 6], 90));
            }
            p.setPen(QPen(Alpha(Qt::white, 150), 2 * scale, Qt::DotLine));
            for (int j = 0; area.top() + j * w < area.bottom(); ++j) {
                p.drawLine(QPointF(area.left(), area.top() + j * w), QPointF(area.right(), area.top() + j * w));
            }
            break;
        }
        case Motif::PurpleChecks: {
            const double w = 30 * scale;
            // Every other column and row is tinted, and their overlaps come out darker, which
            // forms the checks.
            for (int i = 0; area.left() + i * w < area.right(); i += 2) {
                p.fillRect(QRectF(area.left() + i * w, area.top(), w, area.height()), Alpha(Hex(0x5a2a8a), 70));
            }
            for (int j = 0; area.top() + j * w < area.bottom(); j += 2) {
                p.fillRect(QRectF(area.left(), area.top() + j * w, area.width(), w), Alpha(Hex(0x5a2a8a), 70));
            }
            break;
        }
        case Motif::Roses:
            for (int i = 0; i < std::max(3, count / 3); ++i) {
                const QPointF c = spot();
                const double r = Uniform(rng, 16, 32) * scale;
                p.setPen(Qt::NoPen);
                p.setBrush(Alpha(Hex(0x5a9a4a), 200));
                p.save();
                // The leaf is drawn first, below and right of the rose and turned 40 degrees, so
                // the rose covers its base.
                p.translate(c + QPointF(r, r * 0.4));
                p.rotate(40);
                p.drawPath(LeafPath(r * 0.5));
                p.restore();
                Rose(p, c, r, Alpha(Hex(0xe0507a), 235));
            }
            break;
        case Motif::Sailing: {
            // The sea fills the lower third from the horizon down, and the clouds stay above
            // horizon - 120 * scale.
            const double horizon = area.top() + area.height() * 0.66;
            QLinearGradient sea(0, horizon, 0, area.bottom());
            sea.setColorAt(0, Hex(0x2a6aa8));
            sea.setColorAt(1, Hex(0x123a6a));
            p.fillRect(QRectF(area.left(), horizon, area.width(), area.bottom() - horizon), sea);
            p.setPen(QPen(Alpha(Qt::white, 90), 1.5 * scale));
            for (int i = 0; i < count; ++i) {
                const QPointF w(Uniform(rng, area.left(), area.right()), Uniform(rng, horizon + 6 * scale, area.bottom()));
                p.drawLine(w, w + QPointF(18 * scale, 0));
            }
            for (int i = 0; i < std::max(1, count / 10); ++i) Cloud(p, QPointF(Uniform(rng, area.left(), area.right()), Uniform(rng, area.top(), horizon - 120 * scale)), Uniform(rng, 30, 60) * scale, Alpha(Qt::white, 200));
            // The boat and gulls sit at fixed fractions of the area and use no random draws.
            Sailboat(p, QPointF(area.left() + area.width() * 0.8, horizon + 14 * scale), 78 * scale);
            for (int i = 0; i < 3; ++i) Gull(p, QPointF(area.left() + area.width() * (0.3 + 0.1 * i), area.top() + area.height() * (0.25 + 0.06 * i)), 12 * scale, Alpha(Hex(0x2a3a4a), 200));
            break;
        }
        case Motif::Plain:
            p.setPen(QPen(Alpha(t.accent, 160), 1.5 * scale));
            p.setBrush(Qt::NoBrush);
            // Draws two frames inset 24 and 31 times scale, in the accent colour.
            p.drawRect(area.adjusted(24 * scale, 24 * scale, -24 * scale, -24 * scale));
            p.drawRect(area.adjusted(31 * scale, 31 * scale, -31 * scale, -31 * scale));
            break;
        case Motif::Blossoms:
            // Draws at least three flowers, with petals alternating between yellow and white by
            // index.
            for (int i = 0; i < std::max(3, count / 2); ++i) {
                Flower(p, spot(), Uniform(rng, 12, 28) * scale, Alpha(i % 2 ? Hex(0xfff4a0) : Hex(0xffffff), 230),
                       Hex(0xe8901a), 5);
            }
            break;
    }
    p.restore();
}

void FillCover(QPainter& p, const Theme& t, const QRectF& area) {
    // Fades diagonally from the light colour at the top-left to the dark colour at the
    // bottom-right.
    QLinearGradient fill(area.topLeft(), area.bottomRight());
    fill.setColorAt(0, t.light);
    fill.setColorAt(1, t.dark);
    p.fillRect(area, fill);
}

// The spine side of a cover: darker, with two tooled lines in the accent colour.
void DrawSpine(QPainter& p, const Theme& t, double height, double scale) {
    // The shadow fades out across kStripWidth * scale, most of it within the first 85%. The two
    // tooled lines sit at 78 and 84, also scaled.
    QLinearGradient shade(0, 0, kStripWidth * scale, 0);
    shade.setColorAt(0, QColor(0, 0, 0, 110));
    shade.setColorAt(0.85, QColor(0, 0, 0, 40));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, kStripWidth * scale, height), shade);
    p.setPen(QPen(Alpha(t.accent, 220), 2 * scale));
    p.drawLine(QPointF(78 * scale, 0), QPointF(78 * scale, height));
    p.setPen(QPen(Alpha(t.accent, 160), 1 * scale, Qt::DashLine));
    p.drawLine(QPointF(84 * scale, 0), QPointF(84 * scale, height));
}

// Text on the cream title plate: the accent when it is dark enough to read, else the cover's
// dark colour.
QColor Ink(const Theme& t) {
    // An accent with lightness below 110 is used as is; otherwise the cover's dark colour is
    // tried. If that is also 110 or lighter, it is darkened with a factor of 220, so pale themes
    // still get readable ink.
    const QColor ink = t.accent.lightness() < 110 ? t.accent : t.dark;
    return ink.lightness() < 110 ? ink : ink.darker(220);
}

// The book's depth: darker toward the edges, and a tooled double frame.
void DrawCoverFrame(QPainter& p, const Theme& t, const QRectF& area) {
    // The vignette stays clear out to 55% of a radius of 0.62 times the width, then darkens toward
    // the corners.
    QRadialGradient vignette(area.center(), area.width() * 0.62);
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 70));
    p.fillRect(area, vignette);
    // The frame clears the spine strip on the left by 22 pixels and sits 22 pixels in from the
    // other edges. These values are unscaled, which suits Page's scale of 1.
    const QRectF frame = area.adjusted(kStripWidth + 22, 22, -22, -22);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Alpha(t.accent, 200), 2.5));
    p.drawRoundedRect(frame, 10, 10);
    p.setPen(QPen(Alpha(t.accent, 150), 1));
    p.drawRoundedRect(frame.adjusted(7, 7, -7, -7), 6, 6);
}

void DrawTitlePlate(QPainter& p, const Theme& t, double scale) {
    // The 430 by 170 plate is centred on (534, 311) times scale, the same column the back page's
    // glyph is centred on.
    const QRectF plate(QPointF(534 - 215, 311 - 85) * scale, QSizeF(430, 170) * scale);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    // The shadow is a copy of the plate offset by 4 and 5 and drawn first, so the plate covers all
    // but its lower-right edge.
    p.drawRoundedRect(plate.translated(4 * scale, 5 * scale), 14 * scale, 14 * scale);
    p.setBrush(Hex(0xfcf6e8));
    p.setPen(QPen(Ink(t), 3 * scale));
    p.drawRoundedRect(plate, 14 * scale, 14 * scale);
    p.setPen(QPen(Ink(t), 1.2 * scale));
    p.drawRoundedRect(plate.adjusted(9 * scale, 9 * scale, -9 * scale, -9 * scale), 9 * scale, 9 * scale);
    // The title and the theme's name are written on the plate, in the frame's ink, by the
    // program that reads the page (in its user's language).
}

// The layers are painted in order, each over the last: fill, motif, vignette and frame, spine,
// then the title plate or glyph. The back cover uses density 0.45 and salt 2, so its pattern is
// sparser and laid out differently from the front.
QImage Page(const Theme& t, bool front) {
    QImage image(kPageWidth, kPageHeight, QImage::Format_RGB32);
    QPainter p(&image);
    Smooth(p);
    const QRectF area(0, 0, kPageWidth, kPageHeight);
    FillCover(p, t, area);
    DrawMotif(p, t, area, 1.0, front ? 1.0 : 0.45, front ? 1 : 2);
    DrawCoverFrame(p, t, area);
    DrawSpine(p, t, kPageHeight, 1.0);
    if (front) {
        DrawTitlePlate(p, t, 1.0);
    } else {
        DrawGlyph(p, Glyph::Book, QRectF(534 - 22, kPageHeight - 90, 44, 44), Alpha(t.accent, 230));
    }
    return image;
}

// The binding strip of an inside page: a band of the cover's cloth where the page is bound in,
// with its tooled edge, fading into the page colour so that its right edge meets the page
// seamlessly.
QImage Strip(const Theme& t, int height) {
    // The band is the width of cover cloth drawn into the strip. The rest of the strip keeps the
    // page colour it is filled with.
    constexpr int kBand = 62;
    QImage image(kStripWidth, height, QImage::Format_RGB32);
    image.fill(t.page);
    QPainter p(&image);
    Smooth(p);
    // The band is ARGB so the fade below can give it transparency before it is drawn over the page
    // colour.
    QImage band(kBand, height, QImage::Format_ARGB32);
    band.fill(Qt::transparent);
    {
        QPainter b(&band);
        Smooth(b);
        const QRectF area(0, 0, kBand, height);
        FillCover(b, t, area);
        // The band's motif is drawn smaller and denser than on the covers, with salt 3. Plain
        // themes get no pattern on the band.
        if (t.motif != Motif::Plain) DrawMotif(b, t, area, 0.55, 1.4, 3);
        b.setPen(QPen(Alpha(t.accent, 210), 1.5));
        b.drawLine(QPointF(kBand - 16.5, 0), QPointF(kBand - 16.5, height));
        // Fade out toward the page.
        b.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(0, 0, kBand, 0);
        fade.setColorAt(0, QColor(0, 0, 0, 255));
        fade.setColorAt(0.7, QColor(0, 0, 0, 235));
        fade.setColorAt(1, QColor(0, 0, 0, 0));
        b.fillRect(area, fade);
    }
    p.drawImage(0, 0, band);
    // The binding's shadow at the spine, and the fold where the page leaves it.
    QLinearGradient spine(0, 0, 12, 0);
    spine.setColorAt(0, QColor(0, 0, 0, 80));
    spine.setColorAt(1, QColor(0, 0, 0, 0));
    // The first 12 columns get a spine shadow, and a faint fold shadow runs from 2 pixels before
    // the band's end to 14 pixels past it.
    p.fillRect(QRectF(0, 0, 12, height), spine);
    QLinearGradient fold(kBand - 2, 0, kBand + 14, 0);
    fold.setColorAt(0, QColor(0, 0, 0, 22));
    fold.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(kBand - 2, 0, 16, height), fold);
    return image;
}

}  // namespace

const std::vector<Theme>& AllThemes() {
    struct Look {
        const char* name;
        QColor dark, light, accent;
        Motif motif;
    };
    // The design of each theme; names and page colours come from the programs' own tables.
    static const Look looks[] = {
        {"Autumn Brown", Hex(0x5a3018), Hex(0xb07038), Hex(0xe0b060), Motif::Leaves},
        {"Snowy Day", Hex(0x6a9ac8), Hex(0xdcecf8), Hex(0x2a5a8a), Motif::Snow},
        {"Snowfall Purple", Hex(0x4a2a7a), Hex(0xa890d0), Hex(0xe8d8ff), Motif::SnowPurple},
        {"Bear Footprints", Hex(0xb08850), Hex(0xecd8a8), Hex(0x6a4020), Motif::Paws},
        {"Classic Linen", Hex(0xc8b898), Hex(0xf0e8d4), Hex(0x7a6040), Motif::Linen},
        {"Cyber Earth", Hex(0x061428), Hex(0x1a4a7a), Hex(0x70e0ff), Motif::Cyber},
        {"Dandelion Pink", Hex(0xd87aa0), Hex(0xf8d0e0), Hex(0x9a3a6a), Motif::Dandelion},
        {"Dedicated Hearts", Hex(0xf0a8b8), Hex(0xfff0f4), Hex(0xb01c34), Motif::Hearts},
        {"Dream Sky", Hex(0x1a2a6a), Hex(0x6a8ad8), Hex(0xfff0b0), Motif::DreamSky},
        {"Falling Leaves", Hex(0xc88a30), Hex(0xf8e0a0), Hex(0x8a4a10), Motif::FallingLeaves},
        {"Japanese Elegance", Hex(0xe8dcc0), Hex(0xfffaf0), Hex(0x9a1c2a), Motif::Japanese},
        {"Mexican Checks", Hex(0xf0d8a8), Hex(0xfff4dc), Hex(0x9a2a1a), Motif::MexicanChecks},
        {"Nature Green", Hex(0x2a5a2a), Hex(0x9ac878), Hex(0xf0f8d0), Motif::Nature},
        {"Pink Romance", Hex(0xe890b0), Hex(0xffe4ee), Hex(0xa01c4a), Motif::Roses},
        {"Purple Checks", Hex(0xb8a0e0), Hex(0xeee6ff), Hex(0x4a2a7a), Motif::PurpleChecks},
        {"Sailing Sky", Hex(0x5a9ad8), Hex(0xd8ecff), Hex(0x1a3a6a), Motif::Sailing},
        {"Simple Blue", Hex(0x2a5a9a), Hex(0x7aa8d8), Hex(0xe8f0ff), Motif::Plain},
        {"Yellow Blossom", Hex(0xe8b820), Hex(0xfff0a0), Hex(0x8a5a10), Motif::Blossoms},
        {"Special Plain", Hex(0xb8b8e0), Hex(0xf0f0ff), Hex(0x5a5a9a), Motif::Plain},
    };
    // The static is built on the first call only, and every call returns the same vector, in the
    // order of the inside-theme table.
    static const std::vector<Theme> themes = [] {
        std::vector<Theme> all;
        for (const std::string& name : themes::InsideThemes()) {
            const Look* look = nullptr;
            // The loop does not stop at a match, so if two designs share a name, the last one
            // wins.
            for (const Look& candidate : looks) {
                if (name == candidate.name) look = &candidate;
            }
            // A theme name with no design stops the generator.
            if (!look) {
                std::fprintf(stderr, "mnemora-datagen: no design for theme \"%s\"\n", name.c_str());
                std::abort();
            }
            // The page colour comes from the theme colour table as a COLORREF and is split into
            // its red, green and blue parts.
            const COLORREF page = GetThemeColor(name);
            all.push_back({name, look->dark, look->light, look->accent, look->motif,
                           themes::FindCoverTheme(name) != nullptr,
                           QColor(GetRValue(page), GetGValue(page), GetBValue(page))});
        }
        // Every cover theme must also be an inside theme, because only inside themes get a design;
        // otherwise the generator stops.
        for (const std::string& name : themes::CoverThemes()) {
            if (!themes::FindInsideTheme(name)) {
                std::fprintf(stderr, "mnemora-datagen: cover theme \"%s\" has no page design\n", name.c_str());
                std::abort();
            }
        }
        return all;
    }();
    return themes;
}

QImage CoverPage(const Theme& theme) { return Page(theme, true); }
QImage BackPage(const Theme& theme) { return Page(theme, false); }
QImage InsideStrip(const Theme& theme) { return Strip(theme, kPageHeight); }

QImage InsidePreview(const Theme& theme) {
    // An empty inside page at the size of the organizer's page box.
    QImage image(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
    image.fill(theme.page);
    QPainter p(&image);
    Smooth(p);
    // The strip is squeezed horizontally by the ratio of preview width to page width and drawn at
    // full preview height.
    const double scale = kPreviewWidth / static_cast<double>(kPageWidth);
    p.drawImage(QRectF(0, 0, kStripWidth * scale, kPreviewHeight), Strip(theme, kPageHeight));
    // The organizer centres each photo in a 124 x 93 box 8 pixels right of the middle; an
    // empty white mat there frames photos of any shape.
    const QRectF mat(kPreviewWidth / 2.0 + 8 - 64, kPreviewHeight / 2.0 - 48.5, 128, 97);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 28));
    p.drawRect(mat.translated(2, 2));
    p.setPen(QPen(QColor(0xc8, 0xc0, 0xb0), 1));
    p.setBrush(Qt::white);
    p.drawRect(mat);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel offset puts the 1-pixel border exactly on the outermost pixels.
    p.drawRect(QRectF(0.5, 0.5, kPreviewWidth - 1, kPreviewHeight - 1));
    return image;
}

QImage CoverPreview(const Theme& theme) {
    // The cover is stretched to the preview size without keeping its proportions.
    return CoverPage(theme).scaled(kPreviewWidth, kPreviewHeight, Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation);
}

// Draws one fixed picture, the same for every theme, used as the preview for a cover the user
// makes.
QImage UserEditedCoverPreview() {
    QImage image(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
    QPainter p(&image);
    Smooth(p);
    QLinearGradient fill(0, 0, kPreviewWidth, kPreviewHeight);
    fill.setColorAt(0, LeatherTop());
    fill.setColorAt(1, LeatherDark());
    p.fillRect(image.rect(), fill);
    p.setPen(QPen(Gold(), 1.2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(14, 8, kPreviewWidth - 22, kPreviewHeight - 16), 6, 6);
    DrawGlyph(p, Glyph::Pencil, QRectF(68, 18, 40, 40), GoldLight());
    p.setFont(LabelFont(12));
    p.setPen(Cream());
    p.drawText(QRectF(14, 60, kPreviewWidth - 22, 40), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("Your own cover"));
    return image;
}

void AddThemes(DataSet& set) {
    for (const Theme& theme : AllThemes()) {
        // Only cover themes get the front JPEG, the back JPEG and the cover preview. Every theme
        // gets the inside strip and the inside preview.
        if (theme.cover) {
            set.skin["coverpg/" + theme.name + ".jpg"] = EncodeJpeg(CoverPage(theme), 90);
            set.skin["backpg/" + theme.name + ".jpg"] = EncodeJpeg(BackPage(theme), 90);
            set.skin["bkimage/cover/" + theme.name + ".bmp"] = EncodeBmp24(CoverPreview(theme));
        }
        set.skin["insidepg/" + theme.name + ".bmp"] = EncodeBmp24(InsideStrip(theme));
        set.skin["bkimage/inside/" + theme.name + ".bmp"] = EncodeBmp24(InsidePreview(theme));
    }
    // The user-cover preview is added once, after all themes.
    set.skin["bkimage/cover/User Edited Cover.bmp"] = EncodeBmp24(UserEditedCoverPreview());
}

}  // namespace datagen
