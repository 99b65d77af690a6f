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
    // Takes the cover (waiting for a decode under way, or decoding it now when none was
    // started), places the panel over the owner's page area and shows it.
    void LoadCover();
    bool HasCover() const { return !m_cover.IsNull(); }

    // Starts the turn, once; what a click on the panel does.
    void StartTurn();
    bool IsTurnStarted() const { return m_bTurnStarted; }
    bool IsTurnRunning() const { return m_turnRunning.load(); }
    void RequestStop() { m_stopRequested.store(true); }
    // Frames the turn has shown so far.
    int FramesShown() const { return m_framesShown; }

    // Hides the panel and frees the cover.
    void OnCancel();

    // The panel's picture: the cover inside a one-pixel dark grey frame, `size` large.
    QImage RenderCover(QSize size) const;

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
        std::string source;
        bool userFile = false;
    };
    void StartLoadingThemeCover();
    // Decodes into the block, at the size of the largest screen; runs on a worker.
    using CoverDecoder = std::function<bool(CJpegPixelBlock& cover, QSize box, IMessageSink& sink)>;
    void DecodeCoverLater(const std::string& source, bool userFile, CoverDecoder decode);
    void FinishCoverDecode();
    void RunTurn(TurnJob job);
    void ShowFrame(const QImage& frame, const QRect& where);
    void EndTurn(bool finished);

    QWidget& m_owner;
    IPagePreviewHost& m_host;
    CJpegPixelBlock m_cover;
    std::string m_coverSource;  // where m_cover came from; "" when nothing was decoded
    CoverDecode m_coverDecode;
    bool m_bTurnStarted = false;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_turnRunning{false};
    QImage m_frame;  // the turn's frame on show, drawn at the panel's origin
    int m_framesShown = 0;
    platform::SoundPlayer m_sound;
    std::thread m_worker;
};
