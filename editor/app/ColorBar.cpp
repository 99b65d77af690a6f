/*
 * Shows the drawing colour as a button-like swatch and, below it, the red, green and blue of a
 * sampled pixel with a sample square. A left press inside the swatch face sinks it. The release
 * then opens the colour dialog, stores the choice masked to 24 bits and passes it to colorChosen.
 * ShowReadout fills the three value labels and repaints the sample box. That box reads the bar's
 * own m_known and m_sample at each paint.
 */
#include "editor/app/ColorBar.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <algorithm>

#include "editor/strings/ImagerStrings.h"

namespace imager {

namespace {

// Only the three colour bytes are read, so the QColor is always opaque.
QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The sample square: the colour under the pointer, or black cross-hatching.
class SampleBox : public QWidget {
public:
    // References, not copies: the box always paints the bar's current fields, so ShowReadout only
    // has to call update on it.
    SampleBox(const bool& known, const COLORREF& colour, QWidget* parent)
        : QWidget(parent), m_known(known), m_colour(colour) {
        setFixedSize(36, 28);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.setPen(palette().dark().color());
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        // The 3-pixel inset keeps the one-pixel frame and a margin of window colour around the
        // sample.
        const QRect inside = rect().adjusted(3, 3, -3, -3);
        if (m_known)
            painter.fillRect(inside, ToQColor(m_colour));
        else
            painter.fillRect(inside, QBrush(Qt::black, Qt::DiagCrossPattern));
    }

private:
    const bool& m_known;
    const COLORREF& m_colour;
};

}  // namespace

CColorBar::CColorBar(QWidget* parent) : QWidget(parent) {
    setToolTip(QString::fromStdString(ImagerString(IDS_COLOR_SELECTION)));
    auto* layout = new QVBoxLayout(this);
    // The 48-pixel top margin leaves room for the swatch face painted at (6, 6), 60 x 38, which
    // ends at y 44.
    layout->setContentsMargins(4, 48, 4, 4);
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(4, 4, 4, 4);
    // Adds a name label in column 0 and a value label in column 1 and returns the value label. The
    // value is at least as wide as "255", so the column keeps its width when "..." turns into a
    // number.
    const auto row = [&](uint32_t name, int at) {
        grid->addWidget(new QLabel(ImagerLabel(name), group), at, 0);
        auto* value = new QLabel("...", group);
        value->setMinimumWidth(std::max(26, value->fontMetrics().horizontalAdvance(QStringLiteral("255"))));
        grid->addWidget(value, at, 1);
        return value;
    };
    m_red = row(IDS_RED_SHORT, 0);
    m_green = row(IDS_GREEN_SHORT, 1);
    m_blue = row(IDS_BLUE_SHORT, 2);
    m_sampleBox = new SampleBox(m_known, m_sample, group);
    grid->addWidget(m_sampleBox, 3, 0, 1, 2, Qt::AlignHCenter);
    layout->addWidget(group);
    layout->addStretch();
    // As wide as the labels' words need, 72 pixels at least: a language's "Rot" or "Grün" is
    // longer than the English letter.
    setFixedWidth(std::max(72, sizeHint().width()));
}

QRect CColorBar::SwatchFace() const {
    return QRect(6, 6, 60, 38);
}

void CColorBar::SetBarColor(COLORREF colour) {
    // Keeps only the low 24 bits: 0x02FF0000 becomes 0xFF0000, so the stored colour, its repaint
    // and the callback carry red, green and blue alone.
    m_barColor = colour & 0xFFFFFF;
    update();
}

void CColorBar::ShowReadout(bool known, COLORREF colour) {
    // An unchanged readout returns early, so a pointer moving over pixels of one colour causes no
    // label or sample repaint.
    if (known == m_known && colour == m_sample)
        return;
    m_known = known;
    m_sample = colour;
    m_red->setText(known ? QString::number(GetRValue(colour)) : "...");
    m_green->setText(known ? QString::number(GetGValue(colour)) : "...");
    m_blue->setText(known ? QString::number(GetBValue(colour)) : "...");
    m_sampleBox->update();
}

void CColorBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionButton face;
    face.initFrom(this);
    face.rect = SwatchFace();
    face.state |= m_swatchPressed ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &face, &painter, this);
    const QRect swatch = SwatchFace();
    // The back square first, the colour square over it where they overlap.
    const QRect back(swatch.x() + 24, swatch.y() + 16, 26, 17);
    const QRect front(swatch.x() + 8, swatch.y() + 5, 28, 19);
    painter.fillRect(back, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(back.adjusted(0, 0, -1, -1));
    painter.fillRect(front, ToQColor(m_barColor));
    painter.drawRect(front.adjusted(0, 0, -1, -1));
}

void CColorBar::mousePressEvent(QMouseEvent* event) {
    // Only a left press inside the face arms the swatch; the release is not tested against the
    // face.
    if (event->button() == Qt::LeftButton && SwatchFace().contains(event->position().toPoint())) {
        m_swatchPressed = true;
        update();
    }
}

void CColorBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_swatchPressed)
        return;
    m_swatchPressed = false;
    update();
    // A cancelled dialog answers an invalid colour. The return then leaves the colour unchanged
    // and skips the callback.
    const QColor chosen = QColorDialog::getColor(ToQColor(m_barColor), this);
    if (!chosen.isValid())
        return;
    SetBarColor(RGB(BYTE(chosen.red()), BYTE(chosen.green()), BYTE(chosen.blue())));
    // colorChosen may be unset, so it is tested before the call.
    if (colorChosen)
        colorChosen(m_barColor);
}

}  // namespace imager
