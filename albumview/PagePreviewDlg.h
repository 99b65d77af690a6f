#pragma once
// CPagePreviewDlg: the closed album cover that lies over the organizer's page area when the
// organizer starts. A click opens it with one page turn (the cover swinging toward the spine,
// with the organizer's page-turn sound); then the panel hides for good and tells its owner view
// UM_ORG_STARTUP, which finishes the organizer's start-up.
//
// How to host it: make it with the owner view (it becomes a child of that view, which should
// fill the main frame's client area), hand it an IPagePreviewHost and call LoadCover. Send it
// UM_RELAYOUT after the owner's size changed. RequestStop ends a running turn without
// UM_ORG_STARTUP; IsTurnRunning tells whether one runs.
//
// The cover is decoded on a worker while the window is built and shown; the panel's first paint
// (or a click before it) takes it, waiting for the worker if it has not finished, so the panel is
// never seen without its cover. A cover that cannot be decoded opens at once, without a turn.
// The frames are computed on a worker thread; everything that touches a window (showing a
// frame, resizing the panel, the sound, the end) is queued to the user-interface thread. The
// cover is drawn from its page file, never read back from the screen.

#include "albumview/FlipParameters.h"
#include "albumview/JpegPixelBlock.h"
#include "albumview/PagePreviewHost.h"
#include "albumview/PageTurnPlan.h"
#include "platform/SoundPlayer.h"

#include <QImage>
#include <QWidget>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

class CPagePreviewDlg : public QWidget {
public:
    // Frames of a turn when the flip file does not say.
    static constexpr int kDefaultFrames = 14;

    CPagePreviewDlg(QWidget& ownerView, IPagePreviewHost& host);
    ~CPagePreviewDlg() override;

    // Starts decoding the cover (the user-edited cover page, else the organizer's cover theme)
    // on a worker, so that the caller can build the rest of its window meanwhile.
    void StartLoadingCover();
    // Places the panel over the owner's page area and shows it. A decode under way is left to the
    // first paint; without one the cover is asked for again (its source may have changed).
    void LoadCover();
    // Whether there is a cover to click: one taken, or one whose picture was found and is being
    // decoded. Waits for the worker's read of the picture, never for its decode.
    bool HasCover() const;

    // Starts the turn, once; what a click on the panel does.
    void StartTurn();
    bool IsTurnStarted() const { return m_bTurnStarted; }
    bool IsTurnRunning() const { return m_turnRunning.load(); }
    void RequestStop() { m_stopRequested.store(true); }
    // Frames the turn has shown so far.
    int FramesShown() const { return m_framesShown; }

    // Hides the panel and frees the cover.
    void OnCancel();

    // The panel's picture: the cover inside a one-pixel dark grey frame, `size` large, drawn at
    // `scale` device pixels to a pixel (the screen's scale: the plate's words stay sharp on a
    // high-density screen). Takes a cover still being decoded first.
    QImage RenderCover(QSize size, qreal scale = 1.0);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // What the worker reads; made on the user-interface thread before it starts, then left alone.
    struct TurnJob {
        QImage background;  // the owner as drawn, without the panel
        QImage page;        // the cover as the panel shows it
        FlipParameters params;
        TurnAreas areas;  // in the owner's coordinates
        std::string sound;
    };
    // A cover being decoded on a worker, and where it comes from.
    struct CoverDecode {
        std::future<CJpegPixelBlock> result;
        // Told before the decode: whether the worker has a picture to decode.
        std::shared_future<bool> found;
        std::string source;
        bool userFile = false;
        std::string wordsEntry;  // the skin entry whose words go on the plate; "" for none
    };
    void StartLoadingThemeCover();
    // Decodes into the block, at the size of the largest screen; runs on a worker and tells
    // `found` as soon as it knows whether there is a picture (else it is told after the decode).
    using FoundTeller = std::function<void(bool found)>;
    using CoverDecoder = std::function<bool(CJpegPixelBlock& cover, QSize box, IMessageSink& sink,
                                            const FoundTeller& found)>;
    void DecodeCoverLater(const std::string& source, bool userFile, const std::string& wordsEntry,
                          CoverDecoder decode);
    // Takes a decode under way into m_cover, waiting for it; nothing when none is.
    void FinishCoverDecode();
    // Nothing to show: the panel goes as after its turn and the owner's start goes on.
    void OpenWithoutTurn();
    void RunTurn(TurnJob job);
    void ShowFrame(const QImage& frame, const QRect& where);
    void EndTurn(bool finished);

    QWidget& m_owner;
    IPagePreviewHost& m_host;
    CJpegPixelBlock m_cover;
    std::string m_coverSource;  // where m_cover came from; "" when nothing was decoded
    std::string m_coverWords;   // the skin entry whose title m_cover's plate carries; "" for none
    CoverDecode m_coverDecode;
    bool m_bTurnStarted = false;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_turnRunning{false};
    QImage m_frame;  // the turn's frame on show, drawn at the panel's origin
    int m_framesShown = 0;
    platform::SoundPlayer m_sound;
    std::thread m_worker;
};
