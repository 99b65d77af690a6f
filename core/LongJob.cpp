#include "core/LongJob.h"

#include <thread>

#include "core/ProcessingDialog.h"
#include "platform/Messages.h"

namespace {

constexpr unsigned kStartJob = WM_USER + 0x70;  // private to the job's starter

// Receives the start message inside the dialog's modal loop and starts the worker there.
class CJobStarter : public QObject {
public:
    CJobStarter(CProcessingDlg& dialog, const LongJobWork& work) : m_dialog(dialog), m_work(work) {}
    ~CJobStarter() override {
        if (m_worker.joinable()) m_worker.join();
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() != platform::CUserMessageEvent::EventType()) return QObject::event(e);
        if (static_cast<platform::CUserMessageEvent*>(e)->Message() != kStartJob) return false;
        CProcessingDlg* dialog = &m_dialog;
        const LongJobWork& work = m_work;
        m_worker = std::thread([dialog, &work] {
            work(CProgressReporter(dialog));
            // Successful or not, the job ends the dialog.
            platform::PostUserMessage(dialog, WM_COMMAND, IDCANCEL);
        });
        return true;
    }

private:
    CProcessingDlg& m_dialog;
    const LongJobWork& m_work;
    std::thread m_worker;
};

}  // namespace

void CProgressReporter::Step(const std::string& text) const {
    if (m_window) platform::SendUserMessage(m_window, UM_PROGRESS_STEP, 0, LPARAM(text.c_str()));
}

int RunModalJob(CProcessingDlg& dialog, const LongJobWork& work) {
    CJobStarter starter(dialog, work);
    platform::PostUserMessage(&starter, kStartJob);
    const int result = dialog.DoModal();
    return result;  // the starter joins the worker before the dialog can go
}

void RunModelessJob(CProcessingDlg& dialog, QWidget* parent, const LongJobWork& work) {
    dialog.Create(parent);
    work(CProgressReporter(&dialog));
    platform::SendUserMessage(&dialog, WM_COMMAND, IDCANCEL);
}
