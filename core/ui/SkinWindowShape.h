#pragma once
// CSkinWindowShape: cuts a frameless skinned window to its skin's outline on every window system.
// X11 cuts the window to its mask. A Wayland compositor cannot: it shows all the window drew,
// the skin's mask colour outside the outline included, and so it shows an X11 window run through
// XWayland. There the window is translucent and nothing is drawn outside the outline: the
// window's own painting keeps inside it (Clip), and every view inside the window is masked to it.

#include <QObject>
#include <QRegion>

class QPainter;
class QWidget;

class CSkinWindowShape : public QObject {
public:
    // Made before the window is first shown: its translucency is chosen with its surface.
    explicit CSkinWindowShape(QWidget& window);

    // Cuts the window to `outline` (window coordinates); an empty region leaves it whole.
    void Cut(const QRegion& outline);
    const QRegion& Outline() const { return m_outline; }
    // Where the window system does not cut, clears what lies outside the outline and keeps the
    // window's own painter inside it.
    void Clip(QPainter& painter) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CutView(QWidget& view) const;

    QWidget& m_window;
    QRegion m_outline;
    bool m_drawsInside;  // the window system shows what is drawn outside the mask
};
