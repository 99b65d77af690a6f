#pragma once
// CColorSwatch: a button that shows a colour on a white field and, when pressed, lets the
// user choose another in the colour dialog (fully open, any colour).

#include <QPushButton>

#include "platform/wintypes.h"

namespace imager {

class CColorSwatch : public QPushButton {
    Q_OBJECT
public:
    CColorSwatch(COLORREF colour, QWidget* parent);
    COLORREF Color() const { return m_colour; }
    void SetColor(COLORREF colour);

signals:
    void ColorChosen(COLORREF colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Choose();

    COLORREF m_colour;
};

}  // namespace imager
