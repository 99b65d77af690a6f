/*
 * Builds the skin's button tables and paints each button's normal and hover pictures from them.
 * Each table is a function-local static, built on first call and shared after that. ButtonPicture
 * first picks a background by style: a cut from the header or Options picture, a keyed plate, or a
 * filled header band. It then draws the disc, plate or cap and the glyph over that background.
 * AddButtons walks the five tables and stores each picture pair, BMP-encoded, in the skin under a
 * folder path. It also stores the Options background that the Option buttons were cut from.
 */
#include "data/Buttons.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include "data/DataSet.h"
#include "data/Encoders.h"
#include "data/FrameSkin.h"

#include "core/ui/ToolbarTips.h"

namespace datagen {

namespace {

using S = ButtonStyle;

// Where the Options buttons stand on the panel: the panel paints Options.bmp at (45, 38).
constexpr int kOptionsLeft = 45;
constexpr int kOptionsTop = 38;
// Inside Options.bmp the buttons stand in one column at x 262, the first row at y 16 and each next
// one 43 lower. For slot 2 the row is at 16 + 2 * 43 = 102, which is y 38 + 102 = 140 on the
// panel.
constexpr int kOptionsButtonX = 262;
constexpr int kOptionsButtonY = 16;
constexpr int kOptionsButtonStep = 43;
constexpr int kOptionsButtonWidth = 318;
constexpr int kOptionsButtonHeight = 36;
// Size of the whole Options.bmp. The leather cover takes its first 236 columns.
constexpr int kOptionsWidth = 600;
constexpr int kOptionsHeight = 320;

// Band row at which each header style's pictures stand.
int BandTop(ButtonStyle style) {
    // Panel and Option pictures take their background elsewhere, so those styles fall to row 0.
    switch (style) {
        case S::HeaderDisc: return 16;
        case S::HeaderLabeled:
        case S::HeaderWide: return 9;
        case S::Cap: return 7;
        case S::Pocket: return 13;
        default: return 0;
    }
}

QSize PictureSize(const ButtonSpec& button) {
    // Each of the seven styles has a case here. The closing disc is wider because a word is
    // written on it, not a glyph.
    switch (button.style) {
        case S::HeaderDisc: return button.glyph == Glyph::CloseBook ? QSize(52, 36) : QSize(36, 36);
        case S::HeaderLabeled: return {50, 50};
        case S::HeaderWide: return {66, 50};
        case S::Cap: return {20, 20};
        case S::Panel: return {22, 20};
        case S::Option: return {kOptionsButtonWidth, kOptionsButtonHeight};
        case S::Pocket: return {18, 18};
    }
    return {};
}

// A raised leather disc with a gold rim; hover lights it up.
void DrawDisc(QPainter& p, const QRectF& box, bool hover) {
    // The light spot sits up and to the left of centre, and the gradient reaches three quarters of
    // the width.
    QRadialGradient fill(box.center() - QPointF(box.width() * 0.18, box.height() * 0.22),
                         box.width() * 0.75);
    fill.setColorAt(0, hover ? QColor(0xc8, 0x74, 0x4c) : QColor(0x9c, 0x4a, 0x31));
    fill.setColorAt(1, hover ? QColor(0x7a, 0x30, 0x1e) : QColor(0x55, 0x1f, 0x14));
    p.setPen(Qt::NoPen);
    // A translucent copy drawn 1.2 px lower, before the disc, shows only as a shadow under its
    // bottom edge.
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(box.translated(0, 1.2));
    p.setBrush(fill);
    p.setPen(QPen(hover ? GoldLight() : Gold(), 1.6));
    p.drawEllipse(box);
}

void DrawPlate(QPainter& p, const QRectF& box, double radius, bool hover) {
    // This is the same pattern as DrawDisc, but as a rounded rectangle with a top-to-bottom
    // gradient and a 1.5 px shadow.
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, hover ? QColor(0xb4, 0x62, 0x40) : QColor(0x8c, 0x3f, 0x2b));
    fill.setColorAt(1, hover ? QColor(0x74, 0x2c, 0x1c) : QColor(0x52, 0x1e, 0x13));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(box.translated(0, 1.5), radius, radius);
    p.setBrush(fill);
    p.setPen(QPen(hover ? GoldLight() : Gold(), 1.4));
    p.drawRoundedRect(box, radius, radius);
}

QColor GlyphColor(bool hover) { return hover ? QColor(0xff, 0xf6, 0xdc) : GoldLight(); }

QImage BandBackground(const ButtonSpec& button, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    // Pocketreel has its own header height. Every other band style uses the main header's height,
    // starting at the style's BandTop row.
    const int band = button.style == S::Pocket ? kPocketHeaderHeight : kHeaderHeight;
    FillBand(image, BandTop(button.style), band);
    return image;
}


// Cap buttons sit at W-72, W-49 and W-26: columns 936, 959 and 982 of the header picture.
int CapColumn(const ButtonSpec& button) {
    switch (button.glyph) {
        case Glyph::Minimize: return kHeaderWidth - 72;
        case Glyph::Maximize: return kHeaderWidth - 49;
        default: return kHeaderWidth - 26;
    }
}

// Cap and Option pictures start as cuts from other pictures, so they match the background exactly.
// Panel pictures are finished in the keyed branch and return early. Every other style starts from
// a filled band.
QImage ButtonPicture(const ButtonSpec& button, bool hover) {
    const QSize size = PictureSize(button);
    QImage image;
    if (button.style == S::Cap) {
        // Cut from the header's right cap at the slot's own place, plate and all.
        image = HeaderPicture(1).copy(CapColumn(button), BandTop(S::Cap), size.width(), size.height());
    } else if (button.style == S::Option) {
        // Each slot takes its own row of the Options picture. Slot 3 is cut from y 16 + 3 * 43 =
        // 145, 318 × 36 pixels.
        image = OptionsPicture().copy(kOptionsButtonX, kOptionsButtonY + button.slot * kOptionsButtonStep,
                                      size.width(), size.height());
    } else if (button.style == S::Panel) {
        // kKeyBlue marks the part that the program leaves out around the plate.
        return KeyedPicture(size.width(), size.height(), kKeyBlue, QColor(0xec, 0xe4, 0xd4),
                            [&](QPainter& p) {
                                // The half-pixel inset puts the 1 px pen on pixel centres, so the
                                // outline stays sharp inside the 22 × 20 picture.
                                const QRectF plate(0.5, 0.5, size.width() - 1, size.height() - 1);
                                p.setPen(QPen(hover ? Gold() : QColor(0xb8, 0x9c, 0x78), 1));
                                p.setBrush(hover ? QColor(0xff, 0xf4, 0xd8) : QColor(0xf6, 0xee, 0xdd));
                                p.drawRoundedRect(plate, 4, 4);
                                // The 16 × 16 glyph box at (3, 2) centres the glyph on the 22 × 20
                                // plate.
                                DrawGlyph(p, button.glyph, QRectF(3, 2, 16, 16),
                                          hover ? QColor(0x9c, 0x3a, 0x22) : Ink());
                            });
    } else {
        image = BandBackground(button, size);
    }
    QPainter p(&image);
    Smooth(p);
    const double w = size.width();
    const double h = size.height();
    // This step paints over the background chosen above.
    switch (button.style) {
        case S::HeaderDisc:
            if (button.glyph == Glyph::CloseBook) {
                // Closing the album is a word, not a symbol: it must not be mistaken for Exit. The
                // album view writes the word on the plate.
                DrawPlate(p, QRectF(1.5, 4.5, w - 3, h - 10), 12, hover);
            } else {
                DrawDisc(p, QRectF(2, 1.5, w - 4, h - 5), hover);
                DrawGlyph(p, button.glyph, QRectF(8, 7, w - 16, h - 16), GlyphColor(hover));
            }
            break;
        case S::HeaderLabeled:
        case S::HeaderWide: {
            // The 30 px disc is centred across the picture: at x 10 in the 50-wide labelled
            // picture and at x 18 in the 66-wide one.
            const double disc = 30;
            DrawDisc(p, QRectF((w - disc) / 2, 1, disc, disc), hover);
            DrawGlyph(p, button.glyph, QRectF((w - 18) / 2, 7, 18, 18), GlyphColor(hover));
            break;  // the organizer writes the label under the disc
        }
        case S::Cap: {
            const QRectF box(1, 1, w - 2, h - 2);
            p.setPen(QPen(hover ? GoldLight() : QColor(0xa0, 0x74, 0x40), 1));
            p.setBrush(hover ? QColor(0x9c, 0x46, 0x2e) : QColor(0x6a, 0x28, 0x1a));
            p.drawRoundedRect(box, 4, 4);
            DrawGlyph(p, button.glyph, QRectF(3, 3, w - 6, h - 6), GlyphColor(hover));
            break;
        }
        case S::Pocket:
            DrawDisc(p, QRectF(1, 0.5, w - 2, h - 2), hover);
            DrawGlyph(p, button.glyph, QRectF(3.5, 3, w - 7, h - 7), GlyphColor(hover));
            break;
        case S::Option: {
            // The plate stops 3 rows short of the bottom so that DrawPlate's 1.5 px shadow stays
            // inside the picture.
            DrawPlate(p, QRectF(1, 1, w - 2, h - 4), 9, hover);
            DrawGlyph(p, button.glyph, QRectF(12, 6, 22, 22), GlyphColor(hover));
            break;  // the panel writes the label beside the glyph
        }
        // Panel pictures have already returned above.
        case S::Panel: break;
    }
    return image;
}

}  // namespace

