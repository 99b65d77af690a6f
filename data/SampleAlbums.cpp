// samfolder.dat: the two sample albums a new Folder-Album starts with. The photos are rendered
// scenes with camera EXIF; one carries a description, one has an album page file beside it.

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "data/DataSet.h"
#include "data/Encoders.h"
#include "data/Exif.h"
#include "data/Look.h"
#include "data/Themes.h"

namespace datagen {

namespace {

// Every scene is drawn on a canvas of exactly this size, and the EXIF shot and the page slot below
// assume its 4:3 shape.
constexpr int kPhotoWidth = 1600;
constexpr int kPhotoHeight = 1200;

// Fills rows 0 to horizon+2 with a vertical gradient; the two extra rows overlap whatever is
// painted from the horizon down, so no black canvas row is left showing at the seam.
void Sky(QPainter& p, QColor top, QColor bottom, double horizon) {
    QLinearGradient g(0, 0, 0, horizon);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(QRectF(0, 0, kPhotoWidth, horizon + 2), g);
}

// A soft halo of radius 4r, alpha 160 at the centre fading to 0 at its rim, with a solid disc of
// radius r drawn over it; the pen is left off for later fills.
void Sun(QPainter& p, QPointF c, double r, QColor color) {
    QRadialGradient glow(c, r * 4);
    glow.setColorAt(0, QColor(color.red(), color.green(), color.blue(), 160));
    glow.setColorAt(1, QColor(color.red(), color.green(), color.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, r * 4, r * 4);
    p.setBrush(color);
    p.drawEllipse(c, r, r);
}

// A ridge line of hills or mountains filled down to the bottom.
void Ridge(QPainter& p, std::mt19937& rng, double base, double height, double roughness, QColor color) {
    // Draws 41 points at x = 1600*i/40 (exact multiples of 40), then closes along the bottom edge.
    // Each crest lies between base - height and base, plus up to ±roughness; for base 620, height
    // 260 and roughness 30 that is rows 330 to 650.
    std::uniform_real_distribution<double> jitter(-1, 1);
    QPainterPath path;
    path.moveTo(0, kPhotoHeight);
    const int steps = 40;
    double y = base;
    for (int i = 0; i <= steps; ++i) {
        const double x = kPhotoWidth * i / steps;
        // The jitter in the sine phase keeps the peaks irregular, and the second jitter adds fine
        // roughness. Both are drawn from rng, so the same seed gives the same ridge.
        y = base - height * (0.5 + 0.5 * std::sin(i * 0.45 + jitter(rng))) + roughness * jitter(rng);
        path.lineTo(x, y);
    }
    path.lineTo(kPhotoWidth, kPhotoHeight);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
}

// Trunk 0.08h wide and 0.35h tall standing on base, crown ellipse centred 0.62h above base, and a
// lighter highlight ellipse up and to the left of it.
void Tree(QPainter& p, QPointF base, double h, QColor crown) {
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0x4a3020));
    p.drawRect(QRectF(base.x() - h * 0.04, base.y() - h * 0.35, h * 0.08, h * 0.35));
    p.setBrush(crown);
    p.drawEllipse(QPointF(base.x(), base.y() - h * 0.62), h * 0.3, h * 0.34);
    p.setBrush(crown.lighter(115));
    p.drawEllipse(QPointF(base.x() - h * 0.08, base.y() - h * 0.7), h * 0.16, h * 0.18);
}

void Pine(QPainter& p, QPointF base, double h, QColor color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (int i = 0; i < 3; ++i) {
        const double top = base.y() - h + i * h * 0.22;
        const double w = h * (0.22 + 0.1 * i);
        p.drawPolygon(QPolygonF({QPointF(base.x(), top), QPointF(base.x() + w, top + h * 0.42),
                                 QPointF(base.x() - w, top + h * 0.42)}));
    }
}

// A photo-sized canvas with antialiased painting.
struct Canvas {
    // RGB32 keeps one QRgb per pixel with no alpha, which the grain loop in Develop relies on when
    // it writes scan lines as QRgb.
    QImage image{kPhotoWidth, kPhotoHeight, QImage::Format_RGB32};
    QPainter p;
    Canvas() {
        image.fill(Qt::black);  // every pixel defined, whatever a scene leaves out
        p.begin(&image);
        Smooth(p);
    }
    // Ends the painter before the image is returned, so every stroke is flushed. Call it once, as
    // the last step of a scene.
    QImage Take() {
        p.end();
        return image;
    }
};

QImage MountainLake(std::mt19937& rng) {
    Canvas canvas;
    QPainter& p = canvas.p;
    Sky(p, Hex(0x3a5aa0), Hex(0xf8c890), 760);
    Sun(p, QPointF(1120, 560), 60, Hex(0xfff0c0));
    Ridge(p, rng, 620, 260, 30, Hex(0x6a6a98));
    Ridge(p, rng, 700, 150, 20, Hex(0x3a4a6a));
    // The sky and both ridges are copied before the water covers rows 760 and down.
    QImage top = canvas.image.copy(0, 0, kPhotoWidth, 760);
    // The lake mirrors the scene, darker and a little rippled.
    QLinearGradient water(0, 760, 0, kPhotoHeight);
    water.setColorAt(0, Hex(0x4a5a80));
    water.setColorAt(1, Hex(0x1a2a48));
    p.fillRect(QRectF(0, 760, kPhotoWidth, kPhotoHeight - 760), water);
    p.setOpacity(0.55);
    // Takes rows 320 to 759 of the flipped copy, which are original rows 439 down to 0, and
    // stretches them into the 440 water rows at 55% opacity.
    p.drawImage(QRectF(0, 760, kPhotoWidth, 440), top.mirrored(false, true), QRectF(0, 320, kPhotoWidth, 440));
    p.setOpacity(1);
    p.setPen(QPen(QColor(255, 255, 255, 60), 2));
    // 140 faint 40-pixel dashes from row 770 down stand for ripples.
    std::uniform_real_distribution<double> x(0, kPhotoWidth), y(770, kPhotoHeight);
    for (int i = 0; i < 140; ++i) {
        const QPointF a(x(rng), y(rng));
        p.drawLine(a, a + QPointF(40, 0));
    }
    // Nine pines along the left shore, spaced 55 apart, with heights cycling 180, 210, 240, 270.
    for (int i = 0; i < 9; ++i) Pine(p, QPointF(40 + i * 55, 800 + (i % 3) * 8), 180 + (i % 4) * 30, Hex(0x1a2a1a));
    return canvas.Take();
}

// Draws no random elements, so the generator it is given goes untouched and Develop alone draws
// from it.
QImage Beach(std::mt19937&) {
    Canvas canvas;
    QPainter& p = canvas.p;
    Sky(p, Hex(0x2a7ad0), Hex(0xbfe4ff), 620);
    Sun(p, QPointF(300, 220), 55, Hex(0xfffbe0));
    QLinearGradient sea(0, 620, 0, 860);
    sea.setColorAt(0, Hex(0x1a6aa0));
    sea.setColorAt(1, Hex(0x40c0c8));
    p.fillRect(QRectF(0, 620, kPhotoWidth, 240), sea);
    QPainterPath sand;
    sand.moveTo(0, 880);
    sand.cubicTo(500, 820, 1000, 900, 1600, 840);
    sand.lineTo(1600, 1200);
    sand.lineTo(0, 1200);
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0xf0dca8));
    p.drawPath(sand);
    p.setPen(QPen(QColor(255, 255, 255, 200), 6));
    p.setBrush(Qt::NoBrush);
    QPainterPath foam;
    // Same control x as the sand edge, 8 rows higher, so the foam line follows the shoreline.
    foam.moveTo(0, 872);
    foam.cubicTo(500, 812, 1000, 892, 1600, 832);
    p.drawPath(foam);
    // A palm at the right.
    p.setPen(QPen(Hex(0x6a4a2a), 26, Qt::SolidLine, Qt::RoundCap));
    QPainterPath trunk;
    trunk.moveTo(1320, 1120);
    trunk.cubicTo(1300, 900, 1240, 700, 1180, 520);
    p.drawPath(trunk);
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0x2a7a3a));
    for (int i = 0; i < 7; ++i) {
        p.save();
        p.translate(1180, 520);
        // Seven fronds fanned 45 degrees apart from -160 to 110 degrees about the top of the
        // trunk; save/restore undoes each rotation.
        p.rotate(-160 + i * 45);
        QPainterPath frond;
        frond.moveTo(0, 0);
        frond.quadTo(120, -50, 260, 30);
        frond.quadTo(120, -10, 0, 0);
        p.drawPath(frond);
        p.restore();
    }
    p.setPen(QPen(Hex(0x2a3a4a), 4, Qt::SolidLine, Qt::RoundCap));
    // Three small V strokes, each shifted right and down, for birds.
    for (int i = 0; i < 3; ++i) {
        const QPointF c(700 + i * 90, 260 + i * 40);
        p.drawLine(c, c + QPointF(-26, -12));
        p.drawLine(c, c + QPointF(26, -12));
    }
    return canvas.Take();
}

