#pragma once
// CAlbumBackdropWnd: the plain full-screen area of one colour that can stand behind the album
// window, hiding the desktop and the other windows while an album is on show. The main frame
// has it made once, hidden, and closes it when the frame goes; the album view shows and hides
// it with its backdrop mode.
//
// It is a top-level window of its own, not a child window of the frame: a window owned by the
// frame would be kept above the frame by the window manager, and the backdrop must stay below
// the album.

#include "platform/wintypes.h"

#include <QWidget>

class CAlbumBackdropWnd : public QWidget {
public:
    // `frame` only tells on which screen the backdrop goes; the window is not its child.
    explicit CAlbumBackdropWnd(QWidget* frame = nullptr);

    // Makes the window (hidden) for the frame and stores it in the frame's `backdropSlot`; the
    // frame closes it when it goes, and a frame that has one keeps it. The window is deleted
    // with the frame.
    static CAlbumBackdropWnd* Create(QWidget& frame, QWidget*& backdropSlot);

    // Shown: covers the whole screen of the frame from its corner, raised, and painted in
    // `color` (repainted only when the colour changed). Hidden: the colour stays stored.
    void ShowFullScreen(bool show, COLORREF color);
    COLORREF Color() const { return m_backdropColor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* m_frame;
    COLORREF m_backdropColor = 0;
};