// The tips the layout file writes are the English of the numbered tips the programs show.
const std::vector<ButtonSpec>& AlbumViewButtons() {
    // Ids run 1800 + slot, and each tip is looked up on first call. x and y stay 0 in this table.
    static const std::vector<ButtonSpec> table = {
        {0, 1800, "av_play", ToolbarTipEnglish(1800), Glyph::Play, S::HeaderDisc},
        {1, 1801, "av_stop", ToolbarTipEnglish(1801), Glyph::Stop, S::HeaderDisc},
        {2, 1802, "av_first", ToolbarTipEnglish(1802), Glyph::First, S::HeaderDisc},
        {3, 1803, "av_prev", ToolbarTipEnglish(1803), Glyph::Previous, S::HeaderDisc},
        {4, 1804, "av_next", ToolbarTipEnglish(1804), Glyph::Next, S::HeaderDisc},
        {5, 1805, "av_last", ToolbarTipEnglish(1805), Glyph::Last, S::HeaderDisc},
        {6, 1806, "av_setting", ToolbarTipEnglish(1806), Glyph::Gear, S::HeaderDisc},
        {7, 1807, "av_close", ToolbarTipEnglish(1807), Glyph::CloseBook, S::HeaderDisc},
        {8, 1808, "win_min", ToolbarTipEnglish(1808), Glyph::Minimize, S::Cap},
        {9, 1809, "win_exit", ToolbarTipEnglish(1809), Glyph::Close, S::Cap},
        {10, 1810, "win_size", ToolbarTipEnglish(1810), Glyph::Maximize, S::Cap},
        {11, 1811, "av_edit", ToolbarTipEnglish(1811), Glyph::Pencil, S::HeaderDisc},
    };
    return table;
}