QImage Meadow(std::mt19937& rng) {
    Canvas canvas;
    QPainter& p = canvas.p;
    Sky(p, Hex(0x4a90e0), Hex(0xe0f0ff), 640);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    for (int i = 0; i < 4; ++i) {
        const QPointF c(200 + i * 380, 160 + (i % 2) * 90);
        p.drawEllipse(c, 130, 50);
        p.drawEllipse(c + QPointF(60, -30), 90, 55);
    }
    Ridge(p, rng, 640, 80, 10, Hex(0x6aa84a));
    Ridge(p, rng, 760, 60, 8, Hex(0x4a902a));
    std::uniform_real_distribution<double> x(0, kPhotoWidth), y(780, kPhotoHeight), r(6, 16);
    const QColor colors[] = {Hex(0xf8e040), Hex(0xffffff), Hex(0xe84a6a), Hex(0xb05ae0)};
    for (int i = 0; i < 420; ++i) {
        const QPointF c(x(rng), y(rng));
        // Size grows with depth: at row 780 the factor is (780-700)/400 = 0.2, and at row 1200 it
        // is 1.25, so flowers nearer the bottom are larger.
        const double s = r(rng) * (c.y() - 700) / 400;
        p.setBrush(colors[i % 4]);
        p.drawEllipse(c, s, s * 0.8);
    }
    for (int i = 0; i < 5; ++i) Tree(p, QPointF(1100 + i * 90, 700 + (i % 2) * 10), 260, Hex(0x2a6a2a));
    return canvas.Take();
}

