/*
 * Converts between the settings' font record and QFont, measures lines of text, and draws them
 * either into the scrolling preview or into a new raster layer. MeasureLines is the one source of
 * sizes: CTextPathWnd stores the extent in m_extent through UpdateScrollBars, paintEvent centres
 * by it, and RenderTextImage sizes its bitmap from it. SetText and SetFont measure again and move
 * the scroll bars, while resizeEvent only sets their ranges again.
 */
#include "editor/app/TextPathWnd.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <cmath>

#include "editor/image/Raster.h"
#include "editor/strings/ImagerStrings.h"

namespace imager {

namespace {

// Pixels between successive lines. MeasureLines and DrawLines both add it, so the preview, the
// scroll ranges and the rendered picture agree on line positions.
constexpr int kLineGap = 2;
// Pixels scrolled by one arrow click on either scroll bar.
constexpr int kScrollLine = 6;

// Only the red, green and blue channels are taken, so the colour is always opaque.
QColor ColourOf(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Text this light would not show on the white preview.
bool IsPale(COLORREF c) {
    // All three channels must reach 224: (230, 240, 250) is pale, (230, 200, 250) is not.
    return GetRValue(c) >= 224 && GetGValue(c) >= 224 && GetBValue(c) >= 224;
}

// `at` is the top-left of the first line; each line's baseline sits one ascent below its top.
void DrawLines(QPainter& painter, const QStringList& lines, const QFontMetrics& metrics, QPoint at,
               const QColor& colour, bool outline) {
    int y = at.y();
    for (const QString& line : lines) {
        if (outline) {
            // Pale text shows its outline, so that it can be found on the white page.
            QPainterPath path;
            // addText places the path by its baseline, hence the added ascent.
            path.addText(at.x(), y + metrics.ascent(), painter.font(), line);
            painter.setPen(QPen(QColor(128, 128, 128), 1));
            painter.setBrush(colour);
            painter.drawPath(path);
        } else {
            painter.setPen(colour);
            painter.drawText(at.x(), y + metrics.ascent(), line);
        }
        // The same step MeasureLines sums, so drawn lines fall where the measure put them.
        y += metrics.height() + kLineGap;
    }
}

}  // namespace

// A negative record height counts by its size and is then clamped to 1..kMaxTextFontHeight. A
// weight of 0 becomes 400, and any weight is kept within 100..900.
QFont FontOfRecord(const LogFontRecord& record) {
    QFont font(QString::fromStdString(record.faceName));
    const int height = std::clamp(std::abs(record.height), 1, kMaxTextFontHeight);
    font.setPixelSize(height);
    font.setWeight(QFont::Weight(std::clamp(record.weight == 0 ? 400 : record.weight, 100, 900)));
    font.setItalic(record.italic != 0);
    font.setUnderline(record.underline != 0);
    font.setStrikeOut(record.strikeOut != 0);
    return font;
}

LogFontRecord RecordOfFont(const QFont& font, const LogFontRecord& base) {
    LogFontRecord record = base;
    // The face name is cut to one byte less than its field.
    record.faceName = font.family().toStdString().substr(0, kFaceNameField - 1);
    int pixels = font.pixelSize();
    // A font set in points has no pixel size (pixelSize() is not positive), so points are turned
    // into pixels at 96 per 72: 12 pt gives 16 pixels.
    if (pixels <= 0)
        pixels = int(std::lround(font.pointSizeF() * 96.0 / 72.0));
    record.height = std::clamp(pixels, 1, kMaxTextFontHeight);
    record.weight = int32_t(font.weight());
    record.italic = font.italic() ? 1 : 0;
    record.underline = font.underline() ? 1 : 0;
    record.strikeOut = font.strikeOut() ? 1 : 0;
    return record;
}

TextMeasure MeasureLines(const QStringList& lines, const QFontMetrics& metrics, int caretColumn,
                         int caretLine) {
    TextMeasure measure;
    // An empty list gives the default TextMeasure: QSize's (-1, -1) extent and a caret at (0, 0).
    if (lines.isEmpty())
        return measure;
    // Sums are 64-bit so that many tall lines cannot overflow before the clamp below.
    int64_t width = 0, height = 0, caretY = 0;
    for (int i = 0; i < lines.size(); ++i) {
        width = std::max<int64_t>(width, metrics.horizontalAdvance(lines[i]));
        if (i < caretLine)
            caretY += metrics.height() + kLineGap;
        height += metrics.height() + kLineGap;
    }
    height -= kLineGap;
    // Capped at half of int's range, so that the margins and offsets added later stay inside int.
    constexpr int64_t kMost = std::numeric_limits<int>::max() / 2;
    measure.extent = QSize(int(std::min(width, kMost)), int(std::min(height, kMost)));
    // A caret line outside the list is moved to the nearest line. The caret's y is the bottom of
    // its line.
    const int line = std::clamp(caretLine, 0, int(lines.size()) - 1);
    measure.caret = QPoint(metrics.horizontalAdvance(lines[line].left(caretColumn)),
                           int(std::min(caretY + metrics.height(), kMost)));
    return measure;
}

std::unique_ptr<CRaster> RenderTextImage(const QStringList& lines, const QFont& font,
                                         COLORREF colour, std::string* error) {
    const QFontMetrics metrics(font);
    // Only the extent is used, so the caret arguments do not matter here.
    const QSize text = MeasureLines(lines, metrics, 0, 0).extent;
    // 8 pixels of margin each side across and 4 above and below, since the lines are drawn 4
    // pixels in.
    const int64_t width = int64_t(text.width()) + 16, height = int64_t(text.height()) + 8;
    // A huge font or a great many lines must not ask for a picture without bounds.
    if (width > kMaxRasterSide || height > kMaxRasterSide ||
        uint64_t(width) * uint64_t(height) * 4 > kMaxRasterBytes) {
        if (error)
            *error = ImagerString(IDS_TEXT_TOO_LARGE);
        return nullptr;
    }
    QImage bitmap(int(width), int(height), QImage::Format_RGB32);
    if (bitmap.isNull()) {
        if (error)
            *error = ImagerString(IDS_TEXT_NO_MEMORY);
        return nullptr;
    }
    bitmap.fill(Qt::white);
    {
        QPainter painter(&bitmap);
        painter.setFont(font);
        DrawLines(painter, lines, metrics, QPoint(4, 4), ColourOf(colour), false);
    }
    auto image = std::make_unique<CRaster>();
    image->CreateFromBitmap(&bitmap);
    if (image->IsEmpty()) {
        if (error)
            *error = image->LastError();
        return nullptr;
    }
    // White is see-through; every other pixel, the letters' smoothed edges too, takes the
    // colour, so the text has no fringe of another colour.
    image->SetBackgroundColor(image->ReadPixel(0, 0));
    image->SetTransparentIndex(image->ReadPixelIndex(0, 0));
    // Everything is selected so that RecolorForeground acts on the whole picture.
    image->SelectAll();
    image->RecolorForeground(colour);
    return image;
}

// The preview starts with the font of a default settings record.
CTextPathWnd::CTextPathWnd(QWidget* parent)
    : QAbstractScrollArea(parent), m_font(FontOfRecord(LogFontRecord{})) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setSingleStep(kScrollLine);
    verticalScrollBar()->setSingleStep(kScrollLine);
    // paintEvent fills the whole viewport with white itself.
    viewport()->setAutoFillBackground(false);
}

TextMeasure CTextPathWnd::Measure() const {
    return MeasureLines(m_lines, QFontMetrics(m_font), m_caretColumn, m_caretLine);
}

// Range is extent less client size: a 500-wide text in a 300-wide viewport scrolls 0..200; text
// that fits has range 0.
void CTextPathWnd::UpdateScrollBars(QSize extent) {
    m_extent = extent;
    const QSize client = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, extent.width() - client.width()));
    horizontalScrollBar()->setPageStep(client.width());
    verticalScrollBar()->setRange(0, std::max(0, extent.height() - client.height()));
    verticalScrollBar()->setPageStep(client.height());
}

