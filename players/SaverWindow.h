#pragma once
// The screen saver's window: the album's pictures one after another over the whole screen (or
// inside the window xscreensaver hands over), each for the chosen seconds, changing through the
// chosen transition. Standing alone it ends at a key press or a pointer move.

#include <QElapsedTimer>
#include <QImage>
#include <QRasterWindow>
#include <QTimer>
#include <random>

#include "players/SaverAlbum.h"

namespace player {

class CSaverWindow : public QRasterWindow {
public:
    // With `quitOnInput` a key or a pointer move closes the window (standing alone); embedded in
    // xscreensaver's window that program decides.
    CSaverWindow(SaverAlbum album, bool quitOnInput);

    // Shows the first picture and starts the timers.
    void Start();
    int ShownIndex() const { return m_index; }
    // Moves on to the next picture at once (the timer calls it).
    void Advance();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage FrameOf(int index) const;
    void Quit();

    SaverAlbum m_album;
    bool m_quitOnInput;
    int m_index = 0;
    QImage m_current, m_next;
    int m_effect = 0;
    QTimer m_showTimer, m_stepTimer;
    QElapsedTimer m_changeClock;
    bool m_changing = false;
    QPointF m_firstPointer{-1, -1};
    std::mt19937 m_random{std::random_device{}()};
};

}  // namespace player