QImage CityDusk(std::mt19937& rng) {
    Canvas canvas;
    QPainter& p = canvas.p;
    Sky(p, Hex(0x1a1a4a), Hex(0xf09a5a), 900);
    std::uniform_int_distribution<int> w(60, 150), h(200, 620), lit(0, 3);
    double x = 0;
    p.setPen(Qt::NoPen);
    // Buildings 60 to 150 wide with 6-pixel gaps until x passes the width; the last one may run
    // past the right edge and is clipped.
    while (x < kPhotoWidth) {
        const int bw = w(rng);
        const int bh = h(rng);
        p.setBrush(Hex(0x1a1a2a));
        // Drawn 200 rows past its top-to-street height, so each building reaches the bottom before
        // the street covers it.
        p.drawRect(QRectF(x, 1000 - bh, bw, bh + 200));
        for (double wy = 1000 - bh + 20; wy < 990; wy += 28) {
            for (double wx = x + 10; wx < x + bw - 14; wx += 22) {
                // lit draws 0 to 3, so about one window in four is lit.
                if (lit(rng) == 0) p.fillRect(QRectF(wx, wy, 10, 14), Hex(0xffd880));
            }
        }
        x += bw + 6;
    }
    p.fillRect(QRectF(0, 1000, kPhotoWidth, 200), Hex(0x101018));
    p.setPen(QPen(QColor(255, 220, 140, 120), 3));
    // Forty dashes, one every 40 pixels, on rows 1040, 1070 and 1100 in turn.
    for (int i = 0; i < 40; ++i) {
        const double lx = i * 40.0;
        p.drawLine(QPointF(lx, 1040 + (i % 3) * 30), QPointF(lx + 24, 1040 + (i % 3) * 30));
    }
    return canvas.Take();
}

