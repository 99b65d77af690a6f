#include "albumview/PageTurnEngine.h"

#include "albumview/TurnOverflowWnd.h"
#include "albumview/ZELView.h"
#include "core/image/DibHelpers.h"
#include "core/ui/QtRect.h"

#include <QPainter>

#include <time.h>

#include <filesystem>

namespace {

// The view's current page over its whole client area, drawn into the page buffer.
void DrawPageIntoBuffer(CZELView& view) {
    view.CreatePageBuffer();
    QPainter painter(&view.PageBuffer());
    view.DrawPage(painter, view.rect());
}

// The page that turns: the page rectangle, a pixel taller above and below, of the buffer.
void CapturePage(CZELView& view) {
    const RECT grown = GrownPageRect(view.GetPageRect());
    view.m_capturedPage =
        CaptureDcToDib(view.PageBuffer(), grown.left, grown.top, grown.right, grown.bottom);
}

// The screen picture of a turn at `size`: the last turn's when the view kept its size, since
// making and first touching a fresh picture of some megabytes costs more than a frame.
QImage& ScreenPicture(QImage& screen, QSize size) {
    if (screen.size() != size || !screen.isDetached())
        screen = QImage(size, QImage::Format_RGB32);
    return screen;
}

// The page buffer's part the view shows, into the screen picture.
void CopyPageBuffer(QImage& screen, CZELView& view) {
    QPainter painter(&ScreenPicture(screen, view.size()));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), view.PageBuffer(), view.rect());
}

long long ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

CPageTurnEngine::CPageTurnEngine(CZELView& view, PageTurnFilesSource files)
    : m_view(view), m_files(std::move(files)) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_clock.restart();
        DrawNextFrame();
    });
}

CPageTurnEngine::~CPageTurnEngine() {
    delete m_overflow.data();
    m_timer.stop();
    if (m_view.IsPageTurn()) {
        m_view.SetTurnScreen(nullptr);
        m_view.SetPageTurn(false);
    }
}

bool CPageTurnEngine::IsTurning() const { return m_view.IsPageTurn(); }

void CPageTurnEngine::OnNextPage() {
    if (m_view.IsPageTurn())
        return;
    DrawPageIntoBuffer(m_view);
    // The old page stays on the screen under and beside the turning page.
    CopyPageBuffer(m_screen, m_view);
    m_screenTaken = true;
    CapturePage(m_view);
    m_view.RememberIndexBeforeTurn();
    m_view.ShowNextPage();
    StartPageFlip(TurnDirection::Forward);
}

void CPageTurnEngine::OnPreviousPage() {
    if (m_view.IsPageTurn())
        return;
    {
        QPainter painter(&ScreenPicture(m_screen, m_view.size()));
        m_view.DrawPage(painter, m_view.rect());
    }
    m_screenTaken = true;
    m_view.RememberIndexBeforeTurn();
    m_view.ShowPreviousPage();
    DrawPageIntoBuffer(m_view);
    CapturePage(m_view);
    StartPageFlip(TurnDirection::Backward);
}

void CPageTurnEngine::StartPageFlip(TurnDirection direction) {
    m_direction = direction;
    DrawPageIntoBuffer(m_view);
    // Without a page command before it the turn starts from the page on show.
    if (!m_screenTaken || m_screen.size() != m_view.size())
        CopyPageBuffer(m_screen, m_view);
    m_screenTaken = false;
    m_view.SetPageTurn(true);
    m_turnFiles = m_files ? m_files(direction) : PageTurnFiles{};
    m_frame = 0;
    m_slowestFrameNs = 0;
    m_slowestFrameCpuNs = 0;

    m_turningPage = DibToImage(m_view.m_capturedPage);
    if (m_turningPage.isNull()) {
        // Nothing to turn: the new page shows with the next repaint.
        m_view.SetPageTurn(false);
        m_view.update();
        if (m_onEnded)
            m_onEnded();
        return;
    }

    // The compact book turns in 14 frames unless its file says otherwise, over a page 10
    // pixels narrower than its window.
    const bool compact = m_view.Source().Layout() == PageLayout::Compact;
    m_params = ReadFlipParameters(m_turnFiles.flipIni, m_view.width(), compact ? 14 : 1,
                                  compact ? kCompactViewFrame : kBookViewFrame);
    m_areas = MakeTurnAreas(m_view.GetPageRect(), m_params.swing);
    const RECT& grown = m_areas.animated;
    const bool forward = direction == TurnDirection::Forward;
    const bool begun =
        forward ? m_renderer.Begin(m_screen, m_areas.captured, &m_turningPage, m_params.swing,
                                   &m_view.PageBuffer(), ToQRect(grown),
                                   QPoint(0, m_params.swing))
                : m_renderer.Begin(m_screen, m_areas.captured, &m_turningPage, m_params.swing);
    if (!begun) {
        EndTurn();
        return;
    }
    m_renderer.SetLighting(0, 100, 200, 30);  // off unless the turning page is a photo page
    ApplyFlipParameters(
        m_renderer, m_params,
        TurningPageIsPhoto(direction, m_view.GetIndexBeforeTurn(), m_view.GetPageIndex()));

    // The first frame is drawn as part of setting up the turn, like the pages before it; the
    // frames after it are drawn while the one before them is on show.
    m_firstFrame = m_params.total > 0 ? m_renderer.DrawFrame(TurningPageRect(
                                            m_areas.animated, m_params.folds.front()))
                                      : nullptr;
    std::error_code error;
    m_soundExists = !m_turnFiles.sound.empty() &&
                    std::filesystem::is_regular_file(m_turnFiles.sound, error);

    m_view.SetTurnScreen(&m_screen);
    m_view.setFocus();
    m_clock.start();
    m_turnClock.start();
    DrawNextFrame();
}

