#pragma once
// A message box's text: wrapped at the blanks, and a word longer than a line (a file name without
// a blank in it) broken inside it, so that the box shows all of it and still fits the screen.

#include <QLabel>
#include <QSize>
#include <string>

class QFont;
class QMessageBox;
class QScrollArea;
class QString;

// A box's text in three parts: the head and the tail stay in view, the list between them scrolls
// inside the box when the screen has no room for all of it. Each part keeps its own line breaks,
// so the three one after the other are the box's whole text.
struct BoxParts {
    std::string head, list, tail;

    std::string Whole() const { return head + list + tail; }
};

// The size the text takes in `font` with no line wider than `maxWidth`.
QSize BoxTextSize(const QFont& font, const QString& text, int maxWidth);

class CBoxText : public QLabel {
public:
    CBoxText(const QString& text, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The height a box may give its text on a screen of `screenHeight` available pixels, when the rest
// of the box (margins, buttons, check box) takes `otherHeight`: a window frame's room is left.
int BoxTextRoom(int screenHeight, int otherHeight);

// The width of the scroll bar beside a text that scrolls.
int ScrollBarWidth();

// The text in an area of `size` that scrolls it up and down, laid out beside its scroll bar.
QScrollArea* ScrollingBoxText(const QString& text, QSize size, QWidget* parent);

// Qt's own box wraps its text at the blanks only, and cuts a longer word at its edge: the text is
// shown by a CBoxText in its place instead, within the width this suite's boxes take. The box's
// text stays as it was given. A text taller than the screen allows scrolls inside the box.
void BreakLongWordsIn(QMessageBox& box);
