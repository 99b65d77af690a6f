#pragma once
// The two ways a long job runs behind the "Processing!" window.
//
// Modal: the job runs on a worker thread. A start message posted before the modal loop is
// handled inside it and starts the worker; the worker sends each step (and waits until it is
// shown) and, when it ends, posts WM_COMMAND IDCANCEL, which ends the modal loop.
// Modeless: the job runs on the calling (GUI) thread with the window shown beside it; each
// step lets the window paint.

#include <QObject>
#include <functional>
#include <string>
#include <thread>

class CProcessingDlg;
class QWidget;

// What a job uses to report its steps to the window (or to nothing).
class CProgressReporter {
public:
    explicit CProgressReporter(QObject* window) : m_window(window) {}
    // Sent, never posted: the text lives only as long as the call. A job with many small
    // steps reports them in batches (`steps` at once, the text of the last), since each report
    // waits for the window.
    void Step(const std::string& text, int steps = 1) const;
    QObject* Window() const { return m_window; }

private:
    QObject* m_window;
};

using LongJobWork = std::function<void(const CProgressReporter&)>;

// The worker of a modal job, for frames that handle their own start message: the handler
// calls Start inside the dialog's modal loop; the work runs on a thread of its own and, when
// it returns, posts WM_COMMAND IDCANCEL to the dialog. Joined at the latest when destroyed.
class CJobWorker {
public:
    CJobWorker() = default;
    ~CJobWorker() { Join(); }
    CJobWorker(const CJobWorker&) = delete;
    CJobWorker& operator=(const CJobWorker&) = delete;

    void Start(CProcessingDlg& dialog, LongJobWork work);
    void Join();

private:
    std::thread m_thread;
};

// The whole modal pattern with a start message of its own. Answers the dialog's result
// (IDCANCEL) after the worker has ended.
int RunModalJob(CProcessingDlg& dialog, const LongJobWork& work);

// Creates the dialog modeless over the parent, runs the work and closes the dialog.
void RunModelessJob(CProcessingDlg& dialog, QWidget* parent, const LongJobWork& work);
