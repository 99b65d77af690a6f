/*
 * Keeps a table of numbered skin words and the skin's fonts and colours, and draws those words
 * over the skin's pictures. Button words are found by the button's command in the table; picture
 * words sit under negative keys, so they are found only through their own getters and never as a
 * button's word. Each drawing function saves and restores the painter, shrinks the font with
 * FontThatFits until the word fits its box, then draws it in the skin's colours.
 */
#include "core/ui/SkinWords.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "core/ui/FontThatFits.h"
#include "core/ui/UiText.h"

namespace {

// Negative keys keep picture words apart from the commands of real buttons, which are all
// positive.
constexpr int kOptionsTitle = -1, kOptionsRemark = -2, kHeaderCaption = -3, kCoverTitle = -4;

constexpr SkinWordText kWords[] = {
    // The organizer's commands.
    {1830, 62564, "Album"},
    {1831, 62565, "Rotate"},
    {1832, 62566, "Edit"},
    {1833, 62567, "Search"},
    {1834, 62568, "Create"},
    {1835, 62569, "Options"},
    // The album view.
    {1807, 62542, "Close"},
    // The Options panel: its buttons say what their tips say, but for the FAQ's.
    {1850, 62520, "Default Album Settings"},
    {1851, 62521, "Mnemora Settings"},
    {1852, 62522, "Move Folder-Album"},
    {1853, 62523, "Change Password"},
    {1854, 62524, "Tutorial"},
    {1855, 62525, "Help"},
    {1856, 62527, "FAQ on the Web"},
    // Words of pictures.
    {kOptionsTitle, 62043, "Options"},
    {kOptionsRemark, 62047, "Settings, your Folder-Album and help"},
    {kHeaderCaption, 62543, "PHOTO ALBUM"},
    {kCoverTitle, 62544, "Photo Album"},
};

// Linear search that returns the first match, translated by UiText from its number with the
// English as fallback; an unknown key gives an empty string.
QString WordOf(int command) {
    for (const SkinWordText& word : kWords)
        if (word.command == command)
            return UiText(word.number, word.english);
    return {};
}

// The lit glyph colour of the skin's buttons.
QColor LitInk() { return QColor(0xff, 0xf6, 0xdc); }

}  // namespace

std::span<const SkinWordText> SkinWordTexts() { return kWords; }

// Rejecting zero and negative commands keeps a button from showing a picture's word.
QString SkinButtonWord(int command) { return command > 0 ? WordOf(command) : QString(); }
QString OptionsTitleWord() { return WordOf(kOptionsTitle); }
QString OptionsRemarkWord() { return WordOf(kOptionsRemark); }
QString AlbumHeaderCaption() { return WordOf(kHeaderCaption); }
QString CoverTitleWord() { return WordOf(kCoverTitle); }

QFont SkinTitleFont(double pixelSize, bool italic) {
    QFont font(QStringLiteral("Liberation Serif"));
    // Rounded to a whole pixel size, so 10.5 becomes 11 and 12 stays 12.
    font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    font.setBold(true);
    font.setItalic(italic);
    return font;
}

QFont SkinLabelFont(double pixelSize, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    font.setBold(bold);
    return font;
}

QColor SkinGold() { return QColor(0xd4, 0xa8, 0x55); }
QColor SkinGoldLight() { return QColor(0xf6, 0xdc, 0x98); }
QColor SkinCream() { return QColor(0xfb, 0xf3, 0xe1); }

