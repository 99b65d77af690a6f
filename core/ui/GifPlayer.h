#pragma once
// Plays an animated GIF in a fixed place of a window on a worker thread of its own, so the
// animation keeps moving while the window's thread is busy with a long job. The worker
// composes the frames; the GUI thread only shows the finished pictures, handed over by
// queued calls, so the worker never waits for the GUI thread and Stop can wait for it.

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/image/GifDecoder.h"
#include "platform/wintypes.h"

class QWidget;
class CGifView;

class CGifPlayer {
public:
    // The hand-over between the owner's thread and the worker.
    enum : int { kIdle = 0, kStopRequested = 1, kStopped = 2, kPlaying = 5 };

    // Without an owner the player never starts.
    explicit CGifPlayer(QWidget* owner);
    ~CGifPlayer();
    CGifPlayer(const CGifPlayer&) = delete;
    CGifPlayer& operator=(const CGifPlayer&) = delete;

    // Stops playback and reads the file; the file is not needed afterwards. Answers 0 when
    // it cannot be read or is not a GIF87a/GIF89a file.
    BOOL Load(const std::string& path);
    void SetPosition(int x, int y);
    void Play();
    void SetPaused(bool paused) { m_paused = paused; }
    // Asks the worker to stop and waits until it has; does nothing unless playing.
    void Stop();
    void Release();

    // Shows the newest frame at once, painting synchronously: for a window whose thread is
    // busy with a job and does not run its event loop.
    void ShowLatest();

    int State() const { return m_state; }
    // What the owner window shows at the drawing position (null before the first frame).
    QImage ShownImage() const;

private:
    void RunFrames(QRgb background, QPointer<CGifView> view);
    void Hand(const QPointer<CGifView>& view, const QImage& picture);

    QPointer<QWidget> m_owner;
    QPoint m_position;
    CGifDecoder m_decoder;
    std::atomic<int> m_state{kIdle};
    std::atomic<bool> m_paused{false};
    std::thread m_worker;
    std::unique_ptr<QObject> m_relay;  // lives on the GUI thread; receives the pictures
    QPointer<CGifView> m_view;
    std::mutex m_latestLock;
    QImage m_latest;  // the newest picture the worker composed
};
