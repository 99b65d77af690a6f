#pragma once
// CColorBar: the dockable bar that holds the drawing colour (a swatch that opens the colour
// dialog) and shows the red, green and blue of the pixel under the pointer with a sample.

#include <QLabel>
#include <QWidget>
#include <functional>

#include "platform/wintypes.h"

namespace imager {

class CColorBar : public QWidget {
    Q_OBJECT
public:
    explicit CColorBar(QWidget* parent = nullptr);

    COLORREF BarColor() const { return m_barColor; }
    void SetBarColor(COLORREF colour);
    // The pixel under the pointer; nothing shows the cross-hatched sample and "...".
    void ShowReadout(bool known, COLORREF colour);
    // The user chose a colour in the dialog.
    std::function<void(COLORREF)> colorChosen;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect SwatchFace() const;

    COLORREF m_barColor = 0;
    bool m_swatchPressed = false;
    bool m_known = false;
    COLORREF m_sample = 0;
    QLabel* m_red;
    QLabel* m_green;
    QLabel* m_blue;
    QWidget* m_sampleBox;
};

}  // namespace imager
