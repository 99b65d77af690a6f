#include "organizer/SearchRun.h"

#include "core/files/ResString.h"
#include "core/ui/LongJob.h"
#include "core/ui/ProcessingDialog.h"
#include "organizer/OrganizerStrings.h"
#include "organizer/PhotoSearch.h"
#include "organizer/SearchJob.h"

namespace zel {

void RunSearchJob(SearchJob& job, QWidget* parent, std::chrono::milliseconds showDelay) {
    RegisterOrganizerStrings();
    job.results.clear();
    CProcessingDlg progress(parent);
    progress.SetCaption(LoadResString(57623));
    progress.SetText(LoadResString(57615));
    progress.SetMaximum(static_cast<int>(job.candidates.size()) + 3);
    progress.SetShowDelay(showDelay);
    job.progressDialog = &progress;
    // The modal run returns only after the worker has ended and been joined.
    RunModalJob(progress, [&job](const CProgressReporter& reporter) { SearchThread(job, reporter); });
    job.progressDialog = nullptr;
}

}  // namespace zel