// At 800 wide, slots 0 to 4 stand 92 pixels apart from x 180.
const std::vector<ButtonSpec>& OrganizerButtons() {
    // Positions: the organizer places every slot itself except the y of slots 8 and 9; the
    // others are written as they fall in an 800-pixel window.
    static const std::vector<ButtonSpec> table = {
        {0, 1830, "org_album", ToolbarTipEnglish(1830), Glyph::Album, S::HeaderLabeled, 180, 9},
        {1, 1831, "org_rotate", ToolbarTipEnglish(1831), Glyph::Rotate, S::HeaderLabeled, 272, 9},
        {2, 1832, "org_edit", ToolbarTipEnglish(1832), Glyph::Pencil, S::HeaderLabeled, 364, 9},
        {3, 1833, "org_search", ToolbarTipEnglish(1833), Glyph::Search, S::HeaderLabeled, 456, 9},
        {4, 1834, "org_create", ToolbarTipEnglish(1834), Glyph::Create, S::HeaderLabeled, 548, 9},
        {5, 1835, "org_options", ToolbarTipEnglish(1835), Glyph::Options, S::HeaderWide, 640, 9},
        {6, 1836, "win_min", ToolbarTipEnglish(1836), Glyph::Minimize, S::Cap, 728, 7},
        {7, 1837, "win_exit", ToolbarTipEnglish(1837), Glyph::Close, S::Cap, 774, 7},
        {8, 1838, "org_newfolder", ToolbarTipEnglish(1838), Glyph::NewFolder, S::Panel, 140, 82},
        {9, 1839, "org_delfolder", ToolbarTipEnglish(1839), Glyph::DeleteFolder, S::Panel, 165, 82},
        {10, 1840, "org_up", ToolbarTipEnglish(1840), Glyph::Up, S::Panel, 648, 84},
        {11, 1841, "org_down", ToolbarTipEnglish(1841), Glyph::Down, S::Panel, 679, 84},
        {12, 1842, "org_view", ToolbarTipEnglish(1842), Glyph::ViewMenu, S::Panel, 743, 83},
        {13, 1843, "org_refresh", ToolbarTipEnglish(1843), Glyph::Refresh, S::Panel, 711, 84},
        {14, 1844, "win_size", ToolbarTipEnglish(1844), Glyph::Maximize, S::Cap, 751, 7},
    };
    return table;
}

