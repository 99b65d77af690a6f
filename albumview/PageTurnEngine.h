#pragma once
// Turns the album view's page with the animated curl: the page commands capture the page that
// turns, move to the new page and start a turn; the turn then draws one frame per step of a
// single-shot timer on the user-interface thread (widgets may only be painted there), paced by
// the flip parameter file, with the page-turn sound at its frame. Each frame after the first is
// drawn on a thread of its own while the one before it is on show, so the timer's step only
// puts it on the screen. While a turn runs the view's
// page-turn flag is set, which holds the page commands and keeps the view from drawing over
// the frames; the view shows the turn's screen picture instead.

#include "albumview/FlipParameters.h"
#include "albumview/PageTurnPlan.h"
#include "albumview/PageTurnRenderer.h"
#include "platform/SoundPlayer.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class CTurnOverflowWnd;
class CZELView;

// The files of one turn: the extracted flip parameter file and the page-turn sound (either
// empty when there is none).
struct PageTurnFiles {
    std::string flipIni;
    std::string sound;
};
using PageTurnFilesSource = std::function<PageTurnFiles(TurnDirection)>;

class CPageTurnEngine : public QObject {
public:
    CPageTurnEngine(CZELView& view, PageTurnFilesSource files);
    ~CPageTurnEngine() override;

    // The next-page and previous-page commands; ignored while a turn runs.
    void OnNextPage();
    void OnPreviousPage();

    // Starts the turn to the page the view shows now, from the captured page. The commands
    // call it after moving the page.
    void StartPageFlip(TurnDirection direction);

    bool IsTurning() const;
    // Gives back the pictures kept from turn to turn (not while a turn runs).
    void FreeBuffers();
    // Frames drawn by the turn that runs or ran last.
    int FramesDrawn() const { return m_frame; }
    // How long the last turn took from its first frame to its end, in nanoseconds.
    long long LastTurnNs() const { return m_lastTurnNs; }
    // The slowest frame of the turn that runs or ran last: everything the frame does on this
    // thread (drawing it, putting it on the screen picture, repainting the view and the corner
    // below it), in nanoseconds of wall time and of this thread's processor time.
    long long SlowestFrameNs() const { return m_slowestFrameNs; }
    long long SlowestFrameCpuNs() const { return m_slowestFrameCpuNs; }
    // Page-turn sounds started since the engine was made.
    int SoundsStarted() const { return m_soundsStarted; }
    // The window that shows the turning page's corner below the view; null until needed.
    const CTurnOverflowWnd* Overflow() const;
    // Told once a turn has ended and the page was invalidated.
    void SetTurnEndedHandler(std::function<void()> handler) { m_onEnded = std::move(handler); }

private:
    void DrawNextFrame();
    void EndTurn();
    // Copies `width` columns of a picture of the captured area to the screen picture and
    // shows them.
    void Show(const QImage& picture, int width);

    CZELView& m_view;
    PageTurnFilesSource m_files;
    PageTurnFiles m_turnFiles;
    TurnDirection m_direction = TurnDirection::Forward;
    FlipParameters m_params;
    TurnAreas m_areas;
    CPageTurnRenderer m_renderer;
    QImage m_turningPage;  // the captured page as the renderer reads it
    QImage m_screen;       // what the view shows while the turn runs; kept for the next turn
    bool m_screenTaken = false;  // a page command has put the old page into m_screen
    const QImage* m_firstFrame = nullptr;  // drawn before the turn's first step
    bool m_soundExists = false;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_frame = 0;
    int m_soundsStarted = 0;
    QElapsedTimer m_turnClock;
    long long m_lastTurnNs = 0;
    long long m_slowestFrameNs = 0;
    long long m_slowestFrameCpuNs = 0;
    platform::SoundPlayer m_sound;
    std::function<void()> m_onEnded;
    // A window of its own, or a child of the album window that its parent may delete first.
    QPointer<CTurnOverflowWnd> m_overflow;
};
