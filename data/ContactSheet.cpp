/*
 * Composes one large review image of the skin. It first builds previews of the organizer, the
 * album view at two widths, the Options panel and Pocketreel. Each preview is built from archive
 * pictures placed with the same button tables and with placement rules that follow the programs.
 * Then every decodable archive entry except sounds and flip files is added, its key colours shown
 * as a checkerboard and its size brought into range. The tiles are laid out shelf-style across a
 * fixed-width sheet, each with a label under it.
 */
#include "data/ContactSheet.h"

#include <QPainter>
#include <cmath>
#include <vector>

#include "core/image/DibHelpers.h"
#include "core/image/PackedDibFile.h"
#include "data/Buttons.h"
#include "data/Look.h"
#include "albumview/BookFrameSkin.h"

namespace datagen {

namespace {

// The sheet is 2200 px wide, with 16 px gaps and a 14 px label strip under each tile row.
constexpr int kSheetWidth = 2200;
constexpr int kMargin = 16;
constexpr int kLabelHeight = 14;

QImage Checker(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    // Squares are 6 px. The square is light or dark as (x / 6 + y / 6) is even or odd.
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
            // Only exact matches of the two key colours are replaced.
            if (c == kKeyRed || c == kKeyBlue) out.setPixel(x, y, checker.pixel(x, y));
        }
    }
    return out;
}

QImage Decode(const std::string& bytes) {
    // Qt picks the format from the bytes. Entries that are not pictures give a null image, which
    // callers use to skip them.
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
}

struct Tile {
    std::string label;
    QImage image;
};

QImage Picture(const std::map<std::string, std::string>& archive, const std::string& name) {
    const auto found = archive.find(name);
    // A name missing from the archive gives a null image.
    return found == archive.end() ? QImage() : Decode(found->second);
}

PackedDib Dib(const std::map<std::string, std::string>& archive, const std::string& name) {
    const auto found = archive.find(name);
    // A missing name gives an empty PackedDib.
    if (found == archive.end()) return {};
    return ReadDibBytes(reinterpret_cast<const uint8_t*>(found->second.data()), found->second.size());
}

// Where the album view and the organizer put each skin button in a window `w` wide.
QPoint AlbumViewPlace(int slot, int w) {
    // At 800 wide the step s is 62, so slot 3 stands at 171 + 186 = 357. Slot 11 takes the place
    // slot 7 would have, because slot 7 moves to w − 133.
    const int s = (w - 304) / 8;
    switch (slot) {
        case 7: return {w - 133, 16};
        case 8: return {w - 72, 7};
        case 9: return {w - 26, 7};
        case 10: return {w - 49, 7};
        case 11: return {171 + 7 * s, 16};
        default: return {171 + slot * s, 16};
    }
}

QPoint OrganizerPlace(int slot, int w, int y) {
    // At 800 wide, s is 92 and the splitter falls at 240. Slots 10 to 13 scale with the width:
    // slot 10 sits at 800 − 152 = 648. Slots 8 and 9 take their y from the table.
    const int s = (w - 340) / 5;
    const int splitter = w * 30 / 100;
    switch (slot) {
        case 5: return {w - 160, 9};
        case 6: return {w - 72, 7};
        case 7: return {w - 26, 7};
        case 8: return {splitter - 60, y};
        case 9: return {splitter - 35, y};
        case 10: return {w - w * 152 / 800, 84};
        case 11: return {w - w * 121 / 800, 84};
        case 12: return {w - w * 57 / 800, 83};
        case 13: return {w - w * 89 / 800, 84};
        case 14: return {w - 49, 7};
        default: return {180 + slot * s, 9};
    }
}

// Blue-keyed pictures are drawn without their key, as an image list draws them.
void DrawButton(QPainter& p, const QPoint& at, QImage picture, bool keyed) {
    // The picture is taken by value, so clearing key pixels to 0, which is fully transparent in
    // ARGB32, leaves the caller's image as it was.
    if (keyed) {
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) == kKeyBlue) picture.setPixel(x, y, 0);
    }
    p.drawImage(at, picture);
}

