/*
 * A fixed-size button that paints its colour and, when clicked, opens Qt's own colour dialog
 * starting from that colour. A chosen colour is stored, repainted and emitted as ColorChosen; a
 * cancelled dialog changes nothing.
 */
#include "editor/app/ColorSwatch.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace imager {

CColorSwatch::CColorSwatch(COLORREF colour, QWidget* parent)
    : QPushButton(parent), m_colour(colour) {
    setFixedSize(40, 32);
    connect(this, &QPushButton::clicked, this, &CColorSwatch::Choose);
}

void CColorSwatch::SetColor(COLORREF colour) {
    m_colour = colour;
    update();
}

void CColorSwatch::Choose() {
    const QColor chosen =
        QColorDialog::getColor(QColor(GetRValue(m_colour), GetGValue(m_colour), GetBValue(m_colour)),
                               this, {}, QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return;
    SetColor(RGB(chosen.red(), chosen.green(), chosen.blue()));
    emit ColorChosen(m_colour);
}

void CColorSwatch::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QPainter painter(this);
    // A white square behind, the colour in front, both inside the button's face.
    const QRect field = rect().adjusted(7, 6, -7, -6);
    painter.fillRect(field, Qt::white);
    painter.fillRect(field.adjusted(2, 2, -2, -2),
                     QColor(GetRValue(m_colour), GetGValue(m_colour), GetBValue(m_colour)));
}

}  // namespace imager
