#pragma once
// CBookStage: where the album's book stands on the screen. Normally the book is the album window
// itself, placed and shaped by its frame. The book stands inside a larger window in two cases:
// in the painted backdrop form (BackdropForm.h) the window covers the screen in the backdrop
// colour; and where the window manager maximizes on request, a grown book is held within the
// area it leaves free (HoldWithinArea). Inside, the book is the album view, first in the
// middle: the frame's placing and shaping then go to the view, and coming out gives the window
// back its own place, size and outline. The frames of ZELapp and of both players place their
// window through one of these, so the album behaves alike in each; in ZELapp the organizer
// stands in the same window, and the book is whichever of the two is shown.

#include "core/ui/SkinWindowShape.h"
#include "platform/wintypes.h"

#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>

class CAlbumBackdropWnd;
class QPainter;
class QWidget;

class CBookStage : public QObject {
public:
    // `window` is the album window; the stage lives no longer than it.
    explicit CBookStage(QWidget& window);

    // The view that is the book: the album view, or in ZELapp the organizer while it is shown.
    void SetBook(QWidget* view);

    // The book's rectangle on the screen, the frame's size rule applied: the window's geometry,
    // or in the painted form the view's place inside the full-screen window.
    void Place(const QRect& screenRect);
    // `screenRect` moved wholly into the available area of the window's screen, where it would
    // reach past it (a grown window, a window opened on a small screen).
    RECT WithinAvailableArea(const RECT& screenRect) const;
    // The book's outline in its own coordinates: the window's mask, or the view's.
    void Shape(const QRegion& outline);
    // Keeps the window's own painting of its skin inside the book's outline.
    void ClipToOutline(QPainter& painter) const;
    // Moves the book without resizing it, its top-left corner to `screenTopLeft`.
    void MoveTo(QPoint screenTopLeft);

    // Shows or hides the backdrop in `color`: the frame's `separate` backdrop window where the
    // window system keeps it below the album, the colour painted round the book elsewhere. A
    // separate form without a backdrop window shows nothing.
    void ShowBackdrop(bool show, COLORREF color, CAlbumBackdropWnd* separate);
    // The painted form is on: the window covers the screen and the book stands inside it.
    bool IsPainted() const { return m_painted; }

    // A book grown from where it stands may reach past the screen's edge, and a program cannot
    // keep a window on the screen by placing it where the window manager places the windows
    // (Wayland, and X11 managers that ignore a program's moves, as XWayland's may). Held, the
    // window asks the manager to maximize it, which fits it to the area the manager leaves free,
    // and the book stands inside, the window clear and open to clicks round it. Let go, the window
    // is the book again. Where no manager maximizes on request the window stays the book.
    void HoldWithinArea(bool hold);
    bool IsHeld() const { return m_held; }
    // Sizes the book through `resize` (the frame's size rule, placing and outline): a book that
    // grows is held first, one that shrinks is let go once it has its size.
    void Resize(bool grows, const std::function<void()>& resize);
    // The window's own size, before the book went inside a larger window.
    QSize OwnSize() const;
    // The manager gave the held window back its size itself (its restore, a key, a double-click on
    // a title) while the book was grown: `letGo` sizes the book back as the Size button does.
    void SetLetGoHandler(std::function<void()> letGo) { m_letGo = std::move(letGo); }
    // The stage, not the window manager, decides the window's size now: the book stands inside,
    // or the window waits for the manager to let it go before it takes the book's size and place.
    // A resize meanwhile is the manager's, not the user's.
    bool SizesTheWindow() const { return IsInside() || m_awaitingLetGo; }

    // The book stands inside a larger window (painted round or held): the program places and
    // sizes it there itself.
    bool IsInside() const { return m_painted || m_held; }
    // The window the book stands in.
    QWidget& Window() const { return m_window; }
    // While the book stands inside, `region` of the window (a drag's outline beside the book) is
    // shown and taken with the book; an empty region ends it.
    void AlsoShow(const QRegion& region);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Follows a change of m_painted or m_held, which made the book inside or not `wasInside`.
    void Restage(bool wasInside);
    void EnterInside();
    void LeaveInside();
    // Every way back to "the window restored" ends here: the window takes the book's size at its
    // own place, at once or once the manager has let the maximized window go.
    void GiveBackOwnPlace();
    // The manager's state changed, or the window's size or place did: a held window it let go
    // of, or a window that waited for it, is given back its own size.
    void FollowManager();
    // The window system holds the window maximized: as the X server last heard from the
    // manager, or as the platform reported.
    bool ManagerHoldsMaximized() const;
    void PaintColor(COLORREF color);
    void CentreBook();
    // The book's place inside the window, kept wholly within it as far as its size allows.
    QPoint WithinWindow(QPoint bookTopLeft) const;
    // Held, only the book takes the pointer: clicks beside it reach the windows below.
    void TakeClicksOnTheBook();

    QWidget& m_window;
    CSkinWindowShape m_shape;
    QPointer<QWidget> m_book;
    bool m_painted = false;
    bool m_held = false;
    bool m_awaitingLetGo = false;   // the window takes the book's size once the manager lets it go
    bool m_seenMaximized = false;     // the manager has maximized the held window
    bool m_resizedByManager = false;  // or has given it another size
    QSize m_reportedSize;  // the window's size as the X server last told it
    // Where the maximize was asked in the stream of requests to the X server, and whether the
    // manager has changed the window's state since.
    std::optional<uint32_t> m_maximizeAsked;
    bool m_stateChangedSinceAsked = false;
    std::function<void()> m_letGo;
    QPointer<QObject> m_watchedHandle;
    std::unique_ptr<QObject> m_stateWatch;  // the X server's word on the window's state
    COLORREF m_color = 0;
    QPoint m_windowPos;  // the window's own place and size, given back on coming out
    QSize m_ownSize;
    QSize m_bookSize;
    QRegion m_outline;
    QRegion m_alsoShown;  // beside the book, in the window's coordinates
};