// The main window as the user sees it: skin, page and the skin buttons in their places.
QImage WindowPreview(const std::map<std::string, std::string>& archive, bool albumView, int width,
                     const QImage& photo) {
    // Composed by the main frame's own code, as the program shows it.
    const QImage skin = DibToImage(zel::ComposeFrameSkin(width, Dib(archive, "bkimage/bkbody1.bmp"),
                                                         Dib(archive, albumView ? "bkimage/bkhead2_l.bmp"
                                                                                : "bkimage/bkhead1_l.bmp"))
                                       .dib);
    // The key is shown before the page is painted, so only the frame's own key pixels become
    // checkerboard.
    QImage window = ShowKey(skin);
    QPainter p(&window);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int h = skin.height();
    // The page's left edge is round(15 * (w − 14) / 994) + 1. At 800 wide that is 12 + 1 = 13,
    // giving a page 773 wide from row 65 to 14 rows above the bottom.
    const QRect page(static_cast<int>(std::lround(15.0 * (width - 14) / 994)) + 1, 65,
                     width - 14 - (static_cast<int>(std::lround(15.0 * (width - 14) / 994)) + 1), h - 14 - 65);
    // Page coordinates are laid out for a 978-wide page and scaled by k, about 0.79 at 800 wide.
    const double k = page.width() / 978.0;
    if (albumView) {
        // The theme name is used directly as the file name under insidepg/.
        const std::string theme = "Sailing Sky";
        p.fillRect(page, QColor(231, 239, 255));
        p.drawImage(QRectF(page.left(), page.top(), 90 * k, page.height()),
                    Picture(archive, "insidepg/" + theme + ".bmp"));
        // The photo gets a white 6 px mat around its scaled 728 × 546 slot.
        const QRectF slot(page.left() + 170 * k, page.top() + 39 * k, 728 * k, 546 * k);
        p.fillRect(slot.adjusted(-6, -6, 6, 6), Qt::white);
        if (!photo.isNull()) p.drawImage(slot, photo);
    } else {
        p.fillRect(page, QColor(0xec, 0xe4, 0xd4));
        // Two white panes split at 30 % of the width, which is 240 at 800 wide.
        p.fillRect(QRect(page.left() + 6, 110, width * 30 / 100 - page.left() - 12, h - 14 - 118), Qt::white);
        p.fillRect(QRect(width * 30 / 100 + 6, 110, page.right() - width * 30 / 100 - 12, h - 14 - 118), Qt::white);
    }
    const auto& table = albumView ? AlbumViewButtons() : OrganizerButtons();
    for (const ButtonSpec& button : table) {
        const QPoint at = albumView ? AlbumViewPlace(button.slot, width) : OrganizerPlace(button.slot, width, button.y);
        const bool hover = button.slot == 4;  // one lit button shows the hover picture
        const QImage picture = Picture(archive, "bkimage/" + (hover ? HoverName(button.picture) : button.picture) + ".bmp");
        // Only Panel pictures carry the blue key. All other pictures are drawn as they are.
        DrawButton(p, at, picture, button.style == ButtonStyle::Panel);
    }
    return window;
}

// The Options panel: its background at (45, 38) and the buttons where zl_para.ini puts them.
QImage OptionsPreview(const std::map<std::string, std::string>& archive) {
    // The Options background is placed at (45, 38), the offset that OptionsButtons adds to every
    // button position.
    QImage panel(706, 420, QImage::Format_RGB32);
    panel.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter p(&panel);
    p.drawImage(45, 38, Picture(archive, "bkimage/Options.bmp"));
    for (const ButtonSpec& button : OptionsButtons()) {
        DrawButton(p, QPoint(button.x, button.y), Picture(archive, "bkimage/" + button.picture + ".bmp"), false);
    }
    p.setPen(QColor(0xa0, 0xa0, 0xa0));
    p.drawLine(8, 369, 698, 369);
    return panel;
}