QImage AutumnForest(std::mt19937& rng) {
    Canvas canvas;
    QPainter& p = canvas.p;
    Sky(p, Hex(0x7ab0e0), Hex(0xf0e8d0), 700);
    Ridge(p, rng, 720, 120, 20, Hex(0x8a7a5a));
    p.fillRect(QRectF(0, 900, kPhotoWidth, 300), Hex(0xa8703a));
    const QColor crowns[] = {Hex(0xd8601a), Hex(0xe8a020), Hex(0xb83a1a), Hex(0xc88a2a)};
    std::uniform_real_distribution<double> jitter(-30, 30);
    // Rows are drawn back to front, each lower, bigger and shifted 60 right, so nearer trees cover
    // farther ones; (i + row) % 4 staggers the crown colours between rows.
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 9; ++i) {
            Tree(p, QPointF(i * 190 + row * 60 + jitter(rng), 860 + row * 110), 360 + row * 80, crowns[(i + row) % 4]);
        }
    }
    return canvas.Take();
}

QImage SnowCabin(std::mt19937& rng) {
    Canvas canvas;
    QPainter& p = canvas.p;
    Sky(p, Hex(0x8aa8c8), Hex(0xe8f0f8), 700);
    Ridge(p, rng, 700, 160, 25, Hex(0xdce8f4));
    p.fillRect(QRectF(0, 820, kPhotoWidth, 380), Hex(0xf4f8fc));
    for (int i = 0; i < 7; ++i) Pine(p, QPointF(120 + i * 210, 880 + (i % 2) * 30), 300, Hex(0x2a4a3a));
    // The cabin.
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0x7a4a2a));
    p.drawRect(QRectF(640, 760, 320, 200));
    p.setBrush(Hex(0xf8fbff));
    p.drawPolygon(QPolygonF({QPointF(610, 770), QPointF(800, 630), QPointF(990, 770)}));
    p.setBrush(Hex(0xffd060));
    p.drawRect(QRectF(690, 810, 60, 50));
    p.drawRect(QRectF(850, 810, 60, 50));
    // Snowflakes cover the whole frame and are drawn last, so they fall in front of the cabin and
    // trees.
    std::uniform_real_distribution<double> x(0, kPhotoWidth), y(0, kPhotoHeight), r(2, 6);
    p.setBrush(QColor(255, 255, 255, 220));
    for (int i = 0; i < 260; ++i) {
        const double s = r(rng);
        p.drawEllipse(QPointF(x(rng), y(rng)), s, s);
    }
    return canvas.Take();
}

