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

class CProcessingDlg;
class QWidget;

// What a job uses to report its steps to the window (or to nothing).
class CProgressReporter {
public:
    explicit CProgressReporter(QObject* window) : m_window(window) {}
    // Sent, never posted: the text lives only as long as the call.
    void Step(const std::string& text) const;
    QObject* Window() const { return m_window; }

private:
    QObject* m_window;
};

using LongJobWork = std::function<void(const CProgressReporter&)>;

// Answers the dialog's result (IDCANCEL) after the worker has ended.
int RunModalJob(CProcessingDlg& dialog, const LongJobWork& work);

// Creates the dialog modeless over the parent, runs the work and closes the dialog.
void RunModelessJob(CProcessingDlg& dialog, QWidget* parent, const LongJobWork& work);