const std::vector<ButtonSpec>& OptionsButtons() {
    // Positions come from the Options constants. Slot 0 lands at (45 + 262, 38 + 16) = (307, 54),
    // and slot 6 lands at y 54 + 6 * 43 = 312.
    static const std::vector<ButtonSpec> table = [] {
        std::vector<ButtonSpec> rows = {
            {0, 1850, "opt_album", ToolbarTipEnglish(1850), Glyph::Album, S::Option},
            {1, 1851, "opt_organizer", ToolbarTipEnglish(1851), Glyph::Gear, S::Option},
            {2, 1852, "opt_move", ToolbarTipEnglish(1852), Glyph::Move, S::Option},
            {3, 1853, "opt_password", ToolbarTipEnglish(1853), Glyph::Key, S::Option},
            {4, 1854, "opt_tutorial", ToolbarTipEnglish(1854), Glyph::Play, S::Option},
            {5, 1855, "opt_help", ToolbarTipEnglish(1855), Glyph::Question, S::Option},
            {6, 1856, "opt_faq", ToolbarTipEnglish(1856), Glyph::Globe, S::Option},
        };
        for (auto& row : rows) {
            row.x = kOptionsLeft + kOptionsButtonX;
            row.y = kOptionsTop + kOptionsButtonY + row.slot * kOptionsButtonStep;
        }
        return rows;
    }();
    return table;
}

const std::vector<ButtonSpec>& ZelcabButtons() {
    // The album view's pictures; Edit has no place in the players, and their tooltips come
    // from their own string table.
    static const std::vector<ButtonSpec> table = [] {
        std::vector<ButtonSpec> rows;
        // Each button is copied by value, so the album view table stays unchanged. Slot 11 is
        // dropped. Slot 7 keeps its place but gets id 0, so AddButtons draws no picture for it.
        for (ButtonSpec button : AlbumViewButtons()) {
            if (button.slot > 10) continue;
            if (button.slot == 7) button.id = 0;
            button.tip.clear();
            rows.push_back(button);
        }
        return rows;
    }();
    return table;
}

