#pragma once
// The frames of one animated page turn. The area of the turn is captured once (with the page
// that lies underneath pasted in); each frame then starts from a fresh copy of that capture and
// gets the turning page squeezed toward the spine, swung up and down along a sine, with a light
// band on it and a shadow beside its edge (albumview/PageCurl.h does the pixel work).
//
// Our screen is what the view has drawn: the caller hands over that picture where a screen
// context would be read. All pictures are 32-bit (blue, green, red, unused) QImages; the
// frame is refilled in place, so no frame allocates, and the buffers stay from one turn to the
// next of the same size. Drawing the frames, pacing and the flip parameters are the caller's.

#include "albumview/CurlBandWorkers.h"
#include "albumview/PageCurl.h"
#include "platform/wintypes.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <future>

// Forward folds the old page away over the new one; backward unfolds the new page over the
// old one. The values are the flip parameter file's direction digits.
enum class TurnDirection { Forward = 1, Backward = 2 };

// The largest swing a turn takes; larger ones are taken as this, smaller than 0 as 0.
constexpr int kMaxCurlSwing = 1 << 24;

class CPageTurnRenderer {
public:
    CPageTurnRenderer() { Init(); }

    // The initial shading and light values; no buffers.
    void Init();

    // Starts a turn over `area` of `screen` (parts outside it come out black): the area is
    // captured, and with a `target` its `source` rectangle is pasted at `destination` of the
    // capture (the page that lies under the turning one). `page` is the turning page, which
    // must outlive the turn; `swing` is how far its free edge rises above and sinks below it
    // (0 to kMaxCurlSwing).
    // Sets the shadow rows to swing + 6 and swing + 9. The buffers of the last turn are reused
    // when the area has the same size. False without a page (nothing is captured) or when
    // memory is short.
    bool Begin(const QImage& screen, const RECT& area, const QImage* page, int swing,
               const QImage* target = nullptr, const QRect& source = {},
               const QPoint& destination = {});

    void SetLighting(int light, int lightLeft, int lightRight, int lightPower);

    // The frame with the turning page's right edge at `turningPage.right` (its left edge at
    // `turningPage.left` is the spine; only the width counts). The answer stays valid until
    // the next call of DrawFrame or DrawFrameAhead; null before a successful Begin.
    const QImage* DrawFrame(const RECT& turningPage);

    // Starts drawing the frame of `turningPage` on a thread of its own, so that the DrawFrame
    // of the same rectangle that follows (after the caller's wait between frames) only takes
    // it. A DrawFrame of another rectangle draws its own; Begin, SetLighting, Finish and
    // FreeBuffers wait for it and drop it. The settings below must not change until then.
    // Without a thread to be had the frame is simply drawn by DrawFrame.
    void DrawFrameAhead(const RECT& turningPage);
    // Frames DrawFrame took from DrawFrameAhead since the renderer was made.
    int FramesTakenFromAhead() const { return m_takenFromAhead; }

    // The picture that ends the turn: forward the capture (the new page), backward the capture
    // with the turning page pasted whole at its place. Null before a successful Begin.
    const QImage* Finish(TurnDirection direction);

    // Gives back the buffers and helper threads the turns keep (when the album is left); the
    // next Begin and DrawFrame make them.
    void FreeBuffers();

    // How many helper threads draw the bands of a frame beside the calling thread: -1 (the
    // default) leaves it to the frame's size and the machine's cores, 0 draws on the calling
    // thread alone. The frames are the same either way.
    void SetHelperThreads(int helpers);

    // The captured area (screen coordinates) of the turn that Begin started.
    const RECT& Area() const { return m_area; }

    // Set by the caller between Begin and the first frame.
    int shadow;  // non-zero: draw the shadow
    int shadowWidth;
    int shadowPower;   // a shadow column n columns from its outer end loses power × n / 10
    int shadowBottom;  // first shadowed row above the area's bottom
    int shadowTop;     // first row mirrored into the upper shadow half
    int lightArc;      // slant of the light band: percent of a column per row

private:
    int HelpersFor(const QImage& frame) const;
    // The frame into m_work; false when it cannot be drawn.
    bool Draw(const RECT& turningPage);
    // Waits for a frame drawn ahead and forgets it.
    void DropAhead();

    int m_light = 0;
    int m_lightLeft = 100;
    int m_lightRight = 200;
    int m_lightPower = 30;
    int m_swing = 0;
    RECT m_area;
    QImage m_background;
    QImage m_work;
    QImage m_page;  // shares the caller's pixels unless they had to be made 32-bit
    int m_helpers = -1;
    CurlFrame m_frame;
    CurlBandWorkers m_workers;
    RECT m_aheadPage{};
    int m_takenFromAhead = 0;
    // Last, so that it is waited for before the pictures it draws are destroyed.
    std::future<bool> m_ahead;
};
