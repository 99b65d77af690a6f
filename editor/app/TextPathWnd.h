#pragma once
// CTextPathWnd: the Add Text dialog's preview of the lines in the chosen font and colour,
// centred while they fit and scrolled to the caret when they do not; and the rendering of the
// lines into the picture that Add Text places on the photo.

#include <QAbstractScrollArea>
#include <QFont>
#include <QStringList>
#include <memory>
#include <optional>

#include "editor/document/EditorSettings.h"
#include "platform/wintypes.h"

class CRaster;
class QFontMetrics;

namespace imager {

// The font a settings record describes, and the record of a font (other fields kept from
// `base`). Heights are pixels, kept within what a record may hold.
QFont FontOfRecord(const LogFontRecord& record);
LogFontRecord RecordOfFont(const QFont& font, const LogFontRecord& base);

struct TextMeasure {
    QSize extent;  // (-1, -1) when the font cannot be measured
    QPoint caret;
};

// The size of the lines in the font (the widest line; the line heights with 2 pixels between
// lines) and where the caret is.
TextMeasure MeasureLines(const QStringList& lines, const QFontMetrics& metrics, int caretColumn,
                         int caretLine);

// The lines drawn black-on-white into a picture 16 pixels wider and 8 higher than the text,
// 4 pixels in; its white is the transparent colour and everything else takes `colour`. Null
// with `error` set when the picture would pass the image size limits.
std::unique_ptr<CRaster> RenderTextImage(const QStringList& lines, const QFont& font,
                                         COLORREF colour, std::string* error);

class CTextPathWnd : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CTextPathWnd(QWidget* parent);

    void SetText(const QStringList& lines, int caretColumn, int caretLine);
    // A given font or colour replaces the preview's; the scroll keeps its relative place.
    void SetFont(const std::optional<QFont>& font, const std::optional<COLORREF>& colour);
    const QFont& PreviewFont() const { return m_font; }
    COLORREF PreviewTextColor() const { return m_colour; }
    QSize TextExtent() const { return m_extent; }
    std::unique_ptr<CRaster> RenderToImage(std::string* error) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TextMeasure Measure() const;
    void UpdateScrollBars(QSize extent);

    QStringList m_lines;
    int m_caretColumn = 0;
    int m_caretLine = 0;
    QFont m_font;
    COLORREF m_colour = 0;
    QSize m_extent{1, 1};
};

}  // namespace imager