// Slots 7 and 8 have id 0 and no picture name, so AddButtons skips them while the slot numbers
// stay aligned with the album view's.
const std::vector<ButtonSpec>& PocketreelButtons() {
    // Pocketreel places no Edit and no Minimize button.
    static const std::vector<ButtonSpec> table = {
        {0, 1800, "pr_play", "", Glyph::Play, S::Pocket},
        {1, 1801, "pr_stop", "", Glyph::Stop, S::Pocket},
        {2, 1802, "pr_first", "", Glyph::First, S::Pocket},
        {3, 1803, "pr_prev", "", Glyph::Previous, S::Pocket},
        {4, 1804, "pr_next", "", Glyph::Next, S::Pocket},
        {5, 1805, "pr_last", "", Glyph::Last, S::Pocket},
        {6, 1806, "pr_setting", "", Glyph::Gear, S::Pocket},
        {7, 0, "", "", Glyph::Pencil, S::Pocket},
        {8, 0, "", "", Glyph::Minimize, S::Pocket},
        {9, 1809, "pr_exit", "", Glyph::Close, S::Pocket},
        {10, 1810, "pr_size", "", Glyph::Maximize, S::Pocket},
    };
    return table;
}

QImage OptionsPicture() {
    QImage image(kOptionsWidth, kOptionsHeight, QImage::Format_RGB32);
    image.fill(Cream());
    QPainter p(&image);
    Smooth(p);
    // Left: the album's leather cover; right: the page the buttons sit on.
    const QRectF cover(0, 0, 236, kOptionsHeight);
    QLinearGradient leather(cover.topLeft(), cover.bottomRight());
    leather.setColorAt(0, LeatherTop());
    leather.setColorAt(1, LeatherDark());
    p.fillRect(cover, leather);
    p.setPen(QPen(Gold(), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(cover.adjusted(12, 12, -12, -12), 10, 10);
    p.setPen(QPen(Gold(), 0.8));
    p.drawRoundedRect(cover.adjusted(17, 17, -17, -17), 7, 7);
    DrawGlyph(p, Glyph::Book, QRectF(78, 66, 80, 80), GoldLight());
    // The panel writes its title and remark under the book.
    // The page's shaded gutter beside the cover.
    QLinearGradient gutter(236, 0, 256, 0);
    gutter.setColorAt(0, QColor(0xc8, 0xb8, 0x98));
    gutter.setColorAt(1, Cream());
    p.fillRect(QRectF(236, 0, 20, kOptionsHeight), gutter);
    return image;
}

void AddButtons(DataSet& set) {
    const auto add = [&](const std::vector<ButtonSpec>& table, const char* folder) {
        for (const ButtonSpec& button : table) {
            // An id of 0 or an empty picture name leaves the slot without pictures.
            if (button.id == 0 || button.picture.empty()) continue;
            const std::string base = std::string(folder) + "/";
            // A picture named av_play becomes bkimage/av_play.bmp, and its hover picture becomes
            // bkimage/av_play_h.bmp. ZELCab buttons share the album view's names, so they write
            // those same keys again from the same style, glyph and slot.
            set.skin[base + button.picture + ".bmp"] = EncodeBmp24(ButtonPicture(button, false));
            set.skin[base + HoverName(button.picture) + ".bmp"] = EncodeBmp24(ButtonPicture(button, true));
        }
    };
    add(AlbumViewButtons(), "bkimage");
    add(OrganizerButtons(), "bkimage");
    add(OptionsButtons(), "bkimage");
    add(ZelcabButtons(), "bkimage");
    add(PocketreelButtons(), "pocketreel");
    // The background goes in under the name that the Options panel paints at (45, 38).
    set.skin["bkimage/Options.bmp"] = EncodeBmp24(OptionsPicture());
}

}  // namespace datagen
