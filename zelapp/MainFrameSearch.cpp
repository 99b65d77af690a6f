#include "zelapp/MainFrameSearch.h"

#include "core/files/ResString.h"
#include "core/ui/LongJob.h"
#include "core/ui/ProcessingDialog.h"
#include "organizer/PhotoSearch.h"
#include "organizer/SearchDlg.h"
#include "organizer/SearchJob.h"
#include "zelapp/MainFrame.h"
#include "zelapp/ZELApp.h"

namespace zel {

void InstallSearchHandler(CMainFrame& frame) {
    frame.SetMessageHandler(UM_SEARCH, [&frame](WPARAM, LPARAM) -> LRESULT {
        SearchPhotos(frame);
        return 0;
    });
}

void SearchPhotos(CMainFrame& frame) {
    const CZELApp* app = TheApp();
    if (!app) return;
    CSearchDlg criteria(&frame);
    if (criteria.exec() != QDialog::Accepted) return;

    SearchJob& job = TheSearchJob();
    criteria.FillJob(job);
    job.candidates.clear();
    ScanPhotoFiles(app->m_szOrganizerDir, job.candidates);
    // The Photo Protector's photos are plain (and searchable) only while it is open.
    if (app->m_Account.m_bLoggedIn) ScanPhotoFiles(app->m_szProtectorDir, job.candidates);
    job.results.clear();

    CProcessingDlg progress(&frame);
    progress.SetCaption(LoadResString(57623));
    progress.SetText(LoadResString(57615));
    progress.SetMaximum(static_cast<int>(job.candidates.size()) + 3);
    job.progressDialog = &progress;
    // The modal run returns only after the worker has ended and been joined.
    RunModalJob(progress, [&job](const CProgressReporter& reporter) { SearchThread(job, reporter); });
    job.progressDialog = nullptr;

    CSearchResultsDlg results(job.results, app->AlbumRoot(), &frame);
    if (results.exec() == QDialog::Accepted) platform::PostUserMessage(&frame, UM_SEARCH);
}

}  // namespace zel
