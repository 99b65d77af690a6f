/*
 * Paints the file list's hint label, which resizes itself to its text before it draws anything,
 * and the solid black drop-line panel.
 */
#include "organizer/HintLabel.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

QFont HintFont() {
    QFont font("Arial");
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

}  // namespace

CHintLabel::CHintLabel(QWidget* parent) : QWidget(parent) {}

void CHintLabel::SetText(const std::string& text) {
    m_text = QString::fromStdString(text);
    update();
}

// Text 100 wide: a window 105 wide keeps 105; one 120 or 90 wide becomes 106, and 106 then keeps
// 106, so one resize settles it.
int CHintLabel::FittedWidth(int textWidth, int width) {
    if (textWidth + 10 < width || textWidth >= width)
        return textWidth + 6;
    return width;
}

void CHintLabel::paintEvent(QPaintEvent*) {
    const QFont font = HintFont();
    const int textWidth = QFontMetrics(font).horizontalAdvance(m_text);
    const int fitted = FittedWidth(textWidth, width());
    // The first paint after a text change usually only resizes; the paint that follows at the
    // fitted width draws.
    if (fitted != width()) {
        // Resizing from inside a paint only schedules the next paint at the new size.
        resize(fitted, height());
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setFont(font);
    painter.setPen(QColor(10, 10, 10));
    painter.drawText(QRect(0, 0, fitted, height()), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

CHintPanel::CHintPanel(QWidget* parent) : QWidget(parent) {
    // The paint fills the whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CHintPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}
