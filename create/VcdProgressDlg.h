#pragma once
// "Processing . . .": the video disc's progress dialog. It checks the free space, runs the build
// on a worker of its own, marks the phase, shows the elapsed and the estimated remaining time,
// and offers Cancel, which stops the encoder programs at once. The dialog ends with OK only when
// the disc file was written; it never goes before its worker has ended.

#include <QDialog>
#include <atomic>
#include <thread>

#include "create/VideoDiscBuild.h"
#include "create/VideoDiscEstimate.h"

class QLabel;
class QProgressBar;
class QPushButton;

class CVcdProgressDlg : public QDialog {
public:
    CVcdProgressDlg(QWidget* owner, VideoDiscParams params);
    ~CVcdProgressDlg() override;

    // Answers QDialog::Accepted when the disc was written.
    int Run();
    VideoDiscOutcome Outcome() const { return m_outcome; }
    void Cancel();

protected:
    void reject() override { Cancel(); }  // Esc and the close button cancel as the button does

private:
    void Start();
    void OnProgress(int phase, int position, int total);
    void OnTick();
    void OnFinished(VideoDiscOutcome outcome);

    VideoDiscParams m_params;
    std::atomic<bool> m_cancel{false};
    std::thread m_worker;
    VideoDiscOutcome m_outcome = VideoDiscOutcome::Cancelled;
    QLabel* m_phaseLines[3] = {};
    QLabel* m_elapsed = nullptr;
    QLabel* m_remaining = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancelButton = nullptr;
    double m_started = 0;  // seconds on the steady clock
    CVideoDiscTimeLeft m_timeLeft;
};

// The free bytes a disc of that many pictures needs in the temp folder: 3 MiB a picture.
constexpr uint64_t kVideoDiscBytesPerPicture = 3u * 1024 * 1024;
