/*
 * Runs one photo search when the frame gets UM_SEARCH. The criteria dialog fills the shared search
 * job, photo files are scanned into its candidates, the job runs with the frame as parent, and the
 * hits are shown. Accepting the results posts UM_SEARCH again, so the next search starts from the
 * queue rather than by recursion.
 */
#include "zelapp/MainFrameSearch.h"

#include "organizer/PhotoSearch.h"
#include "organizer/SearchDlg.h"
#include "organizer/SearchJob.h"
#include "organizer/SearchRun.h"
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
    // The job is shared, so candidates left from an earlier search are dropped before the scans
    // append to them.
    job.candidates.clear();
    ScanPhotoFiles(app->m_szOrganizerDir, job.candidates);
    // The Photo Protector's photos are plain (and searchable) only while it is open.
    if (app->m_Account.m_bLoggedIn) ScanPhotoFiles(app->m_szProtectorDir, job.candidates);
    RunSearchJob(job, &frame);

    CSearchResultsDlg results(job.results, app->AlbumRoot(), &frame);
    if (results.exec() == QDialog::Accepted) platform::PostUserMessage(&frame, UM_SEARCH);
}

}  // namespace zel
