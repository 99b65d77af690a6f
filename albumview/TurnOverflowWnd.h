#pragma once
// The part of a page-turn frame that lies below the album window. The turning page's free
// corner swings up to the swing below the page, and the page ends a few pixels above the
// window's bottom edge, so the lowest rows of every frame fall outside the window. This
// borderless window sits under the album window for the length of a turn and shows exactly
// those rows of the turning page: its outline follows the swung columns, so everything beside
// them stays as it was. It never takes the mouse or the focus.

#include "platform/wintypes.h"

#include <QImage>
#include <QWidget>

class CTurnOverflowWnd : public QWidget {
public:
    // Without `backdrop` a window of its own. With the backdrop painted round the book, a child
    // of that full-screen window, where every window system shows it below the book.
    explicit CTurnOverflowWnd(QWidget* backdrop = nullptr);

    // The outline of the swung columns below `pageBottom` (the animated area's bottom edge) of a
    // turning page `turnWidth` columns wide starting at `spineLeft`, cut to rows from `firstRow`
    // on; all in the view's coordinates.
    static QRegion SwungRegion(int spineLeft, int turnWidth, int swing, int pageBottom,
                               int firstRow);

    // Shows the rows of `frame` (the picture of the captured area `captured`, view
    // coordinates) below the view's bottom `viewHeight`, for a turning page `turnWidth` wide;
    // `viewOrigin` is where the view's (0, 0) lies on the screen. Hides when nothing overflows.
    void ShowFrame(const QImage& frame, const RECT& captured, const RECT& animated, int turnWidth,
                   int swing, int viewHeight, QPoint viewOrigin);

    const QImage& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};
