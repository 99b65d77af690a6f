#include "core/ui/LongJob.h"

#include "core/ui/ProcessingDialog.h"
#include "platform/Messages.h"

namespace {

constexpr unsigned kStartJob = WM_USER + 0x70;  // private to the job's starter

// Receives the start message inside the dialog's modal loop and starts the worker there.
class CJobStarter : public QObject {
public:
    CJobStarter(CProcessingDlg& dialog, const LongJobWork& work) : m_dialog(dialog), m_work(work) {}

protected:
    bool event(QEvent* e) override {
        if (e->type() != platform::CUserMessageEvent::EventType())
            return QObject::event(e);
        if (static_cast<platform::CUserMessageEvent*>(e)->Message() != kStartJob)
            return false;
        m_worker.Start(m_dialog, m_work);
        return true;
    }

private:
    CProcessingDlg& m_dialog;
    const LongJobWork& m_work;
    CJobWorker m_worker;  // joined before the dialog can go
};

}  // namespace

void CProgressReporter::Step(const std::string& text, int steps) const {
    // One step goes as 0, as every other sender of the message sends it.
    if (m_window)
        platform::SendUserMessage(m_window, UM_PROGRESS_STEP, WPARAM(steps > 1 ? steps : 0),
                                  LPARAM(text.c_str()));
}

void CJobWorker::Start(CProcessingDlg& dialog, LongJobWork work) {
    Join();
    CProcessingDlg* target = &dialog;
    m_thread = std::thread([target, work = std::move(work)] {
        work(CProgressReporter(target));
        // Successful or not, the job ends the dialog.
        platform::PostUserMessage(target, WM_COMMAND, IDCANCEL);
    });
}

void CJobWorker::Join() {
    if (m_thread.joinable())
        m_thread.join();
}

int RunModalJob(CProcessingDlg& dialog, const LongJobWork& work) {
    CJobStarter starter(dialog, work);
    platform::PostUserMessage(&starter, kStartJob);
    return dialog.DoModal();
}

void RunModelessJob(CProcessingDlg& dialog, QWidget* parent, const LongJobWork& work) {
    dialog.Create(parent);
    work(CProgressReporter(&dialog));
    platform::SendUserMessage(&dialog, WM_COMMAND, IDCANCEL);
}