// Scrolls only as far as needed to bring the caret to the right or bottom edge: a caret at x 450
// in a 300-wide viewport sets the value to 150. Otherwise the scroll stays where it was.
void CTextPathWnd::SetText(const QStringList& lines, int caretColumn, int caretLine) {
    m_lines = lines;
    m_caretColumn = caretColumn;
    m_caretLine = caretLine;
    const TextMeasure measure = Measure();
    UpdateScrollBars(measure.extent);
    const QSize client = viewport()->size();
    if (measure.caret.x() > client.width())
        horizontalScrollBar()->setValue(measure.caret.x() - client.width());
    if (measure.caret.y() > client.height())
        verticalScrollBar()->setValue(measure.caret.y() - client.height());
    viewport()->update();
}

void CTextPathWnd::SetFont(const std::optional<QFont>& font, const std::optional<COLORREF>& colour) {
    if (font)
        m_font = *font;
    if (colour)
        m_colour = *colour;
    if (!font && !colour)
        return;
    // The extent before measuring again, needed to scale the scroll positions.
    const QSize old = m_extent;
    const TextMeasure measure = Measure();
    // Keeps the scroll's share of the extent: value 100 of width 400 becomes 150 of width 600. An
    // old extent of 0 or less gives 0.
    const auto scaled = [](int position, int before, int after) {
        return before > 0 ? int(int64_t(position) * after / before) : 0;
    };
    const int h = scaled(horizontalScrollBar()->value(), old.width(), measure.extent.width());
    const int v = scaled(verticalScrollBar()->value(), old.height(), measure.extent.height());
    // Ranges are set before the values so that setValue is not clamped to the old ranges.
    UpdateScrollBars(measure.extent);
    horizontalScrollBar()->setValue(h);
    verticalScrollBar()->setValue(v);
    viewport()->update();
}

void CTextPathWnd::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Only the client size changes here, so the text keeps its place and only the ranges follow.
    UpdateScrollBars(Measure().extent);
}

void CTextPathWnd::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    const QSize client = viewport()->size();
    painter.fillRect(QRect(QPoint(0, 0), client), Qt::white);
    painter.setFont(m_font);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetrics metrics(m_font);
    const QSize text = m_extent;
    // Text narrower than the viewport is centred: 200 wide in 300 gives x = 50. There the scroll
    // range is 0, so the translation below is zero too.
    const int x = text.width() < client.width() ? (client.width() - text.width()) / 2 : 0;
    const int y = text.height() < client.height() ? (client.height() - text.height()) / 2 : 0;
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    DrawLines(painter, m_lines, metrics, QPoint(x, y), ColourOf(m_colour), IsPale(m_colour));
}

std::unique_ptr<CRaster> CTextPathWnd::RenderToImage(std::string* error) const {
    // The wait cursor shows while the picture is rendered and is restored even when the rendering
    // fails.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<CRaster> image = RenderTextImage(m_lines, m_font, m_colour, error);
    QGuiApplication::restoreOverrideCursor();
    return image;
}

}  // namespace imager
