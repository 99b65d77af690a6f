/*
 * Plays a GIF on a worker thread that composes frames with a CGifAnimator and hands each changed
 * picture to a CGifView child of the owner window. Play creates the view, rewinds the decoder and
 * starts the worker. Stop moves m_state from kPlaying to kStopRequested and joins, and the worker
 * ends by setting kStopped. Pictures reach the view through queued calls on m_relay, and m_latest
 * under m_latestLock keeps the newest for ShowLatest.
 */
#include "core/ui/GifPlayer.h"

#include <QPainter>
#include <QWidget>
#include <chrono>

#include "core/image/GifAnimator.h"

// The place on the owner window where the animation shows.
class CGifView : public QWidget {
public:
    explicit CGifView(QWidget* owner) : QWidget(owner) {
        // Mouse events pass through to the owner window beneath the animation.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void SetPicture(const QImage& picture) {
        m_picture = picture;
        update();
    }
    const QImage& Picture() const { return m_picture; }
    void SetBackground(QRgb background) { m_background = background; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_picture.isNull())
            return;
        QPainter painter(this);
        // The canvas covers only the part of the screen the frames use; the rest is background.
        painter.fillRect(rect(), QColor::fromRgb(m_background));
        painter.drawImage(0, 0, m_picture);
    }

private:
    QImage m_picture;
    QRgb m_background = 0;
};

CGifPlayer::CGifPlayer(QWidget* owner) : m_owner(owner), m_relay(std::make_unique<QObject>()) {}

CGifPlayer::~CGifPlayer() {
    // Release comes first, so no worker still holds the view; the guard is null when the owner has
    // already deleted its child, and deleting null does nothing.
    Release();
    delete m_view.data();
}

BOOL CGifPlayer::Load(const std::string& path) {
    Stop();
    return m_decoder.Load(path) ? TRUE : FALSE;
}

void CGifPlayer::SetPosition(int x, int y) {
    m_position = QPoint(x, y);
    if (m_view)
        m_view->move(m_position);
}

void CGifPlayer::Play() {
    if (!m_owner || !m_decoder.IsLoaded() || m_state == kPlaying)
        return;
    // A worker that has ended is joined before a new one is assigned, since assigning to a
    // joinable std::thread terminates the program.
    if (m_worker.joinable())
        m_worker.join();
    if (!m_view)
        m_view = new CGifView(m_owner);
    m_view->setGeometry(m_position.x(), m_position.y(), m_decoder.ScreenWidth(),
                        m_decoder.ScreenHeight());
    // The owner's button colour fills both the view's margin and the animator's background.
    const QRgb background = m_owner->palette().color(QPalette::Button).rgb();
    m_view->SetBackground(background);
    m_view->show();
    m_decoder.Rewind();
    m_state = kPlaying;
    // The worker gets its own guard of the view: it must not read members the GUI thread owns.
    m_worker = std::thread([this, background, view = m_view] { RunFrames(background, view); });
}

void CGifPlayer::Stop() {
    int playing = kPlaying;
    if (!m_state.compare_exchange_strong(playing, kStopRequested))
        return;
    m_worker.join();  // the worker sets kStopped as its last act
}

void CGifPlayer::Release() {
    Stop();
    // Joins any worker Stop left running, so the decoder is cleared only once no thread reads it.
    if (m_worker.joinable())
        m_worker.join();
    m_decoder.Clear();
}

QImage CGifPlayer::ShownImage() const {
    return m_view ? m_view->Picture() : QImage();
}

void CGifPlayer::ShowLatest() {
    QImage latest;
    {
        std::lock_guard lock(m_latestLock);
        latest = m_latest;
    }
    if (!m_view || latest.isNull())
        return;
    m_view->SetPicture(latest);
    m_view->repaint();
}

void CGifPlayer::Hand(const QPointer<CGifView>& view, const QImage& picture) {
    {
        std::lock_guard lock(m_latestLock);
        m_latest = picture;
    }
    // The relay lives on the thread that built the player, so the queued lambda runs there; the
    // guard turns a view deleted meanwhile into a no-op.
    QMetaObject::invokeMethod(
        m_relay.get(),
        [view, picture] {
            if (view)
                view->SetPicture(picture);
        },
        Qt::QueuedConnection);
}

void CGifPlayer::RunFrames(QRgb background, QPointer<CGifView> view) {
    using Clock = std::chrono::steady_clock;
    CGifAnimator animator(m_decoder, background);
    bool paused = m_paused;
    while (m_state != kStopRequested) {
        const auto tickStart = Clock::now();
        const CGifAnimator::Tick tick = animator.Step(m_decoder, paused);
        if (tick.changed)
            Hand(view, animator.Shown());
        // Decoding and drawing count towards the frame's delay.
        const auto due = tickStart + std::chrono::milliseconds(tick.delayMs);
        // Sleeping in 10 ms slices lets a stop request end the wait within about 10 ms; for
        // example, a 100 ms delay after 30 ms of decoding waits about 70 ms more.
        while (m_state != kStopRequested && Clock::now() < due)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        paused = m_paused;
    }
    m_state = kStopped;
}