QImage Harbour(std::mt19937& rng) {
    Canvas canvas;
    QPainter& p = canvas.p;
    Sky(p, Hex(0x5a9ad8), Hex(0xd8ecff), 700);
    p.fillRect(QRectF(0, 700, kPhotoWidth, 500), Hex(0x2a5a8a));
    Ridge(p, rng, 700, 60, 8, Hex(0x7a8a6a));
    // Paints the water again over the part of the ridge below row 700, since Ridge fills down to
    // the bottom.
    p.fillRect(QRectF(0, 700, kPhotoWidth, 500), Hex(0x2a5a8a));
    const QColor hulls[] = {Hex(0xc83a2a), Hex(0xffffff), Hex(0x2a6ac8), Hex(0xf0b020)};
    for (int i = 0; i < 5; ++i) {
        // Five boats 290 apart, alternating between rows 900 and 960; hull colours cycle through
        // four.
        const QPointF base(180 + i * 290, 900 + (i % 2) * 60);
        p.setPen(Qt::NoPen);
        p.setBrush(hulls[i % 4]);
        p.drawPolygon(QPolygonF({base + QPointF(-110, 0), base + QPointF(110, 0), base + QPointF(80, 50),
                                 base + QPointF(-90, 50)}));
        p.setPen(QPen(Hex(0x3a2a1a), 5));
        p.drawLine(base, base + QPointF(0, -300));
        p.setPen(Qt::NoPen);
        p.setBrush(Hex(0xfaf6ec));
        p.drawPolygon(QPolygonF({base + QPointF(6, -290), base + QPointF(6, -20), base + QPointF(120, -20)}));
    }
    p.setPen(QPen(QColor(255, 255, 255, 70), 3));
    std::uniform_real_distribution<double> x(0, kPhotoWidth), y(720, kPhotoHeight);
    for (int i = 0; i < 120; ++i) {
        const QPointF a(x(rng), y(rng));
        p.drawLine(a, a + QPointF(30, 0));
    }
    return canvas.Take();
}

// A dune: a smooth crest, lit on one side and in shadow on the other.
void Dune(QPainter& p, double base, double height, double phase, QColor lit) {
    QPainterPath path;
    path.moveTo(0, kPhotoHeight);
    for (int x = 0; x <= kPhotoWidth; x += 20) {
        const double t = x / static_cast<double>(kPhotoWidth);
        // The crest height is the product of two sines: the first factor runs 0.1 to 1 and the
        // second 0.4 to 1, so the crest lies between base - height and base - 0.04*height. The
        // phase shifts each dune's shape.
        path.lineTo(x, base - height * (0.55 + 0.45 * std::sin(t * 5.2 + phase)) * (0.7 + 0.3 * std::sin(t * 2.1 + phase * 2)));
    }
    path.lineTo(kPhotoWidth, kPhotoHeight);
    path.closeSubpath();
    // The diagonal gradient goes from 15% lighter at the upper left to 35% darker at the lower
    // right, which gives the lit face and the shaded face.
    QLinearGradient shade(0, base - height, kPhotoWidth * 0.35, base + height * 0.6);
    shade.setColorAt(0, lit.lighter(115));
    shade.setColorAt(1, lit.darker(135));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(path);
}

QImage Dunes(std::mt19937&) {
    Canvas canvas;
    QPainter& p = canvas.p;
    Sky(p, Hex(0x3a7ac8), Hex(0xf8e0b0), 760);
    Sun(p, QPointF(1250, 250), 50, Hex(0xfff8e0));
    Dune(p, 740, 90, 0.3, Hex(0xd89a5a));
    Dune(p, 880, 130, 1.7, Hex(0xe8b070));
    Dune(p, 1060, 110, 3.1, Hex(0xd08840));
    // A caravan on the middle crest.
    p.setBrush(Hex(0x3a2414));
    for (int i = 0; i < 4; ++i) {
        const QPointF c(820 + i * 46, 800 + i * 6);
        p.drawEllipse(c, 16, 9);
        p.drawRect(QRectF(c.x() - 12, c.y(), 3, 16));
        p.drawRect(QRectF(c.x() + 9, c.y(), 3, 16));
        p.drawEllipse(c + QPointF(18, -10), 5, 4);
    }
    return canvas.Take();
}

