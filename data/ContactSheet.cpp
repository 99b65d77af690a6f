#include "data/ContactSheet.h"

#include <QPainter>
#include <vector>

#include "data/Look.h"
#include "data/SkinPreview.h"

namespace datagen {

namespace {

constexpr int kSheetWidth = 2200;
constexpr int kMargin = 16;
constexpr int kLabelHeight = 14;

QImage Checker(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, ((x / 6 + y / 6) % 2) ? 0xFFD8D8D8 : 0xFFF4F4F4);
    return image;
}

// Key-coloured pixels shown as a checkerboard, the way the programs leave them out.
QImage ShowKey(const QImage& picture) {
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    const QImage checker = Checker(out.size());
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = out.pixel(x, y);
            if (c == kKeyRed || c == kKeyBlue) out.setPixel(x, y, checker.pixel(x, y));
        }
    }
    return out;
}

QImage Decode(const std::string& bytes) {
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
}

struct Tile {
    std::string label;
    QImage image;
};

}  // namespace

QImage ContactSheet(const std::map<std::string, std::string>& archive) {
    std::vector<Tile> tiles;
    const auto body = archive.find("bkimage/bkbody1.bmp");
    const auto head = archive.find("bkimage/bkhead1_l.bmp");
    const auto head2 = archive.find("bkimage/bkhead2_l.bmp");
    if (body != archive.end() && head != archive.end()) {
        tiles.push_back({"main window 800 (organizer)", ShowKey(ComposeMainSkin(Decode(body->second), Decode(head->second), 800))});
        if (head2 != archive.end()) {
            tiles.push_back({"main window 640 (album view)", ShowKey(ComposeMainSkin(Decode(body->second), Decode(head2->second), 640))});
        }
    }
    for (const auto& [name, bytes] : archive) {
        if (name.find("bksound/") == 0 || name.find("flip/") == 0) continue;
        QImage image = Decode(bytes);
        if (image.isNull()) continue;
        image = ShowKey(image);
        const int limit = name.find("pg/") != std::string::npos ? 300 : 520;
        if (image.width() > limit) image = image.scaledToWidth(limit, Qt::SmoothTransformation);
        if (image.width() < 40 && image.height() < 40) image = image.scaled(image.size() * 2);
        tiles.push_back({name, image});
    }
    // Shelf layout: left to right, a new row when the next tile does not fit.
    int x = kMargin, y = kMargin, rowHeight = 0;
    std::vector<QPoint> places;
    for (const Tile& tile : tiles) {
        const int w = std::max(tile.image.width(), 90);
        if (x + w > kSheetWidth - kMargin) {
            x = kMargin;
            y += rowHeight + kLabelHeight + kMargin;
            rowHeight = 0;
        }
        places.emplace_back(x, y);
        x += w + kMargin;
        rowHeight = std::max(rowHeight, tile.image.height());
    }
    QImage sheet(kSheetWidth, y + rowHeight + kLabelHeight + kMargin, QImage::Format_RGB32);
    sheet.fill(QColor(0x60, 0x64, 0x6a));
    QPainter p(&sheet);
    p.setFont(LabelFont(10, false));
    p.setPen(Qt::white);
    for (size_t i = 0; i < tiles.size(); ++i) {
        p.drawImage(places[i], tiles[i].image);
        QString label = QString::fromStdString(tiles[i].label);
        label.remove(QStringLiteral("bkimage/"));
        p.drawText(QRect(places[i].x(), places[i].y() + tiles[i].image.height() + 1,
                         std::max(tiles[i].image.width(), 90) + kMargin - 2, kLabelHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, p.fontMetrics().elidedText(label, Qt::ElideMiddle, std::max(tiles[i].image.width(), 90) + kMargin - 2));
    }
    return sheet;
}

}  // namespace datagen
