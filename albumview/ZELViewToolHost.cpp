/*
 * Adapts the album view to the page tools' host interface: most calls forward to the view, and the
 * autoplay queries go to the two callbacks handed in at construction, either of which may be
 * empty. Mouse capture is kept in two flags, one marking a press a tool holds and one marking that
 * a window-system pointer grab was also taken, so a release undoes only a grab actually made.
 */
#include "albumview/ZELViewToolHost.h"

#include "albumview/ZELView.h"
#include "core/ui/WindowSystem.h"
#include "platform/Messages.h"

CZELViewToolHost::CZELViewToolHost(CZELView& view, std::function<bool()> autoplayRunning,
                                   std::function<void()> stopAutoplay)
    : m_view(view), m_autoplayRunning(std::move(autoplayRunning)),
      m_stopAutoplay(std::move(stopAutoplay)) {}

bool CZELViewToolHost::IsAutoplayRunning() const {
    return m_autoplayRunning && m_autoplayRunning();
}

void CZELViewToolHost::StopAutoplay() {
    if (m_stopAutoplay)
        m_stopAutoplay();
}

// Without a grab, the flag alone counts; with one, the view must still be the grabber, so a grab
// taken away elsewhere ends the capture.
bool CZELViewToolHost::HasMouseCapture() const {
    return m_captured && (!m_grabbed || QWidget::mouseGrabber() == &m_view);
}

void CZELViewToolHost::CaptureMouse() {
    // Only a shown window can hold the mouse. Where the window system grants no grab, the press
    // holds it for the view until the release.
    if (!m_view.isVisible())
        return;
    m_captured = true;
    m_grabbed = WindowSystemGrantsPointerGrabs();
    if (m_grabbed)
        m_view.grabMouse();
}

void CZELViewToolHost::ReleaseMouseCapture() {
    if (HasMouseCapture() && m_grabbed)
        m_view.releaseMouse();
    m_captured = m_grabbed = false;
}

const std::vector<CDrawObj*>& CZELViewToolHost::Selection() const {
    return m_view.Selection();
}

POINT CZELViewToolHost::DeviceToLogical(POINT point) const {
    return m_view.DeviceToLogical(point);
}

const IAlbumView& CZELViewToolHost::AlbumView() const {
    return m_view;
}

void CZELViewToolHost::SendCommand(int id) {
    platform::SendUserMessage(&m_view, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

void CZELViewToolHost::ShowCursor(Qt::CursorShape shape) {
    m_view.setCursor(shape);
}