// Pocketreel at its default size: the body fills the window below its 36-row header.
QImage PocketreelPreview(const std::map<std::string, std::string>& archive, const QImage& photo) {
    constexpr int kWidth = 550, kHeight = 380;
    QImage window(kWidth, kHeight, QImage::Format_RGB32);
    window.fill(Qt::white);
    QPainter p(&window);
    const QImage body = Picture(archive, "bkimage/bkbody1.bmp");
    p.drawImage(QRect(0, 36, kWidth - 10, kHeight - 46), body);
    int border = 0;
    while (border < 16 && window.pixel(border, 37) == kKeyRed) ++border;
    p.drawImage(QRect(0, 0, kWidth, 36), Picture(archive, "pocketreel/bkhead1_l.bmp"),
                QRect(10 - border, 0, kWidth, 36));
    const QRect page(border + 8, 37, kWidth - 10 - border - 8, kHeight - 47);
    p.fillRect(page, QColor(231, 247, 255));
    if (!photo.isNull()) p.drawImage(QRectF(page.left() + 110, page.top() + 20, 330, 248), photo);
    // Each pair is a slot and its x. All of them are drawn at y 13, and slot 10 stands left of
    // slot 9.
    const std::pair<int, int> places[] = {{0, 114}, {1, 137}, {2, 160}, {3, 183}, {4, 206},
                                          {5, 229}, {6, 255}, {10, 300}, {9, 319}};
    for (const auto& [slot, x] : places) {
        for (const ButtonSpec& button : PocketreelButtons()) {
            // Slots with id 0 have no picture.
            if (button.slot == slot && button.id) {
                DrawButton(p, QPoint(x, 13), Picture(archive, "pocketreel/" + button.picture + ".bmp"), false);
            }
        }
    }
    // Painting ends before ShowKey reads the image.
    p.end();
    return ShowKey(window);
}

}  // namespace

QImage ContactSheet(const std::map<std::string, std::string>& archive, const QImage& photo) {
    std::vector<Tile> tiles;
    tiles.push_back({"organizer, 800 wide", WindowPreview(archive, false, 800, photo)});
    tiles.push_back({"album view, 800 wide", WindowPreview(archive, true, 800, photo)});
    tiles.push_back({"album view, 600 wide", WindowPreview(archive, true, 600, photo)});
    tiles.push_back({"Options panel", OptionsPreview(archive)});
    tiles.push_back({"Pocketreel, 550 x 380", PocketreelPreview(archive, photo)});
    for (const auto& [name, bytes] : archive) {
        // Sounds and flip files are skipped by name prefix. Every other entry is tried as a
        // picture.
        if (name.find("bksound/") == 0 || name.find("flip/") == 0) continue;
        QImage image = Decode(bytes);
        if (image.isNull()) continue;
        image = ShowKey(image);
        // Names containing "pg/" are capped at 300 px wide. All other pictures are capped at 520.
        const int limit = name.find("pg/") != std::string::npos ? 300 : 520;
        if (image.width() > limit) image = image.scaledToWidth(limit, Qt::SmoothTransformation);
        // Pictures under 40 px both ways are doubled so that they stay visible.
        if (image.width() < 40 && image.height() < 40) image = image.scaled(image.size() * 2);
        tiles.push_back({name, image});
    }
    // Shelf layout: left to right, a new row when the next tile does not fit.
    int x = kMargin, y = kMargin, rowHeight = 0;
    std::vector<QPoint> places;
    for (const Tile& tile : tiles) {
        // Each tile takes at least 90 px, so short labels still have room.
        const int w = std::max(tile.image.width(), 90);
        // A tile that would reach past 2184 starts a new row below the tallest tile of the current
        // row.
        if (x + w > kSheetWidth - kMargin) {
            x = kMargin;
            y += rowHeight + kLabelHeight + kMargin;
            rowHeight = 0;
        }
        places.emplace_back(x, y);
        x += w + kMargin;
        rowHeight = std::max(rowHeight, tile.image.height());
    }
    // The height covers the last row, its label and a margin.
    QImage sheet(kSheetWidth, y + rowHeight + kLabelHeight + kMargin, QImage::Format_RGB32);
    sheet.fill(QColor(0x60, 0x64, 0x6a));
    QPainter p(&sheet);
    p.setFont(LabelFont(10, false));
    p.setPen(Qt::white);
    for (size_t i = 0; i < tiles.size(); ++i) {
        p.drawImage(places[i], tiles[i].image);
        QString label = QString::fromStdString(tiles[i].label);
        // The common folder prefix is dropped from labels, and the rest is elided in the middle to
        // fit the tile's width.
        label.remove(QStringLiteral("bkimage/"));
        p.drawText(QRect(places[i].x(), places[i].y() + tiles[i].image.height() + 1,
                         std::max(tiles[i].image.width(), 90) + kMargin - 2, kLabelHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, p.fontMetrics().elidedText(label, Qt::ElideMiddle, std::max(tiles[i].image.width(), 90) + kMargin - 2));
    }
    return sheet;
}

}  // namespace datagen
