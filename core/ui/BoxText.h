#pragma once
// A message box's text: wrapped at the blanks, and a word longer than a line (a file name without
// a blank in it) broken inside it, so that the box shows all of it and still fits the screen.

#include <QLabel>
#include <QSize>

class QFont;
class QMessageBox;
class QString;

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

// Qt's own box wraps its text at the blanks only, and cuts a longer word at its edge: the text is
// shown by a CBoxText in its place instead, within the width this suite's boxes take. The box's
// text stays as it was given.
void BreakLongWordsIn(QMessageBox& box);