// What a camera adds: light falling off toward the corners and a little sensor grain.
QImage Develop(QImage photo, std::mt19937& rng) {
    {
        // The painter lives in its own scope so it has ended before the pixel loop writes the scan
        // lines directly.
        QPainter p(&photo);
        // The radius is 1200, and the image stays clear out to 600 pixels from the centre. A
        // corner is 1000 away, which is position 0.83, so it gets about alpha 53 of black.
        QRadialGradient falloff(QPointF(kPhotoWidth / 2.0, kPhotoHeight / 2.0), kPhotoWidth * 0.75);
        falloff.setColorAt(0.5, QColor(0, 0, 0, 0));
        falloff.setColorAt(1, QColor(0, 0, 0, 80));
        p.fillRect(photo.rect(), falloff);
    }
    std::uniform_int_distribution<int> grain(-6, 6);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            // A single offset per pixel, from -6 to 6, goes to all three channels, so the grain
            // changes brightness and not hue; clamping keeps each channel in 0–255.
            const int n = grain(rng);
            const auto add = [n](int c) { return std::clamp(c + n, 0, 255); };
            line[x] = qRgb(add(qRed(line[x])), add(qGreen(line[x])), add(qBlue(line[x])));
        }
    }
    return photo;
}

struct Sample {
    std::string path;
    // Renders the scene from the given generator; the same generator then goes on to Develop.
    QImage (*scene)(std::mt19937&);
    CameraShot shot;
};

std::vector<Sample> Samples() {
    // exposure is the shutter denominator (250 means 1/250 s), f is the f-number in tenths (80
    // means f/8.0), and focal is in millimetres.
    const auto shot = [](const char* when, int exposure, int f, int iso, int focal, bool flash) {
        CameraShot s;
        s.dateTime = when;
        s.width = kPhotoWidth;
        s.height = kPhotoHeight;
        s.exposureDenominator = exposure;
        s.fNumberTenths = f;
        s.iso = iso;
        s.focalLengthMm = focal;
        s.flash = flash;
        return s;
    };
    // Paths are relative with "/" separators. Album 1 sits one folder deeper than the photos of
    // folder 2.
    const std::string album1 = "Sample Folder 1/Sample Album 1/";
    const std::string album2 = "Sample Folder 2/";
    return {
        {album1 + "Mountain Lake.jpg", MountainLake, shot("2024:07:14 06:12:40", 250, 80, 100, 24, false)},
        {album1 + "Beach.jpg", Beach, shot("2024:07:15 11:30:05", 500, 110, 100, 35, false)},
        {album1 + "Meadow.jpg", Meadow, shot("2024:07:16 14:02:51", 320, 80, 100, 50, false)},
        {album1 + "Harbour.jpg", Harbour, shot("2024:07:17 09:45:12", 400, 90, 100, 28, false)},
        {album1 + "Dunes.jpg", Dunes, shot("2024:07:18 17:20:33", 640, 110, 100, 70, false)},
        {album2 + "City at Dusk.jpg", CityDusk, shot("2024:10:03 19:48:10", 30, 28, 800, 35, false)},
        {album2 + "Autumn Forest.jpg", AutumnForest, shot("2024:10:20 15:10:44", 160, 56, 200, 50, false)},
        {album2 + "Snow Cabin.jpg", SnowCabin, shot("2024:12:24 16:05:02", 200, 71, 200, 35, true)},
    };
}

// Description trailer: 1024 bytes of text, its length and the marker, at the end of the photo.
std::string DescriptionTrailer(const std::string& text) {
    // The text is cut at 1023 bytes, so the zero-filled 1024-byte block always ends in at least
    // one NUL. The stored length is written little-endian; the 55-character description used below
    // becomes bytes 37 00 00 00. The whole trailer is 1024 + 4 + 8 = 1036 bytes.
    std::string block(1024, '\0');
    std::memcpy(block.data(), text.data(), std::min<size_t>(text.size(), 1023));
    const uint32_t length = static_cast<uint32_t>(std::min<size_t>(text.size(), 1023));
    for (int i = 0; i < 4; ++i) block.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
    return block + "!ZEL_DES";
}