void CPageTurnEngine::DrawNextFrame() {
    if (m_frame >= m_params.total) {
        EndTurn();
        return;
    }
    const long long frameStart = m_clock.nsecsElapsed();
    const long long cpuStart = ThreadCpuNs();
    if (SoundStartsBefore(m_frame, m_params, m_soundExists)) {
        m_sound.Play(m_turnFiles.sound);
        ++m_soundsStarted;
    }

    const int fold = m_params.folds[static_cast<size_t>(m_frame)];
    const RECT turning = TurningPageRect(m_areas.animated, fold);
    if (const QImage* frame = m_frame == 0 ? m_firstFrame : m_renderer.DrawFrame(turning)) {
        Show(*frame, VisibleFrameWidth(m_direction, m_areas, fold, m_params.shadowWidth));
        // The swung corner reaches below the view: that part goes into a window of its own, or
        // onto the backdrop painted round the book.
        if (m_view.isVisible()) {
            QWidget* backdrop = m_view.IsBookInside() ? m_view.window() : nullptr;
            if (!m_overflow || m_overflow->parentWidget() != backdrop) {
                delete m_overflow.data();
                m_overflow = new CTurnOverflowWnd(backdrop);
            }
            m_overflow->ShowFrame(*frame, m_areas.captured, m_areas.animated, turning.Width(),
                                  m_params.swing, m_view.height(), m_view.mapToGlobal(QPoint()));
        }
    }
    ++m_frame;
    // The next frame is drawn while this one is on show, so that its turn comes with little
    // more to do here than showing it: a frame drawn here took several milliseconds of this
    // thread, and on a busy machine the thread is taken off the processor in so long a stretch.
    if (m_frame < m_params.total)
        m_renderer.DrawFrameAhead(
            TurningPageRect(m_areas.animated, m_params.folds[static_cast<size_t>(m_frame)]));
    const long long elapsed = m_clock.nsecsElapsed();
    if (elapsed - frameStart > m_slowestFrameNs) {
        m_slowestFrameNs = elapsed - frameStart;
        m_slowestFrameCpuNs = ThreadCpuNs() - cpuStart;
    }
    m_timer.start(FrameWait(elapsed, m_params.sleep));
}

void CPageTurnEngine::Show(const QImage& picture, int width) {
    const QPoint at(m_areas.captured.left, m_areas.captured.top);
    {
        QPainter painter(&m_screen);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(at, picture, QRect(0, 0, width, picture.height()));
    }
    m_view.repaint(QRect(at, QSize(width, picture.height())));
}

void CPageTurnEngine::EndTurn() {
    m_lastTurnNs = m_turnClock.isValid() ? m_turnClock.nsecsElapsed() : 0;
    if (m_overflow)
        m_overflow->hide();
    if (const QImage* last = m_renderer.Finish(m_direction))
        Show(*last, last->width());
    m_view.SetTurnScreen(nullptr);
    m_view.SetPageTurn(false);
    m_view.update(ToQRect(FinalRepaintRect(m_direction, m_areas, m_params)));
    if (m_onEnded)
        m_onEnded();
}

const CTurnOverflowWnd* CPageTurnEngine::Overflow() const { return m_overflow.data(); }

void CPageTurnEngine::FreeBuffers() {
    if (m_view.IsPageTurn())
        return;
    m_renderer.FreeBuffers();
    m_screen = QImage();
    m_turningPage = QImage();
}
