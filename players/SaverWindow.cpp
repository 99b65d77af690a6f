/*
 * Runs the slideshow in one window with two timers. The show timer calls Advance once per picture
 * period; Advance loads the next frame into m_next and starts the 40 ms step timer. Each step
 * repaints, and paintEvent derives the progress from m_changeClock; once the transition time has
 * passed, m_next becomes current. Key, click and pointer input closes the window only when it was
 * built to quit on input.
 */
#include "players/SaverWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/files/MessageSink.h"
#include "core/image/DibHelpers.h"
#include "core/image/PageImages.h"
#include "players/SaverTransition.h"

namespace player {
namespace {

constexpr int kStepMilliseconds = 40;
// A pointer that moves less than this is a shaking desk, not the user coming back.
constexpr double kPointerSlack = 8;

}  // namespace

CSaverWindow::CSaverWindow(SaverAlbum album, bool quitOnInput)
    : m_album(std::move(album)), m_quitOnInput(quitOnInput) {
    setTitle("Mnemora");
    setCursor(quitOnInput ? Qt::BlankCursor : Qt::ArrowCursor);
    connect(&m_showTimer, &QTimer::timeout, this, [this] { Advance(); });
    connect(&m_stepTimer, &QTimer::timeout, this, [this] {
        // When the transition time has elapsed, the step timer stops and the new frame becomes the
        // resting one. The update after this paints it without a transition.
        if (m_changeClock.elapsed() >= m_album.settings.TransitionMilliseconds()) {
            m_stepTimer.stop();
            m_changing = false;
            m_current = m_next;
        }
        update();
    });
}

QImage CSaverWindow::FrameOf(int index) const {
    CSilentSink sink;
    const PackedDib dib = ReadPictureToDibForBox(m_album.pictures[static_cast<size_t>(index)], width(), height(), sink);
    // copy() gives the image its own pixels, independent of dib, which ends with this call.
    const QImage picture = dib ? DibToImage(dib).copy() : QImage();
    return SaverFrame(picture, size(), m_album.settings.enlarge == 1);
}

void CSaverWindow::Start() {
    if (m_album.pictures.empty())
        return;
    m_index = 0;
    m_current = FrameOf(0);
    update();
    m_showTimer.start(m_album.settings.seconds * 1000);
}

void CSaverWindow::Advance() {
    // With fewer than two pictures there is nothing to change to, so the first frame stays.
    if (m_album.pictures.size() < 2)
        return;
    m_index = (m_index + 1) % static_cast<int>(m_album.pictures.size());
    // A change still running when the next one begins is cut short: its target becomes the
    // starting frame.
    if (m_changing)
        m_current = m_next;
    m_next = FrameOf(m_index);
    m_effect = m_album.settings.effect;
    if (m_effect == kEffectRandom)
        m_effect = std::uniform_int_distribution<int>(1, kSaverEffectCount - 1)(m_random);
    m_changing = true;
    m_changeClock.start();
    m_stepTimer.start(kStepMilliseconds);
}

void CSaverWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A frame built for another size, or no frame yet, is stretched over black instead of passed
    // to PaintTransition, which expects frames of the window's size.
    if (m_current.size() != size()) {
        const QRect whole(QPoint(0, 0), size());
        painter.fillRect(whole, Qt::black);
        if (!m_current.isNull())
            painter.drawImage(whole, m_current);
        return;
    }
    if (!m_changing) {
        painter.drawImage(0, 0, m_current);
        return;
    }
    const double progress =
        static_cast<double>(m_changeClock.elapsed()) / m_album.settings.TransitionMilliseconds();
    PaintTransition(painter, m_current, m_next, m_effect, progress);
}

void CSaverWindow::resizeEvent(QResizeEvent*) {
    if (m_album.pictures.empty())
        return;
    // The current frame is rebuilt at the new size, and a change in progress is dropped.
    m_current = FrameOf(m_index);
    m_changing = false;
    m_stepTimer.stop();
}

void CSaverWindow::Quit() {
    if (m_quitOnInput)
        close();
}

void CSaverWindow::keyPressEvent(QKeyEvent*) {
    Quit();
}

void CSaverWindow::mousePressEvent(QMouseEvent*) {
    Quit();
}

void CSaverWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    // m_firstPointer starts at (-1, -1), so the first move only records where the pointer was.
    if (m_firstPointer.x() < 0) {
        m_firstPointer = at;
        return;
    }
    // Distance is measured as |dx| + |dy|; for example, 5 right and 4 down makes 9, which is over
    // the slack and quits.
    if (std::abs(at.x() - m_firstPointer.x()) + std::abs(at.y() - m_firstPointer.y()) > kPointerSlack)
        Quit();
}

}  // namespace player