// A finished album page: the inside theme with the photo in its frame, stored as a JPEG whose
// first three bytes read "X9K".
std::string PageFile(const QImage& photo) {
    const Theme& theme = AllThemes()[15];  // Sailing Sky
    QImage page(kPageWidth, kPageHeight, QImage::Format_RGB32);
    page.fill(theme.page);
    QPainter p(&page);
    Smooth(p);
    p.drawImage(QPointF(0, 0), InsideStrip(theme));
    // 728 by 546 is 4:3, matching the 1600 by 1200 photo, so the photo is scaled without
    // distortion.
    const QRectF slot(170, 39, 728, 546);
    // A translucent shadow offset 6 right and 8 down, then a 10-pixel white border, each drawn
    // before the photo covers its centre.
    p.fillRect(slot.adjusted(6, 8, 6, 8), QColor(0, 0, 0, 50));
    p.fillRect(slot.adjusted(-10, -10, 10, 10), Qt::white);
    p.drawImage(slot, photo);
    p.setFont(TitleFont(26, true));
    p.setPen(theme.accent);
    p.drawText(QRectF(170, 588, 728, 34), Qt::AlignCenter, QStringLiteral("Harbour morning"));
    p.end();
    std::string jpeg = EncodeJpeg(page, 90);
    // Only the first three bytes are overwritten; the rest of the JPEG stream is kept as encoded.
    jpeg.replace(0, 3, "X9K");
    return jpeg;
}

// The album settings record of Sample Album 1 (2364 bytes, version 7).
std::string AlbumSettingsRecord() {
    // Zero fill means each string is NUL-terminated as long as it is shorter than the gap to the
    // next offset.
    std::string record(2364, '\0');
    const auto text = [&](size_t at, const std::string& value) { std::memcpy(&record[at], value.data(), value.size()); };
    // Writes a 32-bit value little-endian. The six values at 2340 to 2360 fill the last 24 bytes
    // of the record exactly.
    const auto int32 = [&](size_t at, int32_t value) {
        for (int i = 0; i < 4; ++i) record[at + i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    };
    text(0, "Sailing Sky");
    text(260, "Sailing Sky");
    text(780, "Flipping - Normal");
    int32(2340, 3);  // autoplay seconds
    int32(2344, 7);  // version
    int32(2348, 1);  // effect: Normal
    int32(2352, 1);  // speed: Normal
    int32(2356, 0);  // no backdrop
    int32(2360, 0);
    return record;
}

}  // namespace

void AddSampleAlbums(DataSet& set) {
    std::map<std::string, std::string> entries;
    int index = 0;
    for (const Sample& sample : Samples()) {
        // Each photo gets its own seed (1000, 1001, and so on), so it comes out the same on every
        // run and does not depend on the other scenes.
        std::mt19937 rng(static_cast<uint32_t>(1000 + index++));
        const QImage photo = Develop(sample.scene(rng), rng);
        // EXIF goes in before the trailer is appended, so the description trailer stays at the
        // very end of the file.
        std::string jpeg = AddExif(EncodeJpeg(photo, 85), sample.shot);
        if (sample.path.find("Mountain Lake") != std::string::npos) {
            jpeg += DescriptionTrailer("Sunrise over the lake on the first morning of the trip.");
        }
        if (sample.path.find("Harbour") != std::string::npos) {
            std::string page = sample.path;
            // Replaces the four characters ".jpg", so "Harbour.jpg" becomes "Harbour.x9k" in the
            // same folder. The page is built from the developed photo, without EXIF.
            page.replace(page.size() - 4, 4, ".x9k");
            entries[page] = PageFile(photo);
        }
        entries[sample.path] = std::move(jpeg);
    }
    entries["Sample Folder 1/Sample Album 1/qiv_set.dat"] = AlbumSettingsRecord();
    // The map keeps the entries sorted by path, and the whole sample set is replaced.
    set.samples = std::move(entries);
}

}  // namespace datagen
