#pragma once
// CBookDrag: a drag that moves or resizes the book, run by the program itself, for the album view
// and the organizer. The window manager runs a drag where it offers to (AskWindowManagerToMove);
// the program runs it where the manager does not (an X11 manager without _NET_WM_MOVERESIZE), and
// while the book stands inside a larger window (the painted backdrop, a book held within the
// area), which no manager moves. Where the window is the book, an outline shows where the book
// goes and the book follows on release. Inside a larger window the book itself follows the
// pointer, and a resize's outline lies beneath the book: nothing is drawn over the book.

#include "albumview/AlbumWindowRules.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QtCore/qnamespace.h>

class CBookStage;
class QRubberBand;
class QWidget;

class CBookDrag {
public:
    // `book` is the view the drag moves: the album view or the organizer.
    explicit CBookDrag(QWidget& book);
    ~CBookDrag();
    CBookDrag(const CBookDrag&) = delete;
    CBookDrag& operator=(const CBookDrag&) = delete;

    // Starts a drag in `mode` with the pointer at `global`; `stage` is where the book stands
    // (null where the window is always the book), `cursor` the shape shown while it lasts.
    void Begin(DragMode mode, QPoint global, CBookStage* stage, Qt::CursorShape cursor);
    // The pointer moved to `global`.
    void Follow(QPoint global);
    // Ends the drag with the pointer at `global`: answers the book's rectangle on the screen as
    // the drag leaves it, before the caller's rules for size and place.
    QRect End(QPoint global);

    bool IsActive() const { return m_mode != DragMode::None; }
    DragMode Mode() const { return m_mode; }
    // The book's rectangle on the screen as the drag has it now.
    QRect Rect() const { return m_rect; }

private:
    // Inside a larger window: the book moves with the pointer, no outline over it.
    bool Inside() const;
    void ShowOutline();

    QWidget& m_book;
    CBookStage* m_stage = nullptr;
    DragMode m_mode = DragMode::None;
    QRect m_rect;
    QPoint m_last;
    bool m_grabbed = false;
    QPointer<QRubberBand> m_outline;
};
