#include "players/ExtractionJob.h"

#include <memory>

#include "core/files/ResString.h"
#include "core/formats/ZipReader.h"
#include "core/ui/LongJob.h"
#include "core/ui/UiText.h"
#include "core/ui/ZelMessageBox.h"
#include "platform/MessageBoxFlags.h"
#include "platform/Paths.h"
#include "players/ExtractionFolder.h"
#include "players/PlayerProcessingDlg.h"
#include "players/PlayerStrings.h"

#include <unistd.h>

namespace player {
namespace {

// The bar ends a few steps short of full, as it always has.
constexpr int kRangeBeyondEntries = 3;

// What the user is told for the package's result codes: an album that did not arrive whole is
// the sender's to send again, which the receiver is told in as many words.
void TellFailure(const ExtractionJob& job, int status) {
    if (status == kAlbumPackageNoMarker || status == kAlbumPackageEmpty) {
        TellDamagedAlbum(job.dialog);
        return;
    }
    zel::ZelMessageBox(job.dialog, UiString(62605, "Internal Error"), LoadResString(IDS_WARNING),
                       MB_OK | MB_ICONWARNING);
}

int CopyArchiveOut(const ExtractionJob& job) {
    auto package = std::make_unique<CAlbumPackage>();
    if (job.packageFd >= 0)
        return package->ExtractEntryFromFd(job.packageFd, job.entryIndex, job.extractionFolder);
    if (job.packagePath.empty())
        return package->ExtractEntry(job.entryIndex, job.extractionFolder);
    return package->ExtractEntryFrom(job.packagePath, job.entryIndex, job.extractionFolder);
}

// Unzips the archive into the folder, one progress step per file. False for a damaged or
// unsafe archive and for a stop asked by the cancel flag.
bool UnzipArchive(ExtractionJob& job) {
    CZipReader archive;
    if (!archive.Open(job.archivePath))
        return false;
    if (!job.archivePassword.empty() && !archive.SetPassword(job.archivePassword))
        return false;
    // An entry under the archive's own name would overwrite the archive while it is read.
    if (archive.FindEntry(kAlbumArchiveName) >= 0)
        return false;
    const int64_t count = archive.EntryCount();
    CProcessingDlg::SendRange(job.dialog, static_cast<int>(count) + kRangeBeyondEntries);
    const CProgressReporter reporter(job.dialog);
    const bool unzipped =
        archive.ExtractAll(job.extractionFolder, [&](int64_t, const std::string& name) {
            if (job.cancel.load())
                return false;
            // Sent, not posted: the step shows before the file is written.
            reporter.Step("copying " + name);
            return true;
        });
    archive.Close();
    return unzipped;
}

void DiscardExtraction(const ExtractionJob& job) {
    RemoveExtractionFolder(job.extractionFolder);
}

}  // namespace

void PrepareExtractionJob(ExtractionJob& job, const std::string& folder, int entryIndex) {
    job.cancel = 0;
    job.extractionFolder = platform::WithTrailingSeparator(folder);
    job.archivePath = job.extractionFolder + kAlbumArchiveName;
    job.status = kAlbumPackageEmpty;
    job.entryIndex = entryIndex;
}

int ExtractionThread(ExtractionJob* job) {
    if (job->cancel.load())
        return 0;
    job->status = CopyArchiveOut(*job);
    if (job->status != kAlbumPackageDone) {
        TellFailure(*job, job->status);
        DiscardExtraction(*job);
        return 0;
    }
    if (!UnzipArchive(*job)) {
        // A damaged archive is a damaged album: say so, and leave no half-unpacked album.
        const bool stopped = job->cancel.load() != 0;
        job->status = kAlbumPackageNoMarker;
        if (!stopped)
            TellFailure(*job, job->status);
        DiscardExtraction(*job);
        return 0;
    }
    unlink(job->archivePath.c_str());
    return 0;
}

int RunExtraction(ExtractionJob& job) {
    RunModalJob(*job.dialog, [&job](const CProgressReporter&) { ExtractionThread(&job); });
    return job.status;
}

}  // namespace player
