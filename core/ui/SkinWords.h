#pragma once
// The words of the skin. Its pictures hold none: the labels of the organizer's commands, the
// album view's Close, the Options panel's buttons, title and remark, the album header's caption and
// the cover's title are numbered texts, drawn by their windows over the pictures in the skin's
// lettering, so that a language file changes them.

#include <cstdint>
#include <span>
#include <string>

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

struct SkinWordText {
    int command;  // the button carrying the word; 0 for a word of a picture
    uint32_t number;
    const char* english;
};

// Every numbered word: the organizer's command labels (62564-62569), the album view's Close
// (62542), the Options panel's buttons (62520-62525, 62527), title (62043) and remark (62047),
// the album header's caption (62543) and the cover's title (62544).
std::span<const SkinWordText> SkinWordTexts();

// The word a button carrying `command` shows: the language file's, else its English; empty
// for a button without one.
QString SkinButtonWord(int command);

QString OptionsTitleWord();
QString OptionsRemarkWord();
QString AlbumHeaderCaption();
QString CoverTitleWord();

// The skin's lettering and colours, the same for the pictures and the words drawn over them.
QFont SkinTitleFont(double pixelSize, bool italic = false);
QFont SkinLabelFont(double pixelSize, bool bold = true);
QColor SkinGold();
QColor SkinGoldLight();
QColor SkinCream();

// How a button's word stands on its picture.
enum class SkinWordLook {
    DiscLabel,    // the organizer's commands: under the disc, cream over a dark shadow
    PlateWord,    // the album view's Close: in the middle of its plate
    OptionLabel,  // the Options panel's buttons: on the plate after the glyph
};

// Draws `word` over a button picture of `size` as `look` places it, lit when `hover`; a label
// under its disc may take `spill` pixels more on each side. A word too wide for its place is
// drawn smaller until it fits, never cut.
void DrawSkinButtonWord(QPainter& painter, QSize size, SkinWordLook look, const QString& word, bool hover,
                        double spill = 0);

// The Options panel's title and remark on its cover; `origin` is where the panel's picture stands.
void DrawOptionsCoverWords(QPainter& painter, QPointF origin);

// The caption under the name in the album header; `origin` is where the header picture's (0, 0)
// lands.
void DrawAlbumHeaderCaption(QPainter& painter, QPointF origin);
