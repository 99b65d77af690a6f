#include "organizer/SearchRun.h"

#include <algorithm>
#include <thread>

#include "core/files/ResString.h"
#include "core/ui/LongJob.h"
#include "core/ui/ProcessingDialog.h"
#include "organizer/OrganizerStrings.h"
#include "organizer/PhotoSearch.h"
#include "organizer/SearchJob.h"
#include "platform/Messages.h"

namespace zel {
namespace {

// How long the calling thread filters by itself before it hands the rest to the worker behind
// the window: too short to notice a window that does not repaint, long enough that most
// searches need no thread, no window and no message at all.
constexpr std::chrono::milliseconds kCallerShare(50);

}  // namespace

void RunSearchJob(SearchJob& job, QWidget* parent, std::chrono::milliseconds showDelay) {
    RegisterOrganizerStrings();
    job.results.clear();
    const std::chrono::milliseconds callerShare = std::min(kCallerShare, showDelay / 2);
    const size_t next = FilterCandidates(job, 0, std::chrono::steady_clock::now() + callerShare);
    if (next == job.candidates.size()) return;

    CProcessingDlg progress(parent);
    progress.SetCaption(LoadResString(57623));
    progress.SetText(LoadResString(57615));
    progress.SetMaximum(static_cast<int>(job.candidates.size()) + 3);
    progress.SetShowDelay(showDelay - callerShare);
    job.progressDialog = &progress;
    // The modal run returns only after the worker has ended and been joined.
    RunModalJob(progress, [&job, next](const CProgressReporter& reporter) { SearchThread(job, reporter, next); });
    job.progressDialog = nullptr;
}

}  // namespace zel