void DrawSkinButtonWord(QPainter& painter, QSize size, SkinWordLook look, const QString& word, bool hover,
                        double spill) {
    // Returns before save(), so an empty word leaves the painter untouched.
    if (word.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double w = size.width(), h = size.height();
    switch (look) {
        case SkinWordLook::DiscLabel: {
            // A strip 14 pixels high below the disc, made wider by `spill` on each side; with w =
            // 64 and spill = 6 it runs from x = -6 and is 76 wide.
            const QRectF box(-spill, 34, w + 2 * spill, 14);
            const int flags = Qt::AlignCenter;
            painter.setFont(FontThatFits(SkinLabelFont(10.5), word, box, flags));
            painter.setPen(QColor(0x1c, 0x08, 0x04));
            // The dark copy is drawn 0.8 pixels down and to the right first, so the lit word lies
            // on top of it.
            painter.drawText(box.translated(0.8, 0.8), flags, word);
            painter.setPen(hover ? LitInk() : SkinCream());
            painter.drawText(box, flags, word);
            break;
        }
        case SkinWordLook::PlateWord: {
            const QRectF box(1.5, 4.5, w - 3, h - 11);
            const QRectF room = box.adjusted(3, 0, -3, 0);  // inside the plate's rounded ends
            // The font is fitted to the narrower room but the word is drawn centred in the full
            // box, so it stays clear of the rounded ends; with w = 80 the box is 77 wide and the
            // room 71.
            painter.setFont(FontThatFits(SkinLabelFont(12), word, room, Qt::AlignCenter));
            painter.setPen(hover ? LitInk() : SkinGoldLight());
            painter.drawText(box, Qt::AlignCenter, word);
            break;
        }
        case SkinWordLook::OptionLabel: {
            // The word starts 46 pixels in, after the glyph, and ends 10 pixels before the right
            // edge.
            const QRectF box(46, 1, w - 56, h - 4);
            const int flags = Qt::AlignLeft | Qt::AlignVCenter;
            painter.setFont(FontThatFits(SkinLabelFont(14), word, box, flags));
            painter.setPen(hover ? LitInk() : SkinGoldLight());
            painter.drawText(box, flags, word);
            break;
        }
    }
    painter.restore();
}

void DrawOptionsCoverWords(QPainter& painter, QPointF origin) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(origin);
    // The cover is 236 pixels wide; the title stands under its book, the remark under the title.
    const QRectF titleBox(18, 160, 200, 50);
    const QString title = OptionsTitleWord();
    painter.setFont(FontThatFits(SkinTitleFont(34, true), title, titleBox, Qt::AlignCenter));
    painter.setPen(SkinGoldLight());
    // Fitted to the 200-wide box, then centred across the full 236-pixel cover, which leaves an
    // 18-pixel margin on each side.
    painter.drawText(QRectF(0, 160, 236, 50), Qt::AlignCenter, title);
    const QRectF remarkBox(24, 210, 188, 60);
    const int wrapped = Qt::AlignCenter | Qt::TextWordWrap;
    const QString remark = OptionsRemarkWord();
    painter.setFont(FontThatFits(SkinLabelFont(12, false), remark, remarkBox, wrapped));
    painter.setPen(SkinCream());
    painter.drawText(remarkBox, wrapped, remark);
    painter.restore();
}

void DrawAlbumHeaderCaption(QPainter& painter, QPointF origin) {
    // Under the name "Mnemora", which the picture keeps: the name is the program's, not a word.
    constexpr double kNameSize = 24;
    // With a 24-pixel name, the left edge moves 27.6 + 8.4 = 36 and the top 25.2, so the box runs
    // from (58, 31.2) with a height of 20.8 before the origin is added.
    const double bookSize = kNameSize * 1.15;
    const QRectF nameBox(22, 6, 140, 46);
    const QRectF box = nameBox.adjusted(bookSize + kNameSize * 0.35, kNameSize * 1.05, 0, 0)
                           .translated(origin);
    const QString caption = AlbumHeaderCaption();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // 24 × 0.38 = 9.12, which is rounded to a 9-pixel font with 2.88 pixels of letter spacing.
    QFont font = SkinLabelFont(kNameSize * 0.38);
    font.setLetterSpacing(QFont::AbsoluteSpacing, kNameSize * 0.12);
    // The caption may run on beside the name, up to where the album view's first button stands.
    constexpr double kCaptionRoom = 110;
    painter.setFont(FontThatFits(font, caption, QRectF(box.topLeft(), QSizeF(kCaptionRoom, box.height())),
                                 Qt::AlignLeft | Qt::AlignVCenter));
    painter.setPen(SkinGold());
    // The font already fits 110 pixels, so the 400-wide box only keeps the caption from being
    // clipped or wrapped.
    painter.drawText(QRectF(box.topLeft(), QSizeF(400, box.height())), Qt::AlignLeft | Qt::AlignVCenter,
                     caption);
    painter.restore();
}
